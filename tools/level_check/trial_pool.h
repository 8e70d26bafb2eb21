// TrialPool: runs dig trials side by side, each in a forked child process, so nothing one play
// leaves in process-wide state reaches the next. Trials go out in batches of one level: a batch's
// child starts a game session and loads the level once (PrepareLevel), then forks one grandchild
// per trial from that state and plays the trial there. The process that runs the pool must not
// have started a game session itself before the pool is done.
//
// Trials are grouped by level; once a trial of a group reports a breach (`stop_group` says so),
// the group's trials not yet started are skipped, since one breach already fails the level.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "tools/level_check/dig_trial.h"

namespace kavro_tools {

struct PooledTrial {
  TrialSpec trial;
  int group = 0;
  std::optional<TrialResult> result;  // empty when skipped
};

// Trials of one level a batch plays from one loaded level.
inline constexpr size_t kBatchSize = 16;

class TrialPool {
 public:
  TrialPool(int jobs, std::filesystem::path assets, std::filesystem::path userdir_root);

  // Runs every trial; `stop_group(trial)` is asked after each result.
  void Run(std::vector<PooledTrial>& trials,
           const std::function<bool(const PooledTrial&)>& stop_group);

 private:
  int jobs_;
  std::filesystem::path assets_;
  std::filesystem::path userdir_root_;
};

}  // namespace kavro_tools
