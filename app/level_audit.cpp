#include "app/level_audit.h"

#include <cmath>
#include <set>

#include <fmt/format.h>

#include "app/autoplay.h"
#include "app/game_session.h"
#include "engine/core/engine.h"
#include "engine/core/fields.h"
#include "engine/physics/collider2d.h"
#include "game/game_manager.h"
#include "objects/sand_bomb.h"
#include "objects/truck.h"

namespace kavro_app {

using engine::GameObject;

namespace {

// Soil cells are 4 world units square; cell (1, 1) starts at (4, 4) in the soil parent's space.
constexpr float kCell = 4.0f;
// Height the truck moves to when it starts.
constexpr float kTruckHeight = -9.0f;
// How far a reference dig may stray outside the soil before it is surely a mistake.
constexpr float kDigMargin = 12.0f;

// Scene references each piece needs, by behaviour type.
struct NeededRefs {
  const char* type;
  const char* piece;
  std::vector<const char*> fields;
};
const std::vector<NeededRefs>& PieceTypes() {
  static const std::vector<NeededRefs> types = {
      {"BOMB", "bomb", {}},
      {"gaTES", "gate", {"L", "R"}},
      {"PORTS", "portal", {"outport"}},
      {"largeball", "bag", {}},
  };
  return types;
}
// Pieces known by their tag.
const std::vector<std::pair<const char*, const char*>>& PieceTags() {
  static const std::vector<std::pair<const char*, const char*>> tags = {
      {"OBSTACLE", "obstacle"}, {"WOOD", "wood"}, {"BB", "bb"}, {"stone", "stone"}};
  return tags;
}

bool HasBehaviour(const GameObject& o, const char* type) {
  for (const auto& c : o.components())
    if (std::string(c->TypeName()) == type) return true;
  return false;
}

bool IsBall(const GameObject& o) {
  return HasBehaviour(o, "BALLcolor") || o.CompareTag("SANDBALL") || o.CompareTag("NORMALBALL");
}

// Balls under `root`, the ones inside bags apart.
void CountBalls(const GameObject& root, int& free_balls, int& bag_balls, bool in_bag) {
  for (const auto& child : root.children()) {
    if (!child->alive()) continue;
    const bool bag = HasBehaviour(*child, "largeball");
    if (IsBall(*child) && !bag) (in_bag ? bag_balls : free_balls) += 1;
    CountBalls(*child, free_balls, bag_balls, in_bag || bag);
  }
}

// The object at `child_path` under the scene root named `root_name`, active or not.
const GameObject* FindPath(const std::vector<GameObject*>& roots, std::string_view root_name,
                           std::string_view child_path) {
  for (const GameObject* root : roots)
    if (root->alive() && root->name() == root_name)
      if (const engine::Transform* t = root->transform().Find(child_path)) return &t->gameObject();
  return nullptr;
}

void Walk(const GameObject& o, const std::function<void(const GameObject&)>& visit) {
  visit(o);
  for (const auto& child : o.children())
    if (child->alive()) Walk(*child, visit);
}

}  // namespace

int GoalFor(int balls) {
  return static_cast<int>(0.65 * balls) + 2;
}

std::string LevelReport::PiecesText() const {
  std::string out;
  for (const auto& [kind, n] : pieces) {
    if (n == 0) continue;
    if (!out.empty()) out += ", ";
    out += n == 1 ? kind : fmt::format("{} x{}", kind, n);
  }
  return out.empty() ? "-" : out;
}

LevelReport AuditLevel(GameSession& session, int build_index) {
  engine::Engine& eng = session.engine();
  const auto& list = eng.buildList();
  if (build_index < 0 || build_index >= static_cast<int>(list.size())) {
    LevelReport r;
    r.build_index = build_index;
    r.problems.push_back(
        fmt::format("project.json: scenes: no scene with build index {}", build_index));
    return r;
  }
  const std::string& scene = list[static_cast<size_t>(build_index)];
  LevelReport r;
  try {
    eng.InspectScene(scene, [&](const engine::SceneCandidate& built) {
      r = AuditScene(built, eng.resources());
    });
  } catch (const std::exception& e) {
    r = LevelReport{};
    r.build_index = build_index;
    r.scene = scene;
    r.problems.push_back(e.what());
  }
  return r;
}

LevelReport AuditScene(const engine::SceneCandidate& scene, engine::Resources& resources) {
  LevelReport r;
  r.build_index = scene.build_index;
  r.scene = scene.name;
  const std::string file = r.scene + ".json";
  auto problem = [&](const std::string& field, const std::string& what) {
    r.problems.push_back(file + ": " + field + ": " + what);
  };

  // Resources the game manager and the truck load by name while the level runs.
  for (const char* name : {"Poly", "NEWCANVAS", "BallCount"})
    if (!resources.LoadTemplate(name))
      problem("(resources)", fmt::format("template \"{}\" is missing", name));

  std::vector<Kavro::GameManager*> managers;
  for (GameObject* root : scene.roots) root->GetComponentsInChildren(managers, true);
  if (managers.size() != 1) {
    problem("GameManager", fmt::format("expected one game manager, found {}", managers.size()));
    return r;
  }
  const Kavro::GameManager& gm = *managers.front();
  if (gm.Rowno < 1 || gm.Colno < 1)
    problem("GameManager.Rowno", fmt::format("soil grid {} x {} has no cells", gm.Rowno, gm.Colno));
  else if (int64_t{gm.Rowno} * gm.Colno > kMaxSoilCells)
    problem("GameManager.Rowno",
            fmt::format("soil grid {} x {} has {} cells; a level may have at most {}", gm.Rowno,
                        gm.Colno, int64_t{gm.Rowno} * gm.Colno, kMaxSoilCells));
  if (!gm.MYBALL) problem("GameManager.MYBALL", "no starting group");
  for (size_t k = 0; k < gm.GROUPBALLS.size(); ++k)
    if (!gm.GROUPBALLS[k]) problem(fmt::format("GameManager.GROUPBALLS[{}]", k), "empty");
  const size_t boxes = gm.boxes.size();
  if (gm.width.size() != boxes || gm.height.size() != boxes || gm.boxesangle.size() != boxes)
    problem("GameManager.boxes",
            fmt::format("{} boxes but {} widths, {} heights, {} angles", boxes, gm.width.size(),
                        gm.height.size(), gm.boxesangle.size()));
  for (size_t k = 0; k < std::min({boxes, gm.width.size(), gm.height.size()}); ++k) {
    if (!gm.boxes[k]) problem(fmt::format("GameManager.boxes[{}]", k), "empty");
    if (gm.width[k] <= 0 || gm.height[k] <= 0)
      problem(fmt::format("GameManager.width[{}]", k), "a clearing needs a positive size");
  }
  const GameObject* soil = FindPath(scene.roots, "GameLevel", "Soil");
  if (soil && gm.Rowno > 0 && gm.Colno > 0) {
    // A clearing that holds the whole grid leaves no soil to dig: the level is won untouched.
    const engine::Vec2 o = soil->transform().position().xy();
    const float left = o.x + kCell, right = o.x + kCell * (gm.Rowno + 1);
    const float bottom = o.y + kCell, top = o.y + kCell * (gm.Colno + 1);
    for (size_t k = 0; k < std::min({boxes, gm.width.size(), gm.height.size()}); ++k) {
      if (!gm.boxes[k]) continue;
      const engine::Vec2 c = gm.boxes[k]->transform().position().xy();
      const float hw = gm.width[k] / 2.0f, hh = gm.height[k] / 2.0f;
      const bool square = k >= gm.boxesangle.size() || std::fmod(gm.boxesangle[k], 180.0f) == 0;
      if (square && c.x - hw <= left && c.x + hw >= right && c.y - hh <= bottom && c.y + hh >= top)
        problem(fmt::format("GameManager.width[{}]", k), "the clearing removes all the soil");
    }
  }
  if (boxes > 0 && gm.testBallItem.empty())
    problem("GameManager.testBallItem", "empty, so the clearings are never cut");
  if (boxes > 0) r.pieces["clearing"] = static_cast<int>(boxes);

  // The soil's extent in world space (the soil parent may be moved).
  engine::Vec2 soil_origin;
  if (soil)
    soil_origin = soil->transform().position().xy();
  else
    problem("GameLevel/Soil", "missing");
  const float soil_left = soil_origin.x + kCell,
              soil_right = soil_origin.x + kCell * (gm.Rowno + 1);
  const float soil_bottom = soil_origin.y + kCell,
              soil_top = soil_origin.y + kCell * (gm.Colno + 1);

  // The truck stands below the soil, under a column a tunnel can open, with its catch area.
  std::vector<const GameObject*> trucks;
  for (const GameObject* root : scene.roots)
    if (root->alive())
      Walk(*root, [&](const GameObject& o) {
        if (HasBehaviour(o, "TRUCk")) trucks.push_back(&o);
      });
  if (trucks.size() != 1) {
    problem("TRUCk", fmt::format("expected one truck, found {}", trucks.size()));
  } else {
    const GameObject& truck = *trucks.front();
    const float x = truck.transform().position().x;
    if (x < soil_left || x > soil_right)
      problem(
          truck.path() + ".position",
          fmt::format("truck at x {} is not under the soil ({}..{})", x, soil_left, soil_right));
    if (kTruckHeight >= soil_bottom)
      problem(truck.path() + ".position", "the soil reaches below the truck");
    std::vector<engine::Collider2D*> colliders;
    truck.GetComponentsInChildren(colliders, true);
    bool catch_area = false;
    for (auto* c : colliders) catch_area = catch_area || c->isTrigger();
    if (!catch_area) problem(truck.path(), "the truck has no catch area (a trigger collider)");
  }

  // Balls in play and the goal.
  int free_balls = 0, bag_balls = 0;
  std::set<const GameObject*> groups;
  if (gm.MYBALL) groups.insert(gm.MYBALL.get());
  for (const auto& g : gm.GROUPBALLS)
    if (g) groups.insert(g.get());
  for (const GameObject* g : groups) CountBalls(*g, free_balls, bag_balls, false);
  r.balls_in_play = free_balls;
  r.bag_balls = bag_balls;
  // The goal as the level's own truck will fix it, with the share its file sets.
  const Kavro::Truck* truck_rules =
      trucks.size() == 1 ? trucks.front()->GetComponent<Kavro::Truck>() : nullptr;
  r.goal = truck_rules ? Kavro::Truck::GoalFor(truck_rules->difficult_degree, free_balls)
                       : GoalFor(free_balls);
  if (gm.MYBALL) {
    int start = 0, unused = 0;
    CountBalls(*gm.MYBALL, start, unused, false);
    if (start == 0) problem("GameManager.MYBALL", "the starting group holds no ball");
  }
  if (free_balls + bag_balls > kMaxBalls)
    problem("GameManager.GROUPBALLS", fmt::format("{} balls; a level may have at most {}",
                                                  free_balls + bag_balls, kMaxBalls));
  if (free_balls + bag_balls < r.goal && truck_rules)
    problem(trucks.front()->path() + ".TRUCk.difficult_degree",
            fmt::format("a share of {} makes a goal of {}, which the level's {} balls can never "
                        "fill (accepted: a share whose goal, the share of {} balls plus 2, is "
                        "at most {})",
                        truck_rules->difficult_degree, r.goal, free_balls + bag_balls, free_balls,
                        free_balls + bag_balls));
  else if (free_balls + bag_balls < r.goal)
    problem("GameManager.GROUPBALLS",
            fmt::format("{} balls can never fill a goal of {}", free_balls + bag_balls, r.goal));

  // Pieces, and the references each one needs.
  for (const GameObject* root : scene.roots) {
    if (!root->alive()) continue;
    Walk(*root, [&](const GameObject& o) {
      if (IsBall(o)) {
        const engine::Vec3 s = o.transform().lossyScale();
        if (!(s.x > 0 && s.y > 0))
          problem(o.path() + ".scale",
                  fmt::format("a ball of scale ({}, {}) (accepted: a positive scale)", s.x, s.y));
      }
      if (const auto* bomb = o.GetComponent<Kavro::SandBomb>(); bomb && bomb->PE) {
        // An effect that is itself a bomb goes off where the bomb did, and again, and again.
        if (bomb->PE->GetComponentInChildren<Kavro::SandBomb>(true))
          problem(o.path() + ".BOMB.PE",
                  fmt::format("the blast effect '{}' holds a bomb itself (accepted: an effect "
                              "template without a BOMB behaviour)",
                              bomb->PE->name()));
      }
      for (const auto& [tag, piece] : PieceTags())
        if (o.CompareTag(tag)) r.pieces[piece] += 1;
      for (const auto& c : o.components()) {
        for (const auto& need : PieceTypes()) {
          if (std::string(c->TypeName()) != need.type) continue;
          r.pieces[need.piece] += 1;
          engine::Json fields = engine::Json::object();
          engine::FieldIO io(fields);
          c->Fields(io);
          for (const char* f : need.fields)
            if (!fields.contains(f) || fields[f].is_null())
              problem(fmt::format("{}.{}.{}", o.path(), need.type, f), "not set");
        }
      }
    });
  }

  // The reference dig.
  try {
    const Kavro::Solution dig = LoadReferenceDig(resources, r.scene);
    r.digs = static_cast<int>(dig.Digs().size());
    r.dig_points = static_cast<int>(dig.DragPointCount());
    r.dig_length = dig.DigLength();
    if (r.digs == 0) problem(ReferenceDigName(r.scene), "the reference dig has no dig");
    for (size_t s = 0; s < dig.sectionList.size(); ++s) {
      const auto& drags = dig.sectionList[s].dragList;
      for (size_t k = 0; k < drags.size(); ++k) {
        const engine::Vec2 p = drags[k].ToVector2();
        if (p.x < soil_left - kDigMargin || p.x > soil_right + kDigMargin ||
            p.y < soil_bottom - kDigMargin - 20 || p.y > soil_top + kDigMargin) {
          r.problems.push_back(
              fmt::format("{}: sectionList[{}].dragList[{}]: ({}, {}) is off the play field",
                          ReferenceDigName(r.scene), s, k, p.x, p.y));
          break;
        }
      }
    }
  } catch (const std::exception& e) {
    r.problems.push_back(e.what());
  }
  return r;
}

std::string FirstProblem(const LevelReport& report) {
  return report.problems.empty() ? std::string() : report.problems.front();
}

std::string ReportTable(const std::vector<LevelReport>& reports) {
  std::string out = fmt::format("{:>5}  {:<10} {:>5} {:>5} {:>4}  {:>4} {:>6}  {}\n", "level",
                                "scene", "balls", "bags", "goal", "digs", "length", "pieces");
  for (const auto& r : reports)
    out += fmt::format("{:>5}  {:<10} {:>5} {:>5} {:>4}  {:>4} {:>6.1f}  {}{}\n", r.build_index,
                       r.scene, r.balls_in_play, r.bag_balls, r.goal, r.digs, r.dig_length,
                       r.PiecesText(), r.ok() ? "" : "  [PROBLEMS]");
  return out;
}

}  // namespace kavro_app
