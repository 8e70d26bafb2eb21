#include "engine/backend/sdl/sdl_triangle_builder.h"

#include <cmath>

#include "engine/render/material.h"

namespace engine {

SdlTriangleBuilder::SdlTriangleBuilder(
    std::vector<SdlTriangle>& out, const SdlSceneView& view, SdlTextureCache& textures,
    SdlTextCache& text, DiscAtlas& discs,
    const std::function<Color(const GameObject&)>& bare_collider_color)
    : out_(out),
      view_(view),
      textures_(textures),
      text_(text),
      discs_(discs),
      bare_collider_color_(bare_collider_color) {}

Color SdlTriangleBuilder::BareColliderColor(const GameObject& o) const {
  return bare_collider_color_ ? bare_collider_color_(o) : Color{0.75f, 0.72f, 0.68f, 1};
}

void SdlTriangleBuilder::Triangle(const SDL_FPoint p[3], const float depth[3], const SDL_Color c[3],
                                  const SDL_FPoint* uv, SDL_Texture* texture, int queue,
                                  int order) {
  SdlTriangle t;
  // Grown around the centre: the hairline cracks would show the backdrop between soil cells.
  const float cx = (p[0].x + p[1].x + p[2].x) / 3.0f, cy = (p[0].y + p[1].y + p[2].y) / 3.0f;
  const bool grow = queue < kRenderQueueTransparent;
  for (int i = 0; i < 3; ++i) {
    t.v[i].position = p[i];
    if (grow) {
      const float dx = p[i].x - cx, dy = p[i].y - cy, len = std::sqrt(dx * dx + dy * dy);
      if (len > 1e-3f) {
        t.v[i].position.x += dx / len * kGrowPixels;
        t.v[i].position.y += dy / len * kGrowPixels;
      }
    }
    t.v[i].color = c[i];
    t.v[i].tex_coord = uv ? uv[i] : SDL_FPoint{0, 0};
  }
  t.depth = (depth[0] + depth[1] + depth[2]) / 3.0f;
  t.queue = queue;
  t.order = order;
  t.texture = texture;
  t.moving = moving_;
  out_.push_back(t);
}

void SdlTriangleBuilder::Fan(const std::vector<Vec3>& pts, const std::vector<Color>& cols,
                             int queue, int order, float bias) {
  if (pts.size() < 3) return;
  std::vector<SDL_FPoint> sp(pts.size());
  std::vector<float> dp(pts.size());
  for (size_t i = 0; i < pts.size(); ++i)
    if (!view_.Project(pts[i], sp[i], dp[i])) return;
  for (size_t i = 1; i + 1 < pts.size(); ++i) {
    const SDL_FPoint p[3] = {sp[0], sp[i], sp[i + 1]};
    const float d[3] = {dp[0] + bias, dp[i] + bias, dp[i + 1] + bias};
    const SDL_Color c[3] = {ToSdl(cols[0]), ToSdl(cols[i % cols.size()]),
                            ToSdl(cols[(i + 1) % cols.size()])};
    Triangle(p, d, c, nullptr, nullptr, queue, order);
  }
}

void SdlTriangleBuilder::Square(Vec3 centre, float half, Color color, int queue, int order) {
  Fan({centre + Vec3{-half, -half, 0}, centre + Vec3{half, -half, 0}, centre + Vec3{half, half, 0},
       centre + Vec3{-half, half, 0}},
      {color}, queue, order, 0);
}

void SdlTriangleBuilder::Picture(const SDL_FPoint p[4], const SDL_FPoint uv[4], SDL_Color c,
                                 float depth, SDL_Texture* texture, int queue, int order) {
  for (int k : {1, 2}) {
    SdlTriangle t;
    const int idx[3] = {0, k, k + 1};
    for (int j = 0; j < 3; ++j) t.v[j] = {p[idx[j]], c, uv[idx[j]]};
    t.depth = depth;
    t.queue = queue;
    t.order = order;
    t.texture = texture;
    t.moving = moving_;
    out_.push_back(t);
  }
}

void SdlTriangleBuilder::Disc(Vec3 centre, float radius, DiscAtlas::Picture what, Color c,
                              bool additive, int queue, int order) {
  SdlCachedTexture* at = textures_.Upload(discs_.texture());
  if (!at || radius <= 0) return;
  const SdlSceneView& v = view_;
  const float reach = DiscAtlas::Reach(what) * radius;
  const Vec3 corners[4] = {
      centre - v.right * reach - v.up * reach, centre + v.right * reach - v.up * reach,
      centre + v.right * reach + v.up * reach, centre - v.right * reach + v.up * reach};
  SDL_FPoint sp[4];
  float dp[4], depth = 0;
  SDL_FPoint mid;
  if (!v.Project(centre, mid, depth)) return;
  for (int i = 0; i < 4; ++i)
    if (!v.Project(corners[i], sp[i], dp[i])) return;
  // The atlas holds each picture at several sizes; the one nearest its size on screen is taken.
  const float across = std::hypot(sp[1].x - sp[0].x, sp[1].y - sp[0].y);
  const DiscAtlas::Region region = discs_.Find(what, across);
  const float tw = static_cast<float>(discs_.texture()->width() * at->tiles);
  const float th = static_cast<float>(discs_.texture()->height() * at->tiles);
  const float u0 = region.rect.x / tw, u1 = (region.rect.x + region.rect.width) / tw;
  const float v0 = region.rect.y / th, v1 = (region.rect.y + region.rect.height) / th;
  const SDL_FPoint uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
  const bool was_moving = moving_;
  moving_ = true;
  Picture(sp, uv, ToSdl(c), depth, additive ? textures_.Additive(*at) : at->texture, queue, order);
  moving_ = was_moving;
}

void SdlTriangleBuilder::AsScreenRectangle(const SDL_FPoint corners[4], size_t at) {
  SdlTriangle& first = out_[at];
  SdlTriangle& second = out_[at + 1];
  // Only the software rasteriser gains (a GPU draws triangles as fast, and samples the tint
  // smoothly), and only for a plain copy of texture pixels: one texture, every corner white.
  if (!textures_.software() || !first.texture || first.texture != second.texture ||
      first.queue >= kRenderQueueTransparent)
    return;
  for (const SdlTriangle* t : {&first, &second})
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
    for (const SdlTriangle* t : {&first, &second})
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
  SDL_Texture* upright = textures_.Upright(first.texture);
  if (!upright) return;
  const float depth = (first.depth + second.depth) * 0.5f;
  const int order_of[2][3] = {{0, 1, 2}, {0, 2, 3}};
  SdlTriangle* halves[2] = {&first, &second};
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
