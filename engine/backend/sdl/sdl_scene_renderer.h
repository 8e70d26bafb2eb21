// SdlSceneRenderer: draws one frame of the engine's scene and interface with an SDL_Renderer,
// through SDL_RenderGeometry, so the same code runs on a GPU renderer in the window and on the
// software renderer into a surface for headless pictures.
//
// What it draws is decided per component class by its table of draw kinds (sdl_draw_kinds.h):
// the standard table draws MeshRenderer meshes (balls as shaded discs, backdrops as bands),
// SpriteRenderer sprites, WorldText texts, LineRenderer strips, TrailRenderer streaks,
// ParticleSystem bursts, and the colliders of objects that carry no renderer at all, so level
// pieces whose pictures have not been made yet can be played. A front end adds kinds of its own
// through drawKinds(). Then:
//   - The main camera's CameraEffects: its shake moves the view, its flash covers the world.
//   - Then every canvas of the UiSystem on top: images (a sprite with a border in nine slices)
//     and texts, in the same fonts as the world's texts (SdlTextCache).
// Triangles are sorted back to front by view depth within render queue and sorting order, then
// sent in batches: one SDL_RenderGeometry call per run of triangles that share a texture and
// blending. Textures are uploaded once per texture version and cached (SdlTextureCache); a
// texture that repeats is uploaded tiled, so uv beyond 0..1 (bevel walls) repeats instead of
// smearing.
//
// On the software renderer the triangles before the first one of a moving kind (balls, effects,
// trails, lines, world texts) are kept drawn in an SdlLayerCache, and a frame draws again only
// where they changed; the rest of the frame is drawn over a copy of it. The interface's pixels
// are kept too, and copied back while neither it nor anything under it changed.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/sdl/sdl_draw_kinds.h"
#include "engine/backend/sdl/sdl_layer_cache.h"
#include "engine/backend/sdl/sdl_text_cache.h"
#include "engine/backend/sdl/sdl_texture_cache.h"
#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/render/disc_atlas.h"
#include "engine/render/texture2d.h"

namespace engine {

class UiSystem;
struct UiDrawItem;
class Camera;
class SdlTriangleBuilder;
struct SdlSceneView;
struct SdlTriangle;

struct SceneDrawStats {
  int triangles = 0;
  // Of those, the ones left out because boxes drawn after them cover them (see HideUnderBoxes).
  int hidden = 0;
  int batches = 0;
  int uiItems = 0;
  // Of the triangles, the ones in the cached back layer, and the pixels of it drawn this frame.
  int layerTriangles = 0;
  int64_t layerPixelsDrawn = 0;
  // Whether the interface was copied from the last frame instead of drawn.
  bool interfaceKept = false;
};

class SdlSceneRenderer {
 public:
  // `output_format` is the pixel format `renderer` draws into; unknown, the window's is taken,
  // and without a window the back layer is not cached.
  explicit SdlSceneRenderer(SDL_Renderer* renderer, Uint32 output_format = SDL_PIXELFORMAT_UNKNOWN);
  ~SdlSceneRenderer();
  SdlSceneRenderer(const SdlSceneRenderer&) = delete;
  SdlSceneRenderer& operator=(const SdlSceneRenderer&) = delete;

  // Draws the scene seen by Camera::main() into `viewport` (renderer pixels), then the
  // interface of `ui` (may be null). The engine's screen size must already be the viewport's.
  void Draw(Engine& engine, UiSystem* ui, const SDL_Rect& viewport);

  // The colour a bare collider is drawn in; the game decides (by tag, say). Unset: a stone grey.
  std::function<Color(const GameObject&)> bareColliderColor;
  // An extra line drawn at the top-left of the frame (the frame-rate read-out); empty for none.
  std::string overlayText;

  // The kinds components are drawn by; add to it before drawing.
  SdlDrawKinds& drawKinds() { return kinds_; }

  const SceneDrawStats& stats() const { return stats_; }
  // Whether text can be drawn (a font was found).
  bool hasFont() const { return text_.hasFont(); }

 private:
  // Adds the triangles of `o` and its descendants, as the kinds of their components draw them.
  void CollectObject(const GameObject& o, SdlTriangleBuilder& out, int culling_mask);
  // Those of one object's components that the camera sees.
  void CollectComponents(const GameObject& o, SdlTriangleBuilder& out);
  // Whether any object below `o` has a renderer (drawn or not), so `o` needs no stand-in.
  static bool RendererBelow(const GameObject& o);
  // The atlas asset of `engine` (see disc_atlas.h), or null when it has none to decode.
  static std::shared_ptr<Texture2D> AtlasAsset(Engine& engine);
  // Sets up the frame's view from `camera`, with its effects' shake.
  void BeginView(Engine& engine, Camera& camera, const SDL_Rect& viewport);
  // Works out each triangle's blending and sorts them back to front, within queue and order.
  void SortTriangles(std::vector<SdlTriangle>& tris);
  // A key of everything besides the triangles the back layer's pixels depend on.
  uint64_t LayerSettings(SDL_Color background) const;
  // Sorts `tris` and draws them over the backdrop colour `background`: the back layer through the
  // cache when there is one, the rest directly.
  void DrawTriangles(std::vector<SdlTriangle>& tris, SDL_Color background);
  // Sends tris[begin, end) in batches; with `within`, only those whose box meets it.
  void Submit(const std::vector<SdlTriangle>& tris, size_t begin, size_t end,
              const SDL_Rect* within);
  // Marks the triangles of tris[begin, end) that boxes drawn after them in that range cover
  // entirely (see the .cpp).
  void HideUnderBoxes(std::vector<SdlTriangle>& tris, size_t begin, size_t end);
  void DrawUi(UiSystem& ui, const SDL_Rect& viewport);
  void DrawUiItem(const UiDrawItem& item, const SDL_Rect& viewport);
  // Where DrawText puts `text` and its texture; false when nothing is drawn.
  bool PlaceText(const std::string& text, float pixels, bool bold, Color color,
                 const SDL_FRect& box, int alignment, float outline, Color outline_color,
                 const SdlTextCache::Text*& placed, SDL_FRect& at);
  // A key of everything the interface's pixels depend on, and the pixels it may change; false
  // when it has nothing to draw or its pixels are not kept.
  bool InterfaceKey(const std::vector<UiDrawItem>& items, const SDL_Rect& viewport, SDL_Rect& area,
                    uint64_t& key);
  // Keeps the frame's pixels of `area` as the interface's, for the frames that follow.
  void KeepInterface(const SDL_Rect& area, uint64_t key);
  // With an outline the text is drawn in its own colours; without, rendered white and tinted.
  void DrawText(const std::string& text, float pixels, bool bold, Color color, const SDL_FRect& box,
                int alignment, float outline = 0, Color outline_color = {});

  SDL_Renderer* renderer_;
  bool software_ = false;  // SDL's software renderer
  SdlTextureCache textures_;
  SdlTextCache text_;
  // Made by the first frame drawn, from the engine's atlas asset when there is one.
  std::unique_ptr<DiscAtlas> discs_;
  SdlDrawKinds kinds_;

  std::vector<uint8_t> covered_;  // per viewport pixel, for HideUnderBoxes; kept for its memory
  std::unique_ptr<SdlLayerCache> layer_;   // null on GPU renderers and unknown output formats
  std::vector<LayerTriangle> layer_keys_;  // per frame; kept for its memory
  Uint32 output_format_ = SDL_PIXELFORMAT_UNKNOWN;
  // Per frame, for InterfaceKey: where the back layer was drawn again (the whole viewport when the
  // world was drawn directly), the keys of the triangles drawn over it, and the flash colour.
  std::vector<SDL_Rect> layer_damage_;
  std::vector<LayerTriangle> front_keys_;
  SDL_Color flash_{};
  // The interface's pixels as the last frame showed them (see KeepInterface).
  SDL_Texture* interface_texture_ = nullptr;
  SDL_Rect interface_area_{};
  uint64_t interface_key_ = 0;
  bool interface_valid_ = false;
  std::vector<uint8_t> interface_pixels_;
  SceneDrawStats stats_;
  // Per frame: the camera's mapping and the viewport.
  std::unique_ptr<SdlSceneView> view_;
};

}  // namespace engine
