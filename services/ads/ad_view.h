// AdView: the full-screen view of an ad the local network shows (templates/AdView.json). While
// it is up the game stands still: the game clock stops (time scale 0) and the sound output is
// held; both come back as they were when it goes. It counts down in real time; then a rewarded
// video has been watched (its reward is due) and the close button appears. A rewarded video can
// be skipped at any moment before its end, which forfeits the reward; a tap on the ad itself is
// a click. Halfway through it asks the network whether this show breaks off (the configured
// share of broken shows), and if so it goes without a close.
//
// The view survives scene loads: a reward that moves the player to the next level leaves the
// ad on screen until it is closed.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"
#include "services/ads/local_ad_network.h"

namespace Kavro {

class AdView : public engine::Component {
  KAVRO_COMPONENT(AdView)
 public:
  static constexpr const char* kTemplate = "AdView";

  engine::Ref<engine::Text> countdown, title;
  engine::Ref<engine::GameObject> close, skip, body;

  // Opens the view of an ad of `unit` that runs `seconds` before it may be closed; null when no
  // engine runs or the template is missing.
  static AdView* Open(LocalAdNetwork& network, AdUnit unit, float seconds);

  void Fields(engine::FieldIO& io) override;
  void Update() override;
  void OnDestroy() override;

  // The player's controls (the buttons call them; tests may too).
  void Close();
  void Skip();
  void Click();

  AdUnit unit() const { return unit_; }
  float secondsLeft() const { return left_; }
  bool closable() const { return finished_; }

 private:
  void Begin(LocalAdNetwork& network, AdUnit unit, float seconds);
  // Gives the clock and the sound back and removes the view.
  void End();
  void ShowCountdown();

  LocalAdNetwork* network_ = nullptr;
  AdUnit unit_ = AdUnit::Interstitial;
  float seconds_ = 0, left_ = 0;
  bool finished_ = false, breakAsked_ = false, ended_ = false;
  float timeScaleBefore_ = 1;
};

}  // namespace Kavro
