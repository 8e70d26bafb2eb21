// SaveFolderLock: one process at a time keeps its progress in a save folder. The preference store
// takes it when it opens a file: an exclusive flock() on "prefs.lock" in the file's folder, which
// the kernel drops however the process ends (a SIGKILL included), so a stale lock never outlives
// its owner. The lock file holds the owner's process id, for the message a second process gives.
//
// The lock belongs to the open file, not to the process: a forked child shares its parent's lock
// and closing the child's copy leaves it in place (nothing here ever calls LOCK_UN). The file is
// opened close-on-exec, so a program the game starts does not inherit it.
//
// A folder where no lock can be taken (read-only, or a file system without flock) is not refused:
// the store opens without the lock, since a read-only folder is kept in memory anyway.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace engine {

class SaveFolderLock {
 public:
  enum class State {
    Held,         // this process owns the folder
    InUse,        // another process owns it
    Unavailable,  // no lock could be taken here (see problem())
  };
  static constexpr const char* kFileName = "prefs.lock";

  // Tries once, without waiting.
  static SaveFolderLock Take(const std::filesystem::path& folder);

  SaveFolderLock() = default;
  SaveFolderLock(SaveFolderLock&& other) noexcept;
  SaveFolderLock& operator=(SaveFolderLock&& other) noexcept;
  SaveFolderLock(const SaveFolderLock&) = delete;
  SaveFolderLock& operator=(const SaveFolderLock&) = delete;
  ~SaveFolderLock();

  State state() const { return state_; }
  bool held() const { return state_ == State::Held; }
  const std::filesystem::path& folder() const { return folder_; }
  // The owner's process id when another process holds it and wrote it down, else 0.
  pid_t owner() const { return owner_; }
  // In words, for InUse and Unavailable; empty when held.
  const std::string& problem() const { return problem_; }

 private:
  int fd_ = -1;
  State state_ = State::Unavailable;
  std::filesystem::path folder_;
  pid_t owner_ = 0;
  std::string problem_;
};

}  // namespace engine
