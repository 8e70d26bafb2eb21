// The shop as a level scene holds it: a stand-in play HUD with the game's shop panels
// ("ShopPanels") mounted under it and the truck, on the game's own catalogue, materials and
// templates (tests/fixtures/economy links them). StartLevel(n) is one game start at build index
// n (an empty scene of the fixture, Level00 .. Level30): the scene is loaded afresh and every shop
// entry refreshed as the game manager does it. Restart() ends the "process": the statics go back to
// a fresh start and the preference store file is reopened.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/type_factory.h"
#include "economy/ball_commodity.h"
#include "economy/car_commodity.h"
#include "economy/shop_shelf.h"
#include "engine/core/engine.h"
#include "engine/core/template_mount.h"
#include "engine/physics/physics_types.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/render_types.h"
#include "engine/ui/ui_types.h"
#include "game/ports/play_canvas.h"
#include "game/session/session_state.h"
#include "modes/sand_ball/truck.h"
#include "platform/core/application_manager.h"
#include "screens/coin_purse.h"
#include "screens/coin_ui_show.h"
#include "tests/support/recording_app_services.h"

namespace shop_test {

class TestHud : public Kavro::PlayCanvas {
  KAVRO_COMPONENT(TestHud)
 public:
  void HideFadePanel() override {}
  void MarkGameStarted() override {}
  void ShowMainShopPanel() override {}
  void FinishUpdate() override {}
};

class ShopTest : public ::testing::Test {
 protected:
  ShopTest() {
    dir_ = std::filesystem::temp_directory_path() / ("kavro_shop_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    prefsFile_ = dir_ / "prefs.sqlite";
    appServices_.onEvent = [this](const std::string& n, const engine::Json&) {
      events.push_back(n);
      return true;
    };
    Restart();
  }
  ~ShopTest() override {
    eng_.reset();
    engine::PlayerPrefs::Close();
    std::filesystem::remove_all(dir_);
  }

  // A new process: fresh statics, a new engine, the same store file.
  void Restart(uint32_t seed = 3) {
    eng_.reset();
    Kavro::SessionState::Current().vehicleReward = 1.0f;
    engine::PlayerPrefs::Close();
    ASSERT_TRUE(engine::PlayerPrefs::Open(prefsFile_));
    engine::EngineConfig config;
    config.assets = std::filesystem::path(KAVRO_TEST_FIXTURES) / "economy";
    config.seed = seed;
    eng_ = std::make_unique<engine::Engine>(config);
    eng_->Provide<pqutil::ApplicationServices>(&appServices_);
    auto& t = eng_->types();
    engine::RegisterRenderTypes(t);
    kavro_app::RegisterAllTypes(t);
    t.Register<TestHud>();
  }

  // One game start in the level scene with build index `level`.
  void StartLevel(int level = 1) {
    eng_->LoadSceneNow(level);
    auto* canvas = eng_->CreateObject("NEWCANVAS");
    hud = canvas->AddComponent<TestHud>();
    const engine::GameObject* panels = eng_->resources().LoadTemplate("ShopPanels");
    ASSERT_NE(panels, nullptr) << "no ShopPanels template";
    eng_->Instantiate(*panels, &canvas->transform());
    const engine::GameObject* truckTpl = eng_->resources().LoadTemplate("Truck");
    ASSERT_NE(truckTpl, nullptr);
    truckObj = eng_->Instantiate(*truckTpl, &eng_->CreateObject("GameLevel")->transform());
    // The game manager's start: every active entry, found in scene order, refreshed from the
    // last, balls before vehicles.
    auto balls = eng_->FindObjectsOfType<Kavro::BallShopItemLink>();
    auto cars = eng_->FindObjectsOfType<Kavro::CarShopItemLink>();
    for (auto it = balls.rbegin(); it != balls.rend(); ++it) (*it)->ResetFromStore();
    for (auto it = cars.rbegin(); it != cars.rend(); ++it) (*it)->ResetFromStore();
    Step();
  }

  void Step(int frames = 1) { eng_->RunFrames(frames, 1.0f / 60.0f); }

  Kavro::ShopShelf* shelf() const { return Kavro::ShopShelf::Instance.get(); }
  Kavro::BallCommodity* Ball(int n) const {
    auto* b = shelf()->BallAt(n);
    EXPECT_NE(b, nullptr) << "no ball entry " << n;
    return b;
  }
  Kavro::CarCommodity* Car(int n) const {
    auto* c = shelf()->CarAt(n);
    EXPECT_NE(c, nullptr) << "no vehicle entry " << n;
    return c;
  }
  int BallCount() const { return shelf()->ballContent->transform().childCount(); }
  int CarCount() const { return shelf()->carContent->transform().childCount(); }
  // The first ball entry that `pick` accepts, or -1.
  template <class F>
  int FindBall(F pick) const {
    for (int n = 0; n < BallCount(); ++n)
      if (pick(*Ball(n))) return n;
    return -1;
  }
  template <class F>
  int FindCar(F pick) const {
    for (int n = 0; n < CarCount(); ++n)
      if (pick(*Car(n))) return n;
    return -1;
  }
  static void SetCoins(int n) {
    engine::PlayerPrefs::SetInt("CoinNuber", n);
    Kavro::CoinPurse::Refresh();
  }
  static int Coins() { return engine::PlayerPrefs::GetInt("CoinNuber", 0); }
  // Models on the truck (every child but the truck's own parts).
  std::vector<std::string> TruckModels() const {
    std::vector<std::string> out;
    for (int k = 0; k < truckObj->transform().childCount(); ++k) {
      const auto& name = truckObj->transform().GetChild(k)->gameObject().name();
      if (eng_->resources().Exists("templates/vehicles/" + name + ".json")) out.push_back(name);
    }
    return out;
  }

  testing_support::RecordingAppServices appServices_;
  std::unique_ptr<engine::Engine> eng_;
  std::filesystem::path dir_, prefsFile_;
  TestHud* hud = nullptr;
  engine::GameObject* truckObj = nullptr;
  std::vector<std::string> events;
};

}  // namespace shop_test
