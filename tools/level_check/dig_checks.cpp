/*
 * Turns level plans into trial digs, plays them through a pool and folds the outcomes into one
 * result per plan. Each trial belongs to a family, which decides whether a win or a loss counts
 * against the level and whether the level is held to it at all. Two lists grow in step, the trials
 * given to the pool and the facts needed to report them, so one index serves both. The pool's
 * callback only decides about stopping early; the counts and breach texts are made afterwards in a
 * separate pass. The text methods then format those counts for a table.
 */
#include "tools/level_check/dig_checks.h"

#include <cmath>

#include <fmt/format.h>

#include "tools/level_check/trial_families.h"

namespace kavro_tools {

namespace {

// A straight vertical dig starts this far above the soil and ends this far below it.
constexpr float kDigOvershoot = 1.0f;
// Half the width of a dug tunnel (the cutter's radius) with a ball's width to spare.
constexpr float kTunnelReach = kCutterRadius + 1.0f;

// What the pool does not need to know about a trial. Entry k describes trial k, and plan is an
// index into the plans, not a level number.
struct TrialInfo {
  size_t plan;
  Family family;
  std::string what;
};

// Rounding the step count up keeps neighbouring points no more than kDigStep apart while both ends
// are hit exactly. If the step were 0.5, a length of 10.2 would give n = 21, so 22 points about
// 0.49 apart. The top must lie above the bottom, or n can be 0 and the division fails; the
// overshoot added by VerticalDigs keeps them apart.
std::vector<Kavro::DragPos> Straight(float x, float top, float bottom) {
  std::vector<Kavro::DragPos> out;
  const int n = static_cast<int>(std::ceil((top - bottom) / kDigStep));
  for (int k = 0; k <= n; ++k) {
    const float y = top - (top - bottom) * static_cast<float>(k) / static_cast<float>(n);
    out.emplace_back(engine::Vec2{x, y});
  }
  return out;
}

Kavro::Solution VerticalDigs(const LevelPlan& p, const std::vector<float>& xs) {
  Kavro::Solution dig;
  for (float x : xs) {
    Kavro::SolutionSection s;
    s.dragList = Straight(x, p.soil_top + kDigOvershoot, p.soil_bottom - kDigOvershoot);
    dig.sectionList.push_back(std::move(s));
  }
  return dig;
}

// Each range is widened by the tunnel's reach on both sides, ends included: a range of 30 to 34 is
// met from 30 - kTunnelReach to 34 + kTunnelReach. An empty list is never met.
bool Meets(const std::vector<std::pair<float, float>>& ranges, float x) {
  for (auto [lo, hi] : ranges)
    if (x + kTunnelReach >= lo && x - kTunnelReach <= hi) return true;
  return false;
}

bool Touches(const LevelPlan& p, float x) {
  return Meets(p.features, x);
}

// Narrower than Touches: a chamber that does not connect to the balls' pocket is a feature but no
// ball place, so a dig can touch something and still free nothing.
bool FreesBalls(const LevelPlan& p, float x) {
  return Meets(p.ball_places, x);
}

// The enum values serve as array positions and are also made from a loop counter in RunDigChecks,
// so they must run from 0 without gaps and stay below kFamilies.
size_t Index(Family f) {
  return static_cast<size_t>(f);
}

// How many wins of a cheap-dig family a level may allow; robustness and avoidance count losses
// and wins instead (see Breach).
int WinsAllowed(Family f, const DigCheckSettings& s) {
  return f == Family::Polyline ? s.polyline_max_wins : 0;
}

int FromLevel(Family f, const DigCheckSettings& s) {
  switch (f) {
    case Family::Single:
      return s.single_from_level;
    case Family::Pair:
      return s.pair_from_level;
    case Family::Stroke:
      return s.stroke_from_level;
    case Family::Turn:
      return s.turn_from_level;
    case Family::Polyline:
      return s.polyline_from_level;
    case Family::Sweep:
      return s.sweep_from_level;
    default:
      return 1;
  }
}

// The vertical digs and robustness held every level to them before the cheap-dig families came;
// those and avoidance hold only the levels designed for them.
bool Held(Family f, int level, const DigCheckSettings& s) {
  if (f == Family::Single || f == Family::Pair || f == Family::Robust) return true;
  return s.planned_all || s.planned.count(level) > 0;
}

}  // namespace

// Tried comes first here, whereas FamilyText and RobustText put the wins first. Twelve single digs
// without a win, and pairs not applied, read "12/0 -".
std::string DigCheckResult::TrivialText() const {
  auto part = [this](Family f) {
    return applies[Index(f)] ? fmt::format("{}/{}", tried[Index(f)], won[Index(f)])
                             : std::string("-");
  };
  return part(Family::Single) + " " + part(Family::Pair);
}

// A "~" marks a family the level is not held to: 2 wins in 40 tries then read "2/40~". Seven is a
// minimum width, so a longer cell pushes the following ones to the right.
std::string DigCheckResult::FamilyText() const {
  std::string out;
  for (Family f : {Family::Stroke, Family::Turn, Family::Polyline, Family::Sweep, Family::Avoid}) {
    const size_t k = Index(f);
    const std::string cell =
        applies[k] ? fmt::format("{}/{}{}", won[k], tried[k], held[k] ? "" : "~") : "-";
    out += fmt::format("{:<7}", cell);
  }
  return out;
}

std::string DigCheckResult::RobustText() const {
  return fmt::format("{}/{}", won[Index(Family::Robust)], tried[Index(Family::Robust)]);
}

// Results come back in the order of the plans. A plan with a problem still gets its entry, holding
// that problem as a breach and no trials.
std::vector<DigCheckResult> RunDigChecks(const std::vector<LevelPlan>& plans,
                                         const DigCheckSettings& settings, TrialPool& pool) {
  std::vector<PooledTrial> trials;
  std::vector<TrialInfo> info;
  std::vector<DigCheckResult> out(plans.size());
  // The only place that appends to either list, which is what keeps their indexes equal.
  auto add = [&](size_t plan, Family family, std::string what, Kavro::Solution dig,
                 int tap_delay = 0) {
    PooledTrial t;
    t.trial.level = plans[plan].level;
    t.trial.dig = std::move(dig);
    t.trial.rest_seconds = plans[plan].has_bomb ? kRestSecondsWithBomb : kRestSeconds;
    t.trial.tap_delay = tap_delay;
    t.group = static_cast<int>(plan);
    trials.push_back(std::move(t));
    info.push_back({plan, family, std::move(what)});
  };
  auto add_all = [&](size_t plan, Family family, std::vector<FamilyDig> digs) {
    // A family a level is not held to only fills the table's report; a run that wants no report
    // of it leaves it out.
    if (!settings.play_unheld && !out[plan].held[Index(family)]) return;
    // Set even when the family yields no digs, so the table shows 0/0 for it and keeps "-" for
    // families that were not applied.
    out[plan].applies[Index(family)] = true;
    for (auto& d : digs) add(plan, family, std::move(d.what), std::move(d.dig), d.tap_delay);
  };
  for (size_t k = 0; k < plans.size(); ++k) {
    const LevelPlan& p = plans[k];
    out[k].level = p.level;
    // Must be filled before the first add_all, which reads it to decide whether to skip a family.
    for (size_t f = 0; f < kFamilies; ++f)
      out[k].held[f] = Held(static_cast<Family>(f), p.level, settings);
    if (!p.problem.empty()) {
      out[k].breaches.push_back(p.problem);
      continue;
    }
    if (settings.robustness)
      add_all(k, Family::Robust, RobustVariants(p, settings.shift, settings.jitter_seeds));
    // This switch covers avoidance and every cheap-dig family below; robustness has its own.
    if (!settings.trivial) continue;
    add_all(k, Family::Avoid, PieceAvoidance(p));
    auto from = [&](Family f) { return p.level >= FromLevel(f, settings); };
    if (from(Family::Stroke)) add_all(k, Family::Stroke, StraightStrokes(p));
    if (from(Family::Turn)) add_all(k, Family::Turn, TwoStrokeTurns(p));
    if (from(Family::Polyline))
      add_all(k, Family::Polyline,
              RandomPolylines(p, settings.polyline_tries, settings.polyline_seed));
    if (from(Family::Sweep)) add_all(k, Family::Sweep, Sweeps(p));
    if (from(Family::Single)) {
      out[k].applies[Index(Family::Single)] = true;
      // The small tolerance keeps the column at the right edge when repeated adding has drifted
      // slightly past it. The step must be above zero or the loop never ends.
      for (float x = p.soil_left; x <= p.soil_right + 1e-3f; x += settings.single_step)
        if (Touches(p, x) && FreesBalls(p, x))
          add(k, Family::Single, fmt::format("one straight dig at x {:.1f}", x),
              VerticalDigs(p, {x}));
    }
    if (from(Family::Pair)) {
      out[k].applies[Index(Family::Pair)] = true;
      // The second dig starts one step to the right of the first, so each pair comes up once: four
      // columns give 3 + 2 + 1 = 6 pairs. A pair is played only if both digs meet a feature, or
      // one does and they are close enough for their reaches to overlap. One of them must also
      // meet a ball place, and one must come near the truck unless the plan has an open edge.
      for (float a = p.soil_left; a <= p.soil_right + 1e-3f; a += settings.pair_step)
        for (float b = a + settings.pair_step; b <= p.soil_right + 1e-3f; b += settings.pair_step)
          if (((Touches(p, a) && Touches(p, b)) ||
               (b - a < 2 * kTunnelReach && (Touches(p, a) || Touches(p, b)))) &&
              (FreesBalls(p, a) || FreesBalls(p, b)) &&
              (p.open_edge || std::fabs(a - p.truck_x) <= kTruckReach ||
               std::fabs(b - p.truck_x) <= kTruckReach))
            add(k, Family::Pair, fmt::format("straight digs at x {:.1f} and {:.1f}", a, b),
                VerticalDigs(p, {a, b}));
    }
  }

  // A trial's result breaks its family's limit: a win of a cheap dig or of an avoiding dig, a
  // loss of the reference dig. Polylines break it only past their allowed wins, counted per
  // process (each batch counts its own, which never exceeds the whole).
  std::vector<int> polyline_wins(plans.size(), 0);
  // Errors are tested first, so a trial that failed to play counts as a breach in any family, even
  // for polylines with wins to spare. The polyline counter changes here without a lock, so these
  // calls must not overlap.
  auto breach = [&](const TrialInfo& t, const TrialResult& res) {
    if (res.ended_by.rfind("error", 0) == 0) return true;
    if (t.family == Family::Robust) return !res.won;
    if (!res.won) return false;
    if (t.family == Family::Polyline)
      return ++polyline_wins[t.plan] > WinsAllowed(Family::Polyline, settings);
    return true;
  };
  pool.Run(trials, [&](const PooledTrial& t) {
    // The index is worked out from the element's address, so the pool must pass references into
    // this very vector, not copies, and the vector must not grow once the run has begun.
    const TrialInfo& i = info[static_cast<size_t>(&t - trials.data())];
    // Evaluated before the settings are looked at, so polyline wins are counted whether or not the
    // run stops early. Only a family the level is held to can ask for a stop.
    const bool broke = breach(i, *t.result);
    return settings.stop_at_breach && broke && out[i.plan].held[Index(i.family)];
  });

  // Walks the trials in the order they were added, not the order they finished, which keeps the
  // breach texts in a steady order.
  for (size_t k = 0; k < trials.size(); ++k) {
    const auto& t = trials[k];
    // A trial without a result was not played and counts neither as tried nor as won.
    if (!t.result) continue;
    DigCheckResult& r = out[info[k].plan];
    const TrialResult& res = *t.result;
    const Family family = info[k].family;
    const size_t f = Index(family);
    r.game_seconds += res.seconds;
    // All errors share one key, so differing messages do not scatter over the tally.
    r.endings[res.ended_by.rfind("error", 0) == 0 ? "error" : res.ended_by] += 1;
    r.tried[f] += 1;
    r.won[f] += res.won;
    const bool errored = res.ended_by.rfind("error", 0) == 0;
    const bool bad = errored || (family == Family::Robust ? !res.won : res.won);
    if (!bad) continue;
    // The win count already includes this trial. With polyline_max_wins at 2, the first two wins
    // pass and the third and each later one is listed.
    const bool over =
        errored || family == Family::Robust || r.won[f] > WinsAllowed(family, settings);
    if (!over) continue;
    // A family the level is not held to raises only this flag and adds no breach text.
    if (!r.held[f]) {
      r.unheld_breach = true;
      continue;
    }
    const std::string detail = fmt::format("{} of {} sand balls, {:.1f} s, {}", res.delivered,
                                           res.goal, res.seconds, res.ended_by);
    r.breaches.push_back(fmt::format("{} {} ({})", info[k].what,
                                     family == Family::Robust ? "loses" : "wins", detail));
  }
  return out;
}

}  // namespace kavro_tools
