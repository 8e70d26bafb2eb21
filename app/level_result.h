// LevelResult: how a headless run of a sand-ball level ended, as the truck decided it. Watches
// the level after every frame: the truck asks the HUD for "LC" (level complete) or "OC" (level
// failed) by a delayed call by name, and the first of those requests decides the run; the runner
// lets the request run (RequestPending) so the panel shows and the progress is stored. The figures
// come from the truck: its goal, the sand balls it received and the bonus balls after the goal.
#pragma once

#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace kavro_app {

struct LevelOutcome {
  std::string result = "running";  // "won", "lost" or "running"
  std::string ended_by;            // "LC", "OC", "time limit"; empty while running
  int goal = 0;                    // sand balls the truck needs; 0 until the goal is fixed
  int delivered = 0;               // sand balls received
  int bonus = 0;                   // bonus balls after the goal (the truck's getCoin)
  int end_frame = -1;              // frame after which the request was seen
  // Unscaled seconds (the clock of an --audio-out recording) at the end of each frame in which
  // sand balls arrived, once per ball (two arrivals in one frame give the same time twice).
  std::vector<double> arrivals;
};

class LevelResultWatcher {
 public:
  // Looks at the level after frame `frame` has run; true once the truck asked for a panel.
  bool AfterFrame(engine::Engine& eng, int frame);
  // The deciding request is still waiting to run (the HUD has not yet shown its panel).
  bool RequestPending(engine::Engine& eng) const;
  // The run stopped at its limit without a request: a level that is played and not won in time
  // counts as lost.
  void TimeLimitReached(bool played);

  const LevelOutcome& outcome() const { return outcome_; }
  bool finished() const { return outcome_.result != "running"; }

 private:
  void ReadTruck(engine::Engine& eng);

  LevelOutcome outcome_;
};

}  // namespace kavro_app
