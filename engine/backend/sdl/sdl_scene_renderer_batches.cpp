// SdlSceneRenderer, the batching half: triangles sorted back to front, left out where boxes drawn
// later cover them, the still back of the world kept in the SdlLayerCache on the software
// renderer, and sent in batches of one texture and blending.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "engine/backend/sdl/sdl_scene_renderer.h"
#include "engine/backend/sdl/sdl_scene_renderer_parts.h"
#include "engine/render/material.h"

namespace engine {

void SdlSceneRenderer::HideUnderBoxes(std::vector<Tri>& tris, size_t begin, size_t end) {
  // Front to back, so a box hides only what is drawn before it. A triangle counts as hidden when
  // every pixel of its bounding box, a pixel wider all round than the rasteriser can reach, lies
  // under boxes: the walls between untouched soil cells, which no one sees.
  const SDL_Rect& rect = view_->rect;
  if (rect.w <= 0 || rect.h <= 0) return;
  if (std::none_of(tris.begin() + static_cast<std::ptrdiff_t>(begin),
                   tris.begin() + static_cast<std::ptrdiff_t>(end),
                   [](const Tri& t) { return t.box; }))
    return;
  covered_.assign(static_cast<size_t>(rect.w) * rect.h, 0);
  bool any = false;
  for (size_t k = end; k-- > begin;) {
    Tri& t = tris[k];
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

void SdlSceneRenderer::DrawTriangles(std::vector<Tri>& tris, SDL_Color background) {
  // Blending only where something shows through: a software renderer blends pixel by pixel (and
  // through a scratch surface per triangle), while most of a frame is opaque soil and backdrop.
  auto blend_of = [&](const Tri& t) {
    if (t.texture) {
      const auto it = texture_blend_.find(t.texture);
      if (it == texture_blend_.end()) return SDL_BLENDMODE_BLEND;
      if (it->second != SDL_BLENDMODE_NONE) return it->second;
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
  for (Tri& t : tris) {
    const uint32_t r =
        rank.try_emplace(t.texture, static_cast<uint32_t>(rank.size())).first->second;
    t.blend = blend_of(t);
    t.material = (r << 3) | static_cast<uint32_t>(t.blend & 7);
  }
  std::stable_sort(tris.begin(), tris.end(), [](const Tri& a, const Tri& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.order != b.order) return a.order < b.order;
    if (a.depth != b.depth) return a.depth > b.depth;
    return a.material < b.material;
  });
  stats_.triangles = static_cast<int>(tris.size());
  const SDL_Rect& rect = view_->rect;
  const size_t layer_end = static_cast<size_t>(
      std::find_if(tris.begin(), tris.end(), [](const Tri& t) { return t.moving; }) - tris.begin());
  SDL_Texture* target = layer_ && layer_end > 0 ? layer_->Target(rect) : nullptr;
  layer_damage_.assign(1, rect);
  front_keys_.clear();
  if (!target) {
    FillOpaque(renderer_, background, rect);
    HideUnderBoxes(tris, 0, tris.size());
    Submit(tris, 0, tris.size(), nullptr);
    return;
  }
  // The back layer's keys: every value that decides a triangle's pixels, and the pixels its
  // corners (grown, and rounded outwards by the rasteriser) can reach.
  static_assert(sizeof(SDL_Vertex) == 20, "SDL_Vertex is packed as SDL 2 declares it");
  auto key_of = [&rect](const Tri& t) {
    uint64_t words[8] = {};
    std::memcpy(words, t.v, sizeof(t.v));
    uint64_t h = Mix(reinterpret_cast<uintptr_t>(t.texture), static_cast<uint64_t>(t.blend));
    for (uint64_t w : words) h = Mix(h, w);
    const auto [x0, y0, x1, y1] = t.bounds();
    SDL_Rect box = rect;  // a corner off any sane screen could touch anything
    const float lo = -1.0e6f, hi = 1.0e6f;
    if (x0 > lo && y0 > lo && x1 < hi && y1 < hi) {
      const int bx = static_cast<int>(std::floor(x0)) - 1,
                by = static_cast<int>(std::floor(y0)) - 1;
      box = {bx, by, static_cast<int>(std::ceil(x1)) + 2 - bx,
             static_cast<int>(std::ceil(y1)) + 2 - by};
    }
    return LayerTriangle{h, box, t.texture != nullptr || t.blend != SDL_BLENDMODE_NONE};
  };
  layer_keys_.resize(layer_end);
  for (size_t i = 0; i < layer_end; ++i) layer_keys_[i] = key_of(tris[i]);
  for (size_t i = layer_end; i < tris.size(); ++i) front_keys_.push_back(key_of(tris[i]));
  uint64_t settings = Mix(
      Mix(Mix(0, textures_destroyed_),
          (uint64_t{background.r} << 16) | (uint64_t{background.g} << 8) | background.b),
      (static_cast<uint64_t>(static_cast<uint32_t>(rect.x)) << 32) | static_cast<uint32_t>(rect.y));
  settings = Mix(settings, (static_cast<uint64_t>(static_cast<uint32_t>(rect.w)) << 32) |
                               static_cast<uint32_t>(rect.h));
  // A camera that moved (or shook) moves every triangle: no need to look for the ones that stayed.
  static_assert(sizeof(view_->vp.m) == 64, "a 4 x 4 float matrix");
  uint64_t camera[8];
  std::memcpy(camera, view_->vp.m, sizeof camera);
  for (uint64_t w : camera) settings = Mix(settings, w);
  const std::vector<SDL_Rect> damage = layer_->Damage(layer_keys_, settings, rect);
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

void SdlSceneRenderer::Submit(const std::vector<Tri>& tris, size_t begin, size_t end,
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
    const Tri& t = tris[i];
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

void SdlSceneRenderer::AsScreenRectangle(const SDL_FPoint corners[4], Tri& first, Tri& second) {
  // Only the software rasteriser gains (a GPU draws triangles as fast, and samples the tint
  // smoothly), and only for a plain copy of texture pixels: one texture, every corner white.
  if (!software_ || !first.texture || first.texture != second.texture ||
      first.queue >= kRenderQueueTransparent)
    return;
  for (const Tri* t : {&first, &second})
    for (const SDL_Vertex& vx : t->v)
      if (vx.color.r != 255 || vx.color.g != 255 || vx.color.b != 255 || vx.color.a != 255) return;
  float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
  for (int i = 1; i < 4; ++i) {
    x0 = std::min(x0, corners[i].x);
    x1 = std::max(x1, corners[i].x);
    y0 = std::min(y0, corners[i].y);
    y1 = std::max(y1, corners[i].y);
  }
  // Each corner of the mesh on a corner of its screen box, two to a side.
  constexpr float kSnap = 0.01f;
  int at_corner[4] = {-1, -1, -1, -1};  // box corner (x0,y0), (x1,y0), (x1,y1), (x0,y1)
  for (int i = 0; i < 4; ++i) {
    const bool left = std::fabs(corners[i].x - x0) < kSnap,
               right = std::fabs(corners[i].x - x1) < kSnap;
    const bool top = std::fabs(corners[i].y - y0) < kSnap,
               bottom = std::fabs(corners[i].y - y1) < kSnap;
    if (left == right || top == bottom) return;
    const int k = top ? (left ? 0 : 1) : (right ? 2 : 3);
    if (at_corner[k] >= 0) return;
    at_corner[k] = i;
  }
  if (x1 - x0 < 1 || y1 - y0 < 1) return;
  // The texture coordinates each corner was given, found by where its grown copy landed.
  SDL_FPoint uv[4];
  for (int k = 0; k < 4; ++k) {
    const SDL_FPoint c = corners[at_corner[k]];
    float best = 1e30f;
    for (const Tri* t : {&first, &second})
      for (const SDL_Vertex& vx : t->v) {
        const float d = std::hypot(vx.position.x - c.x, vx.position.y - c.y);
        if (d < best) {
          best = d;
          uv[k] = vx.tex_coord;
        }
      }
  }
  // A box showing less than a texel across copies nothing sensible; those stay triangles.
  int tw = 0, th = 0;
  SDL_QueryTexture(first.texture, nullptr, nullptr, &tw, &th);
  constexpr float kSameUv = 1e-4f;
  if (std::fabs(uv[1].x - uv[0].x) * static_cast<float>(tw) < 1 ||
      std::fabs(uv[3].y - uv[0].y) * static_cast<float>(th) < 1 ||
      std::fabs(uv[3].x - uv[0].x) > kSameUv || std::fabs(uv[2].x - uv[1].x) > kSameUv ||
      std::fabs(uv[1].y - uv[0].y) > kSameUv || std::fabs(uv[2].y - uv[3].y) > kSameUv)
    return;
  // Whole pixels, reaching as far as the grown triangles do, so the rasteriser's cut to whole
  // pixels leaves no crack against the neighbours; the rasteriser copies such a box as a
  // rectangle, several times faster than it fills two triangles.
  const float left = std::floor(x0 - kGrowPixels), right = std::floor(x1 + kGrowPixels);
  const float top = std::floor(y0 - kGrowPixels), bottom = std::floor(y1 + kGrowPixels);
  const SDL_FPoint box[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
  // The copy runs fast only with the picture upright, rows top first on screen; the uploads keep
  // them bottom first (as v runs), so the box shows a copy of the tint turned over.
  SDL_Texture* upright = Upright(first.texture);
  if (!upright) return;
  const float depth = (first.depth + second.depth) * 0.5f;
  const int order_of[2][3] = {{0, 1, 2}, {0, 2, 3}};
  Tri* halves[2] = {&first, &second};
  for (int h = 0; h < 2; ++h) {
    for (int j = 0; j < 3; ++j) {
      const int k = order_of[h][j];
      halves[h]->v[j] = {box[k], {255, 255, 255, 255}, {uv[k].x, 1.0f - uv[k].y}};
    }
    halves[h]->depth = depth;
    halves[h]->texture = upright;
    halves[h]->box = true;
  }
}

}  // namespace engine
