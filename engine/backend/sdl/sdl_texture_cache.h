// SdlTextureCache: the renderer's copies of the engine's textures, uploaded once per texture
// version, and the variants the software renderer draws faster: tiled copies for uv beyond 0..1,
// additive copies, copies with a tint multiplied in and those turned upright for rectangle copies.
//
// A copy that is replaced or dropped mid-frame may still be named by that frame's triangles, so
// it is retired and destroyed when the next frame begins (BeginFrame). Owned by SdlSceneRenderer;
// draw kinds reach it through SdlTriangleBuilder::textures().
#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/render/texture2d.h"

namespace engine {

struct SdlCachedTexture {
  uint64_t version = 0;
  SDL_Texture* texture = nullptr;
  // The same pixels blended additively, made when something asks for it.
  SDL_Texture* additive = nullptr;
  // Opaque copies with a colour multiplied in, by packed RGB (see SdlTextureCache::Tinted).
  std::map<uint32_t, SDL_Texture*> tinted;
  bool opaque = false;
  // The copy holds tiles x tiles repeats of the picture.
  int tiles = 1;
  std::weak_ptr<Texture2D> source;
};

class SdlTextureCache {
 public:
  // `software`: `renderer` is SDL's software renderer, for which the tinted copies pay.
  SdlTextureCache(SDL_Renderer* renderer, bool software);
  ~SdlTextureCache();
  SdlTextureCache(const SdlTextureCache&) = delete;
  SdlTextureCache& operator=(const SdlTextureCache&) = delete;

  // Destroys the copies the last frame retired and gives this frame its share of tinted copies.
  void BeginFrame();

  // The texture's copy on the renderer; null for an empty texture or when none can be made.
  // `tiled`: as kTiles x kTiles copies when small, for a mesh whose uv runs past 1; a sprite or
  // image uses the picture once.
  SdlCachedTexture* Upload(const std::shared_ptr<Texture2D>& texture, bool tiled = false);
  // The copy blended additively (the plain copy when none can be made).
  SDL_Texture* Additive(SdlCachedTexture& c);
  // `c` with `color` multiplied in, for triangles of one colour: the software renderer copies
  // unmodulated, unblended texture pixels several times faster than it modulates them. Null when
  // the texture already has its share of colours, or the frame its share of copies (the caller
  // modulates instead).
  SDL_Texture* Tinted(SdlCachedTexture& c, SDL_Color color);
  // The tint `tinted` (one Tinted made) with its rows turned over, made when first asked for.
  SDL_Texture* Upright(SDL_Texture* tinted);

  // How triangles of `texture` blend at most: none for a copy without a clear pixel; nothing
  // for a texture this cache did not make (a text's).
  std::optional<SDL_BlendMode> MostBlend(SDL_Texture* texture) const;
  // Counts textures destroyed: a texture made later may reuse an address a cached key holds.
  uint64_t destroyedCount() const { return destroyed_; }
  bool software() const { return software_; }

 private:
  // `source` tiled to tw x th with `color` multiplied in; `upright` turns the rows over.
  SDL_Texture* TintedCopy(const Texture2D& source, int tw, int th, SDL_Color color, bool upright);
  void DestroyVariants(SdlCachedTexture& c);

  SDL_Renderer* renderer_;
  bool software_;
  // Tinted and upright copies a frame may still make (a 1024-pixel square copy costs about a
  // millisecond), reset as each frame begins.
  static constexpr int kCopiesPerFrame = 8;
  int copies_left_ = 0;
  std::vector<SDL_Texture*> retired_;
  std::map<uint64_t, SdlCachedTexture> textures_;  // by texture id
  std::unordered_map<SDL_Texture*, SDL_BlendMode> blend_;
  struct TintOrigin {
    SdlCachedTexture* cache;
    SDL_Color color;
  };
  std::unordered_map<SDL_Texture*, TintOrigin> tint_origin_;  // by tinted texture
  std::unordered_map<SDL_Texture*, SDL_Texture*> upright_;    // tinted texture -> turned over
  uint64_t destroyed_ = 0;
};

}  // namespace engine
