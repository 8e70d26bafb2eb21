/*
 * Gives shop code access to entries by position and to the shelf they belong to, registering the
 * shelf on waking and hiding its panels on start.
 */
#include "economy/shop_shelf.h"

#include "economy/ball_commodity.h"
#include "economy/car_commodity.h"

namespace Kavro {

void ShopShelf::Fields(engine::FieldIO& io) {
  io("ballContent", ballContent)("carContent", carContent)("panels", panels);
}

void ShopShelf::Awake() {
  Instance = this;
}

void ShopShelf::Start() {
  for (auto& panel : panels)
    if (panel) panel->SetActive(false);
}

void ShopShelf::OnDestroy() {
  if (Instance.get() == this) Instance.reset();
}

namespace {

// Null covers three cases: no container, a position outside 0..childCount-1, and a child without a
// T component.
template <class T>
T* EntryAt(const engine::GameObject* content, int position) {
  if (!content || position < 0 || position >= content->transform().childCount()) return nullptr;
  return content->transform().GetChild(position)->gameObject().GetComponent<T>();
}

}  // namespace

BallCommodity* ShopShelf::BallAt(int position) const {
  return EntryAt<BallCommodity>(ballContent.get(), position);
}

CarCommodity* ShopShelf::CarAt(int position) const {
  return EntryAt<CarCommodity>(carContent.get(), position);
}

// The parent search comes first so an entry uses its own canvas's shelf even when `Instance`
// points to another; the result can be null.
ShopShelf* ShopShelf::For(const engine::Component& item) {
  if (auto* shelf = item.gameObject().GetComponentInParent<ShopShelf>()) return shelf;
  return Instance.get();
}

}  // namespace Kavro
