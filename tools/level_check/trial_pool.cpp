/*
 * Shares trials out to forked processes and gathers their results as text through pipes. Run keeps
 * up to `jobs_` batch children going; each calls RunBatch, which forks a grandchild per trial. A
 * result climbs both levels as JSON from Encode, read back by Decode, because what a child writes
 * to its copy of `trials` does not reach its parent. `stop_group` is asked on both levels: in the
 * batch to end it early, in the parent to skip batches not yet started.
 */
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

// Line breaks inside a string are escaped by dump, so a result stays on one line, as the reader in
// Run needs.
std::string Encode(const TrialResult& r) {
  return nlohmann::json{{"won", r.won},
                        {"goal", r.goal},
                        {"delivered", r.delivered},
                        {"seconds", r.seconds},
                        {"ended_by", r.ended_by}}
      .dump();
}

// `status` matters only when the text holds no JSON object: a process killed by signal 11 then
// reads as "error: crashed with signal 11".
TrialResult Decode(const std::string& text, int status) {
  TrialResult r;
  const auto j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    r.ended_by = WIFSIGNALED(status)
                     ? "error: crashed with signal " + std::to_string(WTERMSIG(status))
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

// Returns once every copy of the write end is closed, so callers close their own copy first.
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

// At least one job, since with none Run could start no batch and would loop forever.
TrialPool::TrialPool(int jobs, std::filesystem::path assets, std::filesystem::path userdir_root)
    : jobs_(std::max(1, jobs)),
      assets_(std::move(assets)),
      userdir_root_(std::move(userdir_root)) {}

namespace {

// A write may take only part of the text, so it goes on from `done`; on a real error the rest is
// dropped.
void WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
}

// In a batch's child: plays each trial in a grandchild forked from the prepared level and writes
// "<trial index> <result>" lines to `out`; stops at the first result that stops the group.
void RunBatch(std::vector<PooledTrial>& trials, size_t first, size_t end,
              const std::filesystem::path& assets, const std::filesystem::path& userdir,
              const std::function<bool(const PooledTrial&)>& stop_group, int out) {
  // One load serves the whole batch, so its trials must all be of the first one's level.
  auto prepared = PrepareLevel(trials[first].trial.level, assets, userdir);
  for (size_t k = first; k < end; ++k) {
    int fds[2];
    if (pipe(fds) != 0) return;
    const pid_t pid = fork();
    if (pid == 0) {
      close(fds[0]);
      WriteAll(fds[1], Encode(PlayTrial(*prepared, trials[k].trial)));
      close(fds[1]);
      // Leaves without running the exit handlers and static destructors inherited from the parent.
      _exit(0);
    }
    close(fds[1]);
    if (pid < 0) {
      close(fds[0]);
      return;
    }
    // Read before waiting: a grandchild blocked on a full pipe would not exit.
    const std::string text = ReadAll(fds[0]);
    close(fds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    trials[k].result = Decode(text, status);
    // Sent after each trial, so earlier results survive if the batch dies later.
    WriteAll(out, std::to_string(k) + " " + Encode(*trials[k].result) + "\n");
    if (stop_group(trials[k])) return;
  }
}

}  // namespace

void TrialPool::Run(std::vector<PooledTrial>& trials,
                    const std::function<bool(const PooledTrial&)>& stop_group) {
  struct Running {
    size_t first, end;
    int fd;
  };
  std::map<pid_t, Running> running;
  std::set<int> stopped;
  size_t next = 0;
  int batch_number = 0;
  auto finish = [&](pid_t pid, int status) {
    auto it = running.find(pid);
    if (it == running.end()) return;
    // The batch has already ended, so its lines waited in the pipe and have to fit its buffer;
    // kBatchSize bounds their number.
    const std::string text = ReadAll(it->second.fd);
    close(it->second.fd);
    std::istringstream lines(text);
    std::string line;
    // One past the last trial reported: a batch from 16 that sent 16 and 17 leaves 18, the trial
    // blamed if it died.
    size_t reported = it->second.first;
    while (std::getline(lines, line)) {
      const auto space = line.find(' ');
      if (space == std::string::npos) continue;
      const size_t k = std::stoul(line.substr(0, space));
      if (k < it->second.first || k >= it->second.end) continue;
      trials[k].result = Decode(line.substr(space + 1), 0);
      reported = std::max(reported, k + 1);
      if (stop_group(trials[k])) stopped.insert(trials[k].group);
    }
    // A batch that died before it finished reports the trial it was playing as an error.
    if (!(WIFEXITED(status) && WEXITSTATUS(status) == 0) && reported < it->second.end) {
      trials[reported].result = Decode("", status);
      stopped.insert(trials[reported].group);
    }
    running.erase(it);
  };
  while (next < trials.size() || !running.empty()) {
    while (next < trials.size() && static_cast<int>(running.size()) < jobs_) {
      const size_t first = next;
      if (stopped.count(trials[first].group)) {
        ++next;
        continue;
      }
      size_t end = first + 1;
      // Only neighbours in the list are batched, so a group's trials should stand together; 17 of
      // them make batches of 16 and 1.
      while (end < trials.size() && end - first < kBatchSize &&
             trials[end].group == trials[first].group)
        ++end;
      next = end;
      int fds[2];
      if (pipe(fds) != 0) {
        trials[first].result = TrialResult{false, 0, 0, 0, "error: no pipe"};
        continue;
      }
      const auto userdir = userdir_root_ / ("batch-" + std::to_string(batch_number++));
      const pid_t pid = fork();
      if (pid == 0) {
        close(fds[0]);
        std::error_code ec;
        std::filesystem::remove_all(userdir, ec);
        RunBatch(trials, first, end, assets_, userdir, stop_group, fds[1]);
        close(fds[1]);
        std::filesystem::remove_all(userdir, ec);
        _exit(0);
      }
      // Closed before the next fork, or a later batch would inherit it and hold off the end of
      // file.
      close(fds[1]);
      if (pid < 0) {
        close(fds[0]);
        trials[first].result = TrialResult{false, 0, 0, 0, "error: fork failed"};
        continue;
      }
      running[pid] = Running{first, end, fds[0]};
    }
    // Nothing runs when the remaining trials were skipped or could not start, and waitpid would
    // then fail.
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
