// Solutions and hints in the game world the player gets: a restart during a recording keeps only
// the last attempt; the back button ends a hint; a damaged stored solution is reported and the
// hint button says there is none; with no hints left the button offers a video.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>

#include "app/autoplay.h"
#include "app/game_session.h"
#include "app/hint_tracer.h"
#include "engine/core/engine.h"
#include "engine/input/input_module.h"
#include "engine/render/camera.h"
#include "game/game_manager.h"
#include "game/soil/poly.h"
#include "game/solution/level_bodies.h"
#include "screens/hint_button.h"
#include "screens/ui_manager.h"

namespace {

namespace fs = std::filesystem;
using Kavro::GameManager;
using Kavro::LevelResult;

constexpr int kLevel = 5;
constexpr int kMaxFrames = 3600;

class HintFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() /
           ("kavro-hint-" + std::string(info->name()) + "-" + std::to_string(getpid()));
    fs::remove_all(dir_);
    kavro_app::GameOptions options;
    options.userdir = dir_;
    session_ = std::make_unique<kavro_app::GameSession>(options);
  }
  void TearDown() override {
    session_.reset();
    fs::remove_all(dir_);
  }
  engine::Engine& eng() { return session_->engine(); }
  GameManager& gm() { return *GameManager::Current(); }
  LevelResult result() { return session_->level().outcome().result; }

  // Loads the level and taps play.
  void StartLevel() {
    eng().LoadSceneNow(kLevel);
    eng().RunFrames(2);
    kavro_app::TapPlayOverlay();
    eng().RunFrames(2);
    ASSERT_TRUE(GameManager::Current());
  }
  // Plays the level's reference dig until the level is decided.
  void PlayReferenceDig() {
    const auto script = kavro_app::ScriptFromSolution(
        kavro_app::LoadReferenceDig(eng().resources(), eng().activeScene().name), 1.0f / 60);
    kavro_app::ScriptPlayer player(script, session_->input(), nullptr);
    for (int f = 0; f < kMaxFrames && result() == LevelResult::running; ++f) {
      player.Feed(f);
      eng().Frame(1.0f / 60);
    }
  }
  void Drag(engine::Vec2 from, engine::Vec2 to) {
    auto screen = [](engine::Vec2 w) {
      return engine::Camera::main()->WorldToScreenPoint({w, 0}).xy();
    };
    session_->input().FingerDown(0, screen(from));
    eng().Frame(1.0f / 60);
    for (int k = 1; k <= 10; ++k) {
      session_->input().FingerMove(0, screen(from + (to - from) * (k / 10.0f)));
      eng().Frame(1.0f / 60);
    }
    session_->input().FingerUp(0, screen(to));
    eng().Frame(1.0f / 60);
  }

  // Runs frames until the level is decided, feeding `feed` the frame number first.
  template <class Feed>
  void PlayOut(Feed feed) {
    for (int f = 0; f < kMaxFrames && result() == LevelResult::running; ++f) {
      feed(f);
      eng().Frame(1.0f / 60);
    }
  }

  fs::path dir_;
  std::unique_ptr<kavro_app::GameSession> session_;
};

// Watches one level from an object kept across scene loads: at every physics step with no
// finger down, a frame of the bodies that moved, taken before the step by the recorder's own
// rule (steps in which nothing moved leave no frame, the hint's frozen ones among them); and at
// the start of every solution section, the outlines of the soil, which tell what the digs cut.
class LevelWatch : public engine::Component {
  KAVRO_COMPONENT(LevelWatch)
 public:
  void FixedUpdate() override {
    GameManager* gm = GameManager::Current();
    if (!gm || !gm->soilParent || !gm->ballsParent || (gm_ && gm != gm_)) return;
    if (!gm_) {
      gm_ = gm;
      bodies_.Collect(gm->ballsParent.get(), gm->obstaclesParent.get());
    }
    if (gm->solutionSectionIndex != section_) {
      section_ = gm->solutionSectionIndex;
      std::vector<ClipperLib::Path> soil;
      for (const auto& c : gm->soilParent->children())
        if (c->live() && c->activeInHierarchy())
          if (const auto* cell = c->GetComponent<Kavro::Poly>()) soil.push_back(cell->path);
      soilAtSection.push_back(std::move(soil));
    }
    if (gm->digger().touchingFingers > 0) return;
    Kavro::SolutionPlaybackFrame frame;
    bodies_.RecordChanges(frame);
    if (!frame.pList.empty()) frames.push_back(std::move(frame));
  }
  std::vector<Kavro::SolutionPlaybackFrame> frames;
  std::vector<std::vector<ClipperLib::Path>> soilAtSection;

 private:
  GameManager* gm_ = nullptr;
  int section_ = -1;
  Kavro::LevelBodies bodies_;
};

// Watches the level loaded last; the watch outlives it.
LevelWatch* WatchLevel(engine::Engine& eng) {
  engine::GameObject* keeper = eng.CreateObject("LevelWatch");
  eng.DontDestroyOnLoad(keeper);
  return keeper->AddComponent<LevelWatch>();
}

// The largest distance, in hundredths, between the poses of the frames two runs have in common;
// -1 when they name different bodies.
int WorstPoseOffset(const std::vector<Kavro::SolutionPlaybackFrame>& a,
                    const std::vector<Kavro::SolutionPlaybackFrame>& b, size_t frames) {
  int worst = 0;
  for (size_t k = 0; k < frames && k < a.size() && k < b.size(); ++k) {
    if (a[k].pList.size() != b[k].pList.size()) return -1;
    for (size_t e = 0; e < a[k].pList.size(); ++e) {
      const auto& p = a[k].pList[e];
      const auto& q = b[k].pList[e];
      if (p.item != q.item || p.i != q.i) return -1;
      worst = std::max({worst, std::abs(p.x - q.x), std::abs(p.y - q.y)});
    }
  }
  return worst;
}

// Level 5's reference dig cut in two strokes with a second and a half between them, long
// enough for the first stroke to set balls rolling before the second is dug.
kavro_app::PlayScript TwoStrokeScript(const Kavro::Solution& reference) {
  const auto& dig = reference.sectionList.front().dragList;
  Kavro::Solution two;
  two.sectionList.resize(2);
  two.sectionList[0].dragList.assign(dig.begin(), dig.begin() + dig.size() / 2);
  two.sectionList[1].playbackFrames.resize(75);
  two.sectionList[1].dragList.assign(dig.begin() + dig.size() / 2, dig.end());
  return kavro_app::ScriptFromSolution(two, 1.0f / 60);
}

TEST_F(HintFlow, RecordingAcrossARestartKeepsOnlyTheLastAttempt) {
  StartLevel();
  gm().BeginRecordSolution();
  Drag({10, 44}, {10, 40});
  gm().RestartLevel();
  Drag({30, 44}, {30, 40});
  gm().EndRecordSolution();
  const auto stored = gm().localDB->GetSceneSolution(gm().SolutionLevelId());
  ASSERT_TRUE(stored);
  const Kavro::Solution s = Kavro::Solution::Parse(*stored, "db");
  ASSERT_EQ(s.Digs().size(), 1u);
  for (const auto& d : *s.Digs().front()) EXPECT_NEAR(d.ToVector2().x, 30, 0.02f);
}

// A run recorded with a pause between its digs, played back as a hint on the level loaded again
// and traced the way the headless hint traces it: every frame the recording holds comes back
// pose for pose, through the replayed stretches and the live run after the last dig, and the
// truck receives the same balls.
TEST_F(HintFlow, RecordedRunReplaysPoseForPoseToTheSameResult) {
  // Both runs start from play itself, as `kavro --record` and the hint button do.
  eng().LoadSceneNow(kLevel);
  LevelWatch* recordedWatch = WatchLevel(eng());
  eng().RunFrames(2);
  gm().recordFromPlay = true;
  kavro_app::TapPlayOverlay();
  ASSERT_TRUE(gm().isRecordingSolution);
  const auto script =
      TwoStrokeScript(kavro_app::LoadReferenceDig(eng().resources(), eng().activeScene().name));
  kavro_app::ScriptPlayer player(script, session_->input(), nullptr);
  PlayOut([&](int f) { player.Feed(f); });
  ASSERT_EQ(result(), LevelResult::won);
  ASSERT_FALSE(gm().isRecordingSolution);
  const Kavro::Solution recorded = *gm().solution;
  const int delivered = session_->level().outcome().tally.delivered;
  ASSERT_EQ(recorded.Digs().size(), 2u);
  ASSERT_EQ(recorded.sectionList.size(), 3u);
  // The recording keeps every step, so the wait between the strokes is all there.
  EXPECT_GE(recorded.sectionList[1].playbackFrames.size(), 75u);

  // The hint button of the won level: the level is loaded again and the hint starts with play.
  // The tracer's own taps land on the win panel; the test taps the button itself.
  kavro_app::HintTracer tracer(session_->input());
  tracer.Feed(kavro_app::kHintTapFrame);
  eng().Find(kavro_app::kHintButtonPath)->GetComponent<Kavro::HintButton>()->HintTapped();
  eng().Frame(1.0f / 60);
  ASSERT_EQ(result(), LevelResult::running);
  LevelWatch* hintWatch = WatchLevel(eng());
  PlayOut([&](int f) { tracer.Feed(kavro_app::kHintTapFrame + 1 + f); });
  EXPECT_EQ(tracer.strokes(), 2);

  // Each traced stroke cut exactly what the recorded finger cut.
  ASSERT_EQ(hintWatch->soilAtSection.size(), 3u);
  EXPECT_EQ(hintWatch->soilAtSection, recordedWatch->soilAtSection);

  // The recorded frames come back pose for pose: the replayed wait between the strokes is held
  // to the recording, and the live run after the last stroke starts alike. Tiny differences in
  // a crowd of balls grow as they roll, so the first second of rolling is held to a hundredth or
  // two, and the run to a lasting difference of a few balls at the truck.
  std::vector<Kavro::SolutionPlaybackFrame> want;
  for (const auto& section : recorded.sectionList)
    for (const auto& frame : section.playbackFrames)
      if (!frame.pList.empty()) want.push_back(frame);
  EXPECT_EQ(recordedWatch->frames, want) << "the watch takes frames as the recorder does";
  const size_t replayed = 40;
  ASSERT_GT(hintWatch->frames.size(), replayed);
  const int worst = WorstPoseOffset(want, hintWatch->frames, replayed);
  EXPECT_GE(worst, 0) << "the frames name the same bodies";
  EXPECT_LE(worst, 2) << "hundredths of a unit";
  EXPECT_EQ(result(), LevelResult::won);
  EXPECT_NEAR(session_->level().outcome().tally.delivered, delivered, 2);
}

// The touch and the held pointer both report the finger each frame; a recording keeps each
// position once. Solutions stored before that hold every position twice, and trace to the same
// soil as the same dig held once.
TEST_F(HintFlow, RecordingKeepsEachFingerPositionOnceAndDoubledOnesTraceAlike) {
  StartLevel();
  gm().BeginRecordSolution();
  Drag({10, 44}, {14, 36});
  gm().EndRecordSolution();
  const auto stored = gm().localDB->GetSceneSolution(gm().SolutionLevelId());
  ASSERT_TRUE(stored);
  const Kavro::Solution once = Kavro::Solution::Parse(*stored, "db");
  ASSERT_EQ(once.Digs().size(), 1u);
  const auto& dig = *once.Digs().front();
  EXPECT_EQ(dig.size(), 11u) << "where the finger came down and its ten moves";
  for (size_t k = 1; k < dig.size(); ++k) EXPECT_NE(dig[k], dig[k - 1]) << k;

  Kavro::Solution twice = once;
  for (auto& section : twice.sectionList) {
    std::vector<Kavro::DragPos> doubled;
    for (const auto& d : section.dragList) doubled.insert(doubled.end(), {d, d});
    section.dragList = doubled;
  }
  auto soilAfterHint = [&](const Kavro::Solution& solution) {
    eng().LoadSceneNow(kLevel);
    eng().RunFrames(2);
    kavro_app::TapPlayOverlay();
    gm().solution = solution;
    EXPECT_TRUE(gm().HintButtonTapped(true));
    kavro_app::HintTracer tracer(session_->input());
    for (int f = kavro_app::kHintTapFrame + 1; f < 600 && gm().isPlayingSolution; ++f) {
      tracer.Feed(f);
      eng().Frame(1.0f / 60);
    }
    EXPECT_FALSE(gm().isPlayingSolution);
    std::vector<ClipperLib::Path> soil;
    for (const auto& c : gm().soilParent->children())
      if (c->live() && c->activeInHierarchy())
        if (const auto* cell = c->GetComponent<Kavro::Poly>()) soil.push_back(cell->path);
    return soil;
  };
  EXPECT_EQ(soilAfterHint(twice), soilAfterHint(once));
}

TEST_F(HintFlow, BackButtonDuringAHintClearsTheDrawingAndResumesPhysics) {
  eng().LoadSceneNow(kLevel);
  eng().RunFrames(2);
  kavro_app::TapPlayOverlay();
  ASSERT_TRUE(gm().HintButtonTapped(true));
  for (int f = 0; f < 10 && !gm().solutionArrow->showing(); ++f) eng().Frame(1.0f / 60);
  ASSERT_TRUE(gm().solutionArrow->showing());
  ASSERT_TRUE(gm().physicsPaused);
  ASSERT_TRUE(gm().levelBodies().frozen());

  ASSERT_TRUE(Kavro::UIManager::instance);
  Kavro::UIManager::instance->BackButtonTapped();
  EXPECT_FALSE(gm().isPlayingSolution);
  EXPECT_FALSE(gm().solutionArrow->showing());
  EXPECT_TRUE(gm().solutionArrow->objects.empty());
  EXPECT_FALSE(gm().solutionArrow->startShown());
  EXPECT_FALSE(gm().physicsPaused);
  EXPECT_FALSE(gm().levelBodies().frozen());
}

TEST_F(HintFlow, DamagedStoredSolutionNamesLevelAndFieldAndTheButtonSaysThereIsNoHint) {
  StartLevel();
  const int id = gm().SolutionLevelId();
  ASSERT_TRUE(gm().localDB->UpdateSceneSolution(
      id, R"({"sectionList":[{"dragList":[{"x":"left","y":2}]}]})", "2019-01-01 00:00:00"));
  const engine::Status loaded = gm().LoadLevelSolution();
  ASSERT_FALSE(loaded);
  const std::string error = loaded.error().Text();
  EXPECT_NE(error.find("local database level " + std::to_string(id)), std::string::npos) << error;
  EXPECT_NE(error.find("sectionList[0].dragList[0].x"), std::string::npos) << error;

  auto* button = eng().Find(kavro_app::kHintButtonPath);
  ASSERT_NE(button, nullptr);
  auto* hint = button->GetComponent<Kavro::HintButton>();
  ASSERT_NE(hint, nullptr);
  const int stock = gm().playerData->solutions;
  hint->HintTapped();
  EXPECT_EQ(hint->noticeText(), Kavro::HintButton::kNoHint);
  EXPECT_FALSE(gm().isPlayingSolution);
  EXPECT_FALSE(gm().physicsPaused);
  EXPECT_EQ(gm().playerData->solutions, stock);
  eng().RunFrames(30);
  EXPECT_FALSE(gm().physicsPaused) << "the level plays on";
}

TEST_F(HintFlow, WithNoHintsLeftTheButtonOffersAVideoAndSaysNoneIsReady) {
  StartLevel();
  gm().playerData->SetSolutions(0);
  auto* hint = eng().Find(kavro_app::kHintButtonPath)->GetComponent<Kavro::HintButton>();
  hint->HintTapped();
  EXPECT_EQ(hint->noticeText(), Kavro::HintButton::kNoVideo);
  EXPECT_FALSE(gm().isPlayingSolution);
}

}  // namespace
