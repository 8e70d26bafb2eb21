// The game manager's test scene (tests/fixtures/game/manager) and the stand-ins for what the
// manager reaches in higher layers: the screen flow, the play canvas, the truck, the camera
// follow, shop entries, balls, bombs, bumpers, and a local database that notes its calls.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/type_factory.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/physics_types.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/render_types.h"
#include "game/database/app_paths.h"
#include "game/game_manager.h"
#include "game/level/level_context.h"
#include "game/level/level_links.h"
#include "game/mode/mode_rules.h"
#include "game/ports/play_canvas.h"
#include "game/ports/screen_flow.h"
#include "game/soil/poly.h"
#include "game/soil/soil_path.h"
#include "tests/support/engine_fixture.h"

namespace manager_test {

inline std::vector<std::string>& Notes() {
  static std::vector<std::string> notes;
  return notes;
}

// Behaves like the screen layer: entering gameView starts the level and resumes physics first.
class FakeScreenFlow : public Kavro::ScreenFlow {
 public:
  Kavro::GameState current = Kavro::GameState::loading;
  std::vector<Kavro::GameState> changes;
  std::vector<std::pair<int, bool>> completions;

  Kavro::GameState state() const override { return current; }
  // The call is recorded before the check for a repeated state, so `changes` also shows a repeat:
  // with `current` at loading, a second loading is noted and nothing else happens.
  void StateDidChange(Kavro::GameState s) override {
    changes.push_back(s);
    if (s == current) return;
    if (s == Kavro::GameState::gameView)
      if (auto* gm = Kavro::GameManager::Current()) {
        // The manager must already have its playerData here, as the level id is read from it
        // without a check.
        gm->StartLevel(gm->playerData->level_id);
        gm->ResumePhysics();
      }
    // Set last, so code that asks for the state while the level is starting still gets the old
    // one.
    current = s;
  }
  void LevelCompleted(int level_id, bool firstTime) override {
    completions.emplace_back(level_id, firstTime);
  }
};

class TestCanvas : public Kavro::PlayCanvas {
  KAVRO_COMPONENT(TestCanvas)
 public:
  engine::Ref<engine::GameObject> shopPanel;
  bool fadeHidden = false, started = false;
  void Fields(engine::FieldIO& io) override { io("shopPanel", shopPanel); }
  void HideFadePanel() override { fadeHidden = true; }
  void MarkGameStarted() override { started = true; }
  void ShowMainShopPanel() override {
    if (shopPanel) shopPanel->SetActive(true);
  }
  // Leaves a note as well as hiding the panel, so a test can prove that the shop entries were
  // reset before this call.
  void FinishUpdate() override {
    Notes().push_back("FinishUpdate");
    if (shopPanel) shopPanel->SetActive(false);
  }
};

class TestBallShopItem : public Kavro::BallShopItemLink {
  KAVRO_COMPONENT(TestBallShopItem)
 public:
  std::string label;
  void Fields(engine::FieldIO& io) override { io("label", label); }
  // The label comes from the scene, so entries of one type can be told apart: label "ball2" gives
  // the note "reset ball2".
  void ResetFromStore() override { Notes().push_back("reset " + label); }
};

class TestCarShopItem : public Kavro::CarShopItemLink {
  KAVRO_COMPONENT(TestCarShopItem)
 public:
  std::string label;
  void Fields(engine::FieldIO& io) override { io("label", label); }
  void ResetFromStore() override { Notes().push_back("reset " + label); }
};

// The rules of a mode made up for the tests: no truck, no basket. Each delivery counts; the level
// is won at `goal` deliveries and lost when `LoseNow` is called.
class FakeRules : public Kavro::ModeRules {
  KAVRO_COMPONENT(FakeRules)
 public:
  int plays = 0;
  int goal = 2;
  int delivered = 0;
  const char* modeName() const override { return "fake"; }
  void OnPlayStarted() override {
    ++plays;
    if (auto* context = Kavro::LevelContext::Current()) context->SetGoal(goal);
  }
  // With a goal of 2, the first delivery sets the tally to 1 and returns counted with 2 - 1 = 1
  // left; the second sets it to 2, raises the win and returns goalMet. Without a level context it
  // still counts and returns the same kinds, but no outcome is raised.
  Kavro::Delivery OnDelivered(engine::GameObject&) override {
    ++delivered;
    auto* context = Kavro::LevelContext::Current();
    // The tally is written before the outcome is raised, so it already includes the winning
    // delivery by then.
    if (context) context->SetDeliveries(delivered, 0);
    if (delivered < goal) return {Kavro::Delivery::Kind::counted, goal - delivered, 0};
    if (context)
      context->RaiseOutcome(Kavro::LevelResult::won, Kavro::OutcomeReason::goalDelivered);
    return {Kavro::Delivery::Kind::goalMet, 0, 0};
  }
  // Does nothing without a level context. After a win the context keeps the win, so the order of
  // the two calls matters.
  void LoseNow() {
    if (auto* context = Kavro::LevelContext::Current())
      context->RaiseOutcome(Kavro::LevelResult::lost, Kavro::OutcomeReason::stalled);
  }
  Kavro::HudCount hudCount() const override { return {delivered, goal}; }
  void AuditScene(const Kavro::AuditedScene&, Kavro::LevelReport&) const override {}
};

class TestFollow : public Kavro::CameraFollowLink {
  KAVRO_COMPONENT(TestFollow)
};

class TestSandColor : public Kavro::SandBallColorLink {
  KAVRO_COMPONENT(TestSandColor)
};

class TestEffect : public Kavro::EffectLink {
  KAVRO_COMPONENT(TestEffect)
 public:
  // Stays at -1 until Show runs, which tells an effect that was never shown from one shown at size
  // 0.
  float shownAt = -1;
  void Show(float size) override { shownAt = size; }
};

class TestBall : public Kavro::BallLink {
  KAVRO_COMPONENT(TestBall)
 public:
  float scale = 1;
  void Fields(engine::FieldIO& io) override { io("scale", scale); }
  float ballScale() const override { return scale; }
  int ballIndex() const override { return 0; }
};

class TestBomb : public Kavro::BombLink {
  KAVRO_COMPONENT(TestBomb)
 public:
  float scale = 1;
  // Handed out by reference, so a test can fill it in after the component is made, and the
  // reference lasts only as long as the component.
  Kavro::Obstacle record;
  void Fields(engine::FieldIO& io) override { io("scale", scale); }
  float bombScale() const override { return scale; }
  const Kavro::Obstacle& obstacleRecord() const override { return record; }
  int obstacleIndex() const override { return 0; }
};

class TestBumper : public Kavro::BumperLink {
  KAVRO_COMPONENT(TestBumper)
 public:
  Kavro::Obstacle record;
  const Kavro::Obstacle& obstacleRecord() const override { return record; }
  int obstacleIndex() const override { return 1; }
};

// Notes the level messages it receives.
class Probe : public engine::Component {
  KAVRO_COMPONENT(Probe)
 public:
  std::string label;
  void Fields(engine::FieldIO& io) override { io("label", label); }
  // Returns true only for the three messages it notes. A probe labelled "p" writes "p Pause", or
  // "p BombDidExplode from Bomb" when the message carries a component on an object named "Bomb".
  bool OnMessage(std::string_view name, const engine::MessageArg& arg) override {
    if (name != "Pause" && name != "Resume" && name != "BombDidExplode") return false;
    std::string note = label + " " + std::string(name);
    // get_if gives null when the argument holds something other than a component, and the note
    // then ends at the message name.
    if (auto* c = std::get_if<engine::Component*>(&arg))
      note += " from " + (*c)->gameObject().name();
    Notes().push_back(note);
    return true;
  }
};

// A local database that notes the calls the manager makes during play.
class SpyDB : public Kavro::LocalDB {
 public:
  using LocalDB::LocalDB;
  // The note holds just the level id, because a measured time would make exact comparison of notes
  // brittle; the time is kept in `lastTime`.
  void AddTimeSpent(int level_id, float t) override {
    Notes().push_back("AddTimeSpent " + std::to_string(level_id));
    lastTime = t;
  }
  // Does not call the base class, and gives false for every level.
  bool DidSolveLevel(int level_id) override {
    Notes().push_back("DidSolveLevel " + std::to_string(level_id));
    return false;
  }
  // Can leave a note although it is const, since the list is not part of the object.
  int FindNextLevelIDInStage(int level_id, bool) const override {
    Notes().push_back("FindNextLevelIDInStage " + std::to_string(level_id));
    return nextLevel;
  }
  void UnlockLevel(int level_id, bool upload) override {
    Notes().push_back("UnlockLevel " + std::to_string(level_id) + (upload ? " upload" : ""));
  }
  float lastTime = -1;
  // The answer for whichever level is asked about, 0 until a test sets another.
  int nextLevel = 0;
};

class ManagerTest : public testing_support::EngineTest {
 protected:
  ManagerTest() : EngineTest("game/manager") {
    // Where the director registers itself and level objects find it.
    level_.Install();
    auto& t = eng().types();
    kavro_app::RegisterAllTypes(t);
    t.Register<TestCanvas>();
    t.Register<TestBallShopItem>();
    t.Register<TestCarShopItem>();
    t.Register<FakeRules>();
    t.Register<TestFollow>();
    t.Register<TestSandColor>();
    t.Register<TestEffect>();
    t.Register<TestBall>();
    t.Register<TestBomb>();
    t.Register<TestBumper>();
    t.Register<Probe>();
    Notes().clear();
    // Preferences an earlier test left open are closed before their folder is wiped.
    engine::PlayerPrefs::Close();
    // The process id keeps test programs running side by side apart: process 4321 uses
    // "kavro_manager_4321". Tests in one process share the name, so the folder is emptied before
    // each.
    userdir_ =
        std::filesystem::temp_directory_path() / ("kavro_manager_" + std::to_string(::getpid()));
    std::filesystem::remove_all(userdir_);
    Kavro::AppPaths::SetPersistentDataPath(userdir_);
    Kavro::AppPaths::SetStreamingAssetsPath(std::filesystem::path(KAVRO_TEST_FIXTURES) / ".." /
                                            ".." / "assets");
    Kavro::ScreenFlow::Set(&flow);
  }
  ~ManagerTest() override {
    // The engine belongs to the base class, so left alone it would outlive `flow` and `level_`,
    // which are destroyed first. Resetting it here lets scene objects shut down while both still
    // exist.
    engine_.reset();
    Kavro::ScreenFlow::Set(nullptr);
    Kavro::AppPaths::SetPersistentDataPath({});
    Kavro::AppPaths::SetStreamingAssetsPath({});
    // Closed before the folder is removed, so no open store is left on deleted files.
    engine::PlayerPrefs::Close();
    std::filesystem::remove_all(userdir_);
    Notes().clear();
  }

  // Loads the grid level and runs the first frame (every behaviour starts).
  Kavro::GameManager& LoadGrid(bool withItems = true) {
    eng().LoadSceneNow("Grid");
    auto* gm = Kavro::GameManager::Current();
    // EXPECT rather than ASSERT, because a fatal assertion needs a function that returns void.
    EXPECT_NE(gm, nullptr);
    // Cleared after the manager has woken but before the first frame, so its start already sees no
    // ball items.
    if (!withItems) gm->testBallItem.clear();
    Step();
    return *gm;
  }

  Kavro::LevelContext level_;

  // Gives an empty list when the scene has no active soil object, so callers need no check of
  // their own.
  std::vector<Kavro::Poly*> Cells() const {
    std::vector<Kavro::Poly*> out;
    if (auto* soil = engine_->Find("GameLevel/Soil"))
      soil->GetComponentsInChildren<Kavro::Poly>(out, false);
    return out;
  }
  // Adds up world areas, not path units: an untouched 3 x 2 grid of 4 x 4 cells gives 6 * 16 = 96.
  double SoilArea() const {
    double a = 0;
    for (auto* c : Cells()) a += Kavro::soil::PathAreaWorld(c->path);
    return a;
  }

  FakeScreenFlow flow;
  std::filesystem::path userdir_;
};

}  // namespace manager_test
