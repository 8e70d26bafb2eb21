// LevelOutcome: how a running level stands, as its objects decide it. The truck decides a
// sand-ball level: won when the goal is delivered and it has driven off, lost when it stalls.
// The headless runner adds its own reason when a run reaches its time limit undecided.
//
// endedByName() gives the names the headless summary has always used for the reasons ("LC" for
// the level-complete panel, "OC" for the level-failed one); tools read them, so they stay.
#pragma once

namespace Kavro {

enum class LevelResult { running, won, lost };

enum class OutcomeReason {
  none,
  goalDelivered,   // the truck received its goal of sand balls and drove off
  stalled,         // the goal is missing and nothing came for 10 s
  noBallCanReach,  // no sand ball is on its way and none waits where a dig could free it
  timeLimit,       // a played run ended at its limit undecided
};

// What the level counted up to the moment its outcome was decided.
struct LevelTally {
  int ballsInPlay = 0;  // sand balls counted into play; the truck turns it into its goal's base
  int goal = 0;         // sand balls the truck needs; 0 until the goal is fixed
  int delivered = 0;    // sand balls the truck received
  int bonus = 0;        // balls received after the goal
};

struct LevelOutcome {
  LevelResult result = LevelResult::running;
  OutcomeReason reason = OutcomeReason::none;
  LevelTally tally;  // as it stood when the outcome was raised

  bool decided() const { return result != LevelResult::running; }
};

// "won", "lost", "running".
const char* ResultName(LevelResult result);
// "LC", "OC" (both ways of losing), "time limit"; empty for none.
const char* EndedByName(OutcomeReason reason);

}  // namespace Kavro
