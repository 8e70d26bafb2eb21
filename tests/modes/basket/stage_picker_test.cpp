// The stage strip's snapping and the level cell's states and animations, as pure rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "modes/basket/level_cell.h"
#include "modes/basket/stage_picker.h"
#include "modes/basket/stage_view.h"

namespace stage_picker_test {
namespace {

using Kavro::LevelCell;
using Kavro::StagePicker;

// Pages 940 apart (900 wide, 40 between), the margin of a 1080 view, the strip resting on or
// dragged from page 1 (pos = margin - 940).
TEST(StagePickerSnap, NearestPageAFlingCarriesFurtherAndTiesGoEarlier) {
  // Page k is at rest when pos equals margin - pages[k], so page 1 rests at 90 - 940 = -850.
  // Dragged 600 further left, the strip is 600 from page 1 and 340 from page 2, and page 2 wins;
  // dragged 300, it is 640 from page 2 and springs back. At 470 both are equally near.
  const std::vector<float> pages = {0, 940, 1880, 2820};
  const float margin = 90;
  struct Case {
    const char* what;
    float pos, speed;
    int expected;
  } cases[] = {
      {"at rest on page 1", margin - 940, 0, 1},
      {"dragged most of the way to page 2", margin - 940 - 600, 0, 2},
      {"a small drag left springs back", margin - 940 - 300, 0, 1},
      {"a fling to the right goes back a page", margin - 940, 40, 0},
      {"a strong fling left skips a page", margin - 940, -150, 3},
      {"past the last page stays on it", margin - 4000, 0, 3},
      {"halfway between pages 1 and 2 takes page 1", margin - 940 - 470, 0, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(StagePicker::SnapTarget(pages, margin, c.pos, c.speed, 13, 1), c.expected) << c.what;
  // With an empty list there is no nearest page to look up, so the last argument has to come back
  // unchanged.
  EXPECT_EQ(StagePicker::SnapTarget({}, margin, 0, 0, 13, 0), 0) << "no pages: the page it was on";
}

TEST(StagePickerSnap, DurationGrowsWithTheRootOfTheDistance) {
  EXPECT_FLOAT_EQ(StagePicker::ScrollDuration(0, 100), 0.3f);
  // The same distance of 100 from another start gives the same time, so only the distance counts.
  // Without any distance 0.2 s remains.
  EXPECT_FLOAT_EQ(StagePicker::ScrollDuration(-50, 50), 0.3f);
  EXPECT_FLOAT_EQ(StagePicker::ScrollDuration(7, 7), 0.2f);
}

// Columns are in the order of StatusOf's arguments. The telling rows set several flags at once:
// solved without unlocked is still locked, and solved together with current shows as solved.
TEST(LevelCellState, UnavailableWinsOverLockedOverSolvedOverCurrent) {
  using S = LevelCell::Status;
  struct Case {
    bool unlocked, solved, current, unavailable;
    S expected;
  } cases[] = {
      {false, false, false, false, S::locked},     {true, false, false, false, S::open},
      {true, false, true, false, S::current},      {true, true, true, false, S::solved},
      {false, true, false, false, S::locked},      {true, true, false, true, S::unavailable},
      {false, false, false, true, S::unavailable},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LevelCell::StatusOf(c.unlocked, c.solved, c.current, c.unavailable), c.expected);
}

TEST(LevelCellState, CascadeWaitsThenEndsExactlyAtItsScale) {
  // Cell 3 of a show waits 0.06 s at its old scale, then grows over 0.5 s.
  const float wait = 3 * LevelCell::kCascadeStep;
  EXPECT_FLOAT_EQ(LevelCell::CascadeScale(0.0001f, 1, 0.05f, wait, 0.5f), 0.0001f);
  // Halfway through the growth. The wide bounds leave room for an easing curve but rule out a
  // scale that jumps straight to either end.
  const float mid = LevelCell::CascadeScale(0.0001f, 1, wait + 0.25f, wait, 0.5f);
  EXPECT_GT(mid, 0.3f);
  EXPECT_LT(mid, 0.7f);
  // Compared exactly, not nearly: a cell must not be left a rounding error away from its final
  // scale. The next check asks the same of a shrinking cell long after its time is up.
  EXPECT_EQ(LevelCell::CascadeScale(0.0001f, 1, wait + 0.5f, wait, 0.5f), 1.0f);
  EXPECT_EQ(LevelCell::CascadeScale(1, LevelCell::kHiddenScale, 9, 0, 0.25f),
            LevelCell::kHiddenScale);
}

TEST(LevelCellState, ALockedCellsShakeSettlesBackWhereItWas) {
  // The peak is sampled every 0.01 s, so the test asks for a visible swing without fixing the
  // shape of the curve.
  float largest = 0;
  for (float t = 0; t < LevelCell::kShakeSeconds; t += 0.01f)
    largest = std::max(largest, std::fabs(LevelCell::ShakeOffset(t)));
  EXPECT_GT(largest, 5.0f);
  EXPECT_EQ(LevelCell::ShakeOffset(LevelCell::kShakeSeconds), 0.0f);
  EXPECT_EQ(LevelCell::ShakeOffset(-1), 0.0f);
}

// The first argument is the stage now open, the second the one last seen, and 0 means nothing to
// replay. When two stages opened since, as with 3 and 1, only the newest is replayed.
TEST(StageUnlockReplay, OnlyAStageOpenedPastTheOneSeenIsReplayed) {
  EXPECT_EQ(Kavro::StageView::StageToReplay(2, 1), 2);
  EXPECT_EQ(Kavro::StageView::StageToReplay(2, 2), 0);
  EXPECT_EQ(Kavro::StageView::StageToReplay(1, 1), 0);
  EXPECT_EQ(Kavro::StageView::StageToReplay(3, 1), 3);
}

}  // namespace
}  // namespace stage_picker_test
