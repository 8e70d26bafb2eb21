// SdlSceneRenderer: draws one frame of the engine's scene and interface with an SDL_Renderer,
// through SDL_RenderGeometry, so the same code runs on a GPU renderer in the window and on the
// software renderer into a surface for headless pictures.
//
// What it draws, generically from what objects carry:
//   - MeshRenderer + MeshFilter meshes (soil fronts, bevels, backdrop quads): material
//     "_Color" and "_MainTex" (a property block's values win), vertex colours, "_TopColor" and
//     "_BottomColor" as a vertical gradient over the mesh; lit from the vertex normals (see
//     Shade in the .cpp).
//   - Balls (the built-in "Sphere" mesh with an untextured material) as a shaded disc: two quads
//     of the DiscAtlas, the ball tinted by its colour and a white highlight whose strength follows
//     the material's "_Glossiness". Four triangles instead of the sphere's 960, and every ball of
//     a frame shares one texture, so balls batch.
//   - SpriteRenderer sprites, LineRenderer strips, TrailRenderer streaks, WorldText texts.
//   - ParticleSystem bursts as soft round dots (additive when the system says so); confetti as
//     coloured paper squares.
//   - Colliders on objects that carry no renderer at all, as shaded discs and flat shapes, so
//     level pieces whose pictures have not been made yet can be played; triggers stay invisible.
//   - The main camera's CameraEffects: its shake moves the view, its flash covers the world.
//   - Then every canvas of the UiSystem on top: images (a sprite with a border in nine slices)
//     and texts, in the same fonts as the world's texts (SdlTextCache).
// Triangles are sorted back to front by view depth within render queue and sorting order, then
// sent in batches: one SDL_RenderGeometry call per run of triangles that share a texture and
// blending. Textures are uploaded once per texture version and cached; a texture that repeats is
// uploaded tiled, so uv beyond 0..1 (bevel walls) repeats instead of smearing.
//
// On the software renderer the triangles before the first one of a moving kind (balls, effects,
// trails, lines, world texts) are kept drawn in an SdlLayerCache, and a frame draws again only
// where they changed; the rest of the frame is drawn over a copy of it. The interface's pixels
// are kept too, and copied back while neither it nor anything under it changed.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/backend/sdl/sdl_layer_cache.h"
#include "engine/backend/sdl/sdl_text_cache.h"
#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/render/disc_atlas.h"
#include "engine/render/texture2d.h"

namespace engine {

class UiSystem;
struct UiDrawItem;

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

  // The colour a bare collider is drawn in; the game decides (by tag, say). Unset: by layer.
  std::function<Color(const GameObject&)> bareColliderColor;
  // An extra line drawn at the top-left of the frame (the frame-rate read-out); empty for none.
  std::string overlayText;

  const SceneDrawStats& stats() const { return stats_; }
  // Whether text can be drawn (a font was found).
  bool hasFont() const { return text_.hasFont(); }

 private:
  struct Tri;
  struct CachedTexture {
    uint64_t version = 0;
    SDL_Texture* texture = nullptr;
    // The same pixels blended additively, made when something asks for it.
    SDL_Texture* additive = nullptr;
    // Opaque copies with a colour multiplied in, by packed RGB (see Tinted).
    std::map<uint32_t, SDL_Texture*> tinted;
    bool opaque = false;
    int tiles = 1;
    std::weak_ptr<Texture2D> source;
  };
  struct TrailState {
    std::deque<std::pair<Vec3, double>> points;
    uint64_t clear_count = 0;
  };

  // The texture's copy on the renderer. `tiled`: as kTiles x kTiles copies when small, for a mesh
  // whose uv runs past 1; a sprite or image uses the picture once.
  CachedTexture* Upload(const std::shared_ptr<Texture2D>& texture, bool tiled = false);
  void CollectObject(const GameObject& o, std::vector<Tri>& out, int culling_mask);
  // Draws `tris` over the backdrop colour `background`: the back layer through the cache when
  // there is one, the rest directly.
  void DrawTriangles(std::vector<Tri>& tris, SDL_Color background);
  // Sends tris[begin, end) in batches; with `within`, only those whose box meets it.
  void Submit(const std::vector<Tri>& tris, size_t begin, size_t end, const SDL_Rect* within);
  // Marks the triangles of tris[begin, end) that boxes drawn after them in that range cover
  // entirely (see the .cpp).
  void HideUnderBoxes(std::vector<Tri>& tris, size_t begin, size_t end);
  // Two opaque, plainly copied triangles of a tint that make a box on screen (a soil cell's front
  // seen square on) become the pair the software rasteriser copies as one rectangle, several
  // times faster than it fills triangles; others stay as they are.
  void AsScreenRectangle(const SDL_FPoint corners[4], Tri& first, Tri& second);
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
  SDL_Texture* Additive(CachedTexture& c);
  // `c` with `color` multiplied in, for triangles of one colour: the software renderer copies
  // unmodulated, unblended texture pixels several times faster than it modulates them. Null when
  // the texture already has its share of colours (the caller modulates instead).
  SDL_Texture* Tinted(CachedTexture& c, SDL_Color color);
  // `source` tiled to tw x th with `color` multiplied in; `upright` turns the rows over.
  SDL_Texture* TintedCopy(const Texture2D& source, int tw, int th, SDL_Color color, bool upright);
  // The tint `tinted` (one Tinted made) with its rows turned over, made when first asked for.
  SDL_Texture* Upright(SDL_Texture* tinted);
  void DestroyVariants(CachedTexture& c);

  SDL_Renderer* renderer_;
  bool software_ = false;  // SDL's software renderer, which AsScreenRectangle speeds up
  // Tinted and upright copies a frame may still make (a 1024-pixel square copy costs about a
  // millisecond), reset as each frame is drawn.
  static constexpr int kTintCopiesPerFrame = 8;
  int copies_left_ = 0;
  // Copies replaced or dropped this frame, destroyed when the next frame begins.
  std::vector<SDL_Texture*> retired_;
  SdlTextCache text_;
  DiscAtlas discs_;
  std::map<uint64_t, CachedTexture> textures_;
  std::map<uint64_t, TrailState> trails_;
  // How each uploaded texture blends at most: none for one without a clear pixel, so its
  // triangles skip blending unless their colours fade them (see DrawTriangles).
  std::unordered_map<SDL_Texture*, SDL_BlendMode> texture_blend_;
  struct TintOrigin {
    CachedTexture* cache;
    SDL_Color color;
  };
  std::unordered_map<SDL_Texture*, TintOrigin> tint_origin_;  // by tinted texture
  std::unordered_map<SDL_Texture*, SDL_Texture*> upright_;    // tinted texture -> turned over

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
  // Counts textures this renderer destroyed: a texture made later may reuse an address the
  // cached layer's keys hold.
  uint64_t textures_destroyed_ = 0;
  SceneDrawStats stats_;
  // Per frame: the camera's mapping and the viewport.
  struct View;
  std::unique_ptr<View> view_;
};

}  // namespace engine
