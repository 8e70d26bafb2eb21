#include "engine/backend/sdl/sdl_texture_cache.h"

#include <algorithm>
#include <cstring>

#include "engine/core/log.h"

namespace engine {

namespace {

// Textures up to this side are uploaded as kTiles x kTiles copies so uv can run past 1.
constexpr int kTileUpTo = 256;
constexpr int kTiles = 4;

}  // namespace

SdlTextureCache::SdlTextureCache(SDL_Renderer* renderer, bool software)
    : renderer_(renderer), software_(software) {}

SdlTextureCache::~SdlTextureCache() {
  for (auto& [id, t] : textures_) {
    DestroyVariants(t);
    if (t.texture) SDL_DestroyTexture(t.texture);
  }
  for (SDL_Texture* t : retired_) SDL_DestroyTexture(t);
}

void SdlTextureCache::BeginFrame() {
  copies_left_ = kCopiesPerFrame;
  for (SDL_Texture* t : retired_) SDL_DestroyTexture(t);
  retired_.clear();
}

std::optional<SDL_BlendMode> SdlTextureCache::MostBlend(SDL_Texture* texture) const {
  const auto it = blend_.find(texture);
  if (it == blend_.end()) return std::nullopt;
  return it->second;
}

void SdlTextureCache::DestroyVariants(SdlCachedTexture& c) {
  if (c.additive || !c.tinted.empty()) ++destroyed_;
  blend_.erase(c.additive);
  if (c.additive) retired_.push_back(c.additive);
  c.additive = nullptr;
  for (auto& [k, t] : c.tinted) {
    if (auto up = upright_.find(t); up != upright_.end()) {
      blend_.erase(up->second);
      retired_.push_back(up->second);
      upright_.erase(up);
    }
    tint_origin_.erase(t);
    blend_.erase(t);
    retired_.push_back(t);
  }
  c.tinted.clear();
}

SDL_Texture* SdlTextureCache::TintedCopy(const Texture2D& source, int tw, int th, SDL_Color color,
                                         bool upright) {
  // Written in place: the software renderer hands out a streaming texture's own pixels.
  SDL_Texture* t =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, tw, th);
  if (!t) return nullptr;
  void* locked = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(t, nullptr, &locked, &pitch) != 0) {
    SDL_DestroyTexture(t);
    return nullptr;
  }
  auto* px = static_cast<uint8_t*>(locked);
  const int w = source.width(), h = source.height();
  // The product of each channel value with the tint's, rounded, looked up.
  uint8_t times[3][256];
  const uint8_t mul[3] = {color.r, color.g, color.b};
  for (int k = 0; k < 3; ++k)
    for (int v = 0; v < 256; ++v) times[k][v] = static_cast<uint8_t>((v * mul[k] + 127) / 255);
  // The first h rows of the copy (its last, upright) hold the tile tinted and repeated across;
  // every later row copies the row a tile above it. A level's first frame makes dozens of these.
  const uint8_t* src = source.pixels().data();
  const size_t row_bytes = static_cast<size_t>(tw) * 4;
  const auto row_at = [&](int y) {
    return px + static_cast<size_t>(upright ? th - 1 - y : y) * pitch;
  };
  for (int y = 0; y < th; ++y) {
    uint8_t* out = row_at(y);
    if (y >= h) {
      std::memcpy(out, row_at(y - h), row_bytes);
      continue;
    }
    const uint8_t* in = src + static_cast<size_t>(y) * w * 4;
    const int first = std::min(w, tw);
    for (int x = 0; x < first; ++x) {
      out[4 * x] = times[0][in[4 * x]];
      out[4 * x + 1] = times[1][in[4 * x + 1]];
      out[4 * x + 2] = times[2][in[4 * x + 2]];
      out[4 * x + 3] = 255;
    }
    for (int x = w; x < tw; x += w)
      std::memcpy(out + static_cast<size_t>(x) * 4, out,
                  static_cast<size_t>(std::min(w, tw - x)) * 4);
  }
  SDL_UnlockTexture(t);
  // A rectangle copy samples the nearest texel, as the triangle filler does.
  SDL_SetTextureScaleMode(t, upright ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  blend_[t] = SDL_BLENDMODE_NONE;
  return t;
}

SDL_Texture* SdlTextureCache::Tinted(SdlCachedTexture& c, SDL_Color color) {
  // A front shade and the wall greys per texture; beyond that, modulate.
  constexpr size_t kMostTints = 32;
  const uint32_t key = (uint32_t{color.r} << 16) | (uint32_t{color.g} << 8) | color.b;
  if (auto it = c.tinted.find(key); it != c.tinted.end()) return it->second;
  // A GPU modulates as fast as it copies; and a frame makes only its share of copies, the rest
  // modulated until a later frame has made theirs, so a level's first frame is not held up.
  if (!software_ || copies_left_ <= 0) return nullptr;
  auto source = c.source.lock();
  if (!c.opaque || !source || c.tinted.size() >= kMostTints) return nullptr;
  int tw = 0, th = 0;
  SDL_QueryTexture(c.texture, nullptr, nullptr, &tw, &th);
  SDL_Texture* t = TintedCopy(*source, tw, th, color, false);
  if (!t) return nullptr;
  --copies_left_;
  c.tinted[key] = t;
  tint_origin_[t] = {&c, color};
  return t;
}

SDL_Texture* SdlTextureCache::Upright(SDL_Texture* tinted) {
  if (auto it = upright_.find(tinted); it != upright_.end()) return it->second;
  if (copies_left_ <= 0) return nullptr;
  const auto origin = tint_origin_.find(tinted);
  if (origin == tint_origin_.end()) return nullptr;
  auto source = origin->second.cache->source.lock();
  if (!source) return nullptr;
  int tw = 0, th = 0;
  SDL_QueryTexture(tinted, nullptr, nullptr, &tw, &th);
  SDL_Texture* t = TintedCopy(*source, tw, th, origin->second.color, true);
  if (!t) return nullptr;
  --copies_left_;
  upright_[tinted] = t;
  return t;
}

SdlCachedTexture* SdlTextureCache::Upload(const std::shared_ptr<Texture2D>& texture, bool tiled) {
  if (!texture || texture->width() <= 0 || texture->height() <= 0) return nullptr;
  const int w = texture->width(), h = texture->height();
  const int tiles = tiled && w <= kTileUpTo && h <= kTileUpTo ? kTiles : 1;
  SdlCachedTexture& c = textures_[texture->id()];
  if (c.texture && c.version == texture->version() && !c.source.expired() && c.tiles >= tiles)
    return &c;
  // Triangles of this frame may still name the old copies: they go once the frame is drawn.
  blend_.erase(c.texture);
  DestroyVariants(c);
  if (c.texture) {
    retired_.push_back(c.texture);
    ++destroyed_;
  }
  c.tiles = tiles;
  const int tw = w * c.tiles, th = h * c.tiles;
  // The software renderer's streaming textures hand out their own pixels to write into; a GPU's
  // static ones take a copy.
  c.texture =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                        software_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, tw, th);
  if (!c.texture) {
    Log::Error("[SdlTextureCache] texture {} cannot be made: {}", texture->name(), SDL_GetError());
    return nullptr;
  }
  // Rows go up in the same order as uv's v, so v needs no flip.
  const auto& src = texture->pixels();
  const auto fill = [&](uint8_t* px, size_t pitch) {
    const size_t row_bytes = static_cast<size_t>(w) * 4;
    for (int y = 0; y < th; ++y) {
      uint8_t* out = px + static_cast<size_t>(y) * pitch;
      if (y >= h) {
        std::memcpy(out, px + static_cast<size_t>(y - h) * pitch, static_cast<size_t>(tw) * 4);
        continue;
      }
      for (int tx = 0; tx < c.tiles; ++tx)
        std::memcpy(out + static_cast<size_t>(tx) * row_bytes,
                    src.data() + static_cast<size_t>(y) * row_bytes, row_bytes);
    }
  };
  void* locked = nullptr;
  int pitch = 0;
  if (software_ && SDL_LockTexture(c.texture, nullptr, &locked, &pitch) == 0) {
    fill(static_cast<uint8_t*>(locked), static_cast<size_t>(pitch));
    SDL_UnlockTexture(c.texture);
  } else {
    std::vector<uint8_t> pixels(static_cast<size_t>(tw) * th * 4);
    fill(pixels.data(), static_cast<size_t>(tw) * 4);
    SDL_UpdateTexture(c.texture, nullptr, pixels.data(), tw * 4);
  }
  SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(c.texture, SDL_ScaleModeLinear);
  bool opaque = true;
  for (size_t i = 3; i < src.size() && opaque; i += 4) opaque = src[i] == 255;
  blend_[c.texture] = opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
  c.opaque = opaque;
  c.version = texture->version();
  c.source = texture;
  return &c;
}

SDL_Texture* SdlTextureCache::Additive(SdlCachedTexture& c) {
  if (c.additive || !c.texture) return c.additive ? c.additive : c.texture;
  auto source = c.source.lock();
  if (!source) return c.texture;
  int tw = 0, th = 0;
  SDL_QueryTexture(c.texture, nullptr, nullptr, &tw, &th);
  c.additive =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, tw, th);
  if (!c.additive) return c.texture;
  std::vector<uint8_t> tiled(static_cast<size_t>(tw) * th * 4);
  const int w = source->width(), h = source->height();
  for (int y = 0; y < th; ++y)
    for (int x = 0; x < tw; x += w)
      std::copy_n(source->pixels().data() + static_cast<size_t>(y % h) * w * 4,
                  static_cast<size_t>(w) * 4, tiled.data() + (static_cast<size_t>(y) * tw + x) * 4);
  SDL_UpdateTexture(c.additive, nullptr, tiled.data(), tw * 4);
  SDL_SetTextureBlendMode(c.additive, SDL_BLENDMODE_ADD);
  blend_[c.additive] = SDL_BLENDMODE_ADD;
  SDL_SetTextureScaleMode(c.additive, SDL_ScaleModeLinear);
  return c.additive;
}

}  // namespace engine
