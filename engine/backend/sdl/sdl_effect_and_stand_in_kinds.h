// The draw kinds of components that are not renderers (see sdl_draw_kind.h for the contract):
// particle bursts over an object's pictures, and bare colliders standing in for pictures that
// have not been made yet, so such level pieces can be played. Triggers stay invisible.
#pragma once

#include "engine/backend/sdl/sdl_draw_kind.h"

namespace engine {

// A playing ParticleSystem as a burst worked out from the effect's own clock, so it needs no
// state: soft round dots (additive when the system says so), or coloured paper squares for an
// object named as confetti.
class SdlParticleKind : public SdlDrawKind {
 public:
  SdlDrawStage stage() const override { return SdlDrawStage::Effect; }
  bool moves() const override { return true; }
  void Collect(const SdlDrawInput& in, SdlTriangleBuilder& out) override;
};

// A CircleCollider2D as a lit ball: bright towards the light, dark at the rim.
class SdlCircleColliderKind : public SdlDrawKind {
 public:
  SdlDrawStage stage() const override { return SdlDrawStage::StandIn; }
  void Collect(const SdlDrawInput& in, SdlTriangleBuilder& out) override;
};

// A BoxCollider2D as its box, a little lighter at the top.
class SdlBoxColliderKind : public SdlDrawKind {
 public:
  SdlDrawStage stage() const override { return SdlDrawStage::StandIn; }
  void Collect(const SdlDrawInput& in, SdlTriangleBuilder& out) override;
};

// A PolygonCollider2D as each of its paths filled flat (as a fan from its first point).
class SdlPolygonColliderKind : public SdlDrawKind {
 public:
  SdlDrawStage stage() const override { return SdlDrawStage::StandIn; }
  void Collect(const SdlDrawInput& in, SdlTriangleBuilder& out) override;
};

}  // namespace engine
