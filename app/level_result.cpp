/*
 * Holds one outcome_ that serves first as the running tally, refreshed after each undecided frame,
 * and then as the final record. Once the listener or the time limit has decided it, later writes
 * are skipped and summary() reads the frozen copy.
 */
#include "app/level_result.h"

namespace kavro_app {

using Kavro::LevelOutcome;
using Kavro::LevelResult;
using Kavro::OutcomeReason;

LevelResultWatcher::LevelResultWatcher(Kavro::LevelContext& context) : context_(context) {
  context_.AddListener(*this);
}

LevelResultWatcher::~LevelResultWatcher() {
  // The context must outlive this watcher, since it is called here.
  context_.RemoveListener(*this);
}

void LevelResultWatcher::OnLevelOutcome(const LevelOutcome& outcome) {
  if (!finished()) outcome_ = outcome;
}

bool LevelResultWatcher::AfterFrame(int frame) {
  if (!finished()) {
    outcome_.tally = context_.tally();
    return false;
  }
  // Set once: seen after frame 120, it stays 120 when frame 121 is reported.
  if (end_frame_ < 0) end_frame_ = frame;
  return true;
}

bool LevelResultWatcher::PanelPending() const {
  // TimeLimitReached decides a loss without telling the context, so that loss has no panel to wait
  // for.
  return finished() && outcome_.reason != OutcomeReason::timeLimit &&
         context_.outcome().result == outcome_.result && !context_.outcomeShown();
}

void LevelResultWatcher::TimeLimitReached(bool played, bool goalMet) {
  if (finished() || !played || goalMet) return;
  outcome_.result = LevelResult::lost;
  outcome_.reason = OutcomeReason::timeLimit;
}

LevelRunSummary LevelResultWatcher::summary() const {
  LevelRunSummary out;
  out.result = Kavro::ResultName(outcome_.result);
  out.ended_by = Kavro::EndedByName(outcome_.reason);
  out.goal = outcome_.tally.goal;
  out.delivered = outcome_.tally.delivered;
  out.bonus = outcome_.tally.bonus;
  out.end_frame = end_frame_;
  return out;
}

}  // namespace kavro_app
