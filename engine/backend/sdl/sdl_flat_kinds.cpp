/*
 * Turns sprites, world texts, line strips and trails into quads for the triangle builder. Sprites
 * and texts are projected to pixels here and carry a texture from the builder's caches; lines and
 * trails stay in world units and become one fan per segment. Colour, queue and sorting order come
 * from the look, which is used unchecked because these kinds keep the default Picture stage.
 * Trails alone keep state from frame to frame.
 */
#include "engine/backend/sdl/sdl_flat_kinds.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/backend/sdl/sdl_triangle_builder.h"
#include "engine/core/game_object.h"
#include "engine/render/line_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/trail_renderer.h"
#include "engine/render/world_text.h"

namespace engine {

void SdlSpriteKind::Collect(const SdlDrawInput& in, SdlTriangleBuilder& out) {
  const auto& sr = static_cast<const SpriteRenderer&>(in.component);
  if (!sr.sprite || !sr.sprite->texture) return;
  const Sprite& s = *sr.sprite;
  SdlCachedTexture* ct = out.textures().Upload(s.texture);
  if (!ct) return;
  const Transform& tr = in.transform;
  const Vec2 size = s.worldSize();
  const Vec3 sc = tr.lossyScale();
  // The pivot is a fraction of the size: 0.5 on a sprite 2 units wide gives edges at -1 and 1.
  const float x0 = -s.pivot.x * size.x, x1 = x0 + size.x;
  const float y0 = -s.pivot.y * size.y, y1 = y0 + size.y;
  const Mat4 model = Mat4::TRS(tr.position(), tr.rotation(), sc);
  // Dividing by the tiled size scales the uvs down: a rect covering a 64-pixel texture with tiles
  // 2 spans u from 0 to 0.5.
  const float tw = static_cast<float>(s.texture->width() * ct->tiles);
  const float th = static_cast<float>(s.texture->height() * ct->tiles);
  float u0 = s.rect.x / tw, u1 = (s.rect.x + s.rect.width) / tw;
  float v0 = s.rect.y / th, v1 = (s.rect.y + s.rect.height) / th;
  // Flipping swaps texture coordinates and leaves the corners alone, so the sprite keeps its place
  // around the pivot.
  if (sr.flipX) std::swap(u0, u1);
  if (sr.flipY) std::swap(v0, v1);
  const Vec3 corners[4] = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
  const SDL_FPoint uvs[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
  SDL_FPoint sp[4];
  float dp[4];
  // One corner that fails to project drops the whole sprite. The loop stops projecting at that
  // point, so sp and dp may be partly unset and must not be read.
  bool all = true;
  for (int i = 0; i < 4; ++i)
    all = all && out.view().Project(model.MultiplyPoint3x4(corners[i]), sp[i], dp[i]);
  if (!all) return;
  const SDL_Color c = ToSdl(Mul(in.look->color, sr.color));
  const SDL_Color cs[3] = {c, c, c};
  // Splits the quad into triangles 0-1-2 and 0-2-3.
  for (int k : {1, 2}) {
    const SDL_FPoint p[3] = {sp[0], sp[k], sp[k + 1]};
    const SDL_FPoint uv[3] = {uvs[0], uvs[k], uvs[k + 1]};
    const float d[3] = {dp[0], dp[k], dp[k + 1]};
    out.Triangle(p, d, cs, uv, ct->texture, in.look->queue, in.look->order);
  }
}

void SdlWorldTextKind::Collect(const SdlDrawInput& in, SdlTriangleBuilder& out) {
  const auto& wt = static_cast<const WorldText&>(in.component);
  const SdlRendererLook& look = *in.look;
  const SdlSceneView& v = out.view();
  const Material* mat = look.material.get();
  // The look's queue falls back to geometry, so it is used only when the material really sets one.
  const int text_queue = mat && mat->renderQueue() >= 0 ? look.queue : kRenderQueueTransparent;
  const Vec3 position = in.transform.position();
  SDL_FPoint at, top;
  float depth = 0, top_depth = 0;
  // The text's pixel height is the screen distance between its position and a point fontSize
  // further along the view's up, so it follows zoom and camera roll.
  if (!v.Project(position, at, depth) || !v.Project(position + v.up * wt.fontSize, top, top_depth))
    return;
  const float pixels = std::hypot(top.x - at.x, top.y - at.y);
  const Color fill = Mul(look.color, wt.color);
  // Smaller than this nobody reads it, and fonts under 4 pixels do not render.
  if (pixels < 4 || fill.a <= 0) return;
  TextLook text_look;
  text_look.pixels = static_cast<int>(std::lround(pixels));
  text_look.bold = wt.bold;
  // The outline is a share of the text height: width 0.1 at 50 pixels gives 5. Negative widths
  // count as none.
  text_look.outline = static_cast<int>(std::lround(std::max(0.0f, wt.outlineWidth) * pixels));
  // Alpha is left out here and applied as a tint when the picture is added, so a text that only
  // fades keeps asking the cache for the same look.
  text_look.fill = {fill.r, fill.g, fill.b, 1};
  text_look.outlineColor = {wt.outlineColor.r, wt.outlineColor.g, wt.outlineColor.b, 1};
  const SdlTextCache::Text* text = out.text().Get(wt.text, text_look);
  if (!text) return;
  const float w = static_cast<float>(text->w), h = static_cast<float>(text->h);
  // Screen y grows downwards, so the anchor is added for the bottom edge: a 100 by 40 text
  // anchored at (0.5, 0.5) on (300, 200) has its left at 250, bottom at 220 and top at 180.
  const float left = at.x - wt.anchor.x * w, bottom = at.y + wt.anchor.y * h;
  const SDL_FPoint p[4] = {
      {left, bottom}, {left + w, bottom}, {left + w, bottom - h}, {left, bottom - h}};
  // Text textures come from SDL surfaces, top row first.
  const SDL_FPoint uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  out.Picture(p, uv, ToSdl({1, 1, 1, fill.a}), depth, text->texture, text_queue, look.order);
}

void SdlLineKind::Collect(const SdlDrawInput& in, SdlTriangleBuilder& out) {
  const auto& lr = static_cast<const LineRenderer&>(in.component);
  const Color color = in.look->color;
  // A copy, since the points may be transformed and the loop's closing point added without
  // touching the component.
  std::vector<Vec3> pts = lr.positions();
  if (!lr.useWorldSpace)
    for (auto& p : pts) p = in.transform.TransformPoint(p);
  if (lr.loop && pts.size() > 2) pts.push_back(pts.front());
  // Writing the test as i + 1 keeps empty and single-point lines out, where size() - 1 would wrap
  // or be a zero divisor. Progress goes by point index, not length: with 5 points the second is at
  // 0.25.
  for (size_t i = 0; i + 1 < pts.size(); ++i) {
    const float t0 = static_cast<float>(i) / static_cast<float>(pts.size() - 1);
    const float t1 = static_cast<float>(i + 1) / static_cast<float>(pts.size() - 1);
    const float w0 =
        (lr.startWidth + (lr.endWidth - lr.startWidth) * t0) * lr.widthMultiplier * 0.5f;
    const float w1 =
        (lr.startWidth + (lr.endWidth - lr.startWidth) * t1) * lr.widthMultiplier * 0.5f;
    Vec3 dir = pts[i + 1] - pts[i];
    // Points closer than about 0.00001 units give no usable direction to normalize.
    if (Len2(dir) < 1e-10f) continue;
    dir = dir.normalized();
    // The direction turned a quarter turn in the xy plane; the half widths are laid off to both
    // sides of it.
    const Vec3 side{-dir.y, dir.x, 0};
    const Color c0 = Mul(color, Lerp(lr.startColor, lr.endColor, t0));
    const Color c1 = Mul(color, Lerp(lr.startColor, lr.endColor, t1));
    out.Fan(
        {pts[i] - side * w0, pts[i + 1] - side * w1, pts[i + 1] + side * w1, pts[i] + side * w0},
        {c0, c1, c1, c0}, in.look->queue, in.look->order, -0.01f);
  }
}

void SdlTrailKind::Collect(const SdlDrawInput& in, SdlTriangleBuilder& out) {
  const auto& trail = static_cast<const TrailRenderer&>(in.component);
  const Color color = in.look->color;
  const double now = out.view().time;
  Points& st = trails_[trail.id()];
  // The component is const here, so a clear is noticed by comparing counters rather than by
  // resetting a flag. This comes before adding a point, so the new trail starts at the current
  // position.
  if (st.clear_count != trail.clearCount()) {
    st.points.clear();
    st.clear_count = trail.clearCount();
  }
  const Vec3 here = in.transform.position();
  if (trail.emitting &&
      (st.points.empty() || (st.points.back().first - here).length() >= trail.minVertexDistance))
    st.points.emplace_back(here, now);
  while (!st.points.empty() && now - st.points.front().second > trail.time) st.points.pop_front();
  for (size_t i = 0; i + 1 < st.points.size(); ++i) {
    // Age as a share of the trail's time: 0.25 seconds old with time 0.5 gives 0.5, halfway from
    // start to end look. The lower bound prevents a division by zero.
    const float a0 = static_cast<float>((now - st.points[i].second) / std::max(1e-3f, trail.time));
    const float a1 =
        static_cast<float>((now - st.points[i + 1].second) / std::max(1e-3f, trail.time));
    Vec3 dir = st.points[i + 1].first - st.points[i].first;
    if (Len2(dir) < 1e-10f) continue;
    dir = dir.normalized();
    const Vec3 side{-dir.y, dir.x, 0};
    const float w0 = (trail.startWidth + (trail.endWidth - trail.startWidth) * a0) * 0.5f;
    const float w1 = (trail.startWidth + (trail.endWidth - trail.startWidth) * a1) * 0.5f;
    const Color c0 = Mul(color, Lerp(trail.startColor, trail.endColor, a0));
    const Color c1 = Mul(color, Lerp(trail.startColor, trail.endColor, a1));
    const Vec3 p0 = st.points[i].first, p1 = st.points[i + 1].first;
    out.Fan({p0 - side * w0, p1 - side * w1, p1 + side * w1, p0 + side * w0}, {c0, c1, c1, c0},
            in.look->queue, in.look->order, -0.01f);
  }
}

}  // namespace engine
