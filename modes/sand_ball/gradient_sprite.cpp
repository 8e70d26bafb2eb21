/*
 * Keeps a quad stretched over the camera's view and recolours it on request. Start takes the main
 * camera and fits the quad, LateUpdate repeats the check each frame, and Fit returns early while
 * the aspect is unchanged.
 */
#include "modes/sand_ball/gradient_sprite.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"

namespace Kavro {

using engine::Vec3;

void GradientSprite::Fields(engine::FieldIO& io) {
  io("topColor", topColor)("bottomColor", bottomColor);
}

void GradientSprite::Awake() {
  instance = this;
  canvasRenderer = GetComponent<engine::MeshRenderer>();
}

void GradientSprite::OnDestroy() {
  if (instance.get() == this) instance.reset();
}

void GradientSprite::Start() {
  cam = engine::Camera::main();
  // No real aspect is 0, so the first Fit can't take its early return.
  aspect = 0;
  Fit();
}

void GradientSprite::LateUpdate() {
  Fit();
}

void GradientSprite::Fit() {
  if (!cam) return;
  // Refitted for every change of the camera's aspect, not only below 9:16: a wider screen (a
  // tablet, a resized window) must not show the camera's background beside the backdrop.
  const float a = cam->aspect();
  if (a == aspect) return;
  aspect = a;
  // One unit short of the far plane, so the quad isn't clipped.
  const float d = cam->farClipPlane - 1.0f;
  transform().SetLocalPosition(Vec3{0, 0, d});
  // View height at depth d: with d = 99 and a 60 degree field of view, 198 * tan(30) is about
  // 114.3.
  const float h = d * 2.0f * std::tan(cam->effectiveFieldOfView() * 0.5f * engine::kDeg2Rad);
  transform().SetLocalScale(Vec3{h * cam->aspect(), h, 1});
}

void GradientSprite::UpdateGradient() {
  auto& rnd = engine::Engine::Get().random();
  auto colour = [&rnd] {
    const float r = rnd.value(), g = rnd.value(), b = rnd.value();
    return engine::Color{r, g, b, 1};
  };
  block = engine::MaterialPropertyBlock{};
  topColor = colour();
  bottomColor = colour();
  block.SetColor("_TopColor", topColor);
  block.SetColor("_BottomColor", bottomColor);
  if (canvasRenderer) canvasRenderer->SetPropertyBlock(block);
}

}  // namespace Kavro
