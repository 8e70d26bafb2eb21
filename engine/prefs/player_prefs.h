// The preference store: int, float and string values by key, kept in SQLite.
//
// Every write is committed before the call returns (WAL journal, synchronous commit), so a value
// written survives the process being killed right after. Until Open() is called the store lives
// in memory only (tests and tools that must not touch the player's files).
#pragma once

#include <filesystem>
#include <string>

namespace engine {

class PlayerPrefs {
 public:
  // Opens or creates the store file (its folder is created too). A file that is not a readable
  // store is moved aside (renamed with a ".corrupt-<time>" suffix, logged) and a fresh one made.
  // Returns false only when no store could be made at all; the store then stays in memory.
  static bool Open(const std::filesystem::path& file);
  static void Close();  // back to an empty in-memory store
  static std::filesystem::path OpenPath();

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

  // The user's data folder: $KAVRO_USERDIR, else $XDG_DATA_HOME/kavro, else ~/.local/share/kavro.
  static std::filesystem::path DefaultUserDir();
  static constexpr const char* kFileName = "prefs.sqlite";
};

}  // namespace engine
