/*
 * Turns a level's files into a plan, the plan into trial digs, and the results of those digs into
 * a verdict per level. PlanLevel reads the scene and the reference dig and gathers x ranges, which
 * later decide what straight digs are worth playing. RunDigChecks builds the trials and a parallel
 * list saying what each was for, lets the pool play them, then folds the results into one entry
 * per plan. A plan with a problem gets no trials, but its problem is reported as a breach, so a
 * level that could not be read fails the check.
 */
#include "tools/level_check/dig_checks.h"

#include <cmath>
#include <fstream>
#include <random>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace kavro_tools {

namespace {

// Soil cells are 4 world units square; cell (1, 1) starts at (4, 4) in the soil parent's space.
constexpr float kCell = 4.0f;
// World units between the points of a straight dig, one a frame: a brisk finger.
constexpr float kDigStep = 1.2f;
// A straight dig starts this far above the soil and ends this far below it.
constexpr float kDigOvershoot = 1.0f;
// Physics steps (0.02 s) in a second, the unit of a dig's waits.
constexpr int kStepsPerSecond = 50;
// Half the width of a dug tunnel (the cutter's radius) with a ball's width to spare.
constexpr float kTunnelReach = 3.0f + 1.0f;
// Added to every feature's extent, for what the plan does not follow (parents' scale, rotation).
constexpr float kFeatureMargin = 1.0f;
// A bomb cuts a round hole of this radius when it goes off.
constexpr float kBombHole = 8.0f;

// Decides which outcome is a breach: a win for Single and Pair, a loss for Robust.
enum class Kind { Single, Pair, Robust };

// Sits at the same index as its trial in RunDigChecks; `plan` indexes both the plans and the
// results.
struct TrialInfo {
  size_t plan;
  Kind kind;
  std::string what;
};

// A file that cannot be opened gives null, and bad syntax gives a discarded value because the
// parser's exceptions are turned off. Neither is an object, so one is_object() test covers both.
nlohmann::json ReadJson(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) return nullptr;
  return nlohmann::json::parse(in, nullptr, false);
}

// The children list of scene object `o` (an empty list when it has none), by reference, so
// objects found in it stay valid.
const nlohmann::json& Children(const nlohmann::json& o) {
  // Static because a reference to it is returned. Both arms of the conditional are const lvalues,
  // so no temporary copy is made.
  static const nlohmann::json none = nlohmann::json::array();
  return o.is_object() && o.contains("children") ? o["children"] : none;
}

// Finds the first entry of that name without looking into children. The pointer aims into `list`,
// so the document must outlive it unchanged.
const nlohmann::json* FindObject(const nlohmann::json& list, const std::string& name) {
  if (!list.is_array()) return nullptr;
  for (const auto& o : list)
    if (o.is_object() && o.value("name", "") == name) return &o;
  return nullptr;
}

// Includes both ends and rounds the step count up, so points are at most kDigStep apart: a drop of
// 10 gives ceil(8.33) = 9 steps, hence 10 points about 1.11 apart. `top` must lie above `bottom`,
// as n is a divisor; a grid of one cell already gives a drop of 4 + 2 * kDigOvershoot = 6.
std::vector<Kavro::DragPos> Straight(float x, float top, float bottom) {
  std::vector<Kavro::DragPos> out;
  const int n = static_cast<int>(std::ceil((top - bottom) / kDigStep));
  for (int k = 0; k <= n; ++k) {
    const float y = top - (top - bottom) * static_cast<float>(k) / static_cast<float>(n);
    out.emplace_back(engine::Vec2{x, y});
  }
  return out;
}

// Makes one section per x in the order given, so the order of `xs` is the order of digging.
Kavro::Solution VerticalDigs(const LevelPlan& p, const std::vector<float>& xs) {
  Kavro::Solution dig;
  for (float x : xs) {
    Kavro::SolutionSection s;
    s.dragList = Straight(x, p.soil_top + kDigOvershoot, p.soil_bottom - kDigOvershoot);
    dig.sectionList.push_back(std::move(s));
  }
  return dig;
}

// Puts a section with empty frames and no drags in front of the dig, leaving the dig's own
// sections and waits as they are. A delay of 2 s becomes 100 frames.
Kavro::Solution Delayed(const Kavro::Solution& dig, float seconds) {
  Kavro::Solution out = dig;
  Kavro::SolutionSection wait;
  wait.playbackFrames.resize(static_cast<size_t>(std::lround(seconds * kStepsPerSecond)));
  out.sectionList.insert(out.sectionList.begin(), std::move(wait));
  return out;
}

// Calls `move` once per drag point, in playing order. The jitter relies on that, since its `move`
// draws from a generator and a different order would give different digs.
template <class F>
Kavro::Solution Moved(const Kavro::Solution& dig, F&& move) {
  Kavro::Solution out = dig;
  for (auto& s : out.sectionList)
    for (auto& d : s.dragList) d = Kavro::DragPos(move(d.ToVector2()));
  return out;
}

// Falls back when `j` is no array, is too short or holds something other than a number at `k`, so
// callers can pass a null value for an absent field.
float Num(const nlohmann::json& j, size_t k, float fallback) {
  return j.is_array() && j.size() > k && j[k].is_number() ? j[k].get<float>() : fallback;
}

// Half the x extent of object `o` from its colliders, picture and bomb reach.
float HalfWidth(const nlohmann::json& o) {
  const auto scale = o.value("scale", nlohmann::json::array({1, 1, 1}));
  const float sx = std::fabs(Num(scale, 0, 1)), sy = std::fabs(Num(scale, 1, 1));
  // A turn about z, whatever its angle, switches to the half diagonal, which bounds the box at any
  // angle. An unscaled 6 by 8 box counts as 3 when upright and 5 when turned.
  const bool turned = o.contains("rotation") && std::fabs(Num(o["rotation"], 2, 0)) > 1e-3f;
  const float s = turned ? std::hypot(sx, sy) : sx;
  // Stays 0 for an object with none of the parts below, which AddFeatures takes as having no
  // extent.
  float half = 0;
  for (const auto& c : o.value("components", nlohmann::json::array())) {
    const std::string type = c.value("type", "");
    if (type == "BoxCollider2D") {
      const auto size = c.value("size", nlohmann::json::array({1, 1}));
      half = std::max(half, 0.5f * (turned ? std::hypot(Num(size, 0, 1) * sx, Num(size, 1, 1) * sy)
                                           : Num(size, 0, 1) * sx));
    } else if (type == "CircleCollider2D") {
      half = std::max(half, c.value("radius", 0.5f) * std::max(sx, sy));
    } else if (type == "MeshFilter") {
      half = std::max(half, 0.5f * s);
    } else if (type == "BOMB") {
      // The blast is not scaled with the object, and a radius under kBombHole still counts as 8.
      half = std::max({half, kBombHole, c.value("radius", 5.0f)});
    }
  }
  return half;
}

// An axis-aligned box round something on the soil's plane.
struct Box {
  float left, right, bottom, top;
  bool Overlaps(const Box& b) const {
    return left <= b.right && b.left <= right && bottom <= b.top && b.bottom <= top;
  }
};

// Boxes round every ball (and bag) under `o`, positions added up from its parents.
void AddBallBoxes(const nlohmann::json& o, float parent_x, float parent_y, std::vector<Box>& out) {
  if (!o.is_object()) return;
  const float x = parent_x + Num(o.value("position", nlohmann::json()), 0, 0);
  const float y = parent_y + Num(o.value("position", nlohmann::json()), 1, 0);
  if (o.value("layer", "") == "ball") {
    // The x half extent serves for y too, so the box is a square.
    const float half = HalfWidth(o) + kFeatureMargin;
    out.push_back({x - half, x + half, y - half, y + half});
  }
  for (const auto& child : Children(o)) AddBallBoxes(child, x, y, out);
}

// The x ranges of the balls' boxes and of every clearing joined to them by overlaps.
std::vector<std::pair<float, float>> BallPlaces(std::vector<Box> balls,
                                                const std::vector<Box>& clearings) {
  std::vector<bool> joined(clearings.size(), false);
  // Repeats until a pass adds nothing, because a clearing may be linked by one later in the list.
  // With a ball at 0 to 2, clearing A at 5 to 8 and B at 1 to 6 (all level in y), the first pass
  // joins B and the second joins A through B. It ends because a clearing joins at most once.
  for (bool grew = true; grew;) {
    grew = false;
    for (size_t k = 0; k < clearings.size(); ++k) {
      if (joined[k]) continue;
      for (const Box& b : balls)
        if (clearings[k].Overlaps(b)) {
          joined[k] = grew = true;
          break;
        }
      // Done after the loop over `balls`, as growing the vector inside it would invalidate the
      // loop's iterators.
      if (joined[k]) balls.push_back(clearings[k]);
    }
  }
  std::vector<std::pair<float, float>> out;
  for (const Box& b : balls) out.emplace_back(b.left, b.right);
  return out;
}

bool IsBomb(const nlohmann::json& o) {
  for (const auto& c : o.value("components", nlohmann::json::array()))
    if (c.value("type", "") == "BOMB") return true;
  return false;
}

// The soil bounds in `p` must be set before this is called, since the bomb test compares against
// them.
void AddFeatures(const nlohmann::json& o, float parent_x, float parent_y, LevelPlan& p) {
  if (!o.is_object()) return;
  const float x = parent_x + Num(o.value("position", nlohmann::json()), 0, 0);
  const float y = parent_y + Num(o.value("position", nlohmann::json()), 1, 0);
  if (const float half = HalfWidth(o); half > 0)
    p.features.emplace_back(x - half - kFeatureMargin, x + half + kFeatureMargin);
  p.has_bomb = p.has_bomb || IsBomb(o);
  // With the soil's bottom at 4, a bomb lower than y = 4 + 1 + 8 = 13 opens the edge. The top is
  // not tested.
  if (IsBomb(o) && (y - kBombHole < p.soil_bottom + kFeatureMargin ||
                    x - kBombHole < p.soil_left + kFeatureMargin ||
                    x + kBombHole > p.soil_right - kFeatureMargin))
    p.open_edge = true;
  for (const auto& child : Children(o)) AddFeatures(child, x, y, p);
}

// Widens the ranges by the tunnel's reach, and touching counts: a range of 10 to 14 is met by
// tunnels from x = 6 to x = 18.
bool Meets(const std::vector<std::pair<float, float>>& ranges, float x) {
  for (auto [lo, hi] : ranges)
    if (x + kTunnelReach >= lo && x - kTunnelReach <= hi) return true;
  return false;
}

bool Touches(const LevelPlan& p, float x) {
  return Meets(p.features, x);
}

// A tunnel that meets just a piece or an unjoined clearing passes Touches but fails here.
bool FreesBalls(const LevelPlan& p, float x) {
  return Meets(p.ball_places, x);
}

}  // namespace

// An unknown level or a lack of grid returns early with `problem` set. A reference dig that fails
// to load sets it at the end, when the rest of the plan is already filled in.
LevelPlan PlanLevel(const std::filesystem::path& assets, int level) {
  LevelPlan p;
  p.level = level;
  const auto project = ReadJson(assets / "project.json");
  if (!project.is_object() || !project.contains("scenes") || !project["scenes"].is_array() ||
      level >= static_cast<int>(project["scenes"].size())) {
    p.problem = fmt::format("project.json: scenes: no scene with build index {}", level);
    return p;
  }
  p.scene = project["scenes"][static_cast<size_t>(level)].get<std::string>();
  const auto scene = ReadJson(assets / "scenes" / (p.scene + ".json"));
  const nlohmann::json* objects =
      scene.is_object() && scene.contains("objects") ? &scene["objects"] : nullptr;
  const nlohmann::json* manager = objects ? FindObject(*objects, "GameManager") : nullptr;
  int rows = 0, cols = 0;
  nlohmann::json gm;
  if (manager && manager->contains("components"))
    for (const auto& c : (*manager)["components"])
      if (c.value("type", "") == "GameManager") gm = c;
  if (gm.is_object()) {
    rows = gm.value("Rowno", 0);
    cols = gm.value("Colno", 0);
  }
  // Also catches an unreadable scene and an absent manager, since both leave the counts at 0.
  if (rows < 1 || cols < 1) {
    p.problem = p.scene + ".json: GameManager.Rowno: no soil grid to dig";
    return p;
  }
  float ox = 0, oy = 0;
  if (const auto* level_root = objects ? FindObject(*objects, "GameLevel") : nullptr)
    if (const auto* soil = FindObject(Children(*level_root), "Soil"))
      if (soil->contains("position")) {
        ox = (*soil)["position"][0].get<float>();
        oy = (*soil)["position"][1].get<float>();
      }
  // Rowno counts cells along x and Colno along y. With the soil's parent at 0 and 10 rows, the
  // soil runs from x = 4 to 4 * 11 = 44.
  p.soil_left = ox + kCell;
  p.soil_right = ox + kCell * static_cast<float>(rows + 1);
  p.soil_bottom = oy + kCell;
  p.soil_top = oy + kCell * static_cast<float>(cols + 1);
  std::vector<Box> clearing_boxes;
  // Clearings: the boxes the game manager cuts, at the places of the objects it names.
  const auto boxes = gm.value("boxes", nlohmann::json::array());
  const nlohmann::json* clearings = objects ? FindObject(*objects, "Clearings") : nullptr;
  // `boxes`, `width`, `height` and `boxesangle` are matched by index, so a skipped entry must
  // still use up its `k`.
  for (size_t k = 0; k < boxes.size(); ++k) {
    const std::string path = boxes[k].is_string() ? boxes[k].get<std::string>() : "";
    // Keeps the part after the last slash, or the whole path without one, and looks it up among
    // the direct children of Clearings.
    const auto slash = path.rfind('/');
    const nlohmann::json* box =
        clearings ? FindObject(Children(*clearings),
                               path.substr(slash == std::string::npos ? 0 : slash + 1))
                  : nullptr;
    if (!box) continue;
    const float x = Num(clearings->value("position", nlohmann::json()), 0, 0) +
                    Num(box->value("position", nlohmann::json()), 0, 0);
    const float w = Num(gm.value("width", nlohmann::json()), k, 0);
    const float h = Num(gm.value("height", nlohmann::json()), k, 0);
    const float a = Num(gm.value("boxesangle", nlohmann::json()), k, 0) * 3.14159265f / 180.0f;
    // Half extents of the upright box round the turned one: 10 by 4 at 90 degrees gives 2 across
    // and 5 up.
    const float half = 0.5f * (std::fabs(w * std::cos(a)) + std::fabs(h * std::sin(a)));
    const float half_h = 0.5f * (std::fabs(w * std::sin(a)) + std::fabs(h * std::cos(a)));
    const float y = Num(clearings->value("position", nlohmann::json()), 1, 0) +
                    Num(box->value("position", nlohmann::json()), 1, 0);
    p.features.emplace_back(x - half - kFeatureMargin, x + half + kFeatureMargin);
    clearing_boxes.push_back({x - half - kFeatureMargin, x + half + kFeatureMargin,
                              y - half_h - kFeatureMargin, y + half_h + kFeatureMargin});
    if (y - half_h < oy + kCell + kFeatureMargin || x - half < ox + kCell + kFeatureMargin ||
        x + half > ox + kCell * static_cast<float>(rows + 1) - kFeatureMargin)
      p.open_edge = true;
  }
  // Balls and pieces; the starting group also sits in a small hole the game cuts for it.
  std::vector<Box> ball_boxes;
  if (const auto* level_root = objects ? FindObject(*objects, "GameLevel") : nullptr)
    for (const auto& child : Children(*level_root)) {
      // Soil is left out because it is what gets dug: ranges from it would count as things to
      // free. Balls goes into both the features and the ball boxes.
      if (child.value("name", "") != "Soil") AddFeatures(child, 0, 0, p);
      if (child.value("name", "") == "Balls") AddBallBoxes(child, 0, 0, ball_boxes);
    }
  // Must come after the clearings loop, since joining needs the full list.
  p.ball_places = BallPlaces(std::move(ball_boxes), clearing_boxes);
  if (const auto* truck = objects ? FindObject(*objects, "TRUCK") : nullptr)
    p.truck_x = Num(truck->value("position", nlohmann::json()), 0, 0);
  try {
    p.reference = Kavro::Solution::Load(assets / "solutions" / (p.scene + ".json"));
  } catch (const std::exception& e) {
    p.problem = e.what();
  }
  return p;
}

// Tried comes before won here, the reverse of RobustText, so a good level reads like 81/0.
std::string DigCheckResult::TrivialText() const {
  const std::string one =
      single_applies ? fmt::format("{}/{}", single_tried, single_won) : std::string("-");
  const std::string two =
      pair_applies ? fmt::format("{}/{}", pair_tried, pair_won) : std::string("-");
  return one + " " + two;
}

// The default settings give 1 + 3 + 4 + 3 = 11 trials: on time, late, shifted and jittered. Trials
// that were not played are not in the count.
std::string DigCheckResult::RobustText() const {
  return fmt::format("{}/{}", robust_won, robust_tried);
}

std::vector<DigCheckResult> RunDigChecks(const std::vector<LevelPlan>& plans,
                                         const DigCheckSettings& settings, TrialPool& pool) {
  std::vector<PooledTrial> trials;
  std::vector<TrialInfo> info;
  // The one place that adds to `trials` and `info`, which keeps their indices in step.
  auto add = [&](size_t plan, Kind kind, std::string what, Kavro::Solution dig) {
    PooledTrial t;
    t.trial.level = plans[plan].level;
    t.trial.dig = std::move(dig);
    t.trial.rest_seconds = plans[plan].has_bomb ? kRestSecondsWithBomb : kRestSeconds;
    // The plan's index is the group, tying a trial to its level when a breach stops the rest.
    t.group = static_cast<int>(plan);
    trials.push_back(std::move(t));
    info.push_back({plan, kind, std::move(what)});
  };
  for (size_t k = 0; k < plans.size(); ++k) {
    const LevelPlan& p = plans[k];
    if (!p.problem.empty()) continue;
    if (settings.robustness) {
      add(k, Kind::Robust, "reference dig", p.reference);
      for (int s = 1; s <= 3; ++s)
        add(k, Kind::Robust, fmt::format("reference dig started {} s late", s),
            Delayed(p.reference, static_cast<float>(s)));
      const float d = settings.shift;
      const std::pair<float, float> shifts[] = {{-d, 0}, {d, 0}, {0, -d}, {0, d}};
      for (auto [dx, dy] : shifts)
        add(k, Kind::Robust, fmt::format("reference dig moved by ({:+.1f}, {:+.1f})", dx, dy),
            Moved(p.reference, [dx, dy](engine::Vec2 v) {
              return engine::Vec2{v.x + dx, v.y + dy};
            }));
      for (int seed = 1; seed <= settings.jitter_seeds; ++seed) {
        // Mixes seed and level, so levels get different jitter while a rerun repeats it: seed 1 on
        // level 5 gives 7924.
        std::mt19937 rng(static_cast<uint32_t>(seed * 7919 + p.level));
        // Our own mapping from the generator's integers, so the jitter is the same everywhere.
        auto unit = [&rng] { return static_cast<float>(rng() % 20001u) / 10000.0f - 1.0f; };
        add(k, Kind::Robust, fmt::format("reference dig jittered (seed {})", seed),
            Moved(p.reference, [&](engine::Vec2 v) {
              // The angle is drawn before the radius. `unit` runs from -1 to 1, so r runs from 0
              // to d: a draw of 0.5 with d = 0.3 gives 1.5 * 0.5 * 0.3 = 0.225.
              const float a = unit() * 3.14159265f, r = (unit() + 1.0f) * 0.5f * d;
              return engine::Vec2{v.x + r * std::cos(a), v.y + r * std::sin(a)};
            }));
      }
    }
    if (!settings.trivial) continue;
    // The 1e-3 keeps rounding in the repeated additions from dropping the last dig at the right
    // edge. Soil from 4 to 44 at a step of 0.5 has 81 places before the filters.
    if (p.level >= settings.single_from_level)
      for (float x = p.soil_left; x <= p.soil_right + 1e-3f; x += settings.single_step)
        if (Touches(p, x) && FreesBalls(p, x))
          add(k, Kind::Single, fmt::format("one straight dig at x {:.1f}", x),
              VerticalDigs(p, {x}));
    // `b` starts one step right of `a`, so a pair comes up once, left dig first: 4 to 44 at a step
    // of 3 has 14 places and 91 pairs before the filters. Tunnels less than 8 apart run into each
    // other, so there it is enough that one of them meets a feature.
    if (p.level >= settings.pair_from_level)
      for (float a = p.soil_left; a <= p.soil_right + 1e-3f; a += settings.pair_step)
        for (float b = a + settings.pair_step; b <= p.soil_right + 1e-3f; b += settings.pair_step)
          if (((Touches(p, a) && Touches(p, b)) ||
               (b - a < 2 * kTunnelReach && (Touches(p, a) || Touches(p, b)))) &&
              (FreesBalls(p, a) || FreesBalls(p, b)) &&
              (p.open_edge || std::fabs(a - p.truck_x) <= kTruckReach ||
               std::fabs(b - p.truck_x) <= kTruckReach))
            add(k, Kind::Pair, fmt::format("straight digs at x {:.1f} and {:.1f}", a, b),
                VerticalDigs(p, {a, b}));
  }

  auto breach = [](Kind kind, const TrialResult& res) {
    // An error is a breach for all kinds, so a trial that broke down cannot pass as a dig that
    // failed to win. Searching from position 0 makes this a prefix test.
    if (res.ended_by.rfind("error", 0) == 0) return true;
    return kind == Kind::Robust ? !res.won : res.won;
  };
  // The index into `info` comes from the trial's address, so the pool must hand back elements of
  // `trials` itself, not copies, with the result already set.
  pool.Run(trials, [&](const PooledTrial& t) {
    return settings.stop_at_breach &&
           breach(info[static_cast<size_t>(&t - trials.data())].kind, *t.result);
  });

  std::vector<DigCheckResult> out(plans.size());
  for (size_t k = 0; k < plans.size(); ++k) {
    out[k].level = plans[k].level;
    // Taken from the settings rather than from the trials, so a level whose digs were all filtered
    // out shows 0/0 and not a dash.
    out[k].single_applies = settings.trivial && plans[k].level >= settings.single_from_level;
    out[k].pair_applies = settings.trivial && plans[k].level >= settings.pair_from_level;
    if (!plans[k].problem.empty()) out[k].breaches.push_back(plans[k].problem);
  }
  for (size_t k = 0; k < trials.size(); ++k) {
    const auto& t = trials[k];
    // Trials left unplayed after a breach have no result and stay out of the tried counts.
    if (!t.result) continue;
    DigCheckResult& r = out[info[k].plan];
    const TrialResult& res = *t.result;
    r.game_seconds += res.seconds;
    // Error texts differ, so they are counted together under one key.
    r.endings[res.ended_by.rfind("error", 0) == 0 ? "error" : res.ended_by] += 1;
    const std::string detail = fmt::format("{} of {} sand balls, {:.1f} s, {}", res.delivered,
                                           res.goal, res.seconds, res.ended_by);
    switch (info[k].kind) {
      case Kind::Single:
        r.single_tried += 1;
        r.single_won += res.won;
        break;
      case Kind::Pair:
        r.pair_tried += 1;
        r.pair_won += res.won;
        break;
      case Kind::Robust:
        r.robust_tried += 1;
        r.robust_won += res.won;
        break;
    }
    if (breach(info[k].kind, res))
      r.breaches.push_back(fmt::format("{} {} ({})", info[k].what,
                                       info[k].kind == Kind::Robust ? "loses" : "wins", detail));
  }
  return out;
}

}  // namespace kavro_tools
