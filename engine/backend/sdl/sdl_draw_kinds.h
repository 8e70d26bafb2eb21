// SdlDrawKinds: the table of draw kinds (sdl_draw_kind.h) SdlSceneRenderer draws with, keyed by
// the class of component each draws. A component is drawn by the kind registered under its
// KAVRO_COMPONENT class (a subclass that declares no class of its own is drawn as its parent);
// components of a class with no kind are not drawn.
//
// Standard() lists the engine's own kinds in one place. A front end adds its own through
// SdlSceneRenderer::drawKinds() before drawing, for component classes the engine does not know.
#pragma once

#include <memory>
#include <type_traits>
#include <unordered_map>

#include "engine/backend/sdl/sdl_draw_kind.h"
#include "engine/core/check.h"
#include "engine/core/component.h"
#include "engine/render/renderer.h"

namespace engine {

class SdlDrawKinds {
 public:
  // The engine's kinds: meshes (balls and backdrops among them), sprites, world texts, lines,
  // trails, particle bursts, and bare circle, box and polygon colliders.
  static SdlDrawKinds Standard();

  // Draws components of class T with `kind`, in place of any kind T had. A Picture kind is for a
  // Renderer class only: the renderer draws it with the look of that renderer's material.
  template <class T>
  void Add(std::unique_ptr<SdlDrawKind> kind) {
    static_assert(DeclaresComponentType<T>, "register the class that declares KAVRO_COMPONENT");
    KAVRO_CHECK(kind, , "Add without a kind: pass a made SdlDrawKind");
    constexpr bool is_renderer = std::is_base_of_v<Renderer, T>;
    KAVRO_CHECK(kind->stage() != SdlDrawStage::Picture || is_renderer, ,
                "a Picture kind for a class that is not a Renderer: give the kind the Effect or "
                "StandIn stage");
    kinds_[T::StaticTypeId()] = std::move(kind);
  }

  // The kind that draws `c`, or null.
  SdlDrawKind* Find(const Component& c) const {
    const auto it = kinds_.find(c.TypeId());
    return it == kinds_.end() ? nullptr : it->second.get();
  }

 private:
  std::unordered_map<ComponentTypeId, std::unique_ptr<SdlDrawKind>> kinds_;
};

}  // namespace engine
