// GradientSprite: the backdrop of the truck levels, a quad just inside the main camera's far
// plane that fills the view, drawn with a gradient material that reads "_TopColor" and
// "_BottomColor". It fits itself to the camera when it starts and again whenever the camera's
// aspect changes (a resized window); UpdateGradient() draws two new random colours.
// Scene fields: "topColor", "bottomColor" (the material's own colours until UpdateGradient).
#pragma once

#include "engine/core/component.h"
#include "engine/core/single_instance.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"

namespace Kavro {

class GradientSprite : public engine::Component {
  KAVRO_COMPONENT(GradientSprite)
 public:
  static constexpr float kMaxAspect = 0.5625f;
  // The live GradientSprite, found by type: one by the game's design.
  static constexpr engine::SingleInstance<GradientSprite> instance{};

  engine::Ref<engine::MeshRenderer> canvasRenderer;
  engine::Ref<engine::Camera> cam;
  float aspect = 0;
  engine::Color topColor = engine::Color::White(), bottomColor = engine::Color::White();
  engine::MaterialPropertyBlock block;

  void Fields(engine::FieldIO& io) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void LateUpdate() override;

  void Fit();
  void UpdateGradient();
};

}  // namespace Kavro
