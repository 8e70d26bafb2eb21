/*
 * Converts the blast's world position into a canvas offset and pins the flash there. Show works
 * without a screen flow too: it then keeps its current parent, takes the screen size as the canvas
 * and assumes a centred pivot.
 */
#include "game/explosion.h"

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "game/ports/screen_flow.h"

namespace Kavro {

void Explosion::Show(float size) {
  auto* flow = ScreenFlow::Current();
  parentTRN = flow ? flow->gameViewTransform() : nullptr;
  canvasTRN = flow ? flow->canvasTransform() : nullptr;
  const engine::Vec2 pivot = flow ? flow->canvasPivot() : engine::Vec2{0.5f, 0.5f};
  // Where it was instantiated: the blast in the world.
  const engine::Vec3 world = transform().position();

  if (parentTRN) transform().SetParent(parentTRN, false);
  transform().SetLocalScale({size, size, size});
  if (flow) {
    sizeDelta = flow->canvasSize();
  } else {
    auto& eng = engine::Engine::Get();
    sizeDelta = {static_cast<float>(eng.screenWidth()), static_cast<float>(eng.screenHeight())};
  }

  engine::Vec2 v = pivot;
  if (auto* camera = engine::Camera::main()) v = camera->WorldToViewportPoint(world).xy();
  // On a 1920 x 1080 canvas with a centred pivot, viewport point (0.75, 0.5) becomes (480, 0).
  currentPos = {(v.x - pivot.x) * sizeDelta.x, (v.y - pivot.y) * sizeDelta.y, -1.0f};
  transform().SetLocalPosition(currentPos);

  engine::Engine::Get().Destroy(&gameObject(), kLifetime);
}

}  // namespace Kavro
