// What the level audit checks in a sand-ball scene: the truck stands below the soil where a
// tunnel can reach it, with its counter display and a catch area; the balls can fill the goal;
// every piece has the references it needs. It also counts balls, bags and pieces for the
// designers' table.
#include <fmt/format.h>

#include <functional>
#include <set>

#include "engine/core/fields.h"
#include "engine/core/resources.h"
#include "engine/physics/collider2d.h"
#include "game/game_manager.h"
#include "modes/sand_ball/sand_ball_rules.h"
#include "modes/sand_ball/sand_bomb.h"
#include "modes/sand_ball/truck.h"

namespace Kavro {

using engine::GameObject;

namespace {

// Height the truck moves to when it starts.
constexpr float kTruckHeight = Truck::kStartHeight;
// What one level may hold: each ball is a body stepped every frame (3,000 balls ran 60 game
// seconds in 141 s; 500 stay in real time).
constexpr int kMaxBalls = 500;

// Scene references each piece needs, by behaviour type.
struct NeededRefs {
  // Matched against the behaviour's TypeName(), so it must be spelled exactly as registered, odd
  // capitals included.
  const char* type;
  const char* piece;
  // Scene field names that must hold a value; with an empty list the piece is counted but no
  // reference is asked of it.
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

// Compares type names as text, so a behaviour can be found without including its header.
bool HasBehaviour(const GameObject& o, const char* type) {
  for (const auto& c : o.components())
    if (std::string(c->TypeName()) == type) return true;
  return false;
}

// Either sign is enough: a plain ball may carry only the tag and gain its colour behaviour when a
// sand ball touches it.
bool IsBall(const GameObject& o) {
  return HasBehaviour(o, "BALLcolor") || o.CompareTag("SANDBALL") || o.CompareTag("NORMALBALL");
}

// Balls under `root`, the ones inside bags apart.
void CountBalls(const GameObject& root, int& free_balls, int& bag_balls, bool in_bag) {
  // The root itself is not counted, only what lies below it. A bag is not counted as a ball even
  // if it is tagged as one, and everything under it, at whatever depth, goes to bag_balls.
  for (const auto& child : root.children()) {
    if (!child->alive()) continue;
    const bool bag = HasBehaviour(*child, "largeball");
    if (IsBall(*child) && !bag) (in_bag ? bag_balls : free_balls) += 1;
    CountBalls(*child, free_balls, bag_balls, in_bag || bag);
  }
}

// Visits parents before children. The object passed in is not tested for being alive, so callers
// check their roots first.
void Walk(const GameObject& o, const std::function<void(const GameObject&)>& visit) {
  visit(o);
  for (const auto& child : o.children())
    if (child->alive()) Walk(*child, visit);
}

// Audits one scene and writes its findings to the report. It borrows both the scene and the
// report, so it must not outlive them.
class SandBallAudit {
 public:
  SandBallAudit(const AuditedScene& scene, LevelReport& report) : scene_(scene), r_(report) {}

  void Run() {
    if (!scene_.resources.LoadTemplate(Truck::kCounterResource))
      Problem("(resources)", fmt::format("template \"{}\" is missing", Truck::kCounterResource));
    // Must come before the ball count, which needs the truck's share and its path.
    CheckTruck();
    CountBallsAndGoal();
    CountPieces();
  }

 private:
  void Problem(const std::string& field, const std::string& what) {
    r_.problems.push_back(scene_.file + ": " + field + ": " + what);
  }

  void CheckTruck() {
    std::vector<const GameObject*> trucks;
    for (const GameObject* root : scene_.roots)
      if (root->alive())
        Walk(*root, [&](const GameObject& o) {
          if (o.GetComponent<Truck>()) trucks.push_back(&o);
        });
    // The checks below need one definite truck. Without it truck_ stays null and goalShare_ keeps
    // its default, so the goal can still be worked out.
    if (trucks.size() != 1) {
      Problem("TRUCk", fmt::format("expected one truck, found {}", trucks.size()));
      return;
    }
    const GameObject& truck = *trucks.front();
    truck_ = &truck;
    goalShare_ = truck.GetComponent<Truck>()->goalShare;
    if (!truck.GetComponent<SandBallRules>())
      Problem(truck.path(), "the truck has no \"SandBallRules\"");
    const float x = truck.transform().position().x;
    const SoilArea& soil = scene_.soil;
    if (x < soil.left || x > soil.right)
      Problem(
          truck.path() + ".position",
          fmt::format("truck at x {} is not under the soil ({}..{})", x, soil.left, soil.right));
    // Compares the height the truck takes at start, not the one saved in the scene; soil ending
    // exactly at that height is a problem too.
    if (kTruckHeight >= soil.bottom)
      Problem(truck.path() + ".position", "the soil reaches below the truck");
    std::vector<engine::Collider2D*> colliders;
    truck.GetComponentsInChildren(colliders, true);
    bool catch_area = false;
    for (auto* c : colliders) catch_area = catch_area || c->isTrigger();
    if (!catch_area) Problem(truck.path(), "the truck has no catch area (a trigger collider)");
  }

  void CountBallsAndGoal() {
    const GameManager& gm = scene_.director;
    int free_balls = 0, bag_balls = 0;
    // A set, so a starting group that is also listed among the ball groups is counted once.
    std::set<const GameObject*> groups;
    if (gm.startGroup) groups.insert(gm.startGroup.get());
    for (const auto& g : gm.ballGroups)
      if (g) groups.insert(g.get());
    for (const GameObject* g : groups) CountBalls(*g, free_balls, bag_balls, false);
    r_.balls_in_play = free_balls;
    r_.bag_balls = bag_balls;
    // Uses the same formula as play, on free balls only: 20 free balls at 0.65 give 13 + 2 = 15,
    // however many lie in bags.
    r_.goal = SandBallRules::GoalFor(goalShare_, free_balls);
    // Balls inside bags do not count here: a starting group holding nothing but a filled bag is
    // reported.
    if (gm.startGroup) {
      int start = 0, unused = 0;
      CountBalls(*gm.startGroup, start, unused, false);
      if (start == 0) Problem("GameManager.MYBALL", "the starting group holds no ball");
    }
    if (free_balls + bag_balls > kMaxBalls)
      Problem("GameManager.GROUPBALLS", fmt::format("{} balls; a level may have at most {}",
                                                    free_balls + bag_balls, kMaxBalls));
    // Bag balls raise what can be delivered but not the goal. With 2 free balls at 0.65 the goal
    // is trunc(1.3) + 2 = 3, which is reported; one more ball in a bag makes it reachable. The
    // problem is put on the truck's share if there is a truck, else on the groups.
    if (free_balls + bag_balls < r_.goal && truck_)
      Problem(truck_->path() + ".TRUCk.difficult_degree",
              fmt::format("a share of {} makes a goal of {}, which the level's {} balls can never "
                          "fill (accepted: a share whose goal, the share of {} balls plus 2, is "
                          "at most {})",
                          goalShare_, r_.goal, free_balls + bag_balls, free_balls,
                          free_balls + bag_balls));
    else if (free_balls + bag_balls < r_.goal)
      Problem("GameManager.GROUPBALLS",
              fmt::format("{} balls can never fill a goal of {}", free_balls + bag_balls, r_.goal));
  }

  void CountPieces() {
    for (const GameObject* root : scene_.roots) {
      if (!root->alive()) continue;
      Walk(*root, [&](const GameObject& o) {
        if (IsBall(o)) {
          // The scale with all parents applied, so a ball flattened or mirrored by its parent is
          // reported as well.
          const engine::Vec3 s = o.transform().lossyScale();
          if (!(s.x > 0 && s.y > 0))
            Problem(o.path() + ".scale",
                    fmt::format("a ball of scale ({}, {}) (accepted: a positive scale)", s.x, s.y));
        }
        if (const auto* bomb = o.GetComponent<SandBomb>(); bomb && bomb->PE) {
          // An effect that is itself a bomb goes off where the bomb did, and again, and again.
          if (bomb->PE->GetComponentInChildren<SandBomb>(true))
            Problem(o.path() + ".BOMB.PE",
                    fmt::format("the blast effect '{}' holds a bomb itself (accepted: an effect "
                                "template without a BOMB behaviour)",
                                bomb->PE->name()));
        }
        // Tags and behaviours are counted separately, so an object tagged as an obstacle that also
        // carries a bomb adds one to each.
        for (const auto& [tag, piece] : PieceTags())
          if (o.CompareTag(tag)) r_.pieces[piece] += 1;
        for (const auto& c : o.components()) {
          for (const auto& need : PieceTypes()) {
            if (std::string(c->TypeName()) != need.type) continue;
            r_.pieces[need.piece] += 1;
            // The behaviour writes its own fields into an empty object, so references can be
            // checked by scene name without knowing the class. A field that is absent and one that
            // is null both count as not set.
            engine::Json fields = engine::Json::object();
            engine::FieldIO io(fields);
            c->Fields(io);
            for (const char* f : need.fields)
              if (!fields.contains(f) || fields[f].is_null())
                Problem(fmt::format("{}.{}.{}", o.path(), need.type, f), "not set");
          }
        }
      });
    }
  }

  const AuditedScene& scene_;
  LevelReport& r_;
  // Stands in when the scene does not have exactly one truck.
  float goalShare_ = 0.65f;
  const GameObject* truck_ = nullptr;
};

}  // namespace

// Reads nothing from this rules object; all input comes from the scene, and the auditor lasts only
// for this call.
void SandBallRules::AuditScene(const AuditedScene& scene, LevelReport& report) const {
  SandBallAudit(scene, report).Run();
}

}  // namespace Kavro
