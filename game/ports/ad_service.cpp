/*
 * Answers show requests when there are no ads, and keeps the installed facade in the current
 * GameServices.
 */
#include "game/ports/ad_service.h"

#include <algorithm>
#include <string>

#include "engine/core/engine.h"
#include "engine/prefs/player_prefs.h"
#include "game/level/level_range.h"
#include "game/ports/game_services.h"
#include "game/session/session_state.h"

namespace Kavro {

bool NullAdService::ShowRewardedVideoAd(Completion done) {
  if (done) done(false, "");
  return false;
}

bool NullAdService::ShowInterstitialAd(Completion done) {
  if (done) done(false, "");
  return false;
}

AdService& AdService::Current() {
  return *GameServices::Current().ads;
}

void AdService::Set(AdService* service) {
  // Null is swapped for the null facade here, because Current() dereferences the pointer without a
  // test.
  GameServices::Current().ads = service ? service : GameServices::Nulls().ads;
}

}  // namespace Kavro
