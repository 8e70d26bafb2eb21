// PlayHud: the HUD of the sand-ball play screen, on the canvas "NEWCANVAS" that the game
// manager instantiates when it starts. It shows the level label, the tap-to-play overlay, the
// daily-reward button and the win and lose panels the truck asks for ("LC", "OC"), and offers the
// level-end actions: next level (coins, an interstitial on even levels), next level or four times
// the coins for a rewarded video, retry (an interstitial every second retry of the process), the
// level arrows and the shop entries unlocked by videos. It polls ad readiness every 30 s
// (rewarded) and 45 s (interstitial).
//
// Progress is the preference "data": the scene to open at the next launch. A win stores the next
// level at once (so a kill right after a win keeps it); next, retry and the arrows only load.
// Next and the arrows stay within the shipped levels (LevelRange): an arrow with nowhere to go
// does nothing and cannot be pressed, and next after the last level shows the end-of-levels
// screen. A level's coins are paid once, by next or by the coins video, never twice. Every control
// that moves to another level asks the level gate first (screens/level_refusal.h): a level it
// refuses is never stored as progress, paid for or loaded, and the player stays on this screen.
// Ads go through AdService and events through ApplicationManager::GameEvent; without either the
// failure paths run and nothing is granted.
//
// The shop is the "ShopPanels" template mounted in the screen content at "Shop/ShopSlot"; its
// three panels are the HUD's shop panels. The top bar's shop button opens the vehicle panel and
// the shop's tab bar, whose buttons switch panels and close the shop. The shop entries' video
// buttons reach the HUD as their ShopAdHost.
#pragma once

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "game/ports/play_canvas.h"
#include "game/ports/shop_items.h"
#include "game/session/session_state.h"
#include "screens/play_pause.h"

namespace Kavro {

class PlayHud : public PlayCanvas, public ShopAdHost {
  KAVRO_COMPONENT(PlayHud)
 public:
  static constexpr const char* kDailyRewardResource = "Daily Rewards Portrait";
  static constexpr const char* kCoinKey = "CoinNuber";
  // Next comes soon after the panel: the player has just watched the truck drive off.
  static constexpr float kNextShowDelay = 0.8f;
  static constexpr const char* kSkipNeedsVideo = "Skipping a level needs a video: none is ready";
  static constexpr float kRewardedPollSeconds = 30.0f;
  static constexpr float kInterstitialPollSeconds = 45.0f;
  // Where the canvas mounts its screen content ("screens/PlayHud"), relative to the HUD.
  static constexpr const char* kHudPath = "Hud/PlayHud";
  // The mounted shop panels and the shop's tab bar, relative to the screen content.
  static constexpr const char* kShopPanelsPath = "Shop/ShopSlot/ShopPanels";
  static constexpr const char* kShopTabsPath = "Shop/ShopTabs";
  // Shown after the last level's win instead of loading a level that does not exist.
  static constexpr const char* kAllLevelsCompleteResource = "screens/AllLevelsComplete";

  int AdCoin_degree = 4;
  std::vector<engine::Ref<BallShopItemLink>> myAllBallRare;
  std::vector<engine::Ref<CarShopItemLink>> myAllCarRare;
  int no = 0;  // level number: the active scene's build index, taken at start
  engine::Ref<engine::GameObject> winPanel, losePanel;  // win and lose panels
  engine::Ref<engine::GameObject> key_Ads, pass_Ads;
  engine::Ref<engine::Text> LEVELtext;
  engine::Ref<engine::GameObject> fade_UI;
  engine::Ref<engine::GameObject> shop_MainUI, shop_BallUI, shop_RareUI;
  engine::Ref<engine::GameObject> shopTabs;  // shown while the shop is open
  engine::Ref<engine::Button> qd_JL;
  engine::Ref<engine::GameObject> ballContent, carContent;
  // The win panel's coin figures as the level's bonus raised them (also shown through
  // CoinUIShow).
  std::string win_UI, winADS_UI;
  int levelCompleteShown = 0, levelFailedShown = 0;
  engine::Ref<engine::GameObject> dailyRewardPanel;  // made once the HUD starts

  void Fields(engine::FieldIO& io) override;
  void Start() override;
  void Update() override;
  bool OnMessage(std::string_view name, const engine::MessageArg& arg) override;

  // The click handler of the tap-to-play overlay: the game manager's play action.
  void FadeTapped();

  void InsQD();
  void SetNextShow();
  void SetADSAct();
  void SetInterADS();
  void next();
  void AdsNext();
  void retry();
  void AdsGet();
  void NextLv();
  void BackLv();
  // The end-of-levels screen: the last level is won and there is no next one to load. Its
  // button opens level 1.
  void ShowAllLevelsComplete();
  engine::GameObject* allLevelsComplete() const { return allLevelsComplete_.get(); }

  // The shop: OpenShop shows the vehicle panel and the tab bar; ShowShopPanel(0, 1, 2) switches
  // to the vehicle, ball or rare panel (other values change nothing); CloseShop hides it all.
  void OpenShop();
  void ShowShopPanel(int panel);
  void CloseShop();
  bool shopOpen() const;

  // ShopAdHost: a rewarded video for a shop entry; the entry hears how it ended. With no video
  // ready the entry hears false at once and nothing is granted.
  bool AdsGetBall(VideoUnlockItem& item) override;
  bool AdsGetCar(VideoUnlockItem& item) override;

  void HideFadePanel() override;
  void MarkGameStarted() override { SessionState::Current().playStarted = true; }
  void ShowMainShopPanel() override;
  void FinishUpdate() override;
  bool fadeShowing() const override;
  bool BackPressed() override;
  void ShowLevelComplete() override;
  void ShowLevelFailed() override;
  void ShowWinCoins(const std::string& coins, const std::string& adsCoins) override;

  // A bonus ball arrived: the win panel's figures follow, until the win commits them.
  void OnBonusCoins(int coins) override;
  // The win panel's figures: what next pays and what the coins video pays (LevelAward).
  int winCoins() const { return winCoins_; }
  int winVideoCoins() const { return winVideoCoins_; }
  int stars() const { return stars_; }
  // Whether level `level` was reached (at most the furthest level stored): the arrows move
  // among those; the next arrow past an unreached one is the skip.
  static bool Reached(int level);

 private:
  // Takes the panels and controls from the mounted screen content (once; the canvas template
  // mounts it when it wakes) and wires the level-end buttons to this HUD.
  void Bind();
  // Fixes the level's award and stores it as owed (LevelAward), once.
  void CommitReward();
  void ShowWinFigures(int coins, int videoCoins);
  static int LevelTallyGoal();
  bool HintUsed() const;
  void ShowStars(int stars);
  void LoadLevel(int build_index);
  // After a win: the next level, or the end-of-levels screen after the last one.
  void GoPastLevel();
  // The next level may be played, or there is none; a refused one is told (MayPlayLevel), and
  // the controls that would reach it then do nothing: no coins, no video, no progress.
  bool NextIsPlayable() const;
  // Pays the level's award once (the video's figure for the video), however often the controls
  // that pay are used.
  void PayOnce(bool video);
  void UpdateArrows();
  // The top bar's goal bar: delivered of goal, as the mode's rules count it.
  void ShowGoalProgress();
  void ShowInterstitial(const char* okLine, const char* failLine);
  bool ShowVideoFor(VideoUnlockItem& item);
  void ShowVehicleShop() { ShowShopPanel(0); }
  void ShowBallShop() { ShowShopPanel(1); }
  void ShowRareShop() { ShowShopPanel(2); }
  std::string Type() const { return std::to_string(no); }
  // Restarts the level during play: the game manager's restart (its bookkeeping), then the
  // scene again, which brings back the balls and the truck and starts playing at once.
  void RestartTapped();
  bool bound_ = false;
  PlayPause pause_;

 public:
  PlayPause& pause() { return pause_; }
  bool coinsPaid_ = false;
  bool rewardCommitted_ = false;
  int winCoins_ = 0, winVideoCoins_ = 0;
  int stars_ = 0;
  engine::Ref<engine::GameObject> allLevelsComplete_;
};

}  // namespace Kavro
