// The play HUD's level-end flow on a real level, with no ad facade (no ad is ever ready) and a
// game-event sink that records what is sent.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/type_factory.h"
#include "economy/level_resume_service.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_types.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/physics_types.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/render_types.h"
#include "engine/ui/ui_types.h"
#include "game/database/app_paths.h"
#include "game/database/resume_progress.h"
#include "game/game_manager.h"
#include "game/level/level_context.h"
#include "game/level/level_range.h"
#include "game/ports/ad_service.h"
#include "game/ports/level_gate.h"
#include "game/records/coin_amount.h"
#include "game/session/session_state.h"
#include "modes/sand_ball/truck.h"
#include "platform/core/application_manager.h"
#include "screens/coin_ui_show.h"
#include "screens/level_award.h"
#include "screens/localization_manager.h"
#include "screens/play_hud.h"
#include "screens/settings_view.h"
#include "screens/ui_manager.h"
#include "tests/support/recording_app_services.h"
#include "tests/support/watched_ads.h"

namespace {

namespace fs = std::filesystem;
using engine::PlayerPrefs;
using Kavro::PlayHud;

TEST(CoinAward, SinglePrecisionTruncated) {
  struct Case {
    int getCoin;
    float carReward;
    int next, video;
  } cases[] = {{3, 1.5f, 36, 144}, {3, 0.0f, 0, 0}, {1, 1.1f, 8, 35}, {0, 2.0f, 0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(Kavro::LevelAward::Coins(c.getCoin, c.carReward), c.next)
        << c.getCoin << " " << c.carReward;
    EXPECT_EQ(Kavro::LevelAward::VideoCoins(c.getCoin, c.carReward, 4), c.video)
        << c.getCoin << " " << c.carReward;
  }
}

// Huge and hostile figures never wrap: the award is clamped into 0..the coin cap.
TEST(CoinAward, HugeFiguresAreClampedToTheCap) {
  constexpr int kCap = Kavro::kMaxCoins;
  struct Case {
    int getCoin;
    float carReward;
    int degree;
    int next, video;
  } cases[] = {
      {3, 1e9f, 4, kCap, kCap},          // a catalogue reward of a billion
      {INT32_MAX, 1.0f, 4, kCap, kCap},  // getCoin x 8 would overflow an int
      {1000, 1e6f, 1000, kCap, kCap},    // float product beyond a billion
      {3, 3.4e38f, 1000, kCap, kCap},    // float product overflows to infinity
      {3, -2.0f, 4, 0, 0},               // a negative multiplier pays nothing
      {-5, 1.0f, 4, 0, 0},               // a negative count pays nothing
      {3, std::nanf(""), 4, 0, 0},       // NaN pays nothing
      {1, 1.0f, INT32_MAX, 8, kCap},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.getCoin << " x " << c.carReward << " x " << c.degree);
    EXPECT_EQ(Kavro::LevelAward::Coins(c.getCoin, c.carReward), c.next);
    EXPECT_EQ(Kavro::LevelAward::VideoCoins(c.getCoin, c.carReward, c.degree), c.video);
  }
}

TEST(Localization, LookupAndDeviceLanguage) {
  EXPECT_EQ(Kavro::LocalizationManager::GetLocalizedValue("", std::string("x")), "");
  EXPECT_EQ(Kavro::LocalizationManager::GetLocalizedValue("Congrats", std::nullopt), "!Congrats!");
  EXPECT_EQ(Kavro::LocalizationManager::GetLocalizedValue("OK", std::string("OK")), "OK");
  EXPECT_EQ(Kavro::LocalizationManager::LanguageCode("de_DE.UTF-8"), "de");
  EXPECT_EQ(Kavro::LocalizationManager::LanguageCode("nl_NL.UTF-8"), "en");
  EXPECT_EQ(Kavro::LocalizationManager::LanguageCode("C"), "en");
}

class LevelEndTest : public ::testing::Test {
 protected:
  LevelEndTest() {
    engine::EngineConfig config;
    config.assets = fs::path(KAVRO_TEST_FIXTURES) / ".." / ".." / "assets";
    eng_ = std::make_unique<engine::Engine>(config);
    eng_->Provide<pqutil::ApplicationServices>(&appServices_);
    auto& t = eng_->types();
    kavro_app::RegisterAllTypes(t);
    Kavro::UIManager::InstallScreenFlow();
    context_.Install();
    Kavro::SessionState::Current().screen = Kavro::GameState::loading;
    Kavro::SessionState::Current().playStarted = false;
    Kavro::SessionState::Current().retries = 0;
    Kavro::SessionState::Current().vehicleReward = 1.0f;
    engine::AudioMixer::Reset();
    PlayerPrefs::Close();
    userdir_ = fs::temp_directory_path() / ("kavro_level_end_" + std::to_string(::getpid()));
    Kavro::AppPaths::SetPersistentDataPath(userdir_);
    appServices_.onEvent = [this](const std::string& name, const engine::Json&) {
      events_.push_back(name);
      return true;
    };
  }
  ~LevelEndTest() override {
    eng_.reset();
    Kavro::ScreenFlow::Set(nullptr);
    Kavro::AppPaths::SetPersistentDataPath({});
    PlayerPrefs::Close();
    fs::remove_all(userdir_);
  }
  // Settles a load an action asked for, then opens level scene `index` and runs its first frame.
  PlayHud& Load(int index) {
    eng_->RunFrames(1);
    eng_->LoadSceneNow(index);
    eng_->RunFrames(1);
    auto* hud = dynamic_cast<PlayHud*>(Kavro::GameManager::Current()->canvas.get());
    EXPECT_NE(hud, nullptr);
    events_.clear();
    return *hud;
  }
  // Three bonus balls arrived after the goal of 15.
  void ThreeBonusBalls() { context_.SetDeliveries(18, 3); }
  Kavro::LevelContext context_;
  testing_support::RecordingAppServices appServices_;
  std::unique_ptr<engine::Engine> eng_;
  fs::path userdir_;
  std::vector<std::string> events_;
};

TEST_F(LevelEndTest, TheHudShowsTheLevelAndTheOverlay) {
  PlayHud& hud = Load(12);
  ASSERT_TRUE(hud.LEVELtext);
  EXPECT_EQ(hud.LEVELtext->text, "Level :12");
  EXPECT_TRUE(hud.fadeShowing());
  // This world has no shop types, so the shop's panels do not mount; the HUD copes without them.
  if (hud.shop_MainUI) {
    EXPECT_FALSE(hud.shop_MainUI->activeSelf());
  }
}

TEST_F(LevelEndTest, NoAdReadySendsTheFailureEventsInOrderAndGrantsNothing) {
  PlayHud& hud = Load(3);
  ThreeBonusBalls();
  hud.AdsGet();
  EXPECT_EQ(events_, (std::vector<std::string>{"Re_Ads_loadok_unwatch", "Re_Ads_loadok",
                                               "Re_Ads_loadfail", "Click_Coin_Ads"}));
  events_.clear();
  hud.AdsNext();
  EXPECT_EQ(events_, (std::vector<std::string>{"level_next", "Re_Ads_loadok", "Re_Ads_loadfail",
                                               "Click_Adnext"}));
  EXPECT_EQ(PlayerPrefs::GetInt("CoinNuber"), 0);
  EXPECT_FALSE(PlayerPrefs::HasKey("data"));
  eng_->RunFrames(1);
  EXPECT_EQ(eng_->activeScene().build_index, 3);  // the player stays on the panel
}

TEST_F(LevelEndTest, NextAwardsCoinsAndTriesAnInterstitialOnEvenLevels) {
  for (int level : {2, 3}) {
    PlayHud& hud = Load(level);
    ThreeBonusBalls();
    Kavro::SessionState::Current().vehicleReward = 1.5f;
    const int before = PlayerPrefs::GetInt("CoinNuber");
    hud.next();
    EXPECT_EQ(PlayerPrefs::GetInt("CoinNuber") - before, 36);
    std::vector<std::string> expected{"Appear_CompleteUI", "level_next"};
    if (level % 2 == 0) expected.insert(expected.end(), {"In_Ads_loadok", "In_Ads_loadfail"});
    EXPECT_EQ(events_, expected) << "level " << level;
    eng_->RunFrames(1);
    EXPECT_EQ(eng_->activeScene().build_index, level + 1);
  }
}

// The level-end award goes through the purse: a balance near the int limit, a negative or an
// out-of-range saved balance, and an award beyond the cap all end inside 0..cap, never wrapped,
// and an out-of-range saved figure is logged.
TEST_F(LevelEndTest, NextNeverWrapsTheBalance) {
  constexpr int kCap = Kavro::kMaxCoins;
  struct Case {
    const char* what;
    int saved;
    float carReward;
    int expected;
    bool logged;
  } cases[] = {
      {"ordinary", 100, 1.5f, 136, false},
      {"at the cap", kCap, 1.5f, kCap, false},
      {"near the int limit", INT32_MAX - 10, 1.5f, kCap, true},
      {"negative", -50, 1.5f, 36, true},
      {"int minimum", INT32_MIN, 1.5f, 36, true},
      {"a billion reward", 100, 1e9f, kCap, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlayHud& hud = Load(2);
    PlayerPrefs::SetInt("CoinNuber", c.saved);
    ThreeBonusBalls();
    Kavro::SessionState::Current().vehicleReward = c.carReward;
    engine::LogCapture log;
    hud.next();
    EXPECT_EQ(PlayerPrefs::GetInt("CoinNuber"), c.expected);
    EXPECT_EQ(log.Contains("the saved balance"), c.logged);
    Kavro::SessionState::Current().vehicleReward = 1.0f;
    eng_->RunFrames(1);
  }
}

// Every coin figure the win panel shows is what the purse receives: next pays the panel's
// figure, the coins video the figure on its button.
TEST_F(LevelEndTest, TheWinPanelsFiguresAreWhatThePurseReceives) {
  struct Case {
    int bonus;
    float carReward;
  } cases[] = {{3, 1.0f}, {5, 1.0f}, {3, 1.5f}, {1, 1.1f}, {0, 2.0f}};
  testing_support::WatchedAds ads;
  for (bool video : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.bonus << " bonus balls x " << c.carReward
                                      << (video ? ", video" : ", next"));
      Kavro::AdService::Set(video ? &ads : nullptr);
      PlayHud& hud = Load(3);
      Kavro::SessionState::Current().vehicleReward = c.carReward;
      context_.SetDeliveries(15 + c.bonus, c.bonus);
      context_.RaiseBonusCoins(0);
      hud.ShowLevelComplete();
      const auto text = [&](const char* path) {
        return hud.transform()
            .Find(std::string(PlayHud::kHudPath) + path)
            ->gameObject()
            .GetComponent<engine::Text>()
            ->text;
      };
      const std::string shown =
          text(video ? "/LevelComplete/Videos/AdsGet/Text" : "/LevelComplete/Panel/WinCoins");
      const int before = PlayerPrefs::GetInt("CoinNuber");
      if (video)
        hud.AdsGet();
      else
        hud.next();
      EXPECT_EQ(shown, "+" + std::to_string(PlayerPrefs::GetInt("CoinNuber") - before));
      eng_->RunFrames(1);
      EXPECT_EQ(PlayerPrefs::GetInt("CoinNuber") - before,
                video ? Kavro::LevelAward::VideoCoins(c.bonus, c.carReward, 4)
                      : Kavro::LevelAward::Coins(c.bonus, c.carReward))
          << "paid once, the next level's start adds nothing";
    }
  }
  Kavro::AdService::Set(nullptr);
}

// The arrows move among the levels reached; past an unbeaten one the next arrow is the skip,
// which needs a video: it goes nowhere, stores nothing and says why.
TEST_F(LevelEndTest, TheNextArrowNeverUnlocksALevel) {
  PlayerPrefs::SetInt("data_furthest", 1);
  for (int tap = 0; tap < 9; ++tap) {
    PlayHud& hud = Load(1);
    engine::LogCapture log;
    hud.NextLv();
    eng_->RunFrames(1);
    EXPECT_EQ(eng_->activeScene().build_index, 1);
    EXPECT_TRUE(log.Contains(PlayHud::kSkipNeedsVideo));
  }
  EXPECT_EQ(PlayerPrefs::GetInt("data_furthest"), 1);
  EXPECT_FALSE(PlayerPrefs::HasKey("data"));
  PlayHud& hud = Load(1);
  auto* skip = hud.transform().Find(std::string(PlayHud::kHudPath) + "/TopBar/NextLv/Skip");
  ASSERT_NE(skip, nullptr);
  EXPECT_TRUE(skip->gameObject().activeSelf()) << "the arrow says it is a skip";

  // Won, level 2 is reached: the arrow goes there, and back and forth between the two.
  hud.ShowLevelComplete();
  EXPECT_FALSE(skip->gameObject().activeSelf());
  hud.NextLv();
  eng_->RunFrames(1);
  EXPECT_EQ(eng_->activeScene().build_index, 2);
  PlayHud& second = Load(2);
  second.NextLv();
  eng_->RunFrames(1);
  EXPECT_EQ(eng_->activeScene().build_index, 2) << "level 3 is not reached";
  second.BackLv();
  eng_->RunFrames(1);
  EXPECT_EQ(eng_->activeScene().build_index, 1);
  EXPECT_EQ(PlayerPrefs::GetInt("data_furthest"), 2);
}

// The reward is committed with the win: leaving the win panel without next (here by loading
// another level, as a relaunch after a kill does) pays it when the next play screen starts, once.
TEST_F(LevelEndTest, ARewardLeftAtTheWinPanelIsPaidOnceByTheNextPlayScreen) {
  PlayHud& hud = Load(4);
  ThreeBonusBalls();
  hud.ShowLevelComplete();
  EXPECT_EQ(PlayerPrefs::GetInt("CoinNuber"), 0);
  EXPECT_EQ(PlayerPrefs::GetInt(Kavro::LevelAward::kOwedKey), 24);
  Load(5);
  EXPECT_EQ(PlayerPrefs::GetInt("CoinNuber"), 24);
  EXPECT_FALSE(PlayerPrefs::HasKey(Kavro::LevelAward::kOwedKey));
  Load(5);
  EXPECT_EQ(PlayerPrefs::GetInt("CoinNuber"), 24);
}

TEST_F(LevelEndTest, EverySecondRetryOfTheProcessTriesAnInterstitial) {
  const bool interstitial[] = {false, true, false};
  for (bool expected : interstitial) {
    PlayHud& hud = Load(4);
    hud.retry();
    const bool tried =
        std::find(events_.begin(), events_.end(), "In_Ads_loadfail") != events_.end();
    EXPECT_EQ(tried, expected) << "retry " << Kavro::SessionState::Current().retries;
  }
}

TEST_F(LevelEndTest, LoseThenWinSwitchesPanelsAndShowsNextWithinASecond) {
  PlayHud& hud = Load(5);
  hud.ShowLevelFailed();
  EXPECT_TRUE(hud.losePanel->activeSelf());
  EXPECT_EQ(events_, std::vector<std::string>{"Level_Failed_real"});
  hud.ShowLevelComplete();
  EXPECT_FALSE(hud.losePanel->activeSelf());
  EXPECT_TRUE(hud.winPanel->activeSelf());
  engine::GameObject* next = hud.winPanel->children()[2].get();
  EXPECT_EQ(next->name(), "Next");
  EXPECT_FALSE(next->activeSelf());
  eng_->RunFrames(40, 1.0f / 60.0f);
  EXPECT_FALSE(next->activeSelf());
  eng_->RunFrames(20, 1.0f / 60.0f);
  EXPECT_TRUE(next->activeSelf()) << "next answers within a second of the panel";
}

TEST_F(LevelEndTest, DataAfterEachExit) {
  PlayHud& hud = Load(6);
  hud.ShowLevelComplete();
  EXPECT_EQ(PlayerPrefs::GetInt("data"), 7);  // win shown: +1
  hud.next();
  EXPECT_EQ(PlayerPrefs::GetInt("data"), 7);  // next: unchanged
  PlayHud& again = Load(6);
  again.retry();
  EXPECT_EQ(PlayerPrefs::GetInt("data"), 7);  // retry: unchanged
  PlayHud& arrows = Load(6);
  arrows.BackLv();
  EXPECT_EQ(PlayerPrefs::GetInt("data"), 5);  // back: -1
  PlayHud& forward = Load(6);
  forward.NextLv();
  EXPECT_EQ(PlayerPrefs::GetInt("data"), 7);
}

// Next and the arrows never leave the shipped levels, and a level pays its coins once.
TEST_F(LevelEndTest, AfterTheLastLevelNextShowsTheEndOfLevelsScreenAndPaysOnce) {
  const int last = Kavro::LevelRange::Count();
  ASSERT_GT(last, 1);
  PlayHud& hud = Load(last);
  ThreeBonusBalls();
  hud.ShowLevelComplete();
  for (int tap = 0; tap < 3; ++tap) {
    hud.next();
    eng_->RunFrames(1);
  }
  EXPECT_EQ(PlayerPrefs::GetInt("CoinNuber"), 24) << "3 bonus balls x 8, paid once";
  EXPECT_EQ(eng_->activeScene().build_index, last);
  ASSERT_NE(hud.allLevelsComplete(), nullptr);
  EXPECT_TRUE(hud.allLevelsComplete()->activeInHierarchy());
  EXPECT_FALSE(hud.winPanel->activeSelf());
  auto* title = hud.allLevelsComplete()->transform().Find("Panel/Title");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->gameObject().GetComponent<engine::Text>()->text, "All levels complete!");
  // Styled as the other level-end panels: their panel picture, text colour and button pictures.
  const auto picture = [](const engine::Transform* t) -> std::string {
    const auto* image = t ? t->gameObject().GetComponent<engine::Image>() : nullptr;
    return image && image->sprite ? image->sprite->name : "";
  };
  const engine::Transform* failed = hud.losePanel->transform().Find("Panel");
  ASSERT_NE(failed, nullptr);
  EXPECT_FALSE(picture(failed).empty());
  EXPECT_EQ(picture(hud.allLevelsComplete()->transform().Find("Panel")), picture(failed));
  const auto* failedTitle = failed->Find("Title")->gameObject().GetComponent<engine::Text>();
  EXPECT_EQ(title->gameObject().GetComponent<engine::Text>()->color, failedTitle->color);

  auto* first = hud.allLevelsComplete()->transform().Find("FirstLevel");
  ASSERT_NE(first, nullptr);
  EXPECT_FALSE(picture(first).empty()) << "the button is a plain box";
  first->gameObject().GetComponent<engine::Button>()->Click();
  eng_->RunFrames(1);
  EXPECT_EQ(eng_->activeScene().build_index, 1);
  EXPECT_EQ(PlayerPrefs::GetInt("data"), 1);
}

// Refuses level 4 as the session's audit refuses a broken file.
class RefuseLevel4 final : public Kavro::LevelGate {
 public:
  static constexpr const char* kWhy = "Level04.json: GameManager.Rowno: soil grid 60 x 60";
  RefuseLevel4() { Set(this); }
  ~RefuseLevel4() override { Set(nullptr); }
  std::string Problem(int build_index) override { return build_index == 4 ? kWhy : ""; }
};

// No control reaches a level the gate refuses: the player stays on this level's screen, nothing
// is paid, no video is shown for it, the stored progress (the win's included) never points at
// it, and the log names the file and the field.
TEST_F(LevelEndTest, NoControlReachesALevelTheGateRefuses) {
  struct Case {
    const char* what;
    int from;
    bool won;
    void (PlayHud::*press)();
    int furthest;  // the furthest level reached before
  };
  const Case cases[] = {
      {"next on the win panel", 3, true, &PlayHud::next, 3},
      {"the coins video", 3, true, &PlayHud::AdsGet, 3},
      {"the skip video on the lose panel", 3, false, &PlayHud::AdsNext, 3},
      {"the next arrow to a reached level", 3, false, &PlayHud::NextLv, 4},
      {"the back arrow", 5, false, &PlayHud::BackLv, 5},
  };
  RefuseLevel4 gate;
  testing_support::WatchedAds ads;
  Kavro::AdService::Set(&ads);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlayHud& hud = Load(c.from);
    PlayerPrefs::SetInt("data", c.from);
    PlayerPrefs::SetInt("data_furthest", c.furthest);
    PlayerPrefs::SetInt("CoinNuber", 100);
    ThreeBonusBalls();
    engine::LogCapture log;
    if (c.won) hud.ShowLevelComplete();
    (hud.*c.press)();
    eng_->RunFrames(1);
    EXPECT_EQ(eng_->activeScene().build_index, c.from);
    EXPECT_EQ(PlayerPrefs::GetInt("CoinNuber"), 100);
    EXPECT_EQ(PlayerPrefs::GetInt("data"), c.from);
    EXPECT_EQ(PlayerPrefs::GetInt("data_furthest"), c.furthest);
    EXPECT_EQ(std::count(events_.begin(), events_.end(), "Re_Ads_watch"), 0);
    EXPECT_TRUE(log.Contains(std::string("level 4 cannot be played: ") + RefuseLevel4::kWhy));
  }
  // The same controls go on where the gate lets them.
  PlayerPrefs::SetInt("data_furthest", 6);
  PlayHud& hud = Load(5);
  hud.NextLv();
  eng_->RunFrames(1);
  EXPECT_EQ(eng_->activeScene().build_index, 6);
  Kavro::AdService::Set(nullptr);
}

TEST_F(LevelEndTest, ArrowsStayWithinTheShippedLevels) {
  struct Case {
    int level;
    bool back;  // the arrow pressed
    int lands;  // the scene after the press
  };
  const int last = Kavro::LevelRange::Count();
  PlayerPrefs::SetInt("data_furthest", last);  // every level reached: no arrow is a skip
  const Case cases[] = {{1, true, 1}, {last, false, last}, {2, true, 1}, {last - 1, false, last}};
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + (c.back ? " back" : " next"));
    PlayHud& hud = Load(c.level);
    const auto* arrow = hud.transform().Find(std::string(PlayHud::kHudPath) +
                                             (c.back ? "/TopBar/BackLv" : "/TopBar/NextLv"));
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->gameObject().GetComponent<engine::Button>()->interactable, c.lands != c.level);
    EXPECT_EQ(arrow->gameObject().activeSelf(), c.lands != c.level) << "shown where it leads";
    // Past a level already beaten the next arrow is free.
    if (!c.back) Kavro::ResumeProgress::MarkFinished(c.level);
    if (c.back)
      hud.BackLv();
    else
      hud.NextLv();
    eng_->RunFrames(1);
    EXPECT_EQ(eng_->activeScene().build_index, c.lands);
    EXPECT_NE(eng_->activeScene().name, "Demo");
  }
}

// Past a level not yet beaten the next arrow costs a rewarded video: without one the player
// stays, with one watched the next level opens.
TEST_F(LevelEndTest, TheNextArrowPastAnUnbeatenLevelCostsAVideo) {
  PlayHud& stay = Load(5);
  stay.NextLv();
  eng_->RunFrames(1);
  EXPECT_EQ(eng_->activeScene().build_index, 5) << "no video, no skip";
  testing_support::WatchedAds ads;
  Kavro::AdService::Set(&ads);
  PlayHud& go = Load(5);
  go.NextLv();
  eng_->RunFrames(1);
  EXPECT_EQ(eng_->activeScene().build_index, 6);
  Kavro::AdService::Set(nullptr);
}

// A tool or front end that opens a level by itself keeps it: the resume service's first start
// does not swap the saved level in under it (the level renderer held the replaced scene's game
// manager and crashed on it).
TEST_F(LevelEndTest, ALevelOpenedOnPurposeStaysWhenTheResumeServiceFirstStarts) {
  PlayerPrefs::SetInt("data", 5);
  Kavro::LevelResumeServiceMaker maker;
  Kavro::ResumeProgress::SetMaker(&maker);
  Kavro::SessionState::Current().resumeDone = false;
  eng_->LoadSceneNow(3);
  Kavro::GameManager* opened = Kavro::GameManager::Current();
  eng_->RunFrames(3);
  EXPECT_TRUE(Kavro::SessionState::Current().resumeDone) << "the resume service started";
  EXPECT_EQ(eng_->activeScene().build_index, 3);
  EXPECT_EQ(Kavro::GameManager::Current(), opened);
  EXPECT_EQ(PlayerPrefs::GetInt("data"), 5) << "the saved level is kept for the next launch";
  Kavro::ResumeProgress::SetMaker(nullptr);
}

TEST_F(LevelEndTest, SettingsSwitchesStoreOneAndZeroWithCaptionsAndMix) {
  Load(1);
  Kavro::SettingsView* view = Kavro::SettingsView::instance.get();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->soundOn() && view->musicOn() && view->vibrateOn());
  EXPECT_EQ(view->soundLabel->text, "SOUND ON");
  EXPECT_EQ(engine::AudioMixer::currentSnapshot(), engine::AudioMixer::AllOn().name);
  view->SoundButtonTapped();
  EXPECT_EQ(PlayerPrefs::GetInt("soundOn", 1), 0);
  EXPECT_EQ(view->soundLabel->text, "SOUND OFF");
  EXPECT_EQ(engine::AudioMixer::currentSnapshot(), engine::AudioMixer::SoundOff().name);
  view->SoundButtonTapped();
  view->MusicButtonTapped();
  EXPECT_EQ(view->musicLabel->text, "MUSIC OFF");
  EXPECT_EQ(engine::AudioMixer::currentSnapshot(), engine::AudioMixer::MusicOff().name);
  view->VibrateButtonTapped();
  EXPECT_EQ(PlayerPrefs::GetInt("vibrateOn", 1), 0);
  EXPECT_EQ(view->vibrateLabel->text, "VIBRATE OFF");
  // A relaunch reads the stored switches.
  Load(1);
  EXPECT_FALSE(Kavro::SettingsView::instance->musicOn());
  EXPECT_TRUE(Kavro::SettingsView::instance->soundOn());
}

}  // namespace
