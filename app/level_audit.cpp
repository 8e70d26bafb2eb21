/*
 * Checks a scene's content and gathers what is wrong into a LevelReport, going on after a problem
 * wherever the later checks can still run. AuditLevel has the engine build a scene by index and
 * hands it to AuditScene, which goes through the templates, the game manager, the soil, the mode's
 * rules and the reference dig. The same report also collects figures such as the number of digs.
 * FirstProblem and ReportTable turn finished reports into text.
 */
#include "app/level_audit.h"

#include <cmath>
#include <functional>

#include <fmt/format.h>

#include "app/autoplay.h"
#include "app/game_session.h"
#include "engine/core/engine.h"
#include "engine/core/fields.h"
#include "game/game_manager.h"
#include "game/mode/mode_rules.h"

namespace kavro_app {

using engine::GameObject;

namespace {

// Soil cells are 4 world units square; cell (1, 1) starts at (4, 4) in the soil parent's space.
constexpr float kCell = 4.0f;
// How far a reference dig may stray outside the soil before it is surely a mistake.
constexpr float kDigMargin = 12.0f;

// The object at `child_path` under the scene root named `root_name`, active or not.
const GameObject* FindPath(const std::vector<GameObject*>& roots, std::string_view root_name,
                           std::string_view child_path) {
  // A root with the right name but without the child does not end the search; a later root of the
  // same name may still have it.
  for (const GameObject* root : roots)
    if (root->alive() && root->name() == root_name)
      if (const engine::Transform* t = root->transform().Find(child_path)) return &t->gameObject();
  return nullptr;
}

using Problem = std::function<void(const std::string& field, const std::string& what)>;

// The director's own fields: the soil grid and the clearings cut into it.
void AuditDirectorFields(const Kavro::GameManager& gm, const GameObject* soil,
                         const Problem& problem, LevelReport& r) {
  // The product is taken in 64 bits because two int sizes can overflow: 70000 x 70000 is
  // 4,900,000,000, past the int limit of 2,147,483,647. An empty grid is reported first, so the
  // cell limit is only tested on positive sizes.
  if (gm.cellsAlongX < 1 || gm.cellsAlongY < 1)
    problem("GameManager.Rowno",
            fmt::format("soil grid {} x {} has no cells", gm.cellsAlongX, gm.cellsAlongY));
  else if (int64_t{gm.cellsAlongX} * gm.cellsAlongY > kMaxSoilCells)
    problem(
        "GameManager.Rowno",
        fmt::format("soil grid {} x {} has {} cells; a level may have at most {}", gm.cellsAlongX,
                    gm.cellsAlongY, int64_t{gm.cellsAlongX} * gm.cellsAlongY, kMaxSoilCells));
  if (!gm.startGroup) problem("GameManager.MYBALL", "no starting group");
  for (size_t k = 0; k < gm.ballGroups.size(); ++k)
    if (!gm.ballGroups[k]) problem(fmt::format("GameManager.GROUPBALLS[{}]", k), "empty");
  // The four lists run in parallel: entry k of each describes clearing k.
  const size_t boxes = gm.boxes.size();
  if (gm.width.size() != boxes || gm.height.size() != boxes || gm.boxesangle.size() != boxes)
    problem("GameManager.boxes",
            fmt::format("{} boxes but {} widths, {} heights, {} angles", boxes, gm.width.size(),
                        gm.height.size(), gm.boxesangle.size()));
  // The shortest of the three lists, so the loops below can index them all even after a mismatch
  // was reported. With 3 boxes, 2 widths and 3 heights only clearings 0 and 1 are looked at.
  // Angles are left out, so their index is checked where it is used.
  const size_t sized = std::min({boxes, gm.width.size(), gm.height.size()});
  for (size_t k = 0; k < sized; ++k) {
    if (!gm.boxes[k]) problem(fmt::format("GameManager.boxes[{}]", k), "empty");
    // A bad height is reported under the width field too.
    if (gm.width[k] <= 0 || gm.height[k] <= 0)
      problem(fmt::format("GameManager.width[{}]", k), "a clearing needs a positive size");
  }
  if (soil && gm.cellsAlongX > 0 && gm.cellsAlongY > 0) {
    // A clearing that holds the whole grid leaves no soil to dig: the level is won untouched.
    const engine::Vec2 o = soil->transform().position().xy();
    // Cells count from 1, hence the extra cell on the far side. With the soil at x = 0 and 10
    // cells, the soil spans 4 to 44: a clearing centred on 24 covers it at width 40 (4 to 44) but
    // not at 39 (4.5 to 43.5).
    const float left = o.x + kCell, right = o.x + kCell * (gm.cellsAlongX + 1);
    const float bottom = o.y + kCell, top = o.y + kCell * (gm.cellsAlongY + 1);
    for (size_t k = 0; k < sized; ++k) {
      if (!gm.boxes[k]) continue;
      const engine::Vec2 c = gm.boxes[k]->transform().position().xy();
      const float hw = gm.width[k] / 2.0f, hh = gm.height[k] / 2.0f;
      // The edges are compared along the axes, so only unturned clearings and multiples of 180
      // degrees are tested; a missing angle counts as unturned.
      const bool square = k >= gm.boxesangle.size() || std::fmod(gm.boxesangle[k], 180.0f) == 0;
      if (square && c.x - hw <= left && c.x + hw >= right && c.y - hh <= bottom && c.y + hh >= top)
        problem(fmt::format("GameManager.width[{}]", k), "the clearing removes all the soil");
    }
  }
  if (boxes > 0 && gm.testBallItem.empty())
    problem("GameManager.testBallItem", "empty, so the clearings are never cut");
  if (boxes > 0) r.pieces["clearing"] = static_cast<int>(boxes);
}

// The reference dig reads, and every drag stays near the soil.
void AuditReferenceDig(engine::Resources& resources, const Kavro::SoilArea& soil, LevelReport& r) {
  try {
    // The figures are stored before the points are checked, so the report has them even when a
    // point is off the field.
    const Kavro::Solution dig = LoadReferenceDig(resources, r.scene);
    r.digs = static_cast<int>(dig.Digs().size());
    r.dig_points = static_cast<int>(dig.DragPointCount());
    r.dig_length = dig.DigLength();
    if (r.digs == 0)
      r.problems.push_back(ReferenceDigName(r.scene) + ": the reference dig has no dig");
    for (size_t s = 0; s < dig.sectionList.size(); ++s) {
      const auto& drags = dig.sectionList[s].dragList;
      for (size_t k = 0; k < drags.size(); ++k) {
        const engine::Vec2 p = drags[k].ToVector2();
        // The field reaches 20 units further below the soil than on the other sides: with the
        // soil's bottom at 4, y may go down to 4 - 12 - 20 = -28.
        if (p.x < soil.left - kDigMargin || p.x > soil.right + kDigMargin ||
            p.y < soil.bottom - kDigMargin - 20 || p.y > soil.top + kDigMargin) {
          r.problems.push_back(
              fmt::format("{}: sectionList[{}].dragList[{}]: ({}, {}) is off the play field",
                          ReferenceDigName(r.scene), s, k, p.x, p.y));
          // Leaves only this section, so each section reports at most its first stray point.
          break;
        }
      }
    }
  } catch (const std::exception& e) {
    r.problems.push_back(e.what());
  }
}

}  // namespace

LevelReport AuditLevel(GameSession& session, int build_index) {
  engine::Engine& eng = session.engine();
  const auto& list = eng.buildList();
  // A bad index becomes a problem in the report rather than an exception, so callers handle it
  // like any other failed level.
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
    // The callback may have filled the report before the exception came. It is started afresh, so
    // only the exception's text remains, and the index and scene name must be set again.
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
  // Holds the report and file name by reference, so it must not be kept beyond this call.
  const Problem problem = [&](const std::string& field, const std::string& what) {
    r.problems.push_back(file + ": " + field + ": " + what);
  };

  // Resources the director loads by name while the level runs.
  for (const char* name :
       {Kavro::GameManager::kSoilCellTemplate, Kavro::GameManager::kCanvasResource})
    if (!resources.LoadTemplate(name))
      problem("(resources)", fmt::format("template \"{}\" is missing", name));

  std::vector<Kavro::GameManager*> managers;
  for (GameObject* root : scene.roots) root->GetComponentsInChildren(managers, true);
  // The checks that follow read the one manager's fields, so none or several end the audit here.
  // The report then has no mode and no dig figures.
  if (managers.size() != 1) {
    problem("GameManager", fmt::format("expected one game manager, found {}", managers.size()));
    return r;
  }
  const Kavro::GameManager& gm = *managers.front();
  const GameObject* soil = FindPath(scene.roots, "GameLevel", "Soil");
  AuditDirectorFields(gm, soil, problem, r);

  // The soil's extent in world space (the soil parent may be moved).
  engine::Vec2 origin;
  if (soil)
    origin = soil->transform().position().xy();
  else
    problem("GameLevel/Soil", "missing");
  // With the soil parent at x = 10 and 5 cells, the area runs from 14 to 34. When the soil is
  // missing, the audit still goes on from the default origin.
  const Kavro::SoilArea area{origin.x + kCell, origin.x + kCell * (gm.cellsAlongX + 1),
                             origin.y + kCell, origin.y + kCell * (gm.cellsAlongY + 1)};

  std::vector<Kavro::ModeRules*> rules;
  for (GameObject* root : scene.roots) root->GetComponentsInChildren(rules, true);
  // A wrong count skips only the mode's own audit; the reference dig is still checked.
  if (rules.size() != 1) {
    problem("(mode rules)", fmt::format("expected the rules of one mode (\"SandBallRules\"), "
                                        "found {}",
                                        rules.size()));
  } else {
    r.mode = rules.front()->modeName();
    rules.front()->AuditScene(Kavro::AuditedScene{file, scene.roots, resources, gm, area}, r);
  }

  AuditReferenceDig(resources, area, r);
  return r;
}

// Problems stand in the order the checks ran, so a missing template comes before a fault in the
// dig. An empty string means the report lists none.
std::string FirstProblem(const LevelReport& report) {
  return report.problems.empty() ? std::string() : report.problems.front();
}

// The header and the rows repeat the same column widths, so a change to one must be made in the
// other. A longer scene name is not cut; it pushes the rest of its row to the right.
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
