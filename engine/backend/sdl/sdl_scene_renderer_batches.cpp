// SdlSceneRenderer, the batching half: triangles sorted back to front, left out where boxes drawn
// later cover them, the still back of the world kept in the SdlLayerCache on the software
// renderer, and sent in batches of one texture and blending.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <unordered_map>

#include "engine/backend/sdl/sdl_scene_renderer.h"
#include "engine/backend/sdl/sdl_scene_renderer_parts.h"
#include "engine/render/material.h"

namespace engine {

void SdlSceneRenderer::HideUnderBoxes(std::vector<SdlTriangle>& tris, size_t begin, size_t end) {
  // Front to back, so a box hides only what is drawn before it. A triangle counts as hidden when
  // every pixel of its bounding box, a pixel wider all round than the rasteriser can reach, lies
  // under boxes: the walls between untouched soil cells, which no one sees.
  const SDL_Rect& rect = view_->rect;
  if (rect.w <= 0 || rect.h <= 0) return;
  if (std::none_of(tris.begin() + static_cast<std::ptrdiff_t>(begin),
                   tris.begin() + static_cast<std::ptrdiff_t>(end),
                   [](const SdlTriangle& t) { return t.box; }))
    return;
  covered_.assign(static_cast<size_t>(rect.w) * rect.h, 0);
  bool any = false;
  for (size_t k = end; k-- > begin;) {
    SdlTriangle& t = tris[k];
    const auto [x0, y0, x1, y1] = t.bounds();
    if (!std::isfinite(x0) || !std::isfinite(x1) || !std::isfinite(y0) || !std::isfinite(y1))
      continue;
    if (t.box) {
      // Its box is whole pixels [x0, x1) x [y0, y1).
      const int bx0 = std::max(0, static_cast<int>(x0) - rect.x);
      const int bx1 = std::min(rect.w, static_cast<int>(x1) - rect.x);
      const int by0 = std::max(0, static_cast<int>(y0) - rect.y);
      const int by1 = std::min(rect.h, static_cast<int>(y1) - rect.y);
      for (int y = by0; y < by1 && bx0 < bx1; ++y)
        std::memset(covered_.data() + static_cast<size_t>(y) * rect.w + bx0, 1,
                    static_cast<size_t>(bx1 - bx0));
      any = true;
      continue;
    }
    if (!any) continue;
    const float lo = -1.0e6f, hi = 1.0e6f;
    const int cx0 = static_cast<int>(std::floor(std::clamp(x0, lo, hi))) - 1 - rect.x;
    const int cx1 = static_cast<int>(std::ceil(std::clamp(x1, lo, hi))) + 1 - rect.x;
    const int cy0 = static_cast<int>(std::floor(std::clamp(y0, lo, hi))) - 1 - rect.y;
    const int cy1 = static_cast<int>(std::ceil(std::clamp(y1, lo, hi))) + 1 - rect.y;
    // Off the viewport counts as covered; an empty span leaves the triangle as it is.
    const int sx0 = std::max(cx0, 0), sx1 = std::min(cx1, rect.w - 1);
    const int sy0 = std::max(cy0, 0), sy1 = std::min(cy1, rect.h - 1);
    if (sx0 > sx1 || sy0 > sy1) continue;
    bool hidden = true;
    for (int y = sy0; y <= sy1 && hidden; ++y)
      hidden = !std::memchr(covered_.data() + static_cast<size_t>(y) * rect.w + sx0, 0,
                            static_cast<size_t>(sx1 - sx0 + 1));
    t.hidden = hidden;
    stats_.hidden += hidden ? 1 : 0;
  }
}

namespace {

// A back-layer key of `t`: every value that decides its pixels, and the pixels its corners
// (grown, and rounded outwards by the rasteriser) can reach within `rect`.
LayerTriangle LayerKeyOf(const SdlTriangle& t, const SDL_Rect& rect) {
  static_assert(sizeof(SDL_Vertex) == 20, "SDL_Vertex is packed as SDL 2 declares it");
  uint64_t words[8] = {};
  std::memcpy(words, t.v, sizeof(t.v));
  uint64_t h = Mix(reinterpret_cast<uintptr_t>(t.texture), static_cast<uint64_t>(t.blend));
  for (uint64_t w : words) h = Mix(h, w);
  const auto [x0, y0, x1, y1] = t.bounds();
  SDL_Rect box = rect;  // a corner off any sane screen could touch anything
  const float lo = -1.0e6f, hi = 1.0e6f;
  if (x0 > lo && y0 > lo && x1 < hi && y1 < hi) {
    const int bx = static_cast<int>(std::floor(x0)) - 1, by = static_cast<int>(std::floor(y0)) - 1;
    box = {bx, by, static_cast<int>(std::ceil(x1)) + 2 - bx,
           static_cast<int>(std::ceil(y1)) + 2 - by};
  }
  return LayerTriangle{h, box, t.texture != nullptr || t.blend != SDL_BLENDMODE_NONE};
}

}  // namespace

void SdlSceneRenderer::SortTriangles(std::vector<SdlTriangle>& tris) {
  // Blending only where something shows through: a software renderer blends pixel by pixel (and
  // through a scratch surface per triangle), while most of a frame is opaque soil and backdrop.
  auto blend_of = [&](const SdlTriangle& t) {
    if (t.texture) {
      const std::optional<SDL_BlendMode> most = textures_.MostBlend(t.texture);
      if (!most) return SDL_BLENDMODE_BLEND;
      if (*most != SDL_BLENDMODE_NONE) return *most;
    }
    for (const SDL_Vertex& v : t.v)
      if (v.color.a < 255) return SDL_BLENDMODE_BLEND;
    return SDL_BLENDMODE_NONE;
  };
  // Back to front; triangles at the same depth have no order between them (a painter cannot
  // tell which is in front), so they go by texture and blending, which keeps the soil's walls,
  // whose shades alternate cell by cell, in a few batches instead of one per wall.
  // Ranks by first use in this frame, so the order is the same from run to run.
  std::unordered_map<SDL_Texture*, uint32_t> rank;
  for (SdlTriangle& t : tris) {
    const uint32_t r =
        rank.try_emplace(t.texture, static_cast<uint32_t>(rank.size())).first->second;
    t.blend = blend_of(t);
    t.material = (r << 3) | static_cast<uint32_t>(t.blend & 7);
  }
  std::stable_sort(tris.begin(), tris.end(), [](const SdlTriangle& a, const SdlTriangle& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.order != b.order) return a.order < b.order;
    if (a.depth != b.depth) return a.depth > b.depth;
    return a.material < b.material;
  });
}

uint64_t SdlSceneRenderer::LayerSettings(SDL_Color background) const {
  const SDL_Rect& rect = view_->rect;
  uint64_t settings = Mix(
      Mix(Mix(0, textures_.destroyedCount()),
          (uint64_t{background.r} << 16) | (uint64_t{background.g} << 8) | background.b),
      (static_cast<uint64_t>(static_cast<uint32_t>(rect.x)) << 32) | static_cast<uint32_t>(rect.y));
  settings = Mix(settings, (static_cast<uint64_t>(static_cast<uint32_t>(rect.w)) << 32) |
                               static_cast<uint32_t>(rect.h));
  // A camera that moved (or shook) moves every triangle: no need to look for the ones that stayed.
  static_assert(sizeof(view_->vp.m) == 64, "a 4 x 4 float matrix");
  uint64_t camera[8];
  std::memcpy(camera, view_->vp.m, sizeof camera);
  for (uint64_t w : camera) settings = Mix(settings, w);
  return settings;
}

void SdlSceneRenderer::DrawTriangles(std::vector<SdlTriangle>& tris, SDL_Color background) {
  SortTriangles(tris);
  stats_.triangles = static_cast<int>(tris.size());
  const SDL_Rect& rect = view_->rect;
  const size_t layer_end = static_cast<size_t>(
      std::find_if(tris.begin(), tris.end(), [](const SdlTriangle& t) { return t.moving; }) -
      tris.begin());
  SDL_Texture* target = layer_ && layer_end > 0 ? layer_->Target(rect) : nullptr;
  layer_damage_.assign(1, rect);
  front_keys_.clear();
  if (!target) {
    FillOpaque(renderer_, background, rect);
    HideUnderBoxes(tris, 0, tris.size());
    Submit(tris, 0, tris.size(), nullptr);
    return;
  }
  layer_keys_.resize(layer_end);
  for (size_t i = 0; i < layer_end; ++i) layer_keys_[i] = LayerKeyOf(tris[i], rect);
  for (size_t i = layer_end; i < tris.size(); ++i) front_keys_.push_back(LayerKeyOf(tris[i], rect));
  const std::vector<SDL_Rect> damage = layer_->Damage(layer_keys_, LayerSettings(background), rect);
  layer_damage_ = damage;
  stats_.layerTriangles = static_cast<int>(layer_end);
  if (!damage.empty() && SDL_SetRenderTarget(renderer_, target) != 0) {
    // The texture cannot be drawn into: this frame is drawn directly, the next one whole.
    layer_->Invalidate();
    layer_damage_.assign(1, rect);
    FillOpaque(renderer_, background, rect);
    HideUnderBoxes(tris, 0, tris.size());
    Submit(tris, 0, tris.size(), nullptr);
    return;
  }
  if (!damage.empty()) {
    HideUnderBoxes(tris, 0, layer_end);
    const bool whole = damage.size() == 1 && SDL_RectEquals(&damage[0], &rect);
    for (const SDL_Rect& r : damage) {
      // Each rectangle is drawn from the backdrop up, so rectangles may overlap.
      SDL_RenderSetClipRect(renderer_, &r);
      FillOpaque(renderer_, background, r);
      Submit(tris, 0, layer_end, whole ? nullptr : &r);
      stats_.layerPixelsDrawn += static_cast<int64_t>(r.w) * r.h;
    }
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, &rect);
  }
  SDL_RenderCopy(renderer_, target, &rect, &rect);
  HideUnderBoxes(tris, layer_end, tris.size());
  Submit(tris, layer_end, tris.size(), nullptr);
}

void SdlSceneRenderer::Submit(const std::vector<SdlTriangle>& tris, size_t begin, size_t end,
                              const SDL_Rect* within) {
  std::vector<SDL_Vertex> batch;
  batch.reserve(3 * 4096);
  SDL_Texture* current = nullptr;
  SDL_BlendMode mode = SDL_BLENDMODE_NONE;
  auto flush = [&] {
    if (batch.empty()) return;
    if (current)
      SDL_SetTextureBlendMode(current, mode);
    else
      SDL_SetRenderDrawBlendMode(renderer_, mode);
    SDL_RenderGeometry(renderer_, current, batch.data(), static_cast<int>(batch.size()), nullptr,
                       0);
    ++stats_.batches;
    batch.clear();
  };
  for (size_t i = begin; i < end; ++i) {
    const SdlTriangle& t = tris[i];
    if (t.hidden) continue;
    if (within && !SDL_HasIntersection(within, &layer_keys_[i].box)) continue;
    const SDL_BlendMode m = t.blend;
    if (t.texture != current || m != mode) {
      flush();
      current = t.texture;
      mode = m;
    }
    batch.insert(batch.end(), t.v, t.v + 3);
  }
  flush();
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

}  // namespace engine
