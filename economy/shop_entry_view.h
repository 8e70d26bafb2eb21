// The look of one shop entry, shared by ball skins and vehicles. An entry's object carries its
// background Image; child 0 is the selection mark, child 1 what shows while locked (the price tag
// with the price text, the video button), child 2 what shows once owned.
#pragma once

#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"

namespace Kavro::shop_view {

inline void ShowChild(engine::GameObject& entry, int index, bool on) {
  if (index < entry.transform().childCount())
    entry.transform().GetChild(index)->gameObject().SetActive(on);
}

inline void SetMark(engine::GameObject& entry, bool on) {
  ShowChild(entry, 0, on);
}

inline void SetBackground(engine::GameObject& entry, const std::shared_ptr<engine::Sprite>& sprite,
                          const engine::Color* tint) {
  auto* image = entry.GetComponent<engine::Image>();
  if (!image) return;
  if (sprite) image->sprite = sprite;
  if (tint) image->color = *tint;
}

inline void SetPrice(engine::Text* priceUI, const std::string& text) {
  if (priceUI) priceUI->text = text;
}

// The price tag is the price text's parent.
inline void ShowPriceTag(engine::Text* priceUI, bool on) {
  if (!priceUI) return;
  if (auto* tag = priceUI->gameObject().parent()) tag->SetActive(on);
}

// The coin beside the price, named "Coin" in the price tag: only a price in coins wears it.
inline void ShowPriceCoin(engine::Text* priceUI, bool on) {
  if (!priceUI) return;
  if (auto* tag = priceUI->gameObject().parent())
    if (auto* coin = tag->transform().Find("Coin")) coin->gameObject().SetActive(on);
}

inline const engine::Color kLockedTint{0.72f, 0.7f, 0.76f, 1.0f};
inline const engine::Color kOwnedTint{1.0f, 1.0f, 1.0f, 1.0f};

// Shows a just-bought entry as owned: the owned background, the mark and the owned part on, the
// locked part off, and the price tag hidden behind "UNLOCK".
inline void ShowBought(engine::GameObject& entry, const std::shared_ptr<engine::Sprite>& finish,
                       engine::Text* priceUI) {
  SetBackground(entry, finish, &kOwnedTint);
  ShowChild(entry, 0, true);
  ShowChild(entry, 1, false);
  ShowChild(entry, 2, true);
  SetPrice(priceUI, "UNLOCK");
  ShowPriceTag(priceUI, false);
}

// Reads an entry's stored state (1 owned) and the videos it still needs; on the first start the
// entry's own values are stored first (owned when `owned_at_start`).
inline void LoadStoredState(const std::string& state_key, const std::string& ads_key,
                            bool owned_at_start, int& state, int& videos) {
  if (!engine::PlayerPrefs::HasKey(state_key)) {
    if (owned_at_start) state = 1;
    if (videos > 0) engine::PlayerPrefs::SetInt(ads_key, videos);
    engine::PlayerPrefs::SetInt(state_key, state);
  } else {
    state = engine::PlayerPrefs::GetInt(state_key, 0);
    if (engine::PlayerPrefs::HasKey(ads_key)) videos = engine::PlayerPrefs::GetInt(ads_key, 0);
  }
}

// What a locked entry asks for, in the order its label shows it.
struct LockInfo {
  bool rare = false;
  int videos = 0;
  std::string level_label;  // non-empty: unlocked by reaching a level
  int price = 0;
};

// Shows an entry as owned, or locked with what it takes: "Rare", the videos left, the level to
// reach or its price in coins.
inline void ShowLock(engine::GameObject& entry, bool owned, const LockInfo& lock,
                     engine::Text* priceUI, const std::shared_ptr<engine::Sprite>& buy_sprite,
                     const std::shared_ptr<engine::Sprite>& finish_sprite) {
  if (owned) {
    SetBackground(entry, finish_sprite, nullptr);
    ShowChild(entry, 1, false);
    ShowChild(entry, 2, true);
    SetPrice(priceUI, "UNLOCK");
    return;
  }
  SetBackground(entry, buy_sprite, &kLockedTint);
  ShowPriceCoin(priceUI, !lock.rare && lock.videos <= 0 && lock.level_label.empty());
  if (lock.rare) {
    SetPrice(priceUI, "Rare");
  } else if (lock.videos > 0) {
    ShowPriceTag(priceUI, true);
    SetPrice(priceUI, std::to_string(lock.videos));
  } else if (!lock.level_label.empty()) {
    SetPrice(priceUI, lock.level_label);
  } else if (lock.price > 0) {
    SetPrice(priceUI, std::to_string(lock.price));
  }
}

}  // namespace Kavro::shop_view
