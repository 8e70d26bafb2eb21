/*
 * Takes an exclusive, non-blocking flock on a file in the save folder and ties it to the lifetime
 * of one object. Take either returns an object that owns the locked descriptor, or closes what it
 * opened and returns one with a state and a message. Moves hand the descriptor on, and closing it
 * is what releases the folder.
 */
#include "engine/prefs/save_folder_lock.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <utility>

namespace engine {
namespace {

// Reads from offset 0 whatever the file position is. Parsing stops at the newline, so "4242\n"
// gives 4242; an empty file, a failed read or text that is no positive number gives 0.
pid_t ReadOwner(int fd) {
  char text[32] = {};
  const ssize_t got = pread(fd, text, sizeof text - 1, 0);
  if (got <= 0) return 0;
  pid_t pid = 0;
  const auto [end, ec] = std::from_chars(text, text + got, pid);
  return ec == std::errc() && pid > 0 ? pid : 0;
}

}  // namespace

SaveFolderLock SaveFolderLock::Take(const std::filesystem::path& folder) {
  SaveFolderLock lock;
  lock.folder_ = folder;
  const std::filesystem::path file = folder / kFileName;
  bool writable = true;
  int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0644);
  // Only refusals to write are retried. flock does not need a writable descriptor, so a read-only
  // one can still hold the lock.
  if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
    // A read-only folder may still hold the lock file of an earlier run.
    writable = false;
    fd = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  }
  if (fd < 0) {
    lock.problem_ = fmt::format("no lock file {} ({})", file.string(), std::strerror(errno));
    return lock;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved at once, since the calls below may overwrite errno before the message is made.
    const int error = errno;
    if (error == EWOULDBLOCK) {
      lock.state_ = State::InUse;
      lock.owner_ = ReadOwner(fd);
      lock.problem_ =
          lock.owner_ > 0
              ? fmt::format("another game process (pid {}) is keeping its progress in {}",
                            lock.owner_, folder.string())
              : fmt::format("another game process is keeping its progress in {}", folder.string());
    } else {
      lock.problem_ = fmt::format("cannot lock {} ({})", file.string(), std::strerror(error));
    }
    close(fd);
    return lock;
  }
  // Written only once the lock is held, so a process that loses the race cannot overwrite the
  // owner's id. Truncating first removes the rest of a longer old id.
  if (writable) {
    const std::string pid = fmt::format("{}\n", getpid());
    // Only a hint for the message of a second process: a failure here changes nothing.
    [[maybe_unused]] const bool noted =
        ftruncate(fd, 0) == 0 && pwrite(fd, pid.data(), pid.size(), 0) == ssize_t(pid.size());
  }
  // From here the object owns the descriptor; closing it earlier would give up the lock.
  lock.fd_ = fd;
  lock.state_ = State::Held;
  return lock;
}

// The source is left with -1, otherwise its destructor would close the descriptor and drop the
// lock the new object relies on.
SaveFolderLock::SaveFolderLock(SaveFolderLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      state_(std::exchange(other.state_, State::Unavailable)),
      folder_(std::move(other.folder_)),
      owner_(other.owner_),
      problem_(std::move(other.problem_)) {}

SaveFolderLock& SaveFolderLock::operator=(SaveFolderLock&& other) noexcept {
  if (this != &other) {
    // A lock already held here is released before the other is taken over. Without the self-check
    // above, assigning an object to itself would close its own lock.
    if (fd_ >= 0) close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    state_ = std::exchange(other.state_, State::Unavailable);
    folder_ = std::move(other.folder_);
    owner_ = other.owner_;
    problem_ = std::move(other.problem_);
  }
  return *this;
}

SaveFolderLock::~SaveFolderLock() {
  if (fd_ >= 0) close(fd_);
}

}  // namespace engine
