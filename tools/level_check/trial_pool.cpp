#include "tools/level_check/trial_pool.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace kavro_tools {

namespace {

std::string Encode(const TrialResult& r) {
  return nlohmann::json{{"won", r.won},
                        {"goal", r.goal},
                        {"delivered", r.delivered},
                        {"seconds", r.seconds},
                        {"ended_by", r.ended_by}}
      .dump();
}

TrialResult Decode(const std::string& text, int status) {
  TrialResult r;
  const auto j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    r.ended_by = WIFSIGNALED(status) ? "error: crashed with signal " + std::to_string(WTERMSIG(status))
                                     : "error: no result";
    return r;
  }
  r.won = j.value("won", false);
  r.goal = j.value("goal", 0);
  r.delivered = j.value("delivered", 0);
  r.seconds = j.value("seconds", 0.0f);
  r.ended_by = j.value("ended_by", "");
  return r;
}

std::string ReadAll(int fd) {
  std::string out;
  char buf[4096];
  for (;;) {
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n > 0) {
      out.append(buf, static_cast<size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      break;
    }
  }
  return out;
}

}  // namespace

TrialPool::TrialPool(int jobs, std::filesystem::path assets, std::filesystem::path userdir_root)
    : jobs_(std::max(1, jobs)), assets_(std::move(assets)), userdir_root_(std::move(userdir_root)) {}

void TrialPool::Run(std::vector<PooledTrial>& trials,
                    const std::function<bool(const PooledTrial&)>& stop_group) {
  struct Running {
    size_t trial;
    int fd;
    std::string text;
  };
  std::map<pid_t, Running> running;
  std::set<int> stopped;
  size_t next = 0;
  auto finish = [&](pid_t pid, int status) {
    auto it = running.find(pid);
    if (it == running.end()) return;
    it->second.text += ReadAll(it->second.fd);
    close(it->second.fd);
    PooledTrial& t = trials[it->second.trial];
    t.result = Decode(it->second.text, status);
    if (stop_group(t)) stopped.insert(t.group);
    running.erase(it);
  };
  while (next < trials.size() || !running.empty()) {
    while (next < trials.size() && static_cast<int>(running.size()) < jobs_) {
      const size_t k = next++;
      if (stopped.count(trials[k].group)) continue;
      int fds[2];
      if (pipe(fds) != 0) {
        trials[k].result = TrialResult{false, 0, 0, 0, "error: no pipe"};
        continue;
      }
      const auto userdir = userdir_root_ / ("trial-" + std::to_string(k));
      const pid_t pid = fork();
      if (pid == 0) {
        close(fds[0]);
        std::error_code ec;
        std::filesystem::remove_all(userdir, ec);
        const std::string text = Encode(RunTrial(trials[k].spec, assets_, userdir));
        std::filesystem::remove_all(userdir, ec);
        size_t done = 0;
        while (done < text.size()) {
          const ssize_t n = write(fds[1], text.data() + done, text.size() - done);
          if (n <= 0) break;
          done += static_cast<size_t>(n);
        }
        close(fds[1]);
        _exit(0);
      }
      close(fds[1]);
      if (pid < 0) {
        close(fds[0]);
        trials[k].result = TrialResult{false, 0, 0, 0, "error: fork failed"};
        continue;
      }
      running[pid] = Running{k, fds[0], {}};
    }
    if (running.empty()) continue;
    int status = 0;
    const pid_t pid = waitpid(-1, &status, 0);
    if (pid < 0) {
      if (errno == EINTR) continue;
      break;
    }
    finish(pid, status);
  }
}

}  // namespace kavro_tools
