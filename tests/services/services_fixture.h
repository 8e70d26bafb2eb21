// A bare engine on the game's own assets with every type registered, a store in a fresh folder,
// a recording analytics port and a settable clock, for the ad and analytics tests. The ad tests
// give it a local ad network (MakeAds) and stand in for the ad view where they drive the events
// themselves.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/type_factory.h"
#include "engine/core/engine.h"
#include "engine/prefs/player_prefs.h"
#include "game/ports/analytics.h"
#include "game/ports/clock.h"
#include "game/ports/game_services.h"
#include "services/ads/ad_facade.h"
#include "services/ads/ad_sdk_bridge.h"
#include "services/ads/local_ad_network.h"

namespace services_test {

inline std::filesystem::path GameAssets() {
  return std::filesystem::path(KAVRO_TEST_FIXTURES) / ".." / ".." / "assets";
}

// Every event the ad layer sent, in order.
class RecordingAnalytics final : public Kavro::Analytics {
 public:
  struct Sent {
    std::string name;
    Kavro::AnalyticsParams params;
    Kavro::AnalyticsIgnore ignore;
  };
  std::vector<Sent> sent;
  using Analytics::LogEvent;
  bool LogEvent(const std::string& name, const Kavro::AnalyticsParams& params,
                const Kavro::AnalyticsIgnore& ignore) override {
    sent.push_back({name, params, ignore});
    return true;
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& s : sent) out.push_back(s.name);
    return out;
  }
};

class ServicesTest : public ::testing::Test {
 protected:
  ServicesTest() : clock_(std::chrono::system_clock::now()) {
    dir_ = std::filesystem::temp_directory_path() /
           ("kavro_services_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    engine::PlayerPrefs::Open(dir_ / engine::PlayerPrefs::kFileName);
    engine::EngineConfig config;
    config.assets = GameAssets();
    config.user_data = dir_;
    eng_ = std::make_unique<engine::Engine>(config);
    kavro_app::RegisterAllTypes(eng_->types());
    saved_ = Kavro::GameServices::Current();
    Kavro::GameServices::Current().analytics = &analytics;
    Kavro::GameServices::Current().clock = &clock_;
  }
  ~ServicesTest() override {
    eng_.reset();
    network_.reset();
    Kavro::GameServices::Current() = saved_;
    engine::PlayerPrefs::Close();
    std::filesystem::remove_all(dir_);
  }

  // A network with `overrides` over an instant, always-filling one, and the ad facade on it.
  Kavro::AdFacade* MakeAds(const std::string& overrides = "") {
    Kavro::AdNetworkConfig config;
    EXPECT_TRUE(config.ApplyOverride("fill=1,latency=0,fail=0,rewarded=1,interstitial=1"));
    if (!overrides.empty()) {
      EXPECT_TRUE(config.ApplyOverride(overrides));
    }
    config.appKey = "0123abcd";
    network_ = std::make_unique<Kavro::LocalAdNetwork>(config, loaderThread_);
    eng_->Provide<Kavro::LocalAdNetwork>(network_.get());
    return Kavro::AdFacade::SingletonAndCreate(true, true);
  }

  void Step(int frames = 1) { eng_->RunFrames(frames, 1.0f / 60.0f); }
  // Runs frames until `done` holds; false on timeout. A load on the network's thread answers in
  // real time, so on a loaded machine the frames go on for up to 20 s of wall time as well.
  template <class F>
  bool StepUntil(F done, int frames = 600) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (int i = 0; i < frames || std::chrono::steady_clock::now() < deadline; ++i) {
      if (done()) return true;
      Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }

  RecordingAnalytics analytics;
  // False: the network has no thread of its own and the bridge serves its loads every frame, as
  // in the browser build.
  bool loaderThread_ = true;
  Kavro::SetClock clock_;
  std::filesystem::path dir_;
  std::unique_ptr<Kavro::LocalAdNetwork> network_;
  std::unique_ptr<engine::Engine> eng_;

 private:
  Kavro::GameServices saved_;
};

}  // namespace services_test
