// The game binary as a child process, its log and stdout on one pipe, for tests that time a
// SIGKILL from what the game logs or run two games side by side. Reads never wait longer than
// kQuietLimit for a line, so a game that hangs fails the test instead of stalling it.
#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

namespace game_process {

inline constexpr int kQuietLimitMs = 60000;

class GameProcess {
 public:
  struct End {
    bool exited = false;  // ended by itself (not killed)
    int code = -1;
    std::string last_line;  // the last stdout line that is a JSON object
    std::string output;     // everything the game wrote
  };

  // Runs the game with `args`; with a `launcher` (a program and its own arguments, such as
  // xvfb-run), the launcher runs the game.
  explicit GameProcess(const std::vector<std::string>& args,
                       const std::vector<std::string>& launcher = {}) {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(fds[1], STDOUT_FILENO);
      dup2(fds[1], STDERR_FILENO);
      close(fds[0]);
      close(fds[1]);
      std::vector<std::string> words = launcher;
      words.push_back(KAVRO_GAME_BINARY);
      words.insert(words.end(), args.begin(), args.end());
      std::vector<char*> argv;
      for (std::string& w : words) argv.push_back(w.data());
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    close(fds[1]);
    fd_ = fds[0];
  }
  ~GameProcess() {
    if (pid_ > 0 && !reaped_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (fd_ >= 0) close(fd_);
  }
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;

  pid_t pid() const { return pid_; }
  // What the game wrote so far.
  const std::string& Output() const { return output_; }

  // Reads until the `count`-th line containing `text`; false when the game ended first.
  bool WaitForLine(const std::string& text, int count = 1) {
    std::string line;
    while (NextLine(&line))
      if (line.find(text) != std::string::npos && --count == 0) return true;
    return false;
  }

  // Busy-waits, so the kill lands at a finer moment than a sleep would give.
  static void Spin(std::chrono::microseconds delay) {
    const auto until = std::chrono::steady_clock::now() + delay;
    while (std::chrono::steady_clock::now() < until) {
    }
  }

  // SIGKILL now; true when that is what ended the game (it had not ended by itself).
  bool Kill() {
    if (reaped_) return false;
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    reaped_ = true;
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  }

  // Reads everything to the end and reaps the game.
  End WaitForEnd() {
    End end;
    std::string line;
    while (NextLine(&line))
      if (!line.empty() && line[0] == '{') end.last_line = line;
    int status = 0;
    waitpid(pid_, &status, 0);
    reaped_ = true;
    end.exited = WIFEXITED(status);
    end.code = end.exited ? WEXITSTATUS(status) : -1;
    end.output = output_;
    return end;
  }

 private:
  bool NextLine(std::string* line) {
    for (;;) {
      if (const auto nl = pending_.find('\n'); nl != std::string::npos) {
        *line = pending_.substr(0, nl);
        pending_.erase(0, nl + 1);
        return true;
      }
      pollfd waiting{fd_, POLLIN, 0};
      if (fd_ < 0 || poll(&waiting, 1, kQuietLimitMs) <= 0) return false;
      char buffer[4096];
      const ssize_t got = read(fd_, buffer, sizeof buffer);
      if (got <= 0) {
        if (pending_.empty()) return false;
        *line = std::move(pending_);
        pending_.clear();
        return true;
      }
      pending_.append(buffer, static_cast<size_t>(got));
      output_.append(buffer, static_cast<size_t>(got));
    }
  }

  pid_t pid_ = -1;
  int fd_ = -1;
  bool reaped_ = false;
  std::string pending_;
  std::string output_;
};

}  // namespace game_process
