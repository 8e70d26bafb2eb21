// A small sand-ball level built in code on the game's own templates (assets/templates), with a
// stand-in HUD registered as "UIMANager" so the play canvas "NEWCANVAS" loads without the screen
// layer, a screen flow that starts the level on gameView as the screen layer does, and a level
// context with recording services.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/type_factory.h"
#include "engine/core/engine.h"
#include "engine/core/layers.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/camera.h"
#include "engine/render/render_types.h"
#include "game/database/app_paths.h"
#include "game/game_manager.h"
#include "game/ports/play_canvas.h"
#include "game/ports/screen_flow.h"
#include "game/session/session_state.h"
#include "modes/sand_ball/camera_follow.h"
#include "modes/sand_ball/sand_ball.h"
#include "modes/sand_ball/truck.h"
#include "tests/support/recording_services.h"

namespace run_test {

// The HUD as the run sees it: counts the panels asked for and keeps the coin figures.
class StubPlayHud : public Kavro::PlayCanvas {
  KAVRO_COMPONENT(StubPlayHud)
 public:
  engine::Ref<engine::GameObject> fade_UI;
  int lc = 0, oc = 0;
  std::string coins, adsCoins;
  void Fields(engine::FieldIO& io) override { io("fade_UI", fade_UI); }
  void HideFadePanel() override {
    if (fade_UI) fade_UI->SetActive(false);
  }
  void MarkGameStarted() override {}
  void ShowMainShopPanel() override {}
  void FinishUpdate() override {}
  bool fadeShowing() const override { return fade_UI && fade_UI->activeInHierarchy(); }
  void ShowLevelComplete() override { ++lc; }
  void ShowLevelFailed() override { ++oc; }
  void ShowWinCoins(const std::string& c, const std::string& a) override {
    coins = c;
    adsCoins = a;
  }
};

class Flow : public Kavro::ScreenFlow {
 public:
  Kavro::GameState current = Kavro::GameState::loading;
  Kavro::GameState state() const override { return current; }
  void StateDidChange(Kavro::GameState s) override {
    if (s == current) return;
    if (s == Kavro::GameState::gameView)
      if (auto* gm = Kavro::GameManager::Current()) {
        gm->StartLevel(gm->playerData->level_id);
        gm->ResumePhysics();
      }
    current = s;
  }
  void LevelCompleted(int, bool) override {}
};

inline constexpr float kFrame = 1.0f / 60.0f;

class RunTest : public ::testing::Test {
 protected:
  explicit RunTest(uint32_t seed = 7) {
    engine::EngineConfig config;
    config.seed = seed;
    eng_ = std::make_unique<engine::Engine>(config);
    auto& t = eng_->types();
    kavro_app::RegisterAllTypes(t);
    t.Register<StubPlayHud>("UIMANager");
    engine::PlayerPrefs::Close();
    userdir_ =
        std::filesystem::temp_directory_path() / ("kavro_objects_" + std::to_string(::getpid()));
    std::filesystem::remove_all(userdir_);
    Kavro::AppPaths::SetPersistentDataPath(userdir_);
    Kavro::ScreenFlow::Set(&flow_);
    context_.Install();
    Kavro::SessionState::Current().vehicleReward = 1.0f;
  }
  ~RunTest() override {
    eng_.reset();
    Kavro::ScreenFlow::Set(nullptr);
    Kavro::AppPaths::SetPersistentDataPath({});
    engine::PlayerPrefs::Close();
    std::filesystem::remove_all(userdir_);
  }

  engine::Engine& eng() { return *eng_; }
  void Step(int frames = 1) { eng_->RunFrames(frames, kFrame); }
  void Seconds(float s) { eng_->RunSeconds(s, kFrame); }

  engine::GameObject* Spawn(const std::string& tpl, engine::Vec3 pos,
                            engine::GameObject* parent = nullptr) {
    const engine::GameObject* t = eng_->resources().LoadTemplate(tpl);
    if (!t) {
      ADD_FAILURE() << "no template " << tpl;
      return nullptr;
    }
    return eng_->Instantiate(*t, pos, engine::Quat::Identity(),
                             parent ? &parent->transform() : nullptr);
  }

  // Camera, GameLevel/{Soil,Obstacles,Balls}, the truck at x 24 and the game manager with a soil
  // grid of rows x cols cells (none by default). Nothing has started yet.
  void BuildLevel(int rows = 0, int cols = 0) {
    cam_ = eng_->CreateObject("Main Camera");
    cam_->SetTag("MainCamera");
    cam_->transform().SetPosition({24, 40, -30});
    auto* camera = cam_->AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 46;
    follow_ = cam_->AddComponent<Kavro::CameraFollow>();
    follow_->SetEnabled(false);
    level_ = eng_->CreateObject("GameLevel");
    eng_->CreateObject("Soil", &level_->transform());
    eng_->CreateObject("Obstacles", &level_->transform());
    balls_ = eng_->CreateObject("Balls", &level_->transform());
    truckObj_ = Spawn("Truck", {24, -4, 0});
    truck_ = truckObj_->GetComponent<Kavro::Truck>();
    auto* holder = eng_->CreateObject("GameManager");
    holder->SetActive(false);
    gm_ = holder->AddComponent<Kavro::GameManager>();
    gm_->cellsAlongX = rows;
    gm_->cellsAlongY = cols;
    gm_->testBallItem.resize(1);
    holder->SetActive(true);
  }

  // A ball group of n sand balls in rows of 5 from `at`, inactive until play, listed in
  // ballGroups (or made the starting group).
  engine::GameObject* AddGroup(const std::string& name, engine::Vec3 at, int n,
                               bool starting = false) {
    auto* group = eng_->CreateObject(name, &balls_->transform());
    group->transform().SetPosition(at);
    group->SetActive(false);
    for (int k = 0; k < n; ++k)
      Spawn("SandBall", at + engine::Vec3{(k % 5) * 1.0f, (k / 5) * 1.0f, 0}, group);
    if (starting)
      gm_->startGroup = group;
    else
      gm_->ballGroups.emplace_back(group);
    return group;
  }

  // A ledge of `layer` with `count` sand balls resting on it side by side, as many as any goal
  // here asks for by default: above the truck and on soil, balls a dig could still set going, so
  // the level waits for the player; elsewhere stuck balls. Returns the first ball.
  engine::GameObject* AddRestingBall(engine::Vec3 at = {60, 30, 0}, const char* layer = "soil",
                                     int count = 20) {
    auto* ledge = eng_->CreateObject("Ledge");
    ledge->SetLayer(engine::Layers::NameToLayer(layer));
    ledge->transform().SetPosition(at);
    ledge->AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Static);
    ledge->AddComponent<engine::BoxCollider2D>()->SetSize({static_cast<float>(count) + 5, 1});
    engine::GameObject* first = nullptr;
    for (int k = 0; k < count; ++k) {
      const float x = (static_cast<float>(k) - static_cast<float>(count - 1) / 2) * 1.0f;
      engine::GameObject* ball = Spawn("SandBall", at + engine::Vec3{x, 1.0f, 0});
      if (!first) first = ball;
    }
    return first;
  }

  // Every behaviour starts, then the player taps to play. No shop skin is switched on, so the
  // balls keep their templates' look.
  void StartPlay() {
    Step();
    ASSERT_TRUE(gm_->canvas) << "the play canvas did not load";
    gm_->canvas->switchedOnSkins.clear();
    gm_->PlayButtonTapped();
  }
  StubPlayHud* hud() const { return static_cast<StubPlayHud*>(gm_->canvas.get()); }

  // A sand ball that no truck counts as in play, arriving in the catch area.
  void Arrive(const std::string& tag = "SANDBALL") {
    auto* ball = eng_->CreateObject("Arrival");
    ball->SetTag(tag);
    ball->transform().SetPosition({-200, 0, 0});
    auto* collider = ball->AddComponent<engine::CircleCollider2D>();
    truck_->OnTriggerEnter2D(*collider);
  }

  testing_support::RecordingHaptics haptics_;
  testing_support::RecordingSounds sounds_;
  Kavro::LevelContext context_{haptics_, sounds_};
  std::unique_ptr<engine::Engine> eng_;
  Flow flow_;
  std::filesystem::path userdir_;
  engine::GameObject *cam_ = nullptr, *level_ = nullptr, *balls_ = nullptr, *truckObj_ = nullptr;
  Kavro::CameraFollow* follow_ = nullptr;
  Kavro::Truck* truck_ = nullptr;
  Kavro::GameManager* gm_ = nullptr;
};

}  // namespace run_test
