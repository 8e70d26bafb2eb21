// Cuts the soil fuzzer found breaking a cell, kept as plain cases so a change to the cut
// pipeline shows at once which one came back.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/soil/cut_pipeline.h"
#include "game/soil/cutter_shapes.h"
#include "game/soil/soil_path.h"

namespace {

using ClipperLib::Path;
using Kavro::soil::CutHole;
using Kavro::soil::IsStrictlySimple;
using Kavro::soil::PathArea;

struct Finding {
  std::string name;
  Path cell;
  Path cutter;
};

// The exact area Clipper's own difference leaves, square path units (it may not be simple).
double RawDifferenceArea(const Path& cell, const Path& cutter) {
  ClipperLib::Clipper c;
  c.AddPath(cell, ClipperLib::ptSubject, true);
  c.AddPath(cutter, ClipperLib::ptClip, true);
  ClipperLib::Paths out;
  c.Execute(ClipperLib::ctDifference, out, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
  double area = 0;
  for (const auto& p : out) area += PathArea(p);
  return area;
}

std::vector<Finding> Findings() {
  return {
      // A star tip rounded onto the wrong side of an edge left by an earlier cut: Clipper's
      // difference crosses itself by a fraction of a path unit.
      {"star tip across an earlier edge",
       {{1100, 1215},
        {859, 1307},
        {1117, 1310},
        {991, 1535},
        {1191, 1372},
        {1200, 1419},
        {1200, 1600},
        {800, 1600},
        {800, 1200},
        {1083, 1200}},
       Kavro::soil::GetCutterExplosionPath({0x1.cp+3f, 0x1.cp+3f}, 0x1.0f0f1p+2f, 0x1.696968p+0f)},
      // The same cell cut by a capsule along the same edge, a control case Clipper gets right.
      {"capsule along the edge",
       {{1100, 1215},
        {859, 1307},
        {1117, 1310},
        {991, 1535},
        {1191, 1372},
        {1200, 1419},
        {1200, 1600},
        {800, 1600},
        {800, 1200},
        {1083, 1200}},
       Kavro::soil::GetCutterTouchPath({11.0f, 14.5f}, {9.5f, 15.5f}, 0.6f)},
  };
}

TEST(SoilFuzzFindings, EveryPieceIsSimpleAndNoSoilIsAddedOrLostBeyondAShave) {
  for (const Finding& f : Findings()) {
    SCOPED_TRACE(f.name);
    ASSERT_TRUE(IsStrictlySimple(f.cell));
    const Kavro::soil::CutOutcome out = CutHole(f.cell, f.cutter);
    ASSERT_FALSE(out.emptied());
    double remaining = 0;
    for (const Path& p : out.pieces) {
      EXPECT_TRUE(IsStrictlySimple(p)) << p.size() << " points";
      EXPECT_GT(PathArea(p), 0.0) << "counter-clockwise";
      remaining += PathArea(p);
    }
    const double exact = RawDifferenceArea(f.cell, f.cutter);
    EXPECT_LE(remaining, exact + 1.0) << "a cut never adds soil";
    // A repaired piece is shrunk by at most a few path units along its outline (here about
    // 16 world units long): well under half a square world unit.
    EXPECT_GT(remaining, exact - 0.5 * 100 * 100) << "a repair shaves, it does not swallow";
    EXPECT_NEAR(out.removedArea, out.areaBefore - remaining / 1e4, 1e-6);
  }
}

TEST(SoilFuzzFindings, SimpleOutlineCheckCatchesEveryWayAPieceCanMeetItself) {
  struct Case {
    const char* name;
    Path path;
    bool simple;
  };
  const Case cases[] = {
      {"square", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true},
      {"clockwise square", {{0, 0}, {0, 10}, {10, 10}, {10, 0}}, true},
      {"concave notch", {{0, 0}, {10, 0}, {10, 10}, {5, 2}, {0, 10}}, true},
      // Found by the fuzzer: the second vertex lies on the long left edge.
      {"vertex on a far edge",
       {{777, 2217}, {400, 2082}, {706, 2341}, {400, 2397}, {400, 2000}, {699, 2000}},
       false},
      {"bow tie", {{0, 0}, {10, 10}, {10, 0}, {0, 10}}, false},
      {"crossing by one unit far along the list",
       {{0, 0}, {100, 0}, {100, 50}, {49, 50}, {51, 49}, {100, 49}, {100, 100}, {0, 100}},
       false},
      {"repeated vertex", {{0, 0}, {10, 0}, {5, 5}, {10, 10}, {0, 10}, {5, 5}}, false},
      {"spike folding back", {{0, 0}, {10, 0}, {20, 0}, {10, 0}, {10, 10}}, false},
      {"flat triangle", {{0, 0}, {5, 0}, {10, 0}}, false},
      {"two points", {{0, 0}, {5, 5}}, false},
      {"consecutive duplicate", {{0, 0}, {10, 0}, {10, 0}, {10, 10}}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsStrictlySimple(c.path), c.simple) << c.name;
}

// Found by the fuzzer as a hang: a star with a negative inner radius crosses itself at nearly
// every spike, and one of outer radius 511 kept Clipper busy for minutes on a single cell.
TEST(SoilFuzzFindings, StarWithNegativeInnerRadiusCutsNothing) {
  EXPECT_TRUE(Kavro::soil::GetCutterExplosionPath({4, 6.7f}, 511.2f, -1.0f).empty());
  EXPECT_TRUE(Kavro::soil::GetCutterExplosionPath({4, 6.7f}, 8.0f, -0.01f).empty());
  // Zero and large inner radii still make a star; a large star with a thin waist stays cheap.
  EXPECT_EQ(Kavro::soil::GetCutterExplosionPath({4, 6.7f}, 8.0f, 0.0f).size(), 28u);
  EXPECT_EQ(Kavro::soil::GetCutterExplosionPath({4, 6.7f}, 0.0f, 9.0f).size(), 12u);
  const Path cell{{400, 400}, {800, 400}, {800, 800}, {400, 800}};
  const Kavro::soil::CutOutcome out =
      CutHole(cell, Kavro::soil::GetCutterExplosionPath({6, 6}, 1000.0f, 0.01f));
  for (const Path& p : out.pieces) EXPECT_TRUE(IsStrictlySimple(p));
}

}  // namespace
