// SdlDrawKind: how one class of component is drawn. SdlSceneRenderer walks the scene and, for each
// live, enabled component on an active object its camera sees, asks its SdlDrawKinds table for the
// kind registered under the component's class and lets it add triangles. A new picture (a basket,
// a bumper, a wheel) is a new kind in the table, not a branch in the renderer.
//
// Contract for a kind:
//   - Collect adds the component's triangles through the builder (sdl_triangle_builder.h) and
//     nothing else: no SDL calls, no changes to the scene, no drawing of other components. The
//     builder's shapes are world-space and depth-sorted afterwards, so the order a kind adds its
//     triangles in matters only between triangles of equal queue, order and depth.
//   - It is called once per frame per component, in the frame's draw; it may keep state between
//     frames (a trail's points), keyed by the component's id, since components come and go.
//   - Its stage says when, within its object, it is asked (see SdlDrawStage); moves() says whether
//     its triangles change from frame to frame (a ball, a text, an effect): the first moving
//     triangle ends the back layer a software renderer keeps drawn, so a still kind that claims
//     to move only costs speed, while a moving kind that claims to stay would leave stale pixels.
//   - Units: world units in, renderer pixels out, through builder.view().
#pragma once

#include <memory>

#include "engine/core/math.h"
#include "engine/render/material.h"
#include "engine/render/texture2d.h"

namespace engine {

class Component;
class GameObject;
class Renderer;
class SdlTriangleBuilder;
class Transform;

// Within one object: every Picture kind in the order of its components, then every Effect kind,
// then, only when the object carries no Renderer at all, every StandIn kind.
enum class SdlDrawStage {
  Picture,  // a Renderer's own picture; the component must derive from Renderer
  Effect,   // drawn over the object's pictures from a component that is not a renderer (particles)
  StandIn,  // a stand-in for a picture not made yet (a bare collider)
};

// A Picture kind's renderer with its look worked out: a property block's values win over the
// material's.
struct SdlRendererLook {
  const Renderer& renderer;
  std::shared_ptr<Material> material;  // the first shared one; may be null
  const MaterialPropertyBlock& block;
  Color color;                         // "_Color", white without a material
  std::shared_ptr<Texture2D> texture;  // "_MainTex"; may be null
  int queue;                           // the material's render queue, or geometry
  int order;                           // the renderer's sorting order
};

struct SdlDrawInput {
  const GameObject& object;
  const Component& component;
  const Transform& transform;   // the object's
  const SdlRendererLook* look;  // for Picture kinds; null for the others
};

class SdlDrawKind {
 public:
  virtual ~SdlDrawKind() = default;
  virtual SdlDrawStage stage() const { return SdlDrawStage::Picture; }
  virtual bool moves() const { return false; }
  virtual void Collect(const SdlDrawInput& in, SdlTriangleBuilder& out) = 0;
};

}  // namespace engine
