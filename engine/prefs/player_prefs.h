// The preference store: int, float and string values by key, kept in SQLite.
//
// Outside a Batch every write is committed before the call returns (WAL journal,
// synchronous=FULL), so a value whose Set call returned with the store "saved" survives the
// process being killed right after, and a kill in the middle of a write leaves the file
// consistent (the unfinished write is simply absent). Inside a Batch the writes are held and
// committed together, in one transaction, when the outermost Batch ends: a kill before that
// commit loses the whole batch and nothing else. Until Open() is called the store lives in memory
// only (tests and tools that must not touch the player's files).
//
// A write that cannot be committed (disk full, the file locked by another process, the file or
// folder made read-only) is kept in memory: reads see it, and it is written with the next write
// that succeeds (tried again at most every few seconds, so a locked store costs a frame only a
// short wait now and then) or by Flush(). Status() says whether everything is stored and why not;
// the failure listener hears when saving starts failing and when it works again.
//
// Types: each key holds one value of one type; a Set of another type replaces both. A Get of the
// wrong type returns the default (an int key read with GetFloat or GetString gives the default, as
// does a float key read with GetInt); HasKey and DeleteKey ignore the type. Floats come back
// bit-identical (NaN payloads and -0 included): the file keeps their 32-bit pattern as an integer.
// A stored row whose value does not fit its own kind (text, a real or a blob where an int is kept,
// an int beyond 32 bits) reads as the default with one log line, and is copied to the
// "set_aside_values" table in the same transaction that first replaces or deletes it.
//
// Declared keys (Declare, engine/prefs/pref_key_rules.h) are kept to their rule: a stored value of
// another kind reads as the default and is set aside as above, one out of range is repaired when
// first read (clamped, or set aside and deleted) and a Set that breaks the rule is refused.
//
// One process at a time owns a save folder (engine/prefs/save_folder_lock.h): Open takes the
// folder's lock, and a folder another process owns is read into memory and never written, with
// Status().folder_in_use set and the reason saying so.
//
// Every function is thread-safe (ad and analytics callbacks may call in from other threads); none
// throws. A Batch is process-wide: writes from other threads while it is open join it.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/prefs/pref_key_rules.h"

namespace engine {

// Whether what was written is kept, and if not, why (the file and the reason, in words).
struct PrefsSaveStatus {
  bool persistent = false;     // a store file is open for writing (false: in memory, or read-only)
  bool all_stored = true;      // nothing written is waiting in memory for a commit
  int unsaved = 0;             // values (and deletions) waiting in memory
  std::string reason;          // empty while everything is kept in a file
  bool folder_in_use = false;  // the folder asked for belongs to another running process

  bool saved() const { return persistent && all_stored; }
};

class PlayerPrefs {
 public:
  // Opens or creates the store file (its folder is created too); the values held before, in
  // memory or in another file, are dropped. A file that is not a readable store (not a database,
  // damaged, a folder in its place, a "prefs" table of another shape) is moved aside, renamed
  // with a ".corrupt-<UTC time>" suffix, with one Log::Error line naming it, and a fresh store is
  // made. A file that is only busy (another process holds its lock) is left alone. A store that
  // can be read but not written (a read-only folder or file), or whose folder another process
  // owns, is copied into memory: its values are read, writes last until exit, and Status() says
  // that progress will not be kept. Returns false unless the file is open for writing. A second
  // Open of a file in the same folder keeps the folder's lock; Close gives it up.
  static bool Open(const std::filesystem::path& file);
  // Tries once more to commit what waits in memory, then goes back to an empty in-memory store.
  static void Close();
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
  // Commits what waits in memory now (without waiting for the next try); true when all is stored.
  static bool Save() { return Flush(); }
  static bool Flush();

  static PrefsSaveStatus Status();
  // The game's table of keys and what each may hold; replaces any earlier table. Called before
  // Open, so the first reads are already checked.
  static void Declare(std::vector<PrefKeyRule> rules);
  // Called (outside the store's lock, on the thread that wrote) when saving starts failing and
  // when it works again; the game shows the reason to the player. Empty to remove.
  static void SetSaveListener(std::function<void(const PrefsSaveStatus&)> listener);

  // Holds the writes made while it lives and commits them in one transaction when the outermost
  // one ends. Level start wraps its many writes in one.
  class Batch {
   public:
    Batch();
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
  };

  // The user's data folder: $KAVRO_USERDIR, else $XDG_DATA_HOME/kavro (when absolute, as the XDG
  // rules ask), else $HOME/.local/share/kavro, with the home folder taken from the user database
  // when HOME is unset (the working folder when there is none either). Empty variables count as
  // unset. Only computes the path; creates nothing.
  static std::filesystem::path DefaultUserDir();
  static constexpr const char* kFileName = "prefs.sqlite";
};

}  // namespace engine
