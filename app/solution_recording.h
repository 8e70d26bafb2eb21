// SolutionRecording: `kavro --record FILE`. From the player's tap on play the game manager
// records the run (GameManager::recordFromPlay, BeginRecordSolution); when the level is won the
// recording ends (the manager stores it in the local database) and the solution text is written to
// FILE, in the form assets/solutions holds, so a level designer can put it beside the level's
// scene.
#pragma once

#include <filesystem>

namespace Kavro {
class GameManager;
}

namespace kavro_app {

class SolutionRecording {
 public:
  explicit SolutionRecording(std::filesystem::path file) : file_(std::move(file)) {}
  // After every frame: starts the recording after the play tap, writes the file on a win.
  void AfterFrame();
  bool started() const { return started_; }
  // The level was won and the file written to (see failed()).
  bool written() const { return written_; }
  bool failed() const { return failed_; }

 private:
  std::filesystem::path file_;
  const Kavro::GameManager* manager_ = nullptr;
  bool started_ = false;
  bool written_ = false;
  bool failed_ = false;
};

}  // namespace kavro_app
