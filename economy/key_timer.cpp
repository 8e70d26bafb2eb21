/*
 * Puts the wheel keys on screen and passes key requests to KeyPurse, which holds the counts. One
 * label serves two purposes: ShowKeyUI writes the number of keys while there are some, and
 * GetNextTime writes the countdown when there are none. Start lets the purse settle its stocks
 * before the first display, then repeats GetNextTime.
 */
#include "economy/key_timer.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "game/ports/ad_service.h"
#include "platform/core/application_manager.h"

namespace Kavro {

using pqutil::ApplicationManager;

void KeyTimer::Fields(engine::FieldIO& io) {
  io("free_NeedTime", free_NeedTime);
}

void KeyTimer::Awake() {
  Instance = this;
}

void KeyTimer::OnDestroy() {
  // A timer destroyed after another has taken over Instance must not clear the newer one.
  if (Instance.get() == this) Instance.reset();
}

void KeyTimer::Start() {
  KeyPurse::Start(now());
  ShowKeyUI();
  InvokeRepeating("GetNextTime", 0, kCountdownSeconds, [this] { GetNextTime(); });
}

bool KeyTimer::OnMessage(std::string_view name, const engine::MessageArg&) {
  if (name == "GetADSKey")
    GetADSKey();
  else
    return false;
  return true;
}

void KeyTimer::ShowKeyUI() {
  const int32_t total = KeyPurse::Total();
  if (total > 0 && free_NeedTime) free_NeedTime->text = "Free×" + std::to_string(total);
}

void KeyTimer::GetNextTime() {
  if (KeyPurse::Total() > 0) return;
  const KeyPurse::Clock::time_point t = now();
  if (KeyPurse::RefillIfDue(t)) {
    ShowKeyUI();
    return;
  }
  // Read after RefillIfDue, which may just have moved the refill moment.
  const std::optional<KeyPurse::Clock::time_point> at = KeyPurse::RefillAt();
  if (!at) return;
  // Seconds are dropped: 90 minutes 40 seconds shows as 01:30, and the last minute as 00:00.
  const auto left = std::chrono::duration_cast<std::chrono::minutes>(*at - t);
  if (free_NeedTime)
    free_NeedTime->text = fmt::format("{:02}:{:02} ", left.count() / 60, left.count() % 60);
}

void KeyTimer::GetADSKey() {
  // The timer may be gone when the video ends. The keys are credited regardless; only the label
  // needs self.
  engine::Ref<KeyTimer> self = this;
  if (!AdService::Current().ShowRewardedVideoAd([self](bool result, const std::string&) {
        if (result) {
          KeyPurse::CreditAdKeys(KeyPurse::kKeysPerVideo);
          if (self) self->ShowKeyUI();
          ApplicationManager::GameEvent("Re_Ads_watch", "none", 1);
        } else {
          engine::Log::Info("Show RewardvideoAd ok");
          ApplicationManager::GameEvent("Re_Ads_loadok_unwatch", "none", 1);
        }
        ApplicationManager::GameEvent("Re_Ads_loadok", "none", 1);
      })) {
    engine::Log::Info("Show RewardvideoAd fail");
    ApplicationManager::GameEvent("Re_Ads_loadfail", "none", 1);
  }
  ApplicationManager::GameEvent("Click_GetKey_Ads", "none", 1);
}

bool KeyTimer::SpendForSpin() {
  if (KeyPurse::SpendOne(now()) == KeyPurse::Spent::none) return false;
  ShowKeyUI();
  // Shows the countdown at once when the last key went, without waiting for the next repeat.
  GetNextTime();
  return true;
}

}  // namespace Kavro
