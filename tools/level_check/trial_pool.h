// TrialPool: runs dig trials side by side, each in a forked child process with a game session of
// its own, so nothing one play leaves in process-wide state reaches the next. The process that
// runs the pool must not have started a game session itself before the pool is done.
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
  TrialSpec spec;
  int group = 0;
  std::optional<TrialResult> result;  // empty when skipped
};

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
