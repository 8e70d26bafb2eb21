// The look of one shop entry, shared by ball skins and vehicles. An entry's object carries its
// background Image; child 0 is the selection mark, child 1 what shows while locked (the price tag
// with the price text, the video button), child 2 what shows once owned.
#pragma once

#include <memory>
#include <string>

#include "engine/core/game_object.h"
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

inline const engine::Color kLockedTint{0.3f, 0.3f, 0.3f, 1.0f};
inline const engine::Color kOwnedTint{1.0f, 1.0f, 1.0f, 1.0f};

}  // namespace Kavro::shop_view
