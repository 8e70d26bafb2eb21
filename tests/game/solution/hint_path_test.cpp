// The hint drawing's geometry: where dots and markers go for a recorded dig.
#include <gtest/gtest.h>

#include "game/solution/hint_path.h"

namespace {

using engine::Vec2;
using Kavro::DragPos;
using Kavro::HintPath;

std::vector<DragPos> Line(std::initializer_list<Vec2> points) {
  std::vector<DragPos> out;
  for (Vec2 p : points) out.emplace_back(p);
  return out;
}

TEST(HintPath, WorkedExamples) {
  struct Case {
    const char* name;
    std::vector<DragPos> drags;
    int from;
    size_t dense;
    float spacing;
    std::vector<Vec2> dots;
    bool end;
    size_t linePoints;
  };
  const Case cases[] = {
      // One unit: nothing survives thinning, the last drag point closes the path.
      {"short", Line({{0, 0}, {1, 0}}), 0, 11, 2.5f, {{1, 0}}, false, 2},
      // Ten units: spacing 2 (even length), a dot past every 2 units, the end marker shows.
      {"straight",
       Line({{0, 0}, {10, 0}}),
       0,
       101,
       2.0f,
       {{2.1f, 0}, {4.2f, 0}, {6.3f, 0}, {8.4f, 0}, {10, 0}},
       true,
       2},
      // Drawn from the second drag point: the dots start on the step that leads to it (the mark
      // is taken before that step is made dense), the line points from it.
      {"from the middle",
       Line({{0, 0}, {5, 0}, {10, 0}}),
       1,
       101,
       2.0f,
       {{2.1f, 0}, {4.2f, 0}, {6.3f, 0}, {8.4f, 0}, {10, 0}},
       true,
       2},
  };
  for (const Case& c : cases) {
    const auto h = HintPath::Build(c.drags, c.from);
    ASSERT_TRUE(h) << c.name;
    EXPECT_EQ(h->dense.size(), c.dense) << c.name;
    EXPECT_FLOAT_EQ(h->spacing, c.spacing) << c.name;
    ASSERT_EQ(h->dots.size(), c.dots.size()) << c.name;
    for (size_t k = 0; k < c.dots.size(); ++k) {
      EXPECT_NEAR(h->dots[k].x, c.dots[k].x, 1e-3f) << c.name << " dot " << k;
      EXPECT_NEAR(h->dots[k].y, c.dots[k].y, 1e-3f) << c.name << " dot " << k;
    }
    EXPECT_EQ(h->end.has_value(), c.end) << c.name;
    EXPECT_EQ(h->linePoints.size(), c.linePoints) << c.name;
    EXPECT_EQ(h->start, c.drags[static_cast<size_t>(c.from)].ToVector2()) << c.name;
  }
}

TEST(HintPath, EndMarkerPointsAlongTheLastSegmentAndNothingIsDrawnPastTheEnd) {
  const auto up = HintPath::Build(Line({{0, 0}, {0, 10}}), 0);
  ASSERT_TRUE(up && up->end);
  EXPECT_NEAR(up->endAngle, 90.0f, 1e-3f);
  EXPECT_FALSE(HintPath::Build(Line({{0, 0}, {0, 10}}), 2));
  EXPECT_FALSE(HintPath::Build({}, 0));
}

}  // namespace
