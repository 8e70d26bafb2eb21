// Runs the game binary as a player's process would run, reading its log as it goes; it can kill
// the process (SIGKILL) the moment a log line appears.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace services_test {

struct GameRun {
  std::string log;      // stderr and stdout, in order
  std::string summary;  // the last stdout line (the headless JSON), "" when killed
  bool killed = false;
};

// `killAt`: a text whose appearance in the log kills the game at once ("" for none).
inline GameRun RunGame(const std::vector<std::string>& args, const std::string& killAt = "") {
  GameRun run;
  int out[2];
  if (pipe(out) != 0) return run;
  const pid_t child = fork();
  if (child == 0) {
    dup2(out[1], 1);
    dup2(out[1], 2);
    close(out[0]);
    std::vector<char*> argv;
    static std::string binary = KAVRO_GAME_BINARY;
    argv.push_back(binary.data());
    std::vector<std::string> copy = args;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(binary.c_str(), argv.data());
    _exit(127);
  }
  close(out[1]);
  char buffer[4096];
  std::string line;
  ssize_t n = 0;
  while ((n = read(out[0], buffer, sizeof buffer)) > 0) {
    for (ssize_t i = 0; i < n; ++i) {
      run.log += buffer[i];
      if (buffer[i] != '\n') {
        line += buffer[i];
        continue;
      }
      if (!line.empty() && line[0] == '{') run.summary = line;
      if (!killAt.empty() && !run.killed && line.find(killAt) != std::string::npos) {
        kill(child, SIGKILL);
        run.killed = true;
      }
      line.clear();
    }
  }
  close(out[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (run.killed) run.summary.clear();
  return run;
}

}  // namespace services_test
