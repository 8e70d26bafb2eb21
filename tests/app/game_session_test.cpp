// The game session starts the same world the player gets: every layer's types, physics, input.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "app/game_session.h"
#include "app/screen_music.h"
#include "economy/ad_manager.h"
#include "engine/audio/audio_system.h"
#include "engine/input/input_module.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/prefs/player_prefs.h"
#include "game/game_manager.h"
#include "game/hooks/play_canvas.h"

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
    ASSERT_TRUE(Kavro::AdManager::instance) << "the HUD made the resume service";
    const Kavro::AdManager* resume = Kavro::AdManager::instance.get();

    eng.LoadSceneNow(2);
    eng.RunFrames(2);
    EXPECT_TRUE(session.state().playStarted);
    EXPECT_EQ(Kavro::AdManager::instance.get(), resume);
    auto* gm = Kavro::GameManager::instance.get();
    ASSERT_TRUE(gm && gm->canvas);
    EXPECT_FALSE(gm->canvas->fadeShowing()) << "level 2 started play without a tap";
  }
  EXPECT_NE(&Kavro::SessionState::Current(), installed);
  EXPECT_FALSE(Kavro::AdManager::instance);
  EXPECT_FALSE(Kavro::AdService::Current().IsRewardedVideoReady());
  std::filesystem::remove_all(dir);
}

// Every body of a level's rigidbodies and colliders is in the session's world and nowhere else,
// and the frames the session runs step that world: a second, unstepped world would leave the
// session's one empty and the level frozen.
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
