// SdlSceneRenderer: draws one frame of the engine's scene and interface with an SDL_Renderer,
// through SDL_RenderGeometry, so the same code runs on a GPU renderer in the window and on the
// software renderer into a surface for headless pictures.
//
// What it draws, generically from what objects carry:
//   - MeshRenderer + MeshFilter meshes (soil fronts, bevels, balls, backdrop quads): material
//     "_Color" and "_MainTex" (a property block's values win), vertex colours, "_TopColor" and
//     "_BottomColor" as a vertical gradient over the mesh; lit from the vertex normals (see
//     Shade in the .cpp).
//   - SpriteRenderer sprites, LineRenderer strips, TrailRenderer streaks, ParticleSystem bursts.
//   - Colliders on objects that carry no renderer at all, as shaded discs and flat shapes, so
//     level pieces whose pictures have not been made yet can be played; triggers stay invisible.
//   - Then every canvas of the UiSystem on top: images and texts (DejaVu through SDL2_ttf).
// Triangles are sorted back to front by view depth within render queue and sorting order.
// Textures are uploaded once per texture version and cached; a texture that repeats is uploaded
// tiled, so uv beyond 0..1 (bevel walls) repeats instead of smearing.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/render/texture2d.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

class UiSystem;
struct UiDrawItem;

struct SceneDrawStats {
  int triangles = 0;
  int batches = 0;
  int uiItems = 0;
};

class SdlSceneRenderer {
 public:
  explicit SdlSceneRenderer(SDL_Renderer* renderer);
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
  bool hasFont() const { return !font_path_.empty(); }

 private:
  struct Tri;
  struct CachedTexture {
    uint64_t version = 0;
    SDL_Texture* texture = nullptr;
    int tiles = 1;
    std::weak_ptr<Texture2D> source;
  };
  struct CachedText {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    uint64_t last_used = 0;
  };
  struct TrailState {
    std::deque<std::pair<Vec3, double>> points;
    uint64_t clear_count = 0;
  };

  CachedTexture* Upload(const std::shared_ptr<Texture2D>& texture);
  void CollectObject(const GameObject& o, std::vector<Tri>& out, int culling_mask);
  void DrawTriangles(std::vector<Tri>& tris);
  void DrawUi(UiSystem& ui, const SDL_Rect& viewport);
  void DrawUiItem(const UiDrawItem& item, const SDL_Rect& viewport);
  void DrawText(const std::string& text, float pixels, bool bold, Color color, const SDL_FRect& box,
                int alignment);
  TTF_Font* Font(int pixels, bool bold);

  SDL_Renderer* renderer_;
  std::map<uint64_t, CachedTexture> textures_;
  std::map<std::string, CachedText> texts_;
  std::map<int, TTF_Font*> fonts_;
  std::map<uint64_t, TrailState> trails_;
  std::string font_path_, bold_font_path_;
  bool ttf_started_ = false;
  uint64_t frame_ = 0;
  SceneDrawStats stats_;
  // Per frame: the camera's mapping and the viewport.
  struct View;
  std::unique_ptr<View> view_;
};

}  // namespace engine
