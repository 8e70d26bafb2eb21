// LevelResult: how a headless run of a sand-ball level ended, as the level decided it. The
// watcher listens to the level context's outcome: the first result raised decides the run (a
// later win after a stall does not change it), with the level's tally as it stood then. The
// runner lets the HUD put the outcome's panel up (PanelPending) so a win's progress is stored.
#pragma once

#include <string>

#include "game/level/level_context.h"

namespace kavro_app {

// The run as the headless summary reports it; the names are the summary's values.
struct LevelRunSummary {
  std::string result = "running";  // "won", "lost" or "running"
  std::string ended_by;            // "LC", "OC", "time limit"; empty while running
  int goal = 0;
  int delivered = 0;
  int bonus = 0;
  int end_frame = -1;  // frame after which the outcome was seen
};

class LevelResultWatcher final : public Kavro::OutcomeListener {
 public:
  explicit LevelResultWatcher(Kavro::LevelContext& context);
  ~LevelResultWatcher() override;
  LevelResultWatcher(const LevelResultWatcher&) = delete;
  LevelResultWatcher& operator=(const LevelResultWatcher&) = delete;

  void OnLevelOutcome(const Kavro::LevelOutcome& outcome) override;

  // Looks at the level after frame `frame` has run; true once its outcome is decided.
  bool AfterFrame(int frame);
  // The deciding outcome's panel is not on screen yet.
  bool PanelPending() const;
  // The run stopped at its limit undecided: a level that is played and not won in time counts as
  // lost, unless its goal was met and only the win was still to come (it stays running).
  void TimeLimitReached(bool played, bool goalMet = false);

  // The first decided outcome, or running with the tally so far.
  const Kavro::LevelOutcome& outcome() const { return outcome_; }
  bool finished() const { return outcome_.decided(); }
  LevelRunSummary summary() const;

 private:
  Kavro::LevelContext& context_;
  Kavro::LevelOutcome outcome_;
  int end_frame_ = -1;
};

}  // namespace kavro_app
