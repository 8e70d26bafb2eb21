/*
 * Turns corners and recorded strokes into named digs, each stroke a section of finger points.
 * Families built from corners pass them through Stroke, where AppendLine fills in the points and
 * Section wraps them; avoidance and robustness rework the reference dig instead. Nothing is kept
 * between calls and each generator is seeded from the arguments, so equal arguments give equal
 * digs. The order of the random draws is therefore part of the result: swapping two of them
 * changes the digs.
 */
#include "tools/level_check/trial_families.h"

#include <algorithm>
#include <cmath>
#include <random>

#include <fmt/format.h>

namespace kavro_tools {

namespace {

constexpr float kPi = 3.14159265f;
// The check's digs start this far above the pocket's floor, among the sand balls.
constexpr float kPocketLift = 1.0f;
// A dig that leaves the soil goes on this far past its edge.
constexpr float kOvershoot = 1.0f;
// Rows of a sweep: the cutter's diameter is 6, so rows 5 apart leave no soil between them.
constexpr float kSweepRow = 5.0f;

using Points = std::vector<engine::Vec2>;

// Our own mapping from the generator's integers, so every platform draws the same numbers.
float Unit(std::mt19937& rng) {
  // The remainder runs from 0 to 100000, so both 0 and 1 can come out; 25000 gives 0.25.
  return static_cast<float>(rng() % 100001u) / 100000.0f;
}

void AppendLine(Points& out, engine::Vec2 to, float step = kDigStep) {
  if (out.empty()) {
    out.push_back(to);
    return;
  }
  const engine::Vec2 from = out.back();
  const float d = std::hypot(to.x - from.x, to.y - from.y);
  // At least one point, so a corner equal to the last point does not lead to a division by zero.
  const int n = std::max(1, static_cast<int>(std::ceil(d / step)));
  for (int k = 1; k <= n; ++k) {
    const float t = static_cast<float>(k) / static_cast<float>(n);
    out.push_back({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
  }
}

Kavro::SolutionSection Section(const Points& points, int wait_steps = 0) {
  Kavro::SolutionSection s;
  // The wait is held as a count of default frames, the same count AvoidZone reads back.
  s.playbackFrames.resize(static_cast<size_t>(wait_steps));
  for (const auto& v : points) s.dragList.emplace_back(v);
  return s;
}

// One stroke through `corners`.
Kavro::SolutionSection Stroke(std::initializer_list<engine::Vec2> corners) {
  Points pts;
  for (const auto& c : corners) AppendLine(pts, c);
  return Section(pts);
}

// Strokes from corner to corner, one finger drag each, the next straight after the last.
Kavro::Solution Strokes(const std::vector<engine::Vec2>& corners) {
  Kavro::Solution dig;
  // Each inner corner ends one stroke and starts the next, so three corners give two sections and
  // fewer than two give an empty dig.
  for (size_t k = 1; k < corners.size(); ++k)
    dig.sectionList.push_back(Stroke({corners[k - 1], corners[k]}));
  return dig;
}

engine::Vec2 PocketStart(const LevelPlan& p) {
  return {p.pocket.x, p.pocket.y + kPocketLift};
}

engine::Vec2 UnderTruck(const LevelPlan& p, float dx = 0) {
  return {p.truck_x + dx, p.soil_bottom - kOvershoot};
}

// Where a ray from `from` along `dir` leaves the soil's box, and a little further.
engine::Vec2 LeaveSoil(const LevelPlan& p, engine::Vec2 from, engine::Vec2 dir) {
  // Each part of the direction offers the distance to one edge and the nearest edge wins. Straight
  // down from height 20 over a soil bottom at 0 gives t = 21, which ends at -1.
  float t = 1e9f;
  // The thresholds skip a part that is zero but for rounding, such as the cosine of 90 degrees,
  // which would otherwise be divided by.
  if (dir.x > 1e-6f) t = std::min(t, (p.soil_right + kOvershoot - from.x) / dir.x);
  if (dir.x < -1e-6f) t = std::min(t, (p.soil_left - kOvershoot - from.x) / dir.x);
  if (dir.y < -1e-6f) t = std::min(t, (p.soil_bottom - kOvershoot - from.y) / dir.y);
  if (dir.y > 1e-6f) t = std::min(t, (p.soil_top + kOvershoot - from.y) / dir.y);
  // A start already past the edge would give a negative t and a stroke running backwards.
  t = std::max(t, 0.0f);
  return {from.x + dir.x * t, from.y + dir.y * t};
}

bool Inside(const PieceZone& z, engine::Vec2 v) {
  return std::hypot(v.x - z.centre.x, v.y - z.centre.y) < z.radius;
}

float AngleOf(const PieceZone& z, engine::Vec2 v) {
  return std::atan2(v.y - z.centre.y, v.x - z.centre.x);
}

// Points on the zone's rim from angle `a` to angle `b`, the shorter way or the longer.
void AppendArc(Points& out, const PieceZone& z, float a, float b, bool long_way) {
  // Brings the difference into -pi to pi, the shorter way even across the seam of atan2: from 3 to
  // -3 the raw -6 becomes about 0.28.
  float sweep = std::remainder(b - a, 2 * kPi);
  // The same two ends reached by turning the other way: 0.28 becomes about -6.0.
  if (long_way) sweep = sweep > 0 ? sweep - 2 * kPi : sweep + 2 * kPi;
  const int n = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) * z.radius / kDigStep)));
  for (int k = 0; k <= n; ++k) {
    const float t = a + sweep * static_cast<float>(k) / static_cast<float>(n);
    out.push_back({z.centre.x + z.radius * std::cos(t), z.centre.y + z.radius * std::sin(t)});
  }
}

// `pts` with every run of points inside the zone replaced by the rim between where it entered
// and where it left.
Points RoundZone(const Points& pts, const PieceZone& z, bool long_way) {
  // Only points are tested, not the lines between them, so the caller has to pass closely spaced
  // points.
  Points out;
  for (size_t k = 0; k < pts.size();) {
    if (!Inside(z, pts[k])) {
      out.push_back(pts[k++]);
      continue;
    }
    size_t end = k;
    while (end < pts.size() && Inside(z, pts[end])) ++end;
    // The neighbours just outside the run set the angles, so the arc joins up with the points that
    // are kept.
    const float entry = AngleOf(z, k > 0 ? pts[k - 1] : pts[k]);
    const float exit = AngleOf(z, end < pts.size() ? pts[end] : pts[end - 1]);
    // A run at either end of the stroke has an outside neighbour on one side at most, so there is
    // no arc to follow: equal angles give a sweep of zero, and the stroke starts or ends at that
    // place on the rim.
    if (k == 0 || end == pts.size())
      AppendArc(out, z, k == 0 ? exit : entry, k == 0 ? exit : entry, false);
    else
      AppendArc(out, z, entry, exit, long_way);
    k = end;
  }
  return out;
}

}  // namespace

// Works in two passes: strokes are joined first, since that depends on where the recorded ones
// end, and only then is each joined stroke led round the rim.
Kavro::Solution AvoidZone(const Kavro::Solution& dig, const PieceZone& zone, bool long_way) {
  struct Part {
    int wait;
    Points pts;
  };
  std::vector<Part> parts;
  for (const auto& s : dig.sectionList) {
    // Just the number of playback frames is kept, as the stroke's wait.
    Part part{static_cast<int>(s.playbackFrames.size()), {}};
    for (const auto& d : s.dragList) part.pts.push_back(d.ToVector2());
    // A stroke that ended in the chamber goes on to where the next one starts, as one stroke:
    // the balls it led there would otherwise wait for the piece to move them on.
    if (!parts.empty() && !parts.back().pts.empty() && !part.pts.empty() &&
        Inside(zone, parts.back().pts.back())) {
      // The joined stroke now ends where this one did, so if that is inside too, the next stroke
      // joins as well.
      for (const auto& v : part.pts) AppendLine(parts.back().pts, v);
      // Both waits are kept on the one section: 50 and 25 steps become 75.
      parts.back().wait += part.wait;
      continue;
    }
    parts.push_back(std::move(part));
  }
  Kavro::Solution out;
  for (const auto& part : parts) {
    Points dense;
    // Finer than kDigStep, so that a long gap in the recorded points cannot cross the chamber with
    // no point inside it.
    for (const auto& v : part.pts) AppendLine(dense, v, 0.8f);
    out.sectionList.push_back(Section(RoundZone(dense, zone, long_way), part.wait));
  }
  return out;
}

std::vector<FamilyDig> StraightStrokes(const LevelPlan& p) {
  std::vector<FamilyDig> out;
  const engine::Vec2 from = PocketStart(p);
  for (int deg = -90; deg <= 90; deg += 10) {
    const float a = static_cast<float>(deg) * kPi / 180.0f;
    // Angles count from straight down, positive to the right: 0 gives (0, -1) and 90 gives (1, 0).
    const engine::Vec2 dir{std::sin(a), -std::cos(a)};
    out.push_back({fmt::format("a straight stroke from the pocket at {} degrees", deg),
                   Strokes({from, LeaveSoil(p, from, dir)})});
  }
  for (float dx : {-3.0f, 0.0f, 3.0f})
    out.push_back({fmt::format("a straight stroke from the pocket to the truck{:+.0f}", dx),
                   Strokes({from, UnderTruck(p, dx)})});
  return out;
}

std::vector<FamilyDig> TwoStrokeTurns(const LevelPlan& p) {
  std::vector<FamilyDig> out;
  const engine::Vec2 from = PocketStart(p);
  const float xs[] = {from.x, 0.5f * (from.x + p.truck_x), p.truck_x};
  const char* names[] = {"under the pocket", "between pocket and truck", "over the truck"};
  for (int k = 0; k < 3; ++k)
    for (float depth : {0.3f, 0.55f, 0.8f}) {
      // The depth is a share of the way from the start to the soil's bottom: from height 40 over a
      // bottom at 0, 0.3 puts the corner at 28.
      const engine::Vec2 corner{xs[k], from.y - depth * (from.y - p.soil_bottom)};
      out.push_back({fmt::format("two strokes from the pocket turning {} at height {:.1f}",
                                 names[k], corner.y),
                     Strokes({from, corner, UnderTruck(p)})});
    }
  return out;
}

std::vector<FamilyDig> RandomPolylines(const LevelPlan& p, int tries, uint32_t seed) {
  std::vector<FamilyDig> out;
  std::mt19937 rng(seed + static_cast<uint32_t>(p.level) * 7919u);
  for (int t = 0; t < tries; ++t) {
    std::vector<engine::Vec2> corners = {PocketStart(p)};
    // Two or three strokes; the loop below adds all corners but the last, which goes under the
    // truck.
    const int strokes = 2 + static_cast<int>(rng() % 2u);
    for (int k = 1; k < strokes; ++k) {
      const engine::Vec2 last = corners.back();
      // Drops by 20 to 70 percent of the height left, so corners keep falling without reaching the
      // bottom: from 40 over 0 the next lies between 32 and 12.
      const float y = last.y - (0.2f + 0.5f * Unit(rng)) * (last.y - p.soil_bottom);
      corners.push_back({p.soil_left + Unit(rng) * (p.soil_right - p.soil_left), y});
    }
    corners.push_back(UnderTruck(p, (2 * Unit(rng) - 1) * 6.0f));
    std::string route;
    for (const auto& c : corners) route += fmt::format(" ({:.1f}, {:.1f})", c.x, c.y);
    out.push_back({fmt::format("random strokes{}", route), Strokes(corners)});
  }
  return out;
}

std::vector<FamilyDig> Sweeps(const LevelPlan& p) {
  std::vector<float> rows;
  // The bound puts the last row no lower than 2 below the top, within the cutter's radius of 3.
  // Soil from 0 to 40 gets rows at 2, 7 and so on up to 42.
  for (float y = p.soil_bottom + 2; y < p.soil_top + kSweepRow - 2; y += kSweepRow)
    rows.push_back(y);
  std::vector<FamilyDig> out;
  for (bool up : {true, false}) {
    Kavro::Solution dig;
    for (size_t k = 0; k < rows.size(); ++k) {
      const float y = up ? rows[k] : rows[rows.size() - 1 - k];
      // Alternate rows run in opposite directions, so each starts on the side where the last one
      // ended.
      const bool rightwards = k % 2 == 0;
      const float a = rightwards ? p.soil_left - kOvershoot : p.soil_right + kOvershoot;
      const float b = rightwards ? p.soil_right + kOvershoot : p.soil_left - kOvershoot;
      dig.sectionList.push_back(Stroke({{a, y}, {b, y}}));
    }
    out.push_back(
        {up ? "the whole soil swept from the bottom up" : "the whole soil swept from the top down",
         std::move(dig)});
  }
  return out;
}

std::vector<FamilyDig> PieceAvoidance(const LevelPlan& p) {
  std::vector<FamilyDig> out;
  for (const auto& z : p.zones)
    for (bool long_way : {false, true})
      out.push_back({fmt::format("the reference dig round {} {}'s chamber ({} way)", z.kind, z.name,
                                 long_way ? "long" : "short"),
                     AvoidZone(p.reference, z, long_way)});
  return out;
}

std::vector<FamilyDig> RobustVariants(const LevelPlan& p, float shift, int jitter_seeds) {
  std::vector<FamilyDig> out;
  const engine::Vec2 shifts[] = {{0, 0}, {-shift, 0}, {shift, 0}, {0, -shift}, {0, shift}};
  // Shifts the whole dig by `by`, then moves each point in its own random direction by up to
  // `jitter`.
  auto moved = [&p](uint32_t seed, engine::Vec2 by, float jitter) {
    std::mt19937 rng(seed * 7919u + static_cast<uint32_t>(p.level));
    Kavro::Solution dig = p.reference;
    for (auto& s : dig.sectionList)
      for (auto& d : s.dragList) {
        const float a = (2 * Unit(rng) - 1) * kPi, r = Unit(rng) * jitter;
        const engine::Vec2 v = d.ToVector2();
        d = Kavro::DragPos(
            engine::Vec2{v.x + by.x + r * std::cos(a), v.y + by.y + r * std::sin(a)});
      }
    return dig;
  };
  // The 59 moved digs of the grid take seeds 101 to 159, apart from the jittered digs below, which
  // count from 1, for up to 100 of those.
  uint32_t seed = 100;
  for (int late = 0; late <= 3; ++late)
    for (int tap = 0; tap <= 2; ++tap)
      for (const auto& by : shifts) {
        const bool plain = late == 0 && tap == 0 && by.x == 0 && by.y == 0;
        // The plain reference dig as recorded; every other combination also trembles a little.
        Kavro::Solution dig = plain ? p.reference : moved(++seed, by, 0.1f);
        if (late > 0) {
          Kavro::SolutionSection wait;
          // A section with no drag points, put in front, delays the whole dig: 2 s is 100 frames.
          wait.playbackFrames.resize(static_cast<size_t>(late * kStepsPerSecond));
          dig.sectionList.insert(dig.sectionList.begin(), std::move(wait));
        }
        out.push_back({plain ? std::string("reference dig")
                             : fmt::format("reference dig {} s late, tapped {} frames late, "
                                           "moved by ({:+.1f}, {:+.1f})",
                                           late, tap, by.x, by.y),
                       std::move(dig), tap});
      }
  for (int s = 1; s <= jitter_seeds; ++s)
    out.push_back({fmt::format("reference dig jittered (seed {})", s),
                   moved(static_cast<uint32_t>(s), {0, 0}, shift)});
  return out;
}

}  // namespace kavro_tools
