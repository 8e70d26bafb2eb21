// Shared by the preference store tests: a fresh temporary folder per test, with the store back in
// memory before and after, and raw SQLite access for what the store itself does not expose.
#pragma once

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/prefs/player_prefs.h"

namespace prefs_test {

namespace fs = std::filesystem;

inline fs::path MakeTempDir() {
  static std::atomic<int> counter{0};
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "prefs";
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  for (;;) {
    const fs::path dir =
        fs::temp_directory_path() /
        ("kavro-" + name + "-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    if (fs::create_directory(dir)) return dir;
  }
}

class PrefsTest : public ::testing::Test {
 protected:
  PrefsTest() : dir_(MakeTempDir()) { engine::PlayerPrefs::Close(); }
  ~PrefsTest() override {
    engine::PlayerPrefs::Close();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  fs::path file() const { return dir_ / engine::PlayerPrefs::kFileName; }
  void Reopen() {
    engine::PlayerPrefs::Close();
    ASSERT_TRUE(engine::PlayerPrefs::Open(file()));
  }

  fs::path dir_;
};

// Runs one SQL statement on the file with a connection of its own; returns its first column of
// every row, or "error: ..." when it fails.
inline std::vector<std::string> RawQuery(const fs::path& file, const std::string& sql) {
  std::vector<std::string> rows;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK) {
    rows.push_back(std::string("error: ") + sqlite3_errmsg(db));
    sqlite3_close(db);
    return rows;
  }
  auto collect = [](void* out, int columns, char** values, char**) {
    auto* list = static_cast<std::vector<std::string>*>(out);
    list->push_back(columns > 0 && values[0] ? values[0] : "NULL");
    return 0;
  };
  char* error = nullptr;
  if (sqlite3_exec(db, sql.c_str(), collect, &rows, &error) != SQLITE_OK) {
    rows.push_back(std::string("error: ") + (error ? error : "?"));
    sqlite3_free(error);
  }
  sqlite3_close(db);
  return rows;
}

inline std::string IntegrityCheck(const fs::path& file) {
  const std::vector<std::string> rows = RawQuery(file, "PRAGMA integrity_check");
  return rows.size() == 1 ? rows[0] : "rows: " + std::to_string(rows.size());
}

// Files and folders in `dir` that were moved aside as damaged stores (not their logs).
inline std::vector<fs::path> MovedAside(const fs::path& dir) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    const bool is_log = name.ends_with("-wal") || name.ends_with("-shm");
    if (name.find(".corrupt-") != std::string::npos && !is_log) found.push_back(entry.path());
  }
  return found;
}

inline std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Transactions committed to the store's write-ahead log since it was last started over: frames
// with a commit mark and the log's current salt. A test reads it before and after an action to
// see how many commits the action made (none is folded into the file while the store is open and
// the log is small).
inline int CommitsInLog(const fs::path& file) {
  const std::string log = ReadBytes(fs::path(file.string() + "-wal"));
  auto word = [&](std::size_t at) {
    return static_cast<std::uint32_t>(
        static_cast<unsigned char>(log[at]) << 24 | static_cast<unsigned char>(log[at + 1]) << 16 |
        static_cast<unsigned char>(log[at + 2]) << 8 | static_cast<unsigned char>(log[at + 3]));
  };
  constexpr std::size_t kHeader = 32, kFrameHeader = 24;
  if (log.size() < kHeader) return 0;
  const std::size_t page = word(8);
  const std::uint32_t salt1 = word(16), salt2 = word(20);
  int commits = 0;
  for (std::size_t at = kHeader; at + kFrameHeader + page <= log.size();
       at += kFrameHeader + page) {
    if (word(at + 8) != salt1 || word(at + 12) != salt2) break;
    if (word(at + 4) != 0) ++commits;
  }
  return commits;
}

// A forked child that reports numbered steps through a pipe; it never returns into the test
// framework (it ends by SIGKILL or _exit).
inline constexpr int kChildCouldNotOpen = 3;
inline constexpr int kChildRanOut = 4;
inline constexpr int kReadTimeoutMs = 30000;

class Child {
 public:
  // Runs `body` in a child process, which reports progress through `report`.
  template <class Body>
  explicit Child(Body body) {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      write_fd_ = fds[1];
      body(*this);
      _exit(0);
    }
    close(fds[1]);
    read_fd_ = fds[0];
  }
  ~Child() {
    if (read_fd_ >= 0) close(read_fd_);
    if (pid_ > 0 && !reaped_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  bool started() const { return pid_ > 0 && read_fd_ >= 0; }
  pid_t pid() const { return pid_; }

  // In the child: tells the parent that step `n` has returned.
  void Report(std::int32_t n) const {
    if (write(write_fd_, &n, sizeof n) != sizeof n) _exit(5);
  }

  // In the parent: the next report, or nothing when the child is gone (or silent too long).
  bool Next(std::int32_t* n) {
    std::size_t have = 0;
    auto* bytes = reinterpret_cast<char*>(n);
    while (have < sizeof *n) {
      pollfd waiting{read_fd_, POLLIN, 0};
      if (poll(&waiting, 1, kReadTimeoutMs) <= 0) return false;
      const ssize_t got = read(read_fd_, bytes + have, sizeof *n - have);
      if (got <= 0) return false;
      have += static_cast<std::size_t>(got);
    }
    return true;
  }

  void Kill() const { kill(pid_, SIGKILL); }

  // Waits for the child to end; returns its wait status.
  int Reap() {
    int status = 0;
    waitpid(pid_, &status, 0);
    reaped_ = true;
    return status;
  }

 private:
  pid_t pid_ = -1;
  int read_fd_ = -1;
  int write_fd_ = -1;
  bool reaped_ = false;
};

inline std::string DescribeStatus(int status) {
  if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
  if (WIFEXITED(status)) return "exited with " + std::to_string(WEXITSTATUS(status));
  return "status " + std::to_string(status);
}

}  // namespace prefs_test
