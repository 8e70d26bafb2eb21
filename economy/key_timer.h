// KeyTimer: the wheel keys' label and their two sources, on the main canvas (data name
// "CurrrentTimeTest"). The stocks themselves are the KeyPurse's (economy/key_purse.h); this only
// asks it and shows the result.
//
// At its start it hands out the first start's free keys or a refill that has come due, shows the
// label, and then every 30 s refreshes the countdown. The label `free_NeedTime` reads "Free×" and
// the number of keys while there are any; with none, it counts down to the refill in hours and
// minutes ("23:59 "), and turns back to "Free×3" once the refill moment passes. GetADSKey (the
// get-keys button, by message or directly) shows a rewarded video for kKeysPerVideo keys. The
// wheel's free-spin buttons call SpendForSpin, which takes the key and refreshes the label.
#pragma once

#include <chrono>
#include <functional>
#include "game/ports/clock.h"
#include "game/ports/game_services.h"

#include "economy/key_purse.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/single_instance.h"
#include "engine/ui/graphic.h"

namespace Kavro {

class KeyTimer : public engine::Component {
  KAVRO_COMPONENT(KeyTimer)
 public:
  static constexpr float kCountdownSeconds = 30.0f;

  // The live key timer: one on the main canvas by the game's design.
  static constexpr engine::SingleInstance<KeyTimer> Instance{};

  engine::Ref<engine::Text> free_NeedTime;
  // What "now" is: the game's clock service (game/ports/clock.h) unless a test sets another.
  std::function<KeyPurse::Clock::time_point()> now = [] {
    return GameServices::Current().clock->Wall();
  };

  void Fields(engine::FieldIO& io) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  bool OnMessage(std::string_view name, const engine::MessageArg& arg) override;

  // "Free×" and the total while there are keys; otherwise the label is left to the countdown.
  void ShowKeyUI();
  // With no key left and a refill pending: the time to it, or the refill once it is due.
  void GetNextTime();
  // A rewarded video for kKeysPerVideo ad keys; without a video nothing is granted.
  void GetADSKey();
  // One key for a free spin of the wheel; false (nothing changes) when there is none.
  bool SpendForSpin();
};

}  // namespace Kavro
