// SdlDrawKind: how one class of component is drawn. SdlSceneRenderer walks the scene and, for each
// live, enabled component on an active object its camera sees, asks its SdlDrawKinds table for the
// kind registered under the component's class and lets it add triangles. A new picture (a basket,
// a bumper, a wheel) is a new kind in the table, not a branch in the renderer.
//
// Contract for a kind:
//   - Collect adds the component's triangles through the builder (sdl_triangle_builder.h) and
//     does nothing else: no SDL calls of its own (textures and texts come from the builder's
//     caches), no changes to the scene, no drawing of other components. Triangles are sorted by
//     queue, order and depth afterwards, so the order a kind adds them in matters only between
//     triangles equal in all three.
//   - It is called once per frame per component, in the frame's draw; it may keep state between
//     frames (a trail's points), keyed by the component's id, since components come and go.
//   - Its stage says when, within its object, it is asked (see SdlDrawStage).
//   - moves() says whether its triangles change from frame to frame (a ball, a text, an effect).
//     A software renderer keeps the triangles before the first moving one drawn in a back layer
//     and draws that again only where it changed: a kind that moves but says it does not makes
//     the layer redraw where it went each frame, and one that stays but says it moves keeps
//     everything drawn after it out of the layer. Either way the pixels are the same.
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
