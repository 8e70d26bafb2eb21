// The game session starts the same world the player gets: every layer's types, physics, input.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "app/game_session.h"
#include "app/screen_music.h"
#include "economy/level_resume_service.h"
#include "engine/audio/audio_system.h"
#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/input/input_module.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/button.h"
#include "game/database/resume_progress.h"
#include "game/game_manager.h"
#include "game/level/level_range.h"
#include "game/ports/ad_service.h"
#include "game/ports/level_gate.h"
#include "game/ports/play_canvas.h"
#include "screens/select_level.h"

namespace {

TEST(GameSession, RunsTheFirstLevelWithItsProgressInTheGivenFolder) {
  const auto dir =
      std::filesystem::temp_directory_path() /
      ("kavro-session-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  std::filesystem::remove_all(dir);
  {
    kavro_app::GameOptions options;
    options.userdir = dir;
    kavro_app::GameSession session(options);
    EXPECT_EQ(engine::PlayerPrefs::OpenPath(), dir / engine::PlayerPrefs::kFileName);
    EXPECT_EQ(session.engine().persistentDataPath(), dir);
    session.engine().LoadSceneNow(1);
    session.engine().RunFrames(30);
    EXPECT_EQ(session.engine().activeScene().build_index, 1);
  }
  // Closing the session closes the store: nothing of it stays open for the next one.
  EXPECT_TRUE(engine::PlayerPrefs::OpenPath().empty());
  std::filesystem::remove_all(dir);
}

// What the session keeps for the process outlives a scene load: play started once on level 1, so
// level 2 starts play by itself; the resume maker the session installed made the resume service,
// which is kept across the load. Once the session ends, its state and services are uninstalled.
TEST(GameSession, ItsStateAndServicesOutliveASceneLoadAndLeaveWithIt) {
  const auto dir =
      std::filesystem::temp_directory_path() /
      ("kavro-session-state-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  std::filesystem::remove_all(dir);
  const Kavro::SessionState* installed = nullptr;
  {
    kavro_app::GameOptions options;
    options.userdir = dir;
    kavro_app::GameSession session(options);
    installed = &session.state();
    ASSERT_EQ(&Kavro::SessionState::Current(), installed);
    engine::Engine& eng = session.engine();
    session.FirstLevel(1);
    eng.LoadSceneNow(1);
    eng.RunFrames(2);
    EXPECT_FALSE(session.state().playStarted);
    kavro_app::TapPlayOverlay();
    eng.RunFrames(2);
    EXPECT_TRUE(session.state().playStarted);
    ASSERT_TRUE(Kavro::LevelResumeService::instance) << "the HUD made the resume service";
    const Kavro::LevelResumeService* resume = Kavro::LevelResumeService::instance.get();

    eng.LoadSceneNow(2);
    eng.RunFrames(2);
    EXPECT_TRUE(session.state().playStarted);
    EXPECT_EQ(Kavro::LevelResumeService::instance.get(), resume);
    auto* gm = Kavro::GameManager::Current();
    ASSERT_TRUE(gm && gm->canvas);
    EXPECT_FALSE(gm->canvas->fadeShowing()) << "level 2 started play without a tap";
  }
  EXPECT_NE(&Kavro::SessionState::Current(), installed);
  EXPECT_FALSE(Kavro::LevelResumeService::instance);
  EXPECT_FALSE(Kavro::AdService::Current().IsRewardedVideoReady());
  std::filesystem::remove_all(dir);
}

// Every body of a level's rigidbodies and colliders is in the session's world and nowhere else,
// and the frames the session runs step that world: a second, unstepped world would leave the
// session's one empty and the level frozen.
// A player coming back to the game finds the levels they reached open in the level grid, however
// the first level was chosen; a damaged store that claims more levels than ship opens them all.
TEST(GameSession, TheLevelGridOpensTheLevelsTheStoredProgressReached) {
  struct Case {
    const char* what;
    int data, furthest;
    std::optional<int> requested;
    int open;  // 0: every shipped level
  };
  for (const Case& c : {Case{"resumed", 6, 6, std::nullopt, 6},
                        Case{"resumed behind the furthest", 3, 7, std::nullopt, 7},
                        Case{"a level asked for", 6, 6, 2, 6},
                        Case{"a damaged store", INT32_MAX, 0, std::nullopt, 0}}) {
    SCOPED_TRACE(c.what);
    const auto dir =
        std::filesystem::temp_directory_path() /
        ("kavro-session-grid-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::remove_all(dir);
    {
      kavro_app::GameOptions options;
      options.userdir = dir;
      kavro_app::GameSession session(options);
      engine::PlayerPrefs::SetInt(Kavro::ResumeProgress::kKey, c.data);
      engine::PlayerPrefs::SetInt(Kavro::ResumeProgress::kFurthestKey, c.furthest);
      const int first = session.FirstLevel(c.requested);
      const int open = c.open ? c.open : Kavro::LevelRange::Count();
      ASSERT_GE(Kavro::LevelRange::Count(), 8);
      session.engine().LoadSceneNow(first);
      session.engine().RunFrames(2);
      engine::GameObject* button =
          session.engine().Find("NEWCANVAS/Hud/PlayHud/TopBar/LevelsButton");
      ASSERT_NE(button, nullptr);
      button->GetComponent<engine::Button>()->Click();
      session.engine().RunFrames(1);
      auto* grid = session.engine().FindObjectOfType<Kavro::SelectLevel>();
      ASSERT_NE(grid, nullptr);
      ASSERT_EQ(static_cast<int>(grid->levelButtton.size()), Kavro::LevelRange::Count());
      for (int level = 1; level <= Kavro::LevelRange::Count(); ++level) {
        SCOPED_TRACE(level);
        ASSERT_TRUE(grid->levelButtton[level - 1]);
        EXPECT_EQ(grid->levelButtton[level - 1]->interactable, level <= open);
      }
    }
    std::filesystem::remove_all(dir);
  }
}

TEST(GameSession, ALevelsBodiesLiveInTheSessionsWorldWhichTheFramesStep) {
  const auto dir =
      std::filesystem::temp_directory_path() /
      ("kavro-session-world-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  std::filesystem::remove_all(dir);
  {
    kavro_app::GameOptions options;
    options.userdir = dir;
    kavro_app::GameSession session(options);
    engine::Engine& eng = session.engine();
    engine::Physics2D& world = session.physics();
    EXPECT_EQ(&engine::Physics2D::Get(), &world);
    eng.LoadSceneNow(1);
    eng.RunFrames(2);
    kavro_app::TapPlayOverlay();
    eng.RunFrames(30);

    std::set<const b2Body*> scene_bodies;
    for (auto* rb : eng.FindObjectsOfType<engine::Rigidbody2D>(true))
      if (rb->body()) scene_bodies.insert(rb->body());
    for (auto* c : eng.FindObjectsOfType<engine::Collider2D>(true))
      if (c->body()) scene_bodies.insert(c->body());
    std::set<const b2Body*> world_bodies;
    for (const b2Body* b = world.world().GetBodyList(); b; b = b->GetNext())
      if (b != world.groundBody()) world_bodies.insert(b);
    EXPECT_GT(scene_bodies.size(), 10u);
    EXPECT_EQ(world_bodies, scene_bodies);

    // Dynamic bodies fall under the session's steps and their objects follow them.
    std::vector<std::pair<engine::Rigidbody2D*, engine::Vec2>> moving;
    for (auto* rb : eng.FindObjectsOfType<engine::Rigidbody2D>())
      if (rb->body() && rb->bodyType() == engine::RigidbodyType2D::Dynamic && rb->body()->IsAwake())
        moving.emplace_back(rb, rb->position());
    ASSERT_FALSE(moving.empty());
    const int64_t steps = world.stepCount();
    eng.RunFrames(10);
    EXPECT_GE(world.stepCount(), steps + 8);
    int moved = 0;
    for (auto& [rb, before] : moving) {
      if (!rb->alive()) continue;
      if ((rb->position() - before).length() > 1e-3f) ++moved;
      EXPECT_NEAR(rb->transform().position().x, rb->position().x, 1e-4f);
      EXPECT_NEAR(rb->transform().position().y, rb->position().y, 1e-4f);
    }
    EXPECT_GT(moved, 0);
  }
  std::filesystem::remove_all(dir);
}

// Every load of a level passes the validator's audit, whoever asks for it, and the screens' gate
// answers with the same verdict; the verdict follows the file, so a file fixed while the game
// runs is played without a restart. The start-up scene is no level and always passes.
TEST(GameSession, EveryLevelLoadPassesTheAuditAndAFixedFileIsAuditedAgain) {
  namespace fs = std::filesystem;
  const auto dir =
      fs::temp_directory_path() /
      ("kavro-session-gate-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  fs::remove_all(dir);
  const char* shipped = std::getenv("KAVRO_ASSETS");
  ASSERT_NE(shipped, nullptr);
  fs::create_directories(dir / "assets");
  fs::copy(shipped, dir / "assets", fs::copy_options::recursive);
  const fs::path scene = dir / "assets" / "scenes" / "Level03.json";
  std::stringstream text;
  text << std::ifstream(scene).rdbuf();
  const std::string good = text.str();
  const std::string broken = std::regex_replace(
      std::regex_replace(good, std::regex("\"Rowno\": *[0-9]+"), "\"Rowno\": 60"),
      std::regex("\"Colno\": *[0-9]+"), "\"Colno\": 60");
  ASSERT_NE(broken, good);
  std::ofstream(scene, std::ios::trunc) << broken;
  {
    kavro_app::GameOptions options;
    options.assets = dir / "assets";
    options.userdir = dir / "user";
    kavro_app::GameSession session(options);
    engine::Engine& eng = session.engine();
    eng.LoadSceneNow(2);
    const std::string why = "Level03.json: GameManager.Rowno: soil grid 60 x 60 has 3600 cells";

    std::string problem;
    EXPECT_FALSE(Kavro::LevelGate::Playable(3, &problem));
    EXPECT_NE(problem.find(why), std::string::npos) << problem;
    try {
      eng.LoadSceneNow(3);
      ADD_FAILURE() << "a refused level was loaded";
    } catch (const engine::LoadError& e) {
      EXPECT_NE(std::string(e.what()).find(why), std::string::npos) << e.what();
    }
    EXPECT_EQ(eng.activeScene().build_index, 2);
    {
      engine::LogCapture log;
      eng.LoadScene(3);  // at the end of the frame, as the screens ask
      eng.RunFrames(1);
      EXPECT_EQ(eng.activeScene().build_index, 2);
      EXPECT_TRUE(log.Contains(why));
      ASSERT_TRUE(Kavro::GameManager::Current()) << "the running level stays whole";
    }
    EXPECT_TRUE(Kavro::LevelGate::Playable(0));
    EXPECT_FALSE(Kavro::LevelGate::Playable(static_cast<int>(eng.buildList().size())));

    std::ofstream(scene, std::ios::trunc) << good << "\n";
    EXPECT_TRUE(Kavro::LevelGate::Playable(3, &problem));
    eng.LoadSceneNow(3);
    EXPECT_EQ(eng.activeScene().build_index, 3);
  }
  EXPECT_TRUE(Kavro::LevelGate::Playable(3)) << "the gate left with its session";
  fs::remove_all(dir);
}

// An output that only remembers which clips were started on it.
class ClipLog : public engine::AudioOutput {
 public:
  explicit ClipLog(std::vector<std::string>& started) : started_(started) {}
  void Start(uint64_t, std::shared_ptr<const engine::AudioClip> clip, float, float, bool) override {
    if (clip) started_.push_back(clip->name);
  }
  void SetVolume(uint64_t, float) override {}
  void Stop(uint64_t) override {}
  void PlayOneShot(std::shared_ptr<const engine::AudioClip>, float) override {}

 private:
  std::vector<std::string>& started_;
};

// Without an output the screen's song is neither chosen nor decoded (a headless run does not pay
// for a song nobody hears); once an output is installed the song of the screen shown starts.
TEST(GameSession, TheScreensSongStartsOnlyOnceSomethingCanHearIt) {
  const auto dir =
      std::filesystem::temp_directory_path() /
      ("kavro-session-music-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  std::filesystem::remove_all(dir);
  {
    kavro_app::GameOptions options;
    options.userdir = dir;
    kavro_app::GameSession session(options);
    engine::AudioClips::Clear();
    session.engine().LoadSceneNow(1);
    session.engine().RunFrames(5);
    EXPECT_EQ(session.audio().music().current(), nullptr);
    EXPECT_EQ(session.audio().music().trackCount(), 0);

    std::vector<std::string> started;
    session.audio().SetOutput(std::make_unique<ClipLog>(started));
    session.engine().RunFrames(2);
    ASSERT_NE(session.audio().music().current(), nullptr);
    EXPECT_EQ(session.audio().music().current()->name, kavro_app::ScreenMusic::kMenuSong);
    EXPECT_EQ(started, std::vector<std::string>{kavro_app::ScreenMusic::kMenuSong});
    session.audio().SetOutput(nullptr);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
