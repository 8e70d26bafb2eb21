/*
 * Runs one ad from opening to removal and reports its stages to the network. Open builds the view,
 * and Begin stops the game and announces the start; Update counts down and either breaks the show
 * off or marks it finished; Close, Skip and a midway break all leave through End. finished_
 * decides whether closing or skipping is accepted, and ended_ makes the ending happen once.
 */
#include "services/ads/ad_view.h"

#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"

namespace Kavro {
namespace {

void HoldSound(bool held) {
  if (auto* audio = engine::AudioSystem::Current())
    if (auto* output = audio->output()) output->SetPaused(held);
}

void Wire(const engine::Ref<engine::GameObject>& object, std::function<void()> action) {
  if (!object) return;
  if (auto* button = object->GetComponent<engine::Button>()) button->AddListener(std::move(action));
}

}  // namespace

void AdView::Fields(engine::FieldIO& io) {
  io("countdown", countdown)("title", title)("close", close)("skip", skip)("body", body);
}

AdView* AdView::Open(LocalAdNetwork& network, AdUnit unit, float seconds) {
  auto* eng = engine::Engine::Current();
  if (!eng) return nullptr;
  const engine::GameObject* tpl = eng->resources().LoadTemplate(kTemplate);
  if (!tpl) return nullptr;  // logged by the loader
  engine::GameObject* object = eng->Instantiate(*tpl);
  eng->DontDestroyOnLoad(object);
  AdView* view = object->GetComponent<AdView>();
  if (!view) {
    engine::Log::Error("[AdView] template '{}' has no AdView behaviour", kTemplate);
    eng->DestroyImmediate(object);
    return nullptr;
  }
  view->Begin(network, unit, seconds);
  return view;
}

void AdView::Begin(LocalAdNetwork& network, AdUnit unit, float seconds) {
  network_ = &network;
  unit_ = unit;
  // A negative length counts as 0, so such an ad finishes on its first Update unless it breaks off
  // there.
  seconds_ = left_ = std::max(0.0f, seconds);
  timeScaleBefore_ = engine::Time::timeScale();
  engine::Time::SetTimeScale(0);
  HoldSound(true);
  const bool rewarded = unit == AdUnit::RewardedVideo;
  if (title) title->text = rewarded ? "Rewarded video" : "Advertisement";
  if (close) close->SetActive(false);
  if (skip) skip->SetActive(rewarded);
  Wire(close, [this] { Close(); });
  Wire(skip, [this] { Skip(); });
  Wire(body, [this] { Click(); });
  ShowCountdown();
  engine::Log::Info("[AdView] {} on screen for {} s", rewarded ? "rewarded video" : "interstitial",
                    seconds_);
  // Comes last because listeners may run inside this call and should find the view fully set up.
  network.ViewStarted(unit);
}

void AdView::ShowCountdown() {
  if (!countdown) return;
  // Rounded up, so 4.2 s left reads 5 and a running countdown stays at 1 until it is over.
  const int s = static_cast<int>(std::ceil(left_));
  if (finished_)
    countdown->text = unit_ == AdUnit::RewardedVideo ? "Reward earned" : "";
  else
    countdown->text = unit_ == AdUnit::RewardedVideo ? "Reward in " + std::to_string(s) + " s"
                                                     : "Close in " + std::to_string(s) + " s";
}

void AdView::Update() {
  if (ended_ || finished_ || !network_) return;
  left_ -= engine::Time::unscaledDeltaTime();
  // Asked once, and before the end is tested: if a long frame takes a 10 s ad from 6 to -1, the
  // break is still decided first.
  if (!breakAsked_ && left_ <= seconds_ / 2) {
    breakAsked_ = true;
    if (network_->ShowBreaksMidway(unit_)) {
      network_->ViewBroke(unit_);
      End();
      return;
    }
  }
  if (left_ <= 0) {
    left_ = 0;
    // Set before the network is told, so a Close made while the reward is being handed out is
    // accepted.
    finished_ = true;
    if (skip) skip->SetActive(false);
    if (close) close->SetActive(true);
    network_->ViewFinished(unit_);
  }
  ShowCountdown();
}

void AdView::Close() {
  if (ended_ || !finished_ || !network_) return;
  network_->ViewClosed(unit_);
  End();
}

// The network hears an ordinary close with no finish before it, which is what leaves the video
// without a reward.
void AdView::Skip() {
  if (ended_ || finished_ || unit_ != AdUnit::RewardedVideo || !network_) return;
  engine::Log::Info("[AdView] rewarded video skipped: no reward");
  network_->ViewClosed(unit_);
  End();
}

void AdView::Click() {
  if (ended_ || !network_) return;
  network_->ViewClicked(unit_);
}

void AdView::End() {
  if (ended_) return;
  // Set before the object is destroyed, so OnDestroy does not report an ended show as broken off.
  ended_ = true;
  // Only a clock this view stopped is started again.
  if (engine::Time::timeScale() == 0) engine::Time::SetTimeScale(timeScaleBefore_);
  HoldSound(false);
  if (auto* eng = engine::Engine::Current()) eng->Destroy(&gameObject());
}

void AdView::OnDestroy() {
  // Taken down with the game (shutdown): the network hears the show broke off.
  if (ended_ || !network_) return;
  network_->ViewBroke(unit_);
  ended_ = true;
  HoldSound(false);
}

}  // namespace Kavro
