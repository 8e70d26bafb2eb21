// SqliteSyncCounter: counts the times SQLite makes a file durable, so the browser front end knows
// when the preference store has committed something that must now be copied to IndexedDB.
//
// Install() registers, as SQLite's default, a file system layer that hands every call to the one
// that was the default before and counts each successful xSync of a file (with synchronous=FULL a
// commit syncs its journal). Install it before the store is opened; files opened earlier keep the
// old layer and are not counted. Single-threaded, as the browser build is.
#pragma once

#include <cstdint>

namespace kavro_web {

class SqliteSyncCounter {
 public:
  // False (with a log line) when SQLite refused the layer; the store then works uncounted.
  static bool Install();
  // Successful syncs since Install().
  static uint64_t syncs();
};

}  // namespace kavro_web
