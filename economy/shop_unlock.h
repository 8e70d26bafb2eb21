// The unlock steps every shop entry (ball skin or vehicle) shares: finding the play HUD it
// belongs to, and counting a rewarded video towards the entry's unlock. An entry type provides
//   owned(), myCount, needADSCount, price, priceUI, AdsKey(n), Unlock() (its buy step) and
//   kUnlockedEvent / kWatchedEvent (analytics names; kWatchedEvent may be null).
#pragma once

#include <string>

#include "economy/shop_entry_view.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/prefs/player_prefs.h"
#include "game/game_manager.h"
#include "game/ports/play_canvas.h"
#include "platform/core/application_manager.h"

namespace Kavro::shop_unlock {

inline void Event(const char* name) {
  pqutil::ApplicationManager::GameEvent(name, "none");
}

// The HUD of the canvas the entry sits in, else the game manager's, else any; kept in `cache`.
inline PlayCanvas* Hud(engine::GameObject& entry, engine::Ref<PlayCanvas>& cache) {
  if (!cache) {
    if (auto* parent = entry.GetComponentInParent<PlayCanvas>())
      cache = parent;
    else if (auto* gm = GameManager::Current(); gm && gm->canvas)
      cache = gm->canvas.get();
    else
      cache = engine::Engine::Get().FindObjectOfType<PlayCanvas>();
  }
  return cache.get();
}

// A rewarded video asked for by `entry` ended (`result`: watched to the end). An entry that needs
// no more videos gains nothing from another one: its count would drop below zero, and an owned
// entry with a count other than 0 could never be switched again. The last missing video buys it.
template <class Entry>
void VideoFinished(Entry& entry, bool result) {
  if (!result) {
    Event("Re_Ads_loadfail");
    return;
  }
  if (entry.owned() || entry.needADSCount <= 0) {
    Event("Re_Ads_loadok");
    return;
  }
  // The count and, for the last video, the ownership it buys reach the store together.
  engine::PlayerPrefs::Batch unlock;
  entry.needADSCount -= 1;
  engine::PlayerPrefs::SetInt(Entry::AdsKey(entry.myCount), entry.needADSCount);
  shop_view::SetPrice(entry.priceUI.get(), std::to_string(entry.needADSCount));
  if (entry.needADSCount < 1) {
    entry.price = 0;
    Event(Entry::kUnlockedEvent);
    entry.Unlock();
    Event("Re_Ads_loadok_unwatch");
  } else if (Entry::kWatchedEvent) {
    Event(Entry::kWatchedEvent);
  }
  Event("Re_Ads_loadok");
}

}  // namespace Kavro::shop_unlock
