// The preference store: int, float and string values by key, kept in SQLite.
//
// Every write is committed before the call returns (WAL journal, synchronous=FULL), so a value
// whose Set call returned survives the process being killed right after, and a kill in the middle
// of a write leaves the file consistent (the unfinished write is simply absent). Until Open() is
// called the store lives in memory only (tests and tools that must not touch the player's files).
//
// Types: each key holds one value of one type; a Set of another type replaces both. A Get of the
// wrong type returns the default (an int key read with GetFloat or GetString gives the default, as
// does a float key read with GetInt); HasKey and DeleteKey ignore the type. Floats come back
// bit-identical (NaN payloads and -0 included): the file keeps their 32-bit pattern as an integer.
//
// Every function is thread-safe (ad and analytics callbacks may call in from other threads); none
// throws. Failures are logged with the "[PlayerPrefs]" prefix and the call carries on: a failed
// write is lost, a failed read returns the default.
#pragma once

#include <filesystem>
#include <string>

namespace engine {

class PlayerPrefs {
 public:
  // Opens or creates the store file (its folder is created too); the values held before, in
  // memory or in another file, are dropped. A file that is not a readable store (not a database,
  // damaged, a folder in its place, a "prefs" table of another shape) is moved aside, renamed
  // with a ".corrupt-<UTC time>" suffix, with one Log::Error line naming it, and a fresh store is
  // made. A file that is only busy (another process holds its lock) is left alone. Returns false
  // when no store could be made at that path; the store is then empty and in memory.
  static bool Open(const std::filesystem::path& file);
  static void Close();                      // back to an empty in-memory store
  static std::filesystem::path OpenPath();  // empty while in memory

  static int GetInt(const std::string& key, int default_value = 0);
  static float GetFloat(const std::string& key, float default_value = 0);
  static std::string GetString(const std::string& key, const std::string& default_value = "");
  static void SetInt(const std::string& key, int value);
  static void SetFloat(const std::string& key, float value);
  static void SetString(const std::string& key, const std::string& value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  static void Save() {}  // every write is already committed

  // The user's data folder: $KAVRO_USERDIR, else $XDG_DATA_HOME/kavro (when absolute, as the XDG
  // rules ask), else $HOME/.local/share/kavro, with the home folder taken from the user database
  // when HOME is unset (the working folder when there is none either). Empty variables count as
  // unset. Only computes the path; creates nothing.
  static std::filesystem::path DefaultUserDir();
  static constexpr const char* kFileName = "prefs.sqlite";
};

}  // namespace engine
