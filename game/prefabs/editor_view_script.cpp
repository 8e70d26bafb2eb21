/*
 * Publishes the view that woke last through a shared reference. Showing it activates the content
 * first, then switches both safe-zone bars on or off together from the current pixel size.
 */
#include "game/prefabs/editor_view_script.h"

#include <cstdint>

#include "engine/core/engine.h"
#include "engine/render/camera.h"

namespace Kavro {

void EditorViewScript::Fields(engine::FieldIO& io) {
  io("container", container)("safeZoneTop", safeZoneTop)("safeZoneBottom", safeZoneBottom);
  io("bannerAd", bannerAd);
}

void EditorViewScript::Awake() {
  instance = this;
}

void EditorViewScript::OnDestroy() {
  // Leaves the reference alone when another view has taken it over since.
  if (instance == this) instance.reset();
}

void EditorViewScript::Show() {
  if (container) container->SetActive(true);
  UpdateGUI(false);
}

// 1080 x 2340 gives 2160 < 2340, so bars; 1000 x 2000 is exactly half and gets none.
bool EditorViewScript::NeedsSafeZones(int width, int height) {
  // w / h < 0.5 without rounding: 2w < h, in 64 bits so no side can overflow.
  return height > 0 && 2 * static_cast<int64_t>(width) < static_cast<int64_t>(height);
}

void EditorViewScript::UpdateGUI(bool /*showAd*/) {
  // With neither camera nor engine, 1 x 1 keeps the bars hidden.
  int width = 1, height = 1;
  if (const engine::Camera* cam = engine::Camera::main()) {
    width = cam->pixelWidth();
    height = cam->pixelHeight();
  } else if (const engine::Engine* eng = engine::Engine::Current()) {
    width = eng->screenWidth();
    height = eng->screenHeight();
  }
  const bool bars = NeedsSafeZones(width, height);
  if (safeZoneTop) safeZoneTop->SetActive(bars);
  if (safeZoneBottom) safeZoneBottom->SetActive(bars);
}

}  // namespace Kavro
