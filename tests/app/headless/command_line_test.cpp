// Command lines the game cannot honour are refused before anything is played or stored: an
// empty --userdir (which would have put the save in the home folder), --hint with --record,
// a --record file that cannot be written. A solution that cannot be written at the end fails
// the run instead of passing as a success.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/app/headless/game_process.h"

namespace {

namespace fs = std::filesystem;
using game_process::GameProcess;

// The variables that choose the default save folder point into the test's folder while it runs.
class CommandLineTest : public ::testing::Test {
 protected:
  // The folder name joins the test's name and the process id, so tests running side by side don't
  // share one; a leftover under the same name is removed first.
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("kavro-cli-" +
             std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
             std::to_string(getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "home");
    // The old values are copied before anything is changed. An unset variable is kept as nullopt,
    // which is distinct from one set to an empty string.
    for (const char* name : {"HOME", "XDG_DATA_HOME", "KAVRO_USERDIR"}) {
      const char* value = std::getenv(name);
      saved_env_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    // The game is started with execv, which passes this process's environment on, so changes made
    // here reach the child.
    setenv("HOME", (root_ / "home").c_str(), 1);
    unsetenv("XDG_DATA_HOME");
    unsetenv("KAVRO_USERDIR");
  }
  void TearDown() override {
    // A variable that was unset before is unset again instead of being left as an empty string.
    for (const auto& [name, value] : saved_env_) {
      if (value)
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
    }
    fs::remove_all(root_);
  }

  fs::path root_;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_env_;
};

TEST_F(CommandLineTest, OptionsNoRunCanHonourAreRefusedBeforePlay) {
  const std::string user = (root_ / "user").string();
  const std::string record = (root_ / "solution.json").string();
  // An existing directory makes opening that path for writing fail with "Is a directory"; the
  // folder "no" used below is never created, which gives "No such file or directory".
  fs::create_directories(root_ / "a folder");
  struct Case {
    const char* what;
    std::vector<std::string> args;
    const char* message;
  };
  // The cases share one root and nothing is cleared between them, so a file or folder left by one
  // would also fail the checks of those after it.
  const std::vector<Case> cases = {
      {"an empty --userdir",
       {"--headless", "--level", "1", "--frames", "2", "--userdir", ""},
       "--userdir: expected a folder for saved progress, found an empty path"},
      {"an empty --userdir, in a window",
       {"--level", "1", "--frames", "2", "--userdir", ""},
       "--userdir: expected a folder for saved progress, found an empty path"},
      {"--hint with --record",
       {"--headless", "--level", "5", "--hint", "--record", record, "--userdir", user},
       "--record cannot be used with --hint"},
      {"--record into a missing folder",
       {"--headless", "--level", "1", "--autoplay", "--record", (root_ / "no" / "s.json").string(),
        "--userdir", user},
       "s.json cannot be written (No such file or directory)"},
      {"--record onto a folder",
       {"--headless", "--level", "1", "--autoplay", "--record", (root_ / "a folder").string(),
        "--userdir", user},
       "a folder cannot be written (Is a directory)"},
      {"an empty --record",
       {"--headless", "--level", "1", "--autoplay", "--record", "", "--userdir", user},
       "--record: expected a file to write the solution to"},
      {"a headless --record with nothing to play",
       {"--headless", "--level", "1", "--record", record, "--userdir", user},
       "--record in a headless run needs --script or --autoplay"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameProcess game(c.args);
    const GameProcess::End end = game.WaitForEnd();
    // A game killed by a signal gets code -1, which would pass the non-zero check alone; exited
    // tells a refusal from a crash.
    EXPECT_TRUE(end.exited);
    EXPECT_NE(end.code, 0);
    EXPECT_NE(end.output.find(c.message), std::string::npos) << end.output;
    EXPECT_EQ(end.output.find("scene '"), std::string::npos) << "it played: " << end.output;
    EXPECT_FALSE(fs::exists(root_ / "user"));
    EXPECT_FALSE(fs::exists(record));
    EXPECT_TRUE(fs::is_empty(root_ / "home")) << "something was written to the home folder";
  }
}

TEST_F(CommandLineTest, ARecordedSolutionIsWrittenOrTheRunFails) {
  const std::string user = (root_ / "user").string();
  struct Case {
    const char* what;
    std::string file;
    int code;
    bool recorded;
  };
  // On Linux /dev/full can be opened for writing but each write fails with "no space left", so the
  // failure comes only when the solution is written, after the level is won.
  for (const Case& c : {Case{"a file", (root_ / "solution.json").string(), 0, true},
                        Case{"a full disk", "/dev/full", 1, false}}) {
    SCOPED_TRACE(c.what);
    // The second case must not start from the progress the first one saved.
    fs::remove_all(user);
    GameProcess game(
        {"--headless", "--level", "1", "--autoplay", "--record", c.file, "--userdir", user});
    const GameProcess::End end = game.WaitForEnd();
    EXPECT_EQ(end.code, c.code) << end.output;
    // With exceptions off, a missing or malformed summary parses to a discarded value, which the
    // is_object check below reports along with the game's output.
    const nlohmann::json summary = nlohmann::json::parse(end.last_line, nullptr, false);
    ASSERT_TRUE(summary.is_object()) << end.output;
    EXPECT_EQ(summary.value("result", ""), "won");
    // The fallback is the opposite of what is expected, so a summary without the key fails: when
    // true is expected, a missing "recorded" reads as false.
    EXPECT_EQ(summary.value("recorded", !c.recorded), c.recorded);
    if (!c.recorded)
      EXPECT_NE(summary.value("error", "").find(c.file), std::string::npos) << summary.dump();
    else
      EXPECT_GT(fs::file_size(c.file), 10u);
  }
}

}  // namespace
