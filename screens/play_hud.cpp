/*
 * Runs one level's screen from the first tap to the move to another scene. Start wires the
 * controls, pays an award still owed and starts the ad polls; after that Update refreshes the goal
 * bar, and the rest happens on button presses, named messages and calls from the game.
 * ShowLevelComplete stores progress, award and stars together, and the win panel's coin controls
 * later pay that award through PayOnce. The flags bound_, rewardCommitted_ and coinsPaid_ each let
 * one step happen once per HUD. Several entry points call Bind first, because they may run before
 * Start.
 */
#include "screens/play_hud.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/rect_transform.h"
#include "game/database/resume_progress.h"
#include "game/game_manager.h"
#include "game/level/level_context.h"
#include "game/level/level_range.h"
#include "game/level/level_sounds.h"
#include "game/mode/mode_rules.h"
#include "game/ports/ad_service.h"
#include "game/ports/level_gate.h"
#include "platform/core/application_manager.h"
#include "screens/coin_purse.h"
#include "screens/coin_ui_show.h"
#include "screens/hint_button.h"
#include "screens/level_award.h"
#include "screens/level_refusal.h"
#include "screens/level_stars.h"
#include "screens/message_box.h"
#include "screens/win_confetti.h"

namespace Kavro {

using engine::Log;
using engine::PlayerPrefs;
using pqutil::ApplicationManager;

namespace {

// Read from the active scene at each call, whereas `no` keeps the value taken in Start. A
// completion that runs after a scene change therefore sees the new scene here.
int BuildIndex() {
  return engine::Engine::Get().activeScene().build_index;
}

// The level's bonus balls, as the truck counted them.
int BonusBalls() {
  const LevelContext* context = LevelContext::Current();
  return context ? context->tally().bonus : 0;
}

}  // namespace

// The quoted names are the keys of the stored fields and differ from some members: "Levlcomp"
// fills winPanel and "Levlfailed" fills losePanel. Renaming a member is free, renaming a key is
// not. shopTabs has no key and is set by Bind alone.
void PlayHud::Fields(engine::FieldIO& io) {
  io("AdCoin_degree", AdCoin_degree, engine::Range{0, 1000});
  io("fade_UI", fade_UI)("LEVELtext", LEVELtext);
  io("Levlcomp", winPanel)("Levlfailed", losePanel)("key_Ads", key_Ads)("pass_Ads", pass_Ads);
  io("shop_MainUI", shop_MainUI)("shop_BallUI", shop_BallUI)("shop_RareUI", shop_RareUI);
  io("qd_JL", qd_JL)("ballContent", ballContent)("carContent", carContent);
}

void PlayHud::Bind() {
  if (bound_) return;
  // Set before the lookup, so the search and the wiring run once even when the HUD path is
  // missing. A second pass would add each button's listener again.
  bound_ = true;
  engine::Transform* hud = transform().Find(kHudPath);
  if (!hud) return;  // a canvas that carries its panels itself
  auto object = [hud](const char* path) -> engine::GameObject* {
    engine::Transform* t = hud->Find(path);
    return t ? &t->gameObject() : nullptr;
  };
  // Replaces a reference only when the path exists, so one set through Fields survives a screen
  // content that lacks that object.
  auto take = [&](engine::Ref<engine::GameObject>& ref, const char* path) {
    if (auto* o = object(path)) ref = o;
  };
  take(fade_UI, "Fade");
  take(winPanel, "LevelComplete");
  take(losePanel, "LevelFailed");
  take(key_Ads, "LevelComplete/Videos");
  take(pass_Ads, "LevelFailed/AdsNext");
  const std::string shop = kShopPanelsPath;
  take(shop_MainUI, (shop + "/ShopMain").c_str());
  take(shop_BallUI, (shop + "/ShopBall").c_str());
  take(shop_RareUI, (shop + "/ShopRare").c_str());
  take(shopTabs, kShopTabsPath);
  if (auto* o = object("TopBar/LevelText")) LEVELtext = o->GetComponent<engine::Text>();
  if (auto* o = object("TopBar/DailyRewardSlot")) qd_JL = o->GetComponent<engine::Button>();
  const std::pair<const char*, void (PlayHud::*)()> kControls[] = {
      {"LevelComplete/Next", &PlayHud::next},
      {"LevelComplete/Videos/AdsGet", &PlayHud::AdsGet},
      {"LevelComplete/Videos/AdsNext", &PlayHud::AdsNext},
      {"LevelFailed/Retry", &PlayHud::retry},
      {"LevelFailed/AdsNext", &PlayHud::AdsNext},
      {"TopBar/NextLv", &PlayHud::NextLv},
      {"TopBar/BackLv", &PlayHud::BackLv},
      {"TopBar/ShopButton", &PlayHud::OpenShop},
      {"Shop/ShopTabs/Vehicles", &PlayHud::ShowVehicleShop},
      {"Shop/ShopTabs/Balls", &PlayHud::ShowBallShop},
      {"Shop/ShopTabs/Rare", &PlayHud::ShowRareShop},
      {"Shop/ShopTabs/Close", &PlayHud::CloseShop}};
  for (const auto& [path, action] : kControls) {
    auto* o = object(path);
    auto* button = o ? o->GetComponent<engine::Button>() : nullptr;
    // A missing button costs only its own control: the loop goes on and wires the others.
    if (!button) {
      Log::Error("[UIMANager] the play screen has no button {}", path);
      continue;
    }
    // The member pointer is copied into the listener, because the loop's own binding is gone by
    // the time the button is pressed.
    button->AddListener([this, action = action] { (this->*action)(); });
  }
  pause_.Bind(
      *hud, [this] { RestartTapped(); }, [this] { CloseShop(); });
  UpdateArrows();
}

void PlayHud::Update() {
  pause_.Update();
  ShowGoalProgress();
}

// Runs each frame and looks its objects up by path, so a screen without the bar, the label or the
// fill just skips that part.
void PlayHud::ShowGoalProgress() {
  engine::Transform* hud = transform().Find(kHudPath);
  engine::Transform* bar = hud ? hud->Find("TopBar/Goal") : nullptr;
  if (!bar) return;
  const ModeRules* rules = ModeRules::InScene();
  const HudCount count = rules ? rules->hudCount() : HudCount{};
  // Shown once the goal is fixed, so the figure never reads a goal of 0.
  const bool shown = count.goal > 0;
  if (bar->gameObject().activeSelf() != shown) bar->gameObject().SetActive(shown);
  if (!shown) return;
  // Capped so that surplus balls neither overfill the bar nor read oddly: 45 delivered of 40 shows
  // "40 / 40". For a track 212 wide, 30 of 40 gives a fill of (212 - 12) * 30 / 40 = 150.
  const int delivered = std::min(count.delivered, count.goal);
  if (engine::Transform* label = bar->Find("Count"))
    if (auto* text = label->gameObject().GetComponent<engine::Text>())
      text->text = std::to_string(delivered) + " / " + std::to_string(count.goal);
  if (engine::Transform* fill = bar->Find("Fill"))
    if (auto* rect = fill->gameObject().GetComponent<engine::RectTransform>())
      if (auto* track = bar->gameObject().GetComponent<engine::RectTransform>())
        rect->sizeDelta.x = (track->sizeDelta.x - 12) * static_cast<float>(delivered) /
                            static_cast<float>(count.goal);
}

// Returns true when the key was used up here. False comes back only while the tap-to-play overlay
// shows and the clock runs; in the other cases the pause controller handles the key.
bool PlayHud::BackPressed() {
  // Before the first tap with nothing open, the back key keeps its screen meaning.
  if (fadeShowing() && !pause_.clockStopped()) return false;
  pause_.Back();
  return true;
}

// The game manager does its restart bookkeeping before the scene is loaded again. Without a
// manager the level still reloads.
void PlayHud::RestartTapped() {
  if (auto* gm = GameManager::Current()) gm->RestartButtonTapped();
  LoadLevel(BuildIndex());
}

bool PlayHud::Reached(int level) {
  // A missing or lower stored value counts as 1, so level 1 is reached from the first launch.
  return level <= std::max(1, PlayerPrefs::GetInt(ResumeProgress::kFurthestKey, 1));
}

// Called from Bind and again after a win, since a win can turn the skip into a plain next arrow.
void PlayHud::UpdateArrows() {
  engine::Transform* hud = transform().Find(kHudPath);
  if (!hud) return;
  const int level = BuildIndex();
  const std::pair<const char*, bool> kArrows[] = {
      {"TopBar/NextLv", LevelRange::Contains(level + 1)},
      {"TopBar/BackLv", LevelRange::Contains(level - 1)}};
  for (const auto& [path, open] : kArrows)
    if (engine::Transform* t = hud->Find(path))
      if (auto* button = t->gameObject().GetComponent<engine::Button>()) {
        // An arrow with nowhere to go is neither shown nor pressable.
        button->interactable = open;
        t->gameObject().SetActive(open);
      }
  // Past a level not yet reached the arrow is a skip, which needs a video: it says so on its face
  // and, tapped, on the screen.
  if (engine::Transform* t = hud->Find("TopBar/NextLv")) {
    // On level 3 with 3 as the furthest level, level 4 exists but is not reached: the note shows
    // and the icon fades to 0.45. Once 4 is reached the note goes and the icon is opaque.
    const bool skip = LevelRange::Contains(level + 1) && !Reached(level + 1);
    if (engine::Transform* note = t->Find("Skip")) note->gameObject().SetActive(skip);
    if (engine::Transform* icon = t->Find("Icon"))
      if (auto* image = icon->gameObject().GetComponent<engine::Image>())
        image->color.a = skip ? 0.45f : 1.0f;
  }
}

void PlayHud::Start() {
  Bind();
  if (fade_UI) {
    if (auto* button = fade_UI->GetComponent<engine::Button>())
      button->AddListener([] {
        if (auto* gm = GameManager::Current()) gm->PlayButtonTapped();
      });
  }
  // Fixed here for the HUD's whole life; rewards, stars, events and the even-level test use it as
  // the number of the level being played.
  no = BuildIndex();
  if (LEVELtext) LEVELtext->text = "Level :" + std::to_string(no);
  // A win whose reward was never collected (the game was killed or left at the win panel).
  if (const int paid = LevelAward::PayOwed(); paid > 0)
    Log::Info("[UIMANager] paid {} coins owed from an earlier win", paid);
  ApplicationManager::SingletonAndCreate(false, true);
  ResumeProgress::Create();
  // The IsInvoking test keeps one timer per poll. The first run has no delay, so an ad is asked
  // for at once and not only after the first interval.
  if (!IsInvoking("SetADSAct"))
    InvokeRepeating("SetADSAct", 0, kRewardedPollSeconds, [this] { SetADSAct(); });
  if (!IsInvoking("SetInterADS"))
    InvokeRepeating("SetInterADS", 0, kInterstitialPollSeconds, [this] { SetInterADS(); });
  // The later call gives the daily-reward panel a second chance when the first one, just below,
  // could not make it.
  Invoke("InsQD", 0.3f, [this] { InsQD(); });
  InsQD();
  // playStarted lives in the session and not in the HUD, so a level loaded after play has begun
  // starts without another tap on the overlay.
  if (SessionState::Current().playStarted) FadeTapped();
}

// Scene buttons reach the HUD by message: "onClick": [{"target": "", "method": "next"}].
bool PlayHud::OnMessage(std::string_view name, const engine::MessageArg&) {
  if (name == "FadeTapped")
    FadeTapped();

  else if (name == "next")
    next();
  else if (name == "AdsNext")
    AdsNext();
  else if (name == "retry")
    retry();
  else if (name == "AdsGet")
    AdsGet();
  else if (name == "NextLv")
    NextLv();
  else if (name == "BackLv")
    BackLv();
  else if (name == "OpenShop")
    OpenShop();
  else if (name == "CloseShop")
    CloseShop();
  else
    return false;
  // True means the message was one of those above; an unknown name returns false and changes
  // nothing.
  return true;
}

void PlayHud::FadeTapped() {
  if (auto* gm = GameManager::Current()) gm->PlayButtonTapped();
}

// Makes the panel on the first call that finds the template and reuses it afterwards. Each call
// that has both a panel and a button adds a listener, which just switches the same child on.
void PlayHud::InsQD() {
  if (!dailyRewardPanel) {
    auto& eng = engine::Engine::Get();
    const engine::GameObject* tpl = eng.resources().LoadTemplate(kDailyRewardResource);
    if (!tpl) return;  // logged by the loader; the button stays without a panel
    dailyRewardPanel = eng.Instantiate(*tpl, &transform());
  }
  if (dailyRewardPanel && qd_JL)
    qd_JL->AddListener([panel = dailyRewardPanel] {
      // The reference is tested at the press, as the panel may be gone by then. Its first child is
      // what opens, not the panel's own object.
      if (panel && !panel->children().empty()) panel->children()[0]->SetActive(true);
    });
}

void PlayHud::HideFadePanel() {
  Bind();
  if (fade_UI) fade_UI->SetActive(false);
}

bool PlayHud::fadeShowing() const {
  // Bind changes members, yet this const query can be the first call to need them, so constness is
  // cast away for the lazy binding.
  const_cast<PlayHud*>(this)->Bind();
  return fade_UI && fade_UI->activeInHierarchy();
}

void PlayHud::ShowMainShopPanel() {
  Bind();
  if (shop_MainUI) shop_MainUI->SetActive(true);
}

// Hides the three shop panels but leaves the tab bar; CloseShop calls this and then hides the bar
// too.
void PlayHud::FinishUpdate() {
  Bind();
  for (auto* panel : {shop_BallUI.get(), shop_MainUI.get(), shop_RareUI.get()})
    if (panel) panel->SetActive(false);
}

void PlayHud::ShowLevelComplete() {
  Bind();
  if (losePanel && losePanel->activeSelf()) losePanel->SetActive(false);
  // True only on the call that opens the win panel. Repeated calls still store the progress, but
  // do not count, sound, score or log the win again.
  bool shown = false;
  if (winPanel && !winPanel->activeSelf()) {
    winPanel->SetActive(true);
    ++levelCompleteShown;
    shown = true;
    level_sounds::Play(level_sounds::kWin, transform().position());
    Invoke("SetNextShow", kNextShowDelay, [this] { SetNextShow(); });
  }
  // Stored at once and together, so a relaunch continues at the next level even without the next
  // control and pays the reward it earned; a next level the gate refuses is not stored, so the
  // progress never points at it.
  {
    // The block limits the batch's lifetime: the progress, the owed award and the stars are
    // written inside it, and the log line that reports the win comes after it ends.
    PlayerPrefs::Batch win;
    const int next = BuildIndex() + 1;
    const engine::Status playable =
        LevelRange::Contains(next) ? LevelGate::Playable(next) : engine::Status{};
    if (playable)
      ResumeProgress::Save();
    else
      Log::Warning("[UIMANager] level {} cannot be played, the progress stays: {}", next,
                   playable.error().Text());
    // Outside the gate's branch on purpose: the level was won, so it is marked finished and its
    // reward committed even when the next level is refused.
    ResumeProgress::MarkFinished(no);
    CommitReward();
    if (shown) {
      stars_ = LevelStars::For(HintUsed(), BonusBalls(), LevelTallyGoal());
      LevelStars::Store(no, stars_);
    }
  }
  if (shown) ShowStars(stars_);
  UpdateArrows();  // the next level is reached now
  // Logged once the progress is stored: whoever watches the log may stop the game from here.
  if (shown) Log::Info("[UIMANager] level {} complete", no);
}

void PlayHud::SetNextShow() {
  // The child at index 2 is the one revealed, so the order of the win panel's children matters.
  // The size test skips a panel with fewer than three.
  if (winPanel && winPanel->children().size() > 2) winPanel->children()[2]->SetActive(true);
  // The player looks up at the panel again when Next comes: the celebration goes off again.
  if (winPanel && winPanel->activeInHierarchy())
    if (auto* confetti = winPanel->GetComponentInChildren<WinConfetti>()) confetti->Burst();
}

// Mirrors ShowLevelComplete: the count, sound and event belong to the opening of the panel, so
// repeated calls add none, and the win panel is closed so that the two never stay up together.
void PlayHud::ShowLevelFailed() {
  Bind();
  if (losePanel && !losePanel->activeSelf()) {
    losePanel->SetActive(true);
    ++levelFailedShown;
    level_sounds::Play(level_sounds::kLose, transform().position());
    Log::Info("[UIMANager] level {} failed", no);
    ApplicationManager::GameEvent("Level_Failed_real", Type(), 1);
  }
  if (winPanel && winPanel->activeSelf()) winPanel->SetActive(false);
}

void PlayHud::ShowWinCoins(const std::string& coins, const std::string& adsCoins) {
  // Kept on the HUD first, so the strings are there to read even when no CoinUIShow exists to
  // display them.
  win_UI = coins;
  winADS_UI = adsCoins;
  if (auto* show = CoinUIShow::Instance.get()) show->ShowWinCoins(coins, adsCoins);
}

// Only ever switches the video buttons on. Until a video is ready they keep their state, and each
// poll asks for one again.
void PlayHud::SetADSAct() {
  auto& ads = AdService::Current();
  if (ads.IsRewardedVideoReady()) {
    if (key_Ads) key_Ads->SetActive(true);
    if (pass_Ads) pass_Ads->SetActive(true);
  } else {
    ads.RequestRewardedVideoAd();
  }
}

void PlayHud::SetInterADS() {
  auto& ads = AdService::Current();
  if (!ads.IsInterstitialReady()) ads.RequestInterstitialAd();
}

// The argument is ignored: both figures are worked out afresh from the truck's count, so a missed
// or repeated call cannot make them drift.
void PlayHud::OnBonusCoins(int /*coins*/) {
  // Until the win commits them, the figures follow the bonus balls as they arrive.
  if (rewardCommitted_) return;
  const float reward = SessionState::Current().vehicleReward;
  ShowWinFigures(LevelAward::Coins(BonusBalls(), reward),
                 LevelAward::VideoCoins(BonusBalls(), reward, AdCoin_degree));
}

void PlayHud::ShowWinFigures(int coins, int videoCoins) {
  winCoins_ = coins;
  winVideoCoins_ = videoCoins;
  ShowWinCoins("+" + std::to_string(coins), "+" + std::to_string(videoCoins));
}

// Reached from the win and again from PayOnce; the first call fixes the figures, and bonus balls
// that arrive later no longer change them.
void PlayHud::CommitReward() {
  if (rewardCommitted_) return;
  const float reward = SessionState::Current().vehicleReward;
  // With a vehicle reward of 1.1, 3 bonus balls and a degree of 4, next pays trunc(1.1 * 24) = 26
  // and the video trunc(105.6) = 105. The video figure is truncated once at the end, so it can
  // exceed 4 * 26.
  ShowWinFigures(LevelAward::Coins(BonusBalls(), reward),
                 LevelAward::VideoCoins(BonusBalls(), reward, AdCoin_degree));
  rewardCommitted_ = true;
  LevelAward::Commit(no, winCoins_);
}

int PlayHud::LevelTallyGoal() {
  const LevelContext* context = LevelContext::Current();
  // A goal of 0 when there is no level context makes LevelStars use its smallest margin, 1.
  return context ? context->tally().goal : 0;
}

bool PlayHud::HintUsed() const {
  const auto* hint = gameObject().GetComponentInChildren<HintButton>(true);
  return hint && hint->hintPlayed();
}

void PlayHud::ShowStars(int stars) {
  engine::Transform* row = winPanel ? winPanel->transform().Find("Panel/Stars") : nullptr;
  if (!row) return;
  // Stars are tinted, not hidden: with 2 stars, Star1 and Star2 turn white and Star3 a dim grey.
  for (int k = 1; k <= 3; ++k)
    if (engine::Transform* star = row->Find("Star" + std::to_string(k)))
      if (auto* image = star->gameObject().GetComponent<engine::Image>())
        image->color =
            k <= stars ? engine::Color::White() : engine::Color{0.3f, 0.3f, 0.38f, 0.55f};
}

// Does not ask the level gate. Callers that move to another level must ask first; retry and
// restart reload the current one without asking.
void PlayHud::LoadLevel(int build_index) {
  engine::Engine::Get().LoadScene(build_index);
}

// The completion may come after this scene is gone: it only logs and sends an event.
void PlayHud::ShowInterstitial(const char* okLine, const char* failLine) {
  Log::Info("Show InterstitialAd ...");
  // Copied into a string that the completion owns, because it may run long after this call has
  // returned.
  const std::string ok = okLine;
  if (!AdService::Current().ShowInterstitialAd([ok](bool, const std::string&) {
        Log::Info("{}", ok);
        ApplicationManager::GameEvent("In_Ads_loadok", "none", 1);
      })) {
    Log::Info("{}", failLine);
    ApplicationManager::GameEvent("In_Ads_loadfail", "none", 1);
  }
}

// Shared by next and the coins video, so whichever comes first settles the award and the other
// then pays nothing.
void PlayHud::PayOnce(bool video) {
  if (coinsPaid_) return;
  coinsPaid_ = true;
  // Must come before the payment: PayOwedAs pays nothing unless an award is owed. After a normal
  // win this call returns at once.
  CommitReward();
  const int coins = video ? winVideoCoins_ : winCoins_;
  if (LevelAward::PayOwedAs(coins) && coins > 0)
    level_sounds::Play(level_sounds::kCoin, transform().position());
}

bool PlayHud::NextIsPlayable() const {
  const int next = BuildIndex() + 1;
  // The range test comes first, so after the last level the gate is not asked, no refusal is
  // shown, and the controls can go on to the end-of-levels screen.
  return !LevelRange::Contains(next) || MayPlayLevel(next, "[UIMANager]");
}

void PlayHud::GoPastLevel() {
  const int next = BuildIndex() + 1;
  if (LevelRange::Contains(next))
    LoadLevel(next);
  else
    ShowAllLevelsComplete();
}

void PlayHud::ShowAllLevelsComplete() {
  if (winPanel) winPanel->SetActive(false);
  if (losePanel) losePanel->SetActive(false);
  // A repeated call shows the screen already made, instead of adding a second one with its own
  // listener.
  if (allLevelsComplete_) {
    allLevelsComplete_->SetActive(true);
    return;
  }
  auto& eng = engine::Engine::Get();
  const engine::GameObject* tpl = eng.resources().LoadTemplate(kAllLevelsCompleteResource);
  if (!tpl) return;  // logged by the loader
  // Beside the level-end panels, so it is laid out and drawn over the play screen as they are.
  engine::Transform* parent =
      winPanel && winPanel->parent() ? &winPanel->parent()->transform() : &transform();
  allLevelsComplete_ = eng.Instantiate(*tpl, parent);
  Log::Info("[UIMANager] all {} levels complete", LevelRange::Count());
  if (engine::Transform* t = allLevelsComplete_->transform().Find("FirstLevel"))
    if (auto* button = t->gameObject().GetComponent<engine::Button>())
      button->AddListener([this] {
        // The gate is asked before level 1 is stored, so a refusal leaves both the progress and
        // the screen as they are.
        if (!MayPlayLevel(1, "[UIMANager]")) return;
        ResumeProgress::Store(1);
        LoadLevel(1);
      });
}

void PlayHud::next() {
  if (!NextIsPlayable()) return;
  // Paid before the scene change, while this HUD and its figures still exist. A refused next level
  // has already returned above, leaving the award owed.
  PayOnce(false);
  GoPastLevel();
  ApplicationManager::GameEvent("Appear_CompleteUI", Type(), 1);
  ApplicationManager::GameEvent("level_next", Type(), 1);
  // `no` is still the level just won, so the ad follows levels 2, 4, 6 and so on.
  if (no % 2 == 0) ShowInterstitial("Show InterstitialAd ok", "Show InterstitialAd fail");
}

// Serves the win panel, the lose panel and the arrow's skip. It pays no coins: an award committed
// by a win stays owed, and the next play screen pays it in Start.
void PlayHud::AdsNext() {
  // Asked before the video, so no video is watched for a level that cannot be played.
  if (!NextIsPlayable()) return;
  ApplicationManager::GameEvent("level_next", Type(), 1);
  Log::Info("Show RewardvideoAd ...");
  // Becomes null once the HUD is destroyed, which lets the completion tell whether the screen it
  // was started from still exists.
  engine::Ref<PlayHud> self = this;
  if (!AdService::Current().ShowRewardedVideoAd([self](bool result, const std::string&) {
        // Progress and the move to the next level depend on the video having been watched; with a
        // false result the player stays on this screen.
        if (result) {
          ResumeProgress::Save();
          if (self)
            self->GoPastLevel();
          else if (LevelRange::Contains(BuildIndex() + 1))
            engine::Engine::Get().LoadScene(BuildIndex() + 1);
          ApplicationManager::GameEvent("Re_Ads_watch", "none", 1);
        } else {
          Log::Info("Show RewardvideoAd ok");
        }
        ApplicationManager::GameEvent("Re_Ads_loadok", "none", 1);
      })) {
    Log::Info("Show RewardvideoAd fail");
    ApplicationManager::GameEvent("Re_Ads_loadfail", "none", 1);
  }
  ApplicationManager::GameEvent("Click_Adnext", "none", 1);
}

void PlayHud::retry() {
  LoadLevel(BuildIndex());
  // Kept in the session because a reload brings a new HUD, whose own counter would start at zero
  // each time.
  const int retries = ++SessionState::Current().retries;
  ApplicationManager::GameEvent("Click_Retry", Type(), 1);
  if (retries % 2 == 0) ShowInterstitial("Rewarded ok", "Rewarded fail");
}

void PlayHud::AdsGet() {
  // The video pays the figure its button shows, committed with the win. A completion after the
  // scene was left pays nothing here: the owed award is paid when the next play screen starts.
  if (!NextIsPlayable()) return;
  engine::Ref<PlayHud> self = this;
  if (!AdService::Current().ShowRewardedVideoAd([self](bool result, const std::string&) {
        if (result) {
          if (self) {
            {
              // The inner block ends the batch before GoPastLevel, so the coins and the progress
              // are written before another scene is asked for.
              engine::PlayerPrefs::Batch reward;  // the coins and the progress together
              self->PayOnce(true);
              ResumeProgress::Save();
            }
            self->GoPastLevel();
          }
          ApplicationManager::GameEvent("Re_Ads_watch", "", 1);
        } else {
          Log::Info("Show RewardvideoAd ok");
          ApplicationManager::GameEvent("Re_Ads_loadok_unwatch", "none", 1);
        }
        ApplicationManager::GameEvent("Re_Ads_loadok", "none", 1);
      })) {
    Log::Info("Show RewardvideoAd fail");
    ApplicationManager::GameEvent("Re_Ads_loadfail", "none", 1);
  }
  ApplicationManager::GameEvent("Click_Coin_Ads", "none", 1);
}

void PlayHud::OpenShop() {
  Bind();
  ShowShopPanel(0);
  if (shopTabs) shopTabs->SetActive(true);
}

void PlayHud::ShowShopPanel(int panel) {
  Bind();
  engine::GameObject* panels[] = {shop_MainUI.get(), shop_BallUI.get(), shop_RareUI.get()};
  // Tested before anything is touched, so a wrong index leaves the open panel open. The same index
  // picks the panel here and is handed to CoinUIShow.
  if (panel < 0 || panel > 2) return;
  for (int k = 0; k < 3; ++k)
    if (panels[k]) panels[k]->SetActive(k == panel);
  if (auto* show = CoinUIShow::Instance.get()) show->SetMyShop(panel);
}

void PlayHud::CloseShop() {
  FinishUpdate();
  if (shopTabs) shopTabs->SetActive(false);
}

// Looks at the panels and not at the tab bar, and counts a panel only when its parents are active
// too.
bool PlayHud::shopOpen() const {
  for (auto* panel : {shop_MainUI.get(), shop_BallUI.get(), shop_RareUI.get()})
    if (panel && panel->activeInHierarchy()) return true;
  return false;
}

bool PlayHud::AdsGetBall(VideoUnlockItem& item) {
  return ShowVideoFor(item);
}

bool PlayHud::AdsGetCar(VideoUnlockItem& item) {
  return ShowVideoFor(item);
}

// The entry counts the watched video itself; a completion that comes after the entry is gone
// (its scene was left meanwhile) is dropped.
bool PlayHud::ShowVideoFor(VideoUnlockItem& item) {
  // VideoUnlockItem is not itself a component, so the cast finds the component behind the item,
  // whose lifetime the reference can follow.
  engine::Ref<engine::Component> owner = dynamic_cast<engine::Component*>(&item);
  VideoUnlockItem* target = &item;
  // Tells apart two cases that both leave `owner` null later: an item that was never a component,
  // and one that has been destroyed. An item that is not a component is called through the plain
  // pointer, so its owner must keep it alive until the video ends.
  const bool tracked = owner.get() != nullptr;
  const bool shown = AdService::Current().ShowRewardedVideoAd(
      [owner, target, tracked](bool result, const std::string&) {
        if (!result) ApplicationManager::GameEvent("Re_Ads_loadfail", "none", 1);
        if (tracked && !owner) return;
        target->VideoFinished(result);
      });
  if (!shown) Log::Info("Show RewardvideoAd fail");
  return shown;
}

void PlayHud::NextLv() {
  const int next = BuildIndex() + 1;
  if (!LevelRange::Contains(next)) return;
  // On level 5 with 5 as the furthest level, 6 takes this branch: it needs a ready video, and
  // AdsNext asks the gate itself. With 6 already reached, the code below loads it at once.
  if (!Reached(next)) {
    // Going past a level not yet beaten is the skip, which a rewarded video pays for, as the
    // lose panel's skip does.
    if (AdService::Current().IsRewardedVideoReady()) {
      AdsNext();
      return;
    }
    Log::Info("[UIMANager] level {} is not reached yet: {}", next, kSkipNeedsVideo);
    if (pqutil::MessageBox* box = pqutil::MessageBox::Singleton()) box->Show(kSkipNeedsVideo);
    return;
  }
  if (!MayPlayLevel(next, "[UIMANager]")) return;
  // Stored before loading, so a relaunch opens the level the player moved to.
  ResumeProgress::Store(next);
  LoadLevel(next);
}

// Needs no Reached test or video. Going back from level 5 stores 4 as the level to resume.
void PlayHud::BackLv() {
  const int back = BuildIndex() - 1;
  if (!LevelRange::Contains(back) || !MayPlayLevel(back, "[UIMANager]")) return;
  ResumeProgress::Store(back);
  LoadLevel(back);
}

}  // namespace Kavro
