// The stage strip in the game's own scenes and level database: pages and open cells from the
// database, a locked cell that only shakes, an open one that plays its level, a level with a bad
// record shown unavailable with its problem logged, and the unlock replay played once.
#include <gtest/gtest.h>
#include <unistd.h>

#include <sqlite3.h>

#include <filesystem>
#include <string>

#include "app/game_session.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"
#include "game/session/session_state.h"
#include "modes/basket/stage_view.h"

namespace stage_screen_test {
namespace {

namespace fs = std::filesystem;
using Kavro::LevelCell;
using Kavro::StageView;

// The session is a local of each test body, so it closes before the destructor deletes the folder.
// Tests that open a second or third session reuse the same folder, and that is how progress, edits
// and preferences carry over from one launch to the next.
class StageScreenTest : public ::testing::Test {
 protected:
  StageScreenTest() {
    dir_ = fs::temp_directory_path() /
           ("kavro-stages-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A first launch needs an empty folder, and one left by a cut-off run with the same process id
    // would bring its old progress along.
    fs::remove_all(dir_);
    options_.userdir = dir_;
    options_.threadedServices = false;
  }
  ~StageScreenTest() override { fs::remove_all(dir_); }

  // The pointer is read only after the scene has run three frames. It is a raw pointer into the
  // loaded scene, so use it only while that session and scene last, and check it for null first.
  StageView* OpenStages(kavro_app::GameSession& session) {
    engine::Engine& eng = session.engine();
    eng.SetScreenSize(540, 960);
    eng.LoadSceneNow("Stages");
    eng.RunFrames(3);
    return StageView::instance.get();
  }
  // Runs SQL on the player's working copy of the level database.
  void Sql(const std::string& sql) {
    // sqlite3_open makes an empty file when none is there, so the stage screen must have been
    // opened once before this runs, or the statements would find no tables.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir_ / "LocalDB006.db").c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    // One call runs the statements in order and stops at the first that fails. The message is
    // SQLite's own allocation, hence sqlite3_free, which accepts null.
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
  }
  // Both numbers are positions counted from 0, not ids: (0, 1) is the cell of level 2 and (0, 3)
  // that of level 4. A position past the end throws from at().
  static LevelCell* Cell(StageView& view, int stage, int k) {
    return view.stagePicker->stageSections.at(stage)->cells.at(k).get();
  }

  fs::path dir_;
  kavro_app::GameOptions options_;
};

TEST_F(StageScreenTest, PagesAndOpenCellsComeFromTheDatabaseAndATapPlaysAnOpenLevel) {
  kavro_app::GameSession session(options_);
  StageView* view = OpenStages(session);
  ASSERT_NE(view, nullptr);
  auto& db = view->db();
  int stages = 0;
  // A stage without levels gets no page, so only stages with at least one level are counted.
  for (const auto& s : db.GetStages()) stages += db.GetStageLevels(s.id).empty() ? 0 : 1;
  ASSERT_GE(stages, 1);
  EXPECT_EQ(static_cast<int>(view->stagePicker->stageSections.size()), stages);
  EXPECT_EQ(view->stagePicker->index, 0);
  // A first launch: the first level open and ringed, the next one locked.
  LevelCell* first = Cell(*view, 0, 0);
  LevelCell* second = Cell(*view, 0, 1);
  EXPECT_EQ(first->status(), LevelCell::Status::current);
  EXPECT_EQ(second->status(), LevelCell::Status::locked);

  engine::Engine& eng = session.engine();
  // False means the tap played nothing. The shake starts at once and must be over within 40
  // frames, with the scene unchanged.
  EXPECT_FALSE(second->LevelCellButtonTapped());
  EXPECT_TRUE(second->shaking());
  eng.RunFrames(40);
  EXPECT_FALSE(second->shaking());
  EXPECT_EQ(eng.activeScene().name, "Stages");

  // The cell goes with the stage screen's scene.
  const int firstLevel = first->level_id;
  EXPECT_TRUE(first->LevelCellButtonTapped());
  eng.RunFrames(2);
  EXPECT_EQ(eng.activeScene().name, "Puzzle");
  EXPECT_EQ(Kavro::SessionState::Current().puzzleLevel, firstLevel);
}

TEST_F(StageScreenTest, ALevelWithABadRecordIsUnavailableAndTheScreenGoesOn) {
  {
    kavro_app::GameSession session(options_);
    OpenStages(session);
  }
  // The level 2 record is still valid JSON, but ballItems is a number, so the fault lies in its
  // content. Level 4 keeps its record and loses its solution. Both are marked unlocked, so the
  // unavailable status can't be mistaken for an ordinary lock.
  Sql("UPDATE levels SET leveldata = '{\"ballItems\": 7}' WHERE id = 2;"
      "DELETE FROM solutions WHERE level_id = 4;"
      "INSERT OR REPLACE INTO level_stats (level_id, unlocked) VALUES (2, 1), (4, 1)");
  // The capture has to start before the stage screen opens, because the problem is logged while
  // the screen is being built.
  engine::LogCapture log;
  kavro_app::GameSession session(options_);
  StageView* view = OpenStages(session);
  ASSERT_NE(view, nullptr);
  LevelCell* bad = Cell(*view, 0, 1);
  EXPECT_EQ(bad->status(), LevelCell::Status::unavailable);
  EXPECT_NE(bad->problem.find("level 2 (levels.leveldata)"), std::string::npos) << bad->problem;
  EXPECT_NE(bad->problem.find("ballItems"), std::string::npos) << bad->problem;
  EXPECT_EQ(Cell(*view, 0, 3)->status(), LevelCell::Status::unavailable);
  EXPECT_NE(Cell(*view, 0, 3)->problem.find("level 4 (solutions.solution)"), std::string::npos);
  bool logged = false;
  for (const std::string& line : log.lines())
    logged = logged || line.find("level 2 is unavailable: ") != std::string::npos;
  EXPECT_TRUE(logged);
  // The cell only shakes; the other levels keep their states.
  EXPECT_FALSE(bad->LevelCellButtonTapped());
  EXPECT_EQ(Cell(*view, 0, 0)->status(), LevelCell::Status::current);
  session.engine().RunFrames(5);
  EXPECT_EQ(session.engine().activeScene().name, "Stages");
}

TEST_F(StageScreenTest, AStageOpenedByTheLastWinIsUnlockedOnScreenOnce) {
  {
    kavro_app::GameSession session(options_);
    StageView* view = OpenStages(session);
    ASSERT_NE(view, nullptr);
    if (view->stagePicker->stageSections.size() < 2) GTEST_SKIP() << "one stage only";
    // The second stage states how much it takes to open it. With a value of 3 the loop writes
    // levels 1, 2 and 3 as solved once each, which is just enough.
    const int required = view->db().GetStages().at(1).required_score_to_unlock;
    std::string sql;
    for (int id = 1; id <= required; ++id)
      sql +=
          "INSERT OR REPLACE INTO level_stats (level_id, unlocked, solved, solved_times) "
          "VALUES (" +
          std::to_string(id) + ", 1, 1, 1);";
    // The next session reads these rows when it opens the stage screen, and there the newly opened
    // stage is first noticed.
    Sql(sql);
  }
  {
    kavro_app::GameSession session(options_);
    StageView* view = OpenStages(session);
    ASSERT_NE(view, nullptr);
    Kavro::StagePicker& picker = *view->stagePicker;
    Kavro::StagePage& page = *picker.stageSections.at(1);
    // It starts on the page before, the new stage still shown locked, no arrows to tap.
    EXPECT_TRUE(picker.replaying());
    EXPECT_TRUE(page.locked);
    // The strip moves left as the page number grows: with a margin of 20 and PageX(1) at 500, page
    // 1 rests at x = -480. The check allows one unit either way.
    EXPECT_NEAR(picker.pos.x, picker.margin - picker.PageX(0), 1.0f);
    EXPECT_FALSE(picker.leftButton->activeSelf());
    session.engine().RunFrames(120);
    EXPECT_FALSE(picker.replaying());
    EXPECT_FALSE(page.locked);
    EXPECT_FALSE(page.lockImage->activeSelf());
    EXPECT_TRUE(page.nextLevelButton->activeSelf());
    EXPECT_NEAR(picker.pos.x, picker.margin - picker.PageX(1), 1.0f);
    // The stored 2 is what keeps the replay from running again. It lives in the preferences, so it
    // outlasts this session.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(StageView::kSeenKey), 2);
  }
  // The third launch on the same folder finds the stage already seen, so its page is unlocked from
  // the start.
  kavro_app::GameSession session(options_);
  StageView* view = OpenStages(session);
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(view->stagePicker->replaying());
  EXPECT_FALSE(view->stagePicker->stageSections.at(1)->locked);
}

}  // namespace
}  // namespace stage_screen_test
