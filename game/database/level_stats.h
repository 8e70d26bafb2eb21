// LevelStats: the statistics of one level, one row of the level database's level_stats table
// (see game/database/local_db.h). Plain data. p1 marks a skipped level, p2 holds the player's
// rating; time_spent is in whole seconds.
#pragma once

#include <string>

namespace Kavro {

struct LevelStats {
  int level_id = 0;
  int unlocked = 0;
  int solved = 0;
  int solution_unlocked = 0;
  int p1 = 0;
  int p2 = 0;
  int p3 = 0;
  int time_spent = 0;
  int restarts = 0;
  int solved_times = 0;
  int stars = 0;
  int uploaded = 0;

  // "[Level: Id=5, unlocked=1 solved=0]": no comma before "solved", as the server logs expect.
  std::string ToString() const;

  bool operator==(const LevelStats&) const = default;
};

}  // namespace Kavro
