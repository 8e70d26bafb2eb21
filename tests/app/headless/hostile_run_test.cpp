// The game started on hostile input: run lengths that are not numbers, a requested level the
// validator refuses, and a saved level whose file is broken. Each case checks the exit code, the
// summary's error (file and field) and that the stored progress is left as it was.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/prefs/player_prefs.h"

namespace {

namespace fs = std::filesystem;

struct RunResult {
  int exit_code = -1;
  std::string out;  // stdout and stderr
  nlohmann::json summary;
};

class HostileRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("kavro-hostile-" +
             std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
             std::to_string(getpid()));
    fs::remove_all(root_);
    const char* assets = std::getenv("KAVRO_ASSETS");
    ASSERT_NE(assets, nullptr);
    fs::create_directories(root_ / "assets");
    fs::copy(assets, root_ / "assets", fs::copy_options::recursive);
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path Scene(int level) const {
    char name[32];
    std::snprintf(name, sizeof name, "Level%02d.json", level);
    return root_ / "assets" / "scenes" / name;
  }
  void EditScene(int level, const std::function<std::string(std::string)>& edit) const {
    std::ifstream in(Scene(level), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    in.close();
    std::ofstream(Scene(level), std::ios::binary | std::ios::trunc) << edit(text.str());
  }
  void SetGrid(int level, const std::string& rows, const std::string& columns) const {
    EditScene(level, [&](std::string s) {
      s = std::regex_replace(s, std::regex("\"Rowno\": *-?[0-9]+"), "\"Rowno\": " + rows);
      return std::regex_replace(s, std::regex("\"Colno\": *-?[0-9]+"), "\"Colno\": " + columns);
    });
  }
  void SaveLevel(int data) const {
    ASSERT_TRUE(engine::PlayerPrefs::Open(root_ / "user" / engine::PlayerPrefs::kFileName));
    engine::PlayerPrefs::SetInt("data", data);
    engine::PlayerPrefs::Close();
  }
  int SavedLevel() const {
    EXPECT_TRUE(engine::PlayerPrefs::Open(root_ / "user" / engine::PlayerPrefs::kFileName));
    const int data = engine::PlayerPrefs::GetInt("data", -1);
    engine::PlayerPrefs::Close();
    return data;
  }

  RunResult Run(const std::string& args, const std::string& length = "--frames 2") const {
    const std::string cmd = std::string(KAVRO_GAME_BINARY) + " --headless " + length + " " + args +
                            " --assets " + (root_ / "assets").string() + " --userdir " +
                            (root_ / "user").string() + " 2>&1";
    RunResult r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    std::string last;
    while (fgets(buf, sizeof buf, p)) {
      r.out += buf;
      if (buf[0] == '{') last = buf;
    }
    const int status = pclose(p);
    r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.summary = nlohmann::json::parse(last, nullptr, false);
    return r;
  }

  fs::path root_;
};

TEST_F(HostileRunTest, RunLengthsThatAreNotNumbersAreRefusedBeforeAnythingIsCreated) {
  for (const char* seconds : {"nan", "inf", "-inf", "-1", "1e9", "5x"}) {
    SCOPED_TRACE(seconds);
    const RunResult r = Run(std::string("--seconds ") + seconds);
    EXPECT_NE(r.exit_code, 0);
    EXPECT_NE(r.out.find("--seconds: expected a number of game seconds from 0 to 36000"),
              std::string::npos)
        << r.out;
    EXPECT_FALSE(fs::exists(root_ / "user")) << "a refused command line created the save folder";
  }
  EXPECT_EQ(Run("--seconds 0.5 --level 1").exit_code, 0);
}

// A level asked for by number that the validator refuses is not played: the run ends with the
// file and the field, and the saved progress is untouched.
TEST_F(HostileRunTest, RequestedLevelThatFailsTheAuditIsRefusedNamingFileAndField) {
  struct Case {
    const char* what;
    std::string rows, columns;
    const char* error;
  };
  const Case cases[] = {
      {"grid beyond its range", "2000", "18", "GameManager.Rowno"},
      {"negative grid", "-5", "18", "GameManager.Rowno"},
      {"grid beyond int", "4294967296", "18", "GameManager.Rowno"},
      {"more cells than the set-up budget", "60", "60",
       "Level05.json: GameManager.Rowno: soil grid 60 x 60 has 3600 cells; a level may have at "
       "most 2000"},
  };
  SaveLevel(3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetGrid(5, c.rows, c.columns);
    const RunResult r = Run("--level 5");
    EXPECT_EQ(r.exit_code, 1) << r.out;
    ASSERT_TRUE(r.summary.is_object()) << r.out;
    EXPECT_EQ(r.summary["result"], "error");
    const std::string error = r.summary.value("error", "");
    EXPECT_NE(error.find("Level05"), std::string::npos) << error;
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    EXPECT_EQ(SavedLevel(), 3);
  }
}

// A saved level whose file is broken no longer blocks every launch: the nearest level that passes
// the audit is played (the earlier one first), the broken file is named in the log, and the
// stored progress is kept for when the file is fixed.
TEST_F(HostileRunTest, ResumeAtABrokenLevelPlaysTheNearestPlayableOne) {
  struct Case {
    const char* what;
    std::function<void()> damage;
    int expected;
  };
  const Case cases[] = {
      {"grid out of range", [&] { SetGrid(5, "500", "10"); }, 4},
      {"bytes that are not UTF-8",
       [&] { EditScene(5, [](std::string s) { return s.insert(10, "\xff\xfe"); }); }, 4},
      {"cut off", [&] { EditScene(5, [](std::string s) { return s.substr(0, s.size() / 2); }); },
       4},
      {"it and the level before it broken",
       [&] {
         SetGrid(5, "500", "10");
         SetGrid(4, "0", "10");
       },
       6},
  };
  const fs::path pristine = root_ / "pristine";
  fs::copy(root_ / "assets" / "scenes", pristine, fs::copy_options::recursive);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(root_ / "assets" / "scenes");
    fs::copy(pristine, root_ / "assets" / "scenes", fs::copy_options::recursive);
    c.damage();
    SaveLevel(5);
    const RunResult r = Run("");
    EXPECT_EQ(r.exit_code, 0) << r.out;
    ASSERT_TRUE(r.summary.is_object()) << r.out;
    EXPECT_EQ(r.summary["level"], c.expected) << r.out;
    EXPECT_NE(r.summary["result"], "error");
    EXPECT_NE(r.out.find("resume: level 5 cannot be played: "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Level05.json"), std::string::npos) << r.out;
    EXPECT_EQ(SavedLevel(), 5);
  }
}

// A broken level reached through next, not at launch: the win on the level before it is kept,
// the click on next leaves the player on the win panel with the file and field in the log, no
// coins are paid for moving on and the stored progress does not point at the broken level.
TEST_F(HostileRunTest, BrokenLevelReachedThroughNextIsRefusedAndThePlayerStays) {
  SetGrid(2, "60", "60");
  const std::string script = std::string(KAVRO_TEST_FIXTURES) + "/app/screens/win_then_next.json";
  const RunResult r = Run("--level 1 --autoplay --script " + script, "");
  EXPECT_EQ(r.exit_code, 0) << r.out;
  ASSERT_TRUE(r.summary.is_object()) << r.out;
  EXPECT_EQ(r.summary["result"], "won") << r.out;
  EXPECT_EQ(r.summary["level"], 1) << r.out;
  EXPECT_EQ(r.summary["coins"], 0) << r.out;
  EXPECT_NE(r.summary["data"], 2) << r.out;
  EXPECT_NE(r.out.find("level 2 cannot be played: Level02.json: GameManager.Rowno: soil grid 60 x "
                       "60 has 3600 cells"),
            std::string::npos)
      << r.out;
  const int saved = SavedLevel();
  EXPECT_NE(saved, 2);
  // The next launch resumes where the player was, not at the broken level.
  const RunResult again = Run("");
  EXPECT_EQ(again.exit_code, 0) << again.out;
  EXPECT_EQ(again.summary["level"], 1) << again.out;
  EXPECT_EQ(again.out.find("resume: level 2 cannot be played"), std::string::npos) << again.out;
}

}  // namespace
