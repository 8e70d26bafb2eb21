// The headless summary's result fields come from the level context's typed outcome: the first
// decided result with the tally at that moment, "LC"/"OC"/"time limit" as the reason's names.
#include <gtest/gtest.h>

#include <vector>

#include "app/level_result.h"

namespace {

using Kavro::LevelResult;
using Kavro::OutcomeReason;

// One outcome raised on the context, with the delivery count set just before it.
struct Raise {
  LevelResult result;
  OutcomeReason reason;
  int delivered;
};

TEST(LevelResultWatcher, SummaryDerivesFromTheFirstDecidedOutcome) {
  struct Case {
    const char* name;
    std::vector<Raise> raises;
    bool timeLimit;
    const char* result;
    const char* endedBy;
    int delivered;
  };
  // The late win checks that the first decision stands: the loss at 2 deliveries is kept although
  // a win with 15 follows.
  const Case cases[] = {
      {"won", {{LevelResult::won, OutcomeReason::goalDelivered, 17}}, false, "won", "LC", 17},
      {"stalled", {{LevelResult::lost, OutcomeReason::stalled, 2}}, false, "lost", "OC", 2},
      {"stalled, then won late",
       {{LevelResult::lost, OutcomeReason::stalled, 2},
        {LevelResult::won, OutcomeReason::goalDelivered, 15}},
       false,
       "lost",
       "OC",
       2},
      {"undecided at the limit", {}, true, "lost", "time limit", 4},
      {"undecided, not played", {}, false, "running", "", 4},
      {"won before the limit",
       {{LevelResult::won, OutcomeReason::goalDelivered, 9}},
       true,
       "won",
       "LC",
       9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh context and watcher for each case, so no decided outcome carries over. The watcher
    // reads the context as it changes, so the context is declared first and outlives it.
    Kavro::LevelContext context;
    kavro_app::LevelResultWatcher watcher(context);
    context.SetGoal(15);
    int frame = 0;
    for (const Raise& r : c.raises) {
      // The tally is set before the outcome is raised, because the summary must hold the count at
      // that moment. In the "won" case 17 is kept although the context then goes to 22.
      context.SetDeliveries(r.delivered, 1);
      context.RaiseOutcome(r.result, r.reason);
      watcher.AfterFrame(frame++);
      context.SetDeliveries(r.delivered + 5, 3);  // arrivals after the decision do not count
      watcher.AfterFrame(frame++);
    }
    // With nothing raised AfterFrame returns false, and the summary reports the context's current
    // count, 4.
    if (c.raises.empty()) {
      context.SetDeliveries(4, 0);
      EXPECT_FALSE(watcher.AfterFrame(frame));
    }
    // Skipped only for the case expected to stay "running". The decided cases call it too, and
    // "won before the limit" passes true yet must keep "won" and "LC".
    if (c.timeLimit || !c.raises.empty()) watcher.TimeLimitReached(c.timeLimit);
    const kavro_app::LevelRunSummary s = watcher.summary();
    EXPECT_EQ(s.result, c.result);
    EXPECT_EQ(s.ended_by, c.endedBy);
    EXPECT_EQ(s.goal, 15);
    EXPECT_EQ(s.delivered, c.delivered);
  }
}

// The panel is pending from the decided outcome until MarkOutcomeShown. AfterFrame runs in between
// and returns true once it sees the outcome.
TEST(LevelResultWatcher, PanelIsPendingUntilTheHudShowedIt) {
  Kavro::LevelContext context;
  kavro_app::LevelResultWatcher watcher(context);
  EXPECT_FALSE(watcher.PanelPending());
  context.RaiseOutcome(LevelResult::won, OutcomeReason::goalDelivered);
  EXPECT_TRUE(watcher.AfterFrame(0));
  EXPECT_TRUE(watcher.PanelPending());
  context.MarkOutcomeShown();
  EXPECT_FALSE(watcher.PanelPending());
}

}  // namespace
