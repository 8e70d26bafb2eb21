// Sections: view mapping and shading; texture upload; collecting triangles per renderer kind
// (meshes, sprites, lines, trails, particles, bare colliders); sorting and batching; interface.
#include "engine/backend/sdl/sdl_scene_renderer.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mat4.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/trail_renderer.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {

// Textures up to this side are uploaded as kTiles x kTiles copies so uv can run past 1.
constexpr int kTileUpTo = 256;
constexpr int kTiles = 4;
// How far opaque triangles are pushed out past their edges, pixels (see emit).
constexpr float kGrowPixels = 0.35f;

SDL_Color ToSdl(Color c) {
  auto b = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

Color Mul(Color a, Color b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}
Color Scale(Color c, float k) {
  return {c.r * k, c.g * k, c.b * k, c.a};
}
Color Lerp(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

uint32_t Hash(uint64_t a, uint32_t b) {
  uint64_t x = a * 0x9E3779B97F4A7C15ull + b * 0xBF58476D1CE4E5B9ull;
  x ^= x >> 31;
  x *= 0x94D049BB133111EBull;
  x ^= x >> 29;
  return static_cast<uint32_t>(x);
}
float Unit(uint32_t h) {
  return static_cast<float>(h & 0xFFFFFF) / 16777215.0f;
}

// The key light: from the upper left, in front of the soil.
float Len2(Vec3 v) {
  return Vec3::Dot(v, v);
}

const Vec3 kLight = Vec3{-0.35f, 0.55f, -0.75f}.normalized();

}  // namespace

struct SdlSceneRenderer::View {
  Mat4 vp;
  Mat4 view;
  SDL_Rect rect;
  Vec3 camera_position;
  bool orthographic = false;
  double time = 0;
  float dt = 0;

  // Renderer pixels and view depth of a world point; false behind the camera.
  bool Project(Vec3 w, SDL_FPoint& out, float& depth) const {
    const Vec4 c = vp * Vec4{w.x, w.y, w.z, 1};
    if (c.w <= 1e-4f) return false;
    const float nx = c.x / c.w, ny = c.y / c.w;
    out.x = static_cast<float>(rect.x) + (nx + 1) * 0.5f * static_cast<float>(rect.w);
    out.y = static_cast<float>(rect.y) + (1 - ny) * 0.5f * static_cast<float>(rect.h);
    depth = -view.MultiplyPoint3x4(w).z;
    return true;
  }
};

struct SdlSceneRenderer::Tri {
  SDL_Vertex v[3];
  float depth;
  int queue;
  int order;
  SDL_Texture* texture;
};

SdlSceneRenderer::SdlSceneRenderer(SDL_Renderer* renderer) : renderer_(renderer) {
  if (TTF_WasInit() == 0) {
    if (TTF_Init() == 0)
      ttf_started_ = true;
    else
      Log::Warning("[SdlSceneRenderer] fonts unavailable: {}", TTF_GetError());
  }
  for (const char* dir : {"/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/dejavu/",
                          "/usr/local/share/fonts/"}) {
    const std::string regular = std::string(dir) + "DejaVuSans.ttf";
    if (std::filesystem::exists(regular)) {
      font_path_ = regular;
      const std::string bold = std::string(dir) + "DejaVuSans-Bold.ttf";
      bold_font_path_ = std::filesystem::exists(bold) ? bold : regular;
      break;
    }
  }
  if (font_path_.empty())
    Log::Warning("[SdlSceneRenderer] no DejaVu font found; texts are not drawn");
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SdlSceneRenderer::~SdlSceneRenderer() {
  for (auto& [id, t] : textures_)
    if (t.texture) SDL_DestroyTexture(t.texture);
  for (auto& [k, t] : texts_)
    if (t.texture) SDL_DestroyTexture(t.texture);
  for (auto& [k, f] : fonts_)
    if (f) TTF_CloseFont(f);
  if (ttf_started_) TTF_Quit();
}

SdlSceneRenderer::CachedTexture* SdlSceneRenderer::Upload(
    const std::shared_ptr<Texture2D>& texture) {
  if (!texture || texture->width() <= 0 || texture->height() <= 0) return nullptr;
  CachedTexture& c = textures_[texture->id()];
  if (c.texture && c.version == texture->version() && !c.source.expired()) return &c;
  if (c.texture) SDL_DestroyTexture(c.texture);
  const int w = texture->width(), h = texture->height();
  c.tiles = (w <= kTileUpTo && h <= kTileUpTo) ? kTiles : 1;
  const int tw = w * c.tiles, th = h * c.tiles;
  c.texture =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, tw, th);
  if (!c.texture) {
    Log::Error("[SdlSceneRenderer] texture {} cannot be made: {}", texture->name(), SDL_GetError());
    return nullptr;
  }
  // Rows go up in the same order as uv's v, so v needs no flip.
  std::vector<uint8_t> tiled(static_cast<size_t>(tw) * th * 4);
  const auto& src = texture->pixels();
  for (int y = 0; y < th; ++y)
    for (int tx = 0; tx < c.tiles; ++tx)
      std::copy_n(src.data() + static_cast<size_t>(y % h) * w * 4, static_cast<size_t>(w) * 4,
                  tiled.data() + (static_cast<size_t>(y) * tw + static_cast<size_t>(tx) * w) * 4);
  SDL_UpdateTexture(c.texture, nullptr, tiled.data(), tw * 4);
  SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(c.texture, SDL_ScaleModeLinear);
  c.version = texture->version();
  c.source = texture;
  return &c;
}

void SdlSceneRenderer::Draw(Engine& engine, UiSystem* ui, const SDL_Rect& viewport) {
  ++frame_;
  stats_ = {};
  SDL_RenderSetViewport(renderer_, nullptr);
  SDL_RenderSetClipRect(renderer_, &viewport);
  Camera* camera = Camera::main();
  const Color bg = camera ? camera->backgroundColor : Color{0.1f, 0.1f, 0.12f, 1};
  const SDL_Color b = ToSdl(bg);
  SDL_SetRenderDrawColor(renderer_, b.r, b.g, b.b, 255);
  SDL_RenderFillRect(renderer_, &viewport);

  if (camera) {
    view_ = std::make_unique<View>();
    view_->view = camera->worldToCameraMatrix();
    view_->vp = camera->projectionMatrix() * view_->view;
    view_->rect = viewport;
    view_->camera_position = camera->transform().position();
    view_->orthographic = camera->orthographic;
    view_->time = engine.clock().time;
    view_->dt = engine.clock().unscaled_delta_time;
    std::vector<Tri> tris;
    tris.reserve(8192);
    for (auto& root : engine.roots())
      if (root->alive() && root->activeInHierarchy())
        CollectObject(*root, tris, camera->cullingMask);
    DrawTriangles(tris);
    view_.reset();
  }
  if (ui) DrawUi(*ui, viewport);
  if (!overlayText.empty())
    DrawText(overlayText, 16, true, {1, 1, 0.3f, 1},
             {static_cast<float>(viewport.x + 6), static_cast<float>(viewport.y + 4), 400, 22}, 0);
  SDL_RenderSetClipRect(renderer_, nullptr);
  // Old texts go after a while, so changing counters do not pile up textures.
  for (auto it = texts_.begin(); it != texts_.end();) {
    if (frame_ - it->second.last_used > 120) {
      SDL_DestroyTexture(it->second.texture);
      it = texts_.erase(it);
    } else {
      ++it;
    }
  }
}

void SdlSceneRenderer::DrawTriangles(std::vector<Tri>& tris) {
  std::stable_sort(tris.begin(), tris.end(), [](const Tri& a, const Tri& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.order != b.order) return a.order < b.order;
    return a.depth > b.depth;
  });
  std::vector<SDL_Vertex> batch;
  batch.reserve(3 * 4096);
  SDL_Texture* current = nullptr;
  auto flush = [&] {
    if (batch.empty()) return;
    SDL_RenderGeometry(renderer_, current, batch.data(), static_cast<int>(batch.size()), nullptr,
                       0);
    ++stats_.batches;
    batch.clear();
  };
  for (const Tri& t : tris) {
    if (t.texture != current) {
      flush();
      current = t.texture;
    }
    batch.insert(batch.end(), t.v, t.v + 3);
  }
  flush();
  stats_.triangles = static_cast<int>(tris.size());
}

namespace {

// Light on a vertex. Meshes whose normals follow their surface (spheres, flat fronts) get the key
// light with a highlight; meshes whose normals point at a light instead (the soil's bevel walls
// carry the direction towards their light point) are lit by how squarely the wall faces it.
float Shade(Vec3 normal, Vec3 face_normal, bool has_normals) {
  if (!has_normals || Len2(normal) < 1e-8f) return 1.0f;
  const Vec3 n = normal.normalized();
  const float along = std::fabs(Vec3::Dot(n, face_normal));
  if (along > 0.5f) {
    const float d = std::max(0.0f, Vec3::Dot(n, kLight));
    return std::min(1.25f, 0.35f + 0.75f * d + 0.35f * std::pow(d, 24.0f));
  }
  return 0.45f + 0.55f * std::fabs(Vec3::Dot(face_normal, n)) * 1.4f;
}

}  // namespace

void SdlSceneRenderer::CollectObject(const GameObject& o, std::vector<Tri>& out, int mask) {
  if (!o.activeInHierarchy()) return;
  const bool visible = (mask & (1 << (o.layer() & 31))) != 0;
  const Transform& tr = o.transform();
  const View& v = *view_;
  bool has_renderer = false;

  auto emit = [&](const SDL_FPoint p[3], const float depth[3], const SDL_Color c[3],
                  const SDL_FPoint* uv, SDL_Texture* tex, int queue, int order) {
    Tri t;
    // Opaque triangles grow by a third of a pixel around their centre: the software rasteriser
    // leaves hairline cracks along shared edges, which show the backdrop between soil cells.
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
    t.texture = tex;
    out.push_back(t);
  };
  // A flat polygon in world space as a fan, one colour per point.
  auto fan = [&](const std::vector<Vec3>& pts, const std::vector<Color>& cols, int queue, int order,
                 float bias) {
    if (pts.size() < 3) return;
    std::vector<SDL_FPoint> sp(pts.size());
    std::vector<float> dp(pts.size());
    for (size_t i = 0; i < pts.size(); ++i)
      if (!v.Project(pts[i], sp[i], dp[i])) return;
    for (size_t i = 1; i + 1 < pts.size(); ++i) {
      const SDL_FPoint p[3] = {sp[0], sp[i], sp[i + 1]};
      const float d[3] = {dp[0] + bias, dp[i] + bias, dp[i + 1] + bias};
      const SDL_Color c[3] = {ToSdl(cols[0]), ToSdl(cols[i % cols.size()]),
                              ToSdl(cols[(i + 1) % cols.size()])};
      emit(p, d, c, nullptr, nullptr, queue, order);
    }
  };
  // A camera-facing square of `size` at a world point.
  auto quad = [&](Vec3 centre, float half, Color color, int queue, int order) {
    fan({centre + Vec3{-half, -half, 0}, centre + Vec3{half, -half, 0},
         centre + Vec3{half, half, 0}, centre + Vec3{-half, half, 0}},
        {color}, queue, order, 0);
  };

  if (visible) {
    for (auto& comp : o.components()) {
      if (!comp || !comp->alive()) continue;
      auto* r = dynamic_cast<Renderer*>(comp.get());
      if (!r) continue;
      has_renderer = true;
      if (!r->enabled()) continue;
      std::shared_ptr<Material> mat = r->sharedMaterial();
      const MaterialPropertyBlock& block = r->propertyBlock();
      Color color = block.HasColor("_Color") ? block.GetColor("_Color")
                                             : (mat ? mat->color() : Color::White());
      std::shared_ptr<Texture2D> tex = block.GetTexture("_MainTex");
      if (!tex && mat) tex = mat->mainTexture();
      const int queue = mat && mat->renderQueue() >= 0 ? mat->renderQueue() : kRenderQueueGeometry;
      const int order = r->sortingOrder;

      if (auto* mr = dynamic_cast<MeshRenderer*>(r)) {
        (void)mr;
        auto* mf = o.GetComponent<MeshFilter>();
        if (!mf || !mf->sharedMesh) continue;
        const Mesh& mesh = *mf->sharedMesh;
        const auto& verts = mesh.vertices();
        const auto& tris = mesh.triangles();
        if (verts.empty() || tris.empty()) continue;
        const Mat4 model = Mat4::TRS(tr.position(), tr.rotation(), tr.lossyScale());
        const bool has_n = mesh.normals().size() == verts.size();
        const bool has_uv = mesh.uv().size() == verts.size();
        const bool has_c = mesh.colors().size() == verts.size();
        const bool gradient = (mat && mat->HasColor("_TopColor")) || block.HasColor("_TopColor");
        Color top, bottom;
        float y0 = 0, y1 = 1;
        if (gradient) {
          top = block.HasColor("_TopColor") ? block.GetColor("_TopColor")
                                            : mat->GetColor("_TopColor");
          bottom = block.HasColor("_BottomColor") ? block.GetColor("_BottomColor")
                                                  : (mat ? mat->GetColor("_BottomColor") : top);
          y0 = mesh.bounds().min().y;
          y1 = mesh.bounds().max().y;
        }
        CachedTexture* ct = Upload(tex);
        std::vector<SDL_FPoint> sp(verts.size());
        std::vector<float> dp(verts.size());
        std::vector<Vec3> wp(verts.size());
        std::vector<char> ok(verts.size());
        for (size_t i = 0; i < verts.size(); ++i) {
          wp[i] = model.MultiplyPoint3x4(verts[i]);
          ok[i] = v.Project(wp[i], sp[i], dp[i]);
        }
        for (size_t k = 0; k + 2 < tris.size(); k += 3) {
          const int a = tris[k], b = tris[k + 1], c = tris[k + 2];
          if (!ok[a] || !ok[b] || !ok[c]) continue;
          Vec3 fn = Vec3::Cross(wp[b] - wp[a], wp[c] - wp[a]);
          if (Len2(fn) < 1e-12f) continue;
          fn = fn.normalized();
          // Face normal turned towards the camera.
          const Vec3 to_cam = v.orthographic ? Vec3{0, 0, -1} : (v.camera_position - wp[a]);
          if (Vec3::Dot(fn, to_cam) < 0) fn = -fn;
          const int idx[3] = {a, b, c};
          SDL_FPoint p[3], uv[3];
          float d[3];
          SDL_Color col[3];
          float umin = 1e30f, vmin = 1e30f;
          if (has_uv && ct)
            for (int i : idx) {
              umin = std::min(umin, mesh.uv()[i].x);
              vmin = std::min(vmin, mesh.uv()[i].y);
            }
          for (int j = 0; j < 3; ++j) {
            const int i = idx[j];
            p[j] = sp[i];
            d[j] = dp[i];
            Color cc = color;
            if (gradient) {
              const float t = y1 > y0 ? (verts[i].y - y0) / (y1 - y0) : 0.5f;
              cc = Mul(cc, Lerp(bottom, top, std::clamp(t, 0.0f, 1.0f)));
            }
            if (has_c) cc = Mul(cc, mesh.colors()[i]);
            const Vec3 n = has_n ? model.MultiplyVector(mesh.normals()[i]) : Vec3{};
            cc = Scale(cc, Shade(n, fn, has_n));
            col[j] = ToSdl(cc);
            if (has_uv && ct) {
              const float tiles = static_cast<float>(ct->tiles);
              const float fu = ct->tiles > 1 ? std::floor(umin) : 0.0f;
              const float fv = ct->tiles > 1 ? std::floor(vmin) : 0.0f;
              uv[j] = {std::clamp((mesh.uv()[i].x - fu) / tiles, 0.0f, 1.0f),
                       std::clamp((mesh.uv()[i].y - fv) / tiles, 0.0f, 1.0f)};
            }
          }
          emit(p, d, col, has_uv && ct ? uv : nullptr, has_uv && ct ? ct->texture : nullptr, queue,
               order);
        }
      } else if (auto* sr = dynamic_cast<SpriteRenderer*>(r)) {
        if (!sr->sprite || !sr->sprite->texture) continue;
        const Sprite& s = *sr->sprite;
        CachedTexture* ct = Upload(s.texture);
        if (!ct) continue;
        const Vec2 size = s.worldSize();
        const Vec3 sc = tr.lossyScale();
        const float x0 = -s.pivot.x * size.x, x1 = x0 + size.x;
        const float y0 = -s.pivot.y * size.y, y1 = y0 + size.y;
        const Mat4 model = Mat4::TRS(tr.position(), tr.rotation(), sc);
        const float tw = static_cast<float>(s.texture->width() * ct->tiles);
        const float th = static_cast<float>(s.texture->height() * ct->tiles);
        float u0 = s.rect.x / tw, u1 = (s.rect.x + s.rect.width) / tw;
        float v0 = s.rect.y / th, v1 = (s.rect.y + s.rect.height) / th;
        if (sr->flipX) std::swap(u0, u1);
        if (sr->flipY) std::swap(v0, v1);
        const Vec3 corners[4] = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
        const SDL_FPoint uvs[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
        SDL_FPoint sp[4];
        float dp[4];
        bool all = true;
        for (int i = 0; i < 4; ++i)
          all = all && v.Project(model.MultiplyPoint3x4(corners[i]), sp[i], dp[i]);
        if (!all) continue;
        const SDL_Color c = ToSdl(Mul(color, sr->color));
        const SDL_Color cs[3] = {c, c, c};
        for (int k : {1, 2}) {
          const SDL_FPoint p[3] = {sp[0], sp[k], sp[k + 1]};
          const SDL_FPoint uv[3] = {uvs[0], uvs[k], uvs[k + 1]};
          const float d[3] = {dp[0], dp[k], dp[k + 1]};
          emit(p, d, cs, uv, ct->texture, queue, order);
        }
      } else if (auto* lr = dynamic_cast<LineRenderer*>(r)) {
        std::vector<Vec3> pts = lr->positions();
        if (!lr->useWorldSpace)
          for (auto& p : pts) p = tr.TransformPoint(p);
        if (lr->loop && pts.size() > 2) pts.push_back(pts.front());
        for (size_t i = 0; i + 1 < pts.size(); ++i) {
          const float t0 = static_cast<float>(i) / static_cast<float>(pts.size() - 1);
          const float t1 = static_cast<float>(i + 1) / static_cast<float>(pts.size() - 1);
          const float w0 =
              (lr->startWidth + (lr->endWidth - lr->startWidth) * t0) * lr->widthMultiplier * 0.5f;
          const float w1 =
              (lr->startWidth + (lr->endWidth - lr->startWidth) * t1) * lr->widthMultiplier * 0.5f;
          Vec3 dir = pts[i + 1] - pts[i];
          if (Len2(dir) < 1e-10f) continue;
          dir = dir.normalized();
          const Vec3 side{-dir.y, dir.x, 0};
          const Color c0 = Mul(color, Lerp(lr->startColor, lr->endColor, t0));
          const Color c1 = Mul(color, Lerp(lr->startColor, lr->endColor, t1));
          fan({pts[i] - side * w0, pts[i + 1] - side * w1, pts[i + 1] + side * w1,
               pts[i] + side * w0},
              {c0, c1, c1, c0}, queue, order, -0.01f);
        }
      } else if (auto* trail = dynamic_cast<TrailRenderer*>(r)) {
        TrailState& st = trails_[trail->id()];
        if (st.clear_count != trail->clearCount()) {
          st.points.clear();
          st.clear_count = trail->clearCount();
        }
        const Vec3 here = tr.position();
        if (trail->emitting && (st.points.empty() || (st.points.back().first - here).length() >=
                                                         trail->minVertexDistance))
          st.points.emplace_back(here, v.time);
        while (!st.points.empty() && v.time - st.points.front().second > trail->time)
          st.points.pop_front();
        for (size_t i = 0; i + 1 < st.points.size(); ++i) {
          const float a0 =
              static_cast<float>((v.time - st.points[i].second) / std::max(1e-3f, trail->time));
          const float a1 =
              static_cast<float>((v.time - st.points[i + 1].second) / std::max(1e-3f, trail->time));
          Vec3 dir = st.points[i + 1].first - st.points[i].first;
          if (Len2(dir) < 1e-10f) continue;
          dir = dir.normalized();
          const Vec3 side{-dir.y, dir.x, 0};
          // Newest points wear the start width and colour.
          const float w0 = (trail->startWidth + (trail->endWidth - trail->startWidth) * a0) * 0.5f;
          const float w1 = (trail->startWidth + (trail->endWidth - trail->startWidth) * a1) * 0.5f;
          const Color c0 = Mul(color, Lerp(trail->startColor, trail->endColor, a0));
          const Color c1 = Mul(color, Lerp(trail->startColor, trail->endColor, a1));
          const Vec3 p0 = st.points[i].first, p1 = st.points[i + 1].first;
          fan({p0 - side * w0, p1 - side * w1, p1 + side * w1, p0 + side * w0}, {c0, c1, c1, c0},
              queue, order, -0.01f);
        }
      }
    }

    // Particle effects: a burst, worked out from the effect's own clock so it needs no state.
    if (auto* ps = o.GetComponent<ParticleSystem>(); ps && ps->enabled() && ps->isPlaying()) {
      const bool confetti = o.name().find("onfetti") != std::string::npos;
      const int n = std::clamp(ps->maxParticles, 0, confetti ? 80 : 40);
      float t = ps->time();
      if (ps->loop && ps->duration > 0) t = std::fmod(t, std::max(ps->duration, ps->startLifetime));
      const Vec3 origin = tr.position();
      static const Color palette[] = {{1, 0.3f, 0.3f, 1},
                                      {1, 0.85f, 0.2f, 1},
                                      {0.3f, 0.8f, 1, 1},
                                      {0.5f, 1, 0.4f, 1},
                                      {1, 0.5f, 0.9f, 1}};
      for (int i = 0; i < n; ++i) {
        const uint32_t h = Hash(ps->id(), static_cast<uint32_t>(i));
        const float life = ps->startLifetime * (0.6f + 0.4f * Unit(h >> 3));
        if (t > life) continue;
        const float ang = Unit(h) * 2 * kPi;
        const float speed = ps->startSpeed * (0.4f + 0.6f * Unit(h >> 7));
        const float g = confetti ? 4.0f : 9.81f;
        const Vec3 vel{std::cos(ang) * speed, std::sin(ang) * speed + (confetti ? speed : 0), 0};
        const Vec3 p = origin + vel * t + Vec3{0, -0.5f * g * t * t, -0.2f};
        Color c = confetti ? palette[h % 5] : ps->startColor;
        c.a *= 1.0f - t / life;
        quad(p, ps->startSize * 0.5f * (confetti ? 0.6f : 1.0f) * (1.0f - 0.5f * t / life), c,
             kRenderQueueTransparent, 0);
      }
    }

    // Level pieces without any picture yet: their colliders, so the level can be played.
    if (!has_renderer) {
      for (auto& comp : o.components()) {
        auto* col = dynamic_cast<Collider2D*>(comp.get());
        if (!col || !col->alive() || !col->enabled() || col->isTrigger()) continue;
        const Color base = bareColliderColor ? bareColliderColor(o) : Color{0.75f, 0.72f, 0.68f, 1};
        const Vec3 sc = tr.lossyScale();
        const Vec2 off = col->offset();
        if (auto* cc = dynamic_cast<CircleCollider2D*>(col)) {
          const float rad = cc->radius() * std::max(std::fabs(sc.x), std::fabs(sc.y));
          const Vec3 c = tr.TransformPoint({off.x, off.y, 0});
          // A lit ball: bright towards the light, dark at the rim.
          std::vector<Vec3> pts{c + Vec3{-0.3f * rad, 0.3f * rad, -rad}};
          std::vector<Color> cols{Scale(base, 1.25f)};
          const int seg = 18;
          for (int s = 0; s <= seg; ++s) {
            const float a = 2 * kPi * static_cast<float>(s) / seg;
            const Vec3 dir{std::cos(a), std::sin(a), 0};
            pts.push_back(c + dir * rad);
            cols.push_back(
                Scale(base, 0.55f + 0.25f * std::max(0.0f, Vec3::Dot(dir, {-0.6f, 0.8f, 0}))));
          }
          fan(pts, cols, kRenderQueueGeometry, 0, 0);
        } else if (auto* bc = dynamic_cast<BoxCollider2D*>(col)) {
          const Vec2 hs = bc->size() * 0.5f;
          fan({tr.TransformPoint({off.x - hs.x, off.y - hs.y, 0}),
               tr.TransformPoint({off.x + hs.x, off.y - hs.y, 0}),
               tr.TransformPoint({off.x + hs.x, off.y + hs.y, 0}),
               tr.TransformPoint({off.x - hs.x, off.y + hs.y, 0})},
              {base, base, Scale(base, 1.15f), Scale(base, 1.15f)}, kRenderQueueGeometry, 0, 0);
        } else if (auto* pc = dynamic_cast<PolygonCollider2D*>(col)) {
          for (int k = 0; k < pc->pathCount(); ++k) {
            std::vector<Vec3> pts;
            for (Vec2 q : pc->GetPath(k))
              pts.push_back(tr.TransformPoint({q.x + off.x, q.y + off.y, 0}));
            fan(pts, {base}, kRenderQueueGeometry, 0, 0);
          }
        }
      }
    }
  }
  for (auto& child : o.children())
    if (child->alive()) CollectObject(*child, out, mask);
}

TTF_Font* SdlSceneRenderer::Font(int pixels, bool bold) {
  if (font_path_.empty() || TTF_WasInit() == 0) return nullptr;
  pixels = std::clamp(pixels, 4, 400);
  const int key = pixels * 2 + (bold ? 1 : 0);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  TTF_Font* f = TTF_OpenFont((bold ? bold_font_path_ : font_path_).c_str(), pixels);
  if (!f)
    Log::Warning("[SdlSceneRenderer] font {} cannot be opened: {}", font_path_, TTF_GetError());
  fonts_[key] = f;
  return f;
}

void SdlSceneRenderer::DrawText(const std::string& text, float pixels, bool bold, Color color,
                                const SDL_FRect& box, int alignment) {
  if (text.empty() || color.a <= 0) return;
  const int px = static_cast<int>(std::lround(pixels));
  TTF_Font* font = Font(px, bold);
  if (!font) return;
  const std::string key = std::to_string(px) + (bold ? "b:" : ":") + text;
  CachedText& ct = texts_[key];
  if (!ct.texture) {
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), {255, 255, 255, 255},
                                                    std::max(1, static_cast<int>(box.w)));
    if (!s) return;
    ct.texture = SDL_CreateTextureFromSurface(renderer_, s);
    ct.w = s->w;
    ct.h = s->h;
    SDL_FreeSurface(s);
    if (!ct.texture) return;
  }
  ct.last_used = frame_;
  const SDL_Color c = ToSdl(color);
  SDL_SetTextureColorMod(ct.texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(ct.texture, c.a);
  const int col = alignment % 3, row = alignment / 3;
  SDL_FRect dst{box.x, box.y, static_cast<float>(ct.w), static_cast<float>(ct.h)};
  if (col == 1) dst.x = box.x + (box.w - dst.w) * 0.5f;
  if (col == 2) dst.x = box.x + box.w - dst.w;
  if (row == 1) dst.y = box.y + (box.h - dst.h) * 0.5f;
  if (row == 2) dst.y = box.y + box.h - dst.h;
  SDL_RenderCopyF(renderer_, ct.texture, nullptr, &dst);
}

void SdlSceneRenderer::DrawUi(UiSystem& ui, const SDL_Rect& viewport) {
  ui.Layout();
  for (const UiDrawItem& item : ui.drawList()) DrawUiItem(item, viewport);
  stats_.uiItems = static_cast<int>(ui.drawList().size());
  SDL_RenderSetClipRect(renderer_, &viewport);
}

void SdlSceneRenderer::DrawUiItem(const UiDrawItem& item, const SDL_Rect& vp) {
  // Interface rectangles are bottom-left based in the viewport; SDL is top-left.
  auto to_sdl = [&](const Rect& r) {
    return SDL_FRect{static_cast<float>(vp.x) + r.x,
                     static_cast<float>(vp.y + vp.h) - (r.y + r.height), r.width, r.height};
  };
  if (item.clipped) {
    const SDL_FRect c = to_sdl(item.clip);
    SDL_Rect ci{static_cast<int>(std::floor(c.x)), static_cast<int>(std::floor(c.y)),
                static_cast<int>(std::ceil(c.w)), static_cast<int>(std::ceil(c.h))};
    SDL_Rect both;
    if (!SDL_IntersectRect(&ci, &vp, &both)) return;
    SDL_RenderSetClipRect(renderer_, &both);
  } else {
    SDL_RenderSetClipRect(renderer_, &vp);
  }
  SDL_FRect box = to_sdl(item.rect);
  if (item.kind == UiDrawItem::Kind::Text) {
    DrawText(item.text, item.fontPixels, item.bold, item.color, box,
             static_cast<int>(item.alignment));
    return;
  }
  if (item.color.a <= 0) return;
  const SDL_Color c = ToSdl(item.color);
  CachedTexture* ct = item.sprite ? Upload(item.sprite->texture) : nullptr;
  if (!ct) {
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(renderer_, &box);
    return;
  }
  const Sprite& s = *item.sprite;
  if (item.preserveAspect && s.rect.height > 0 && box.h > 0) {
    const float want = s.rect.width / s.rect.height;
    if (box.w / box.h > want) {
      const float w = box.h * want;
      box.x += (box.w - w) * 0.5f;
      box.w = w;
    } else {
      const float h = box.w / want;
      box.y += (box.h - h) * 0.5f;
      box.h = h;
    }
  }
  // The sprite's rect is bottom-left based in the texture, as the upload keeps the rows.
  const float tw = static_cast<float>(s.texture->width() * ct->tiles);
  const float th = static_cast<float>(s.texture->height() * ct->tiles);
  const float u0 = s.rect.x / tw, u1 = (s.rect.x + s.rect.width) / tw;
  const float v0 = s.rect.y / th, v1 = (s.rect.y + s.rect.height) / th;
  SDL_Vertex q[6];
  const SDL_FPoint pos[4] = {{box.x, box.y + box.h},
                             {box.x + box.w, box.y + box.h},
                             {box.x + box.w, box.y},
                             {box.x, box.y}};
  const SDL_FPoint uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
  const int order[6] = {0, 1, 2, 0, 2, 3};
  for (int i = 0; i < 6; ++i) q[i] = {pos[order[i]], c, uv[order[i]]};
  SDL_RenderGeometry(renderer_, ct->texture, q, 6, nullptr, 0);
}

}  // namespace engine
