/*
 * Measures how far the play HUD reaches into the screen from the top and from the bottom. Measure
 * finds the controls in the HUD's tree and keeps the edge that reaches furthest in, with y counted
 * upwards from the bottom. A bar, hint button or strip that is absent, inactive or not yet laid
 * out adds nothing, so a band can stay 0.
 */
#include "screens/hud_bands.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/ui/rect_transform.h"
#include "screens/play_hud.h"

namespace Kavro {

namespace {

using engine::GameObject;
using engine::Rect;
using engine::RectTransform;

// `child`'s rectangle inside `parent`'s laid-out one, in screen pixels; placed by hand, so a
// control that is hidden for now still counts.
Rect PlacedIn(const RectTransform& parent, const GameObject& child) {
  const auto* rt = child.GetComponent<RectTransform>();
  const Rect canvas = parent.canvasRect();
  if (!rt || canvas.height <= 0) return parent.screenRect();
  // Pixels per canvas unit: a parent 200 pixels and 100 units high gives 2, so a child at y 800
  // lands at pixel 1600.
  const float s = parent.screenRect().height / canvas.height;
  const engine::Vec3 ls = child.transform().localScale();
  const Rect r = engine::PlaceRect(canvas, *rt, {1, 1}, {ls.x, ls.y});
  return {r.x * s, r.y * s, r.width * s, r.height * s};
}

// Accepts null, so the result of a Find can be passed straight in.
const RectTransform* LaidOut(const engine::Transform* t) {
  if (!t || !t->gameObject().activeInHierarchy()) return nullptr;
  const auto* rt = t->gameObject().GetComponent<RectTransform>();
  return rt && rt->screenRect().height > 0 ? rt : nullptr;
}

}  // namespace

HudBands HudBands::Measure(const PlayHud& hud, int screenHeight) {
  HudBands bands;
  const float height = static_cast<float>(screenHeight);
  if (const engine::Transform* content = hud.transform().Find(PlayHud::kHudPath)) {
    float lowest = height;
    if (const RectTransform* bar = LaidOut(content->Find("TopBar"))) {
      lowest = std::min(lowest, bar->screenRect().y);
      for (const auto& child : bar->gameObject().children())
        lowest = std::min(lowest, PlacedIn(*bar, *child).y);
    }
    if (const RectTransform* hint = LaidOut(content->Find("HintButton")))
      lowest = std::min(lowest, hint->screenRect().y);
    // On a 1920-pixel screen a lowest edge at 1700 gives 220. With nothing found, `lowest` is
    // still the full height and the band is 0.
    bands.top = std::clamp(height - lowest, 0.0f, height);
  }
  if (hud.dailyRewardPanel)
    if (const RectTransform* strip = LaidOut(hud.dailyRewardPanel->transform().Find("Strip")))
      for (const auto& pill : strip->gameObject().children())
        if (pill->activeSelf()) {
          const Rect r = PlacedIn(*strip, *pill);
          // The band so far is the lower bound, so the highest pill top wins in any order.
          bands.bottom = std::clamp(r.y + r.height, bands.bottom, height);
        }
  return bands;
}

HudBands HudBands::InScene() {
  auto* eng = engine::Engine::Current();
  const PlayHud* hud = eng ? eng->FindObjectOfType<PlayHud>() : nullptr;
  return hud ? Measure(*hud, eng->screenHeight()) : HudBands{};
}

}  // namespace Kavro
