// SdlTriangleBuilder: what a draw kind (sdl_draw_kind.h) draws with. It turns world-space shapes
// into the frame's screen triangles through the frame's view, and hands out the renderer's
// texture and text caches and the disc atlas the shapes are textured from.
//
// One is made per frame by SdlSceneRenderer; the triangles it adds are sorted and batched after
// every object has been collected, so a kind only says what to draw, never when. Shapes with a
// corner behind the camera are left out whole.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <functional>
#include <vector>

#include "engine/backend/sdl/sdl_scene_renderer_parts.h"
#include "engine/backend/sdl/sdl_text_cache.h"
#include "engine/backend/sdl/sdl_texture_cache.h"
#include "engine/core/math.h"
#include "engine/render/disc_atlas.h"

namespace engine {

class GameObject;

class SdlTriangleBuilder {
 public:
  SdlTriangleBuilder(std::vector<SdlTriangle>& out, const SdlSceneView& view,
                     SdlTextureCache& textures, SdlTextCache& text, DiscAtlas& discs,
                     const std::function<Color(const GameObject&)>& bare_collider_color);

  const SdlSceneView& view() const { return view_; }
  SdlTextureCache& textures() { return textures_; }
  SdlTextCache& text() { return text_; }
  // The colour the game gives a bare collider of `o` (see SdlSceneRenderer::bareColliderColor).
  Color BareColliderColor(const GameObject& o) const;

  // Whether the triangles added from now on are of a kind that moves every frame (see
  // SdlTriangle::moving). The renderer sets it from the kind before each call.
  void SetMoving(bool moving) { moving_ = moving; }
  // How many triangles the frame holds so far, for a kind that works on the ones it just added.
  size_t count() const { return out_.size(); }

  // One screen triangle: corners in renderer pixels with their view depths and colours, uv (or
  // null) into `texture` (or null). Opaque ones, below the transparent queue, grow by a third of a
  // pixel against the cracks the software rasteriser leaves along shared edges.
  void Triangle(const SDL_FPoint p[3], const float depth[3], const SDL_Color c[3],
                const SDL_FPoint* uv, SDL_Texture* texture, int queue, int order);
  // A flat polygon in world space as a fan, one colour per point (repeating when fewer), its
  // depths moved by `bias`.
  void Fan(const std::vector<Vec3>& points, const std::vector<Color>& colors, int queue, int order,
           float bias);
  // A square of half side `half` around a world point, in the world's x-y plane.
  void Square(Vec3 centre, float half, Color color, int queue, int order);
  // A textured screen quad (corners around it, uv likewise) at one depth, as it is: pictures with
  // soft edges need no growing against cracks.
  void Picture(const SDL_FPoint p[4], const SDL_FPoint uv[4], SDL_Color c, float depth,
               SDL_Texture* texture, int queue, int order);
  // A picture of the disc atlas facing the camera: `radius` is the disc's, in world units. Discs
  // always count as moving.
  void Disc(Vec3 centre, float radius, DiscAtlas::Picture what, Color c, bool additive, int queue,
            int order);
  // The two triangles from `first` on (a quad whose screen corners are `corners`): when they are
  // opaque, plainly copied and make a box on screen (a soil cell's front seen square on), they
  // become the pair the software rasteriser copies as one rectangle, several times faster than it
  // fills triangles; others stay as they are.
  void AsScreenRectangle(const SDL_FPoint corners[4], size_t first);

 private:
  std::vector<SdlTriangle>& out_;
  const SdlSceneView& view_;
  SdlTextureCache& textures_;
  SdlTextCache& text_;
  DiscAtlas& discs_;
  const std::function<Color(const GameObject&)>& bare_collider_color_;
  bool moving_ = false;
};

}  // namespace engine
