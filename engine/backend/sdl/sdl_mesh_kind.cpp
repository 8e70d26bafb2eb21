// Sections: shading; the ball; the backdrop bands; the lit, textured surface and its tints.
#include "engine/backend/sdl/sdl_mesh_kind.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/backend/sdl/sdl_triangle_builder.h"
#include "engine/core/game_object.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/primitive_meshes.h"
#include "engine/render/sand_textures.h"

namespace engine {

namespace {

// Grey levels lit soil walls are rounded to (see OneTint), out of 255.
constexpr int kGreyStep = 12;
// The key light: from the upper left, in front of the soil.
const Vec3 kLight = Vec3{-0.35f, 0.55f, -0.75f}.normalized();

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

// The mesh and what its material makes of it beyond the renderer's look.
struct MeshShape {
  const Mesh& mesh;
  Mat4 model;
  bool has_n, has_uv, has_c;
  // A vertical gradient from `bottom` at y0 to `top` at y1 (mesh space).
  bool gradient;
  Color top, bottom;
  float y0 = 0, y1 = 1;
};

MeshShape ShapeOf(const Mesh& mesh, const Transform& tr, const SdlRendererLook& look) {
  const size_t n = mesh.vertices().size();
  MeshShape s{
      mesh,
      Mat4::TRS(tr.position(), tr.rotation(), tr.lossyScale()),
      mesh.normals().size() == n,
      mesh.uv().size() == n,
      mesh.colors().size() == n,
      (look.material && look.material->HasColor("_TopColor")) || look.block.HasColor("_TopColor"),
      {},
      {}};
  if (s.gradient) {
    const MaterialPropertyBlock& block = look.block;
    const Material* mat = look.material.get();
    s.top = block.HasColor("_TopColor") ? block.GetColor("_TopColor") : mat->GetColor("_TopColor");
    s.bottom = block.HasColor("_BottomColor") ? block.GetColor("_BottomColor")
                                              : (mat ? mat->GetColor("_BottomColor") : s.top);
    s.y0 = mesh.bounds().min().y;
    s.y1 = mesh.bounds().max().y;
  }
  return s;
}

// Seen from the front a sphere is a disc, so the shaded disc picture stands in for its 960
// triangles, with its highlight on top.
void DrawBall(const Transform& tr, const SdlRendererLook& look, SdlTriangleBuilder& out) {
  const Vec3 sc = tr.lossyScale();
  const float radius = 0.5f * std::max(std::fabs(sc.x), std::fabs(sc.y));
  const auto& floats = look.block.floats();
  const auto gloss_it = floats.find("_Glossiness");
  const Material* mat = look.material.get();
  const float gloss =
      gloss_it != floats.end()
          ? gloss_it->second
          : (mat && mat->HasFloat("_Glossiness") ? mat->GetFloat("_Glossiness") : 0.5f);
  const Color color = look.color;
  out.Disc(tr.position(), radius, DiscAtlas::Picture::Ball, color, false, look.queue, look.order);
  out.Disc(tr.position(), radius, DiscAtlas::Picture::BallHighlight,
           {1, 1, 1, color.a * std::clamp(0.45f + 0.55f * gloss, 0.0f, 1.0f)}, false, look.queue,
           look.order);
}

// A backdrop quad: bands of one colour each, which the software renderer fills several times
// faster than colours it must blend across every pixel. Bands a few pixels tall and one step of
// 255 apart show no steps.
void DrawBands(const MeshShape& s, const SdlRendererLook& look, SdlTriangleBuilder& out) {
  constexpr int kBands = 48;
  const Mesh& mesh = s.mesh;
  const Mat4& model = s.model;
  const float x0 = mesh.bounds().min().x, x1 = mesh.bounds().max().x;
  const float z = mesh.bounds().center.z;
  const Vec3 n = s.has_n ? model.MultiplyVector(mesh.normals()[0]) : Vec3{};
  const Vec3 fn = model.MultiplyVector({0, 0, -1}).normalized();
  const float shade = Shade(n, fn, s.has_n);
  for (int k = 0; k < kBands; ++k) {
    const float t0 = static_cast<float>(k) / kBands, t1 = static_cast<float>(k + 1) / kBands;
    const float ya = s.y0 + (s.y1 - s.y0) * t0, yb = s.y0 + (s.y1 - s.y0) * t1;
    const Color c = Scale(Mul(look.color, Lerp(s.bottom, s.top, (t0 + t1) * 0.5f)), shade);
    out.Fan({model.MultiplyPoint3x4({x0, ya, z}), model.MultiplyPoint3x4({x1, ya, z}),
             model.MultiplyPoint3x4({x1, yb, z}), model.MultiplyPoint3x4({x0, yb, z})},
            {c}, look.queue, look.order, 0);
  }
}

bool Same(SDL_Color x, SDL_Color y) {
  return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}

// The texture a textured triangle with corner colours `col` is drawn with: a copy with its one
// colour multiplied in when it has one (the corners then go white), else the plain copy.
SDL_Texture* OneTint(SdlCachedTexture& ct, SDL_Color col[3], SdlTextureCache& textures) {
  const SDL_Color white{255, 255, 255, 255};
  SDL_Color flat = col[0];
  bool uniform = Same(col[0], col[1]) && Same(col[1], col[2]);
  const bool grey = [&] {
    for (int j = 0; j < 3; ++j)
      if (col[j].r != col[j].g || col[j].g != col[j].b || col[j].a != 255) return false;
    return true;
  }();
  if (!uniform && grey) {
    // Lit walls of textured soil: one grey per triangle, in steps too fine to see on walls a few
    // pixels wide, so the triangle takes the fast tinted path too.
    const int mean = (col[0].r + col[1].r + col[2].r) / 3;
    const auto level =
        static_cast<Uint8>(std::min(255, (mean + kGreyStep / 2) / kGreyStep * kGreyStep));
    flat = {level, level, level, 255};
    uniform = true;
  }
  if (uniform && flat.a == 255 && !Same(flat, white)) {
    if (SDL_Texture* tinted = textures.Tinted(ct, flat)) {
      for (int j = 0; j < 3; ++j) col[j] = white;
      return tinted;
    }
  }
  return ct.texture;
}

// The mesh's own triangles, each lit by its face normal turned towards the camera.
void DrawSurface(const MeshShape& s, const SdlRendererLook& look, SdlTriangleBuilder& out) {
  const SdlSceneView& v = out.view();
  const Mesh& mesh = s.mesh;
  const auto& verts = mesh.vertices();
  const auto& tris = mesh.triangles();
  SdlCachedTexture* ct = out.textures().Upload(look.texture, true);
  const bool textured = s.has_uv && ct;
  const bool world_uv = textured && SandTextureNumber(look.texture->name()) != 0;
  std::vector<SDL_FPoint> sp(verts.size());
  std::vector<float> dp(verts.size());
  std::vector<Vec3> wp(verts.size());
  std::vector<char> ok(verts.size());
  for (size_t i = 0; i < verts.size(); ++i) {
    wp[i] = s.model.MultiplyPoint3x4(verts[i]);
    ok[i] = v.Project(wp[i], sp[i], dp[i]);
  }
  const size_t first_tri = out.count();
  for (size_t k = 0; k + 2 < tris.size(); k += 3) {
    const int a = tris[k], b = tris[k + 1], c = tris[k + 2];
    if (!ok[a] || !ok[b] || !ok[c]) continue;
    Vec3 fn = Vec3::Cross(wp[b] - wp[a], wp[c] - wp[a]);
    if (Len2(fn) < 1e-12f) continue;
    fn = fn.normalized();
    const Vec3 to_cam = v.orthographic ? Vec3{0, 0, -1} : (v.camera_position - wp[a]);
    if (Vec3::Dot(fn, to_cam) < 0) fn = -fn;
    const int idx[3] = {a, b, c};
    SDL_FPoint p[3], uv[3];
    float d[3];
    SDL_Color col[3];
    // A sand texture on a face turned to the camera is laid in world space, one repeat every
    // kSandTextureWorldSize units: neighbouring soil cells then continue one another's grain at
    // one scale, where each cell's own uv square (its size set by its distance from the origin)
    // left a seam at every cell edge and blew the grain up into squares far from the origin.
    const bool in_world = world_uv && std::fabs(fn.z) > 0.99f;
    Vec2 tuv[3];
    for (int j = 0; j < 3; ++j)
      if (textured) tuv[j] = in_world ? wp[idx[j]].xy() / kSandTextureWorldSize : mesh.uv()[idx[j]];
    // A tiled copy repeats its picture: uv are taken from the tile the triangle starts in.
    float umin = 1e30f, vmin = 1e30f;
    if (textured)
      for (const Vec2& t : tuv) {
        umin = std::min(umin, t.x);
        vmin = std::min(vmin, t.y);
      }
    for (int j = 0; j < 3; ++j) {
      const int i = idx[j];
      p[j] = sp[i];
      d[j] = dp[i];
      Color cc = look.color;
      if (s.gradient) {
        const float t = s.y1 > s.y0 ? (verts[i].y - s.y0) / (s.y1 - s.y0) : 0.5f;
        cc = Mul(cc, Lerp(s.bottom, s.top, std::clamp(t, 0.0f, 1.0f)));
      }
      if (s.has_c) cc = Mul(cc, mesh.colors()[i]);
      const Vec3 n = s.has_n ? s.model.MultiplyVector(mesh.normals()[i]) : Vec3{};
      cc = Scale(cc, Shade(n, fn, s.has_n));
      col[j] = ToSdl(cc);
      if (textured) {
        const float tiles = static_cast<float>(ct->tiles);
        const float fu = ct->tiles > 1 ? std::floor(umin) : 0.0f;
        const float fv = ct->tiles > 1 ? std::floor(vmin) : 0.0f;
        uv[j] = {std::clamp((tuv[j].x - fu) / tiles, 0.0f, 1.0f),
                 std::clamp((tuv[j].y - fv) / tiles, 0.0f, 1.0f)};
      }
    }
    SDL_Texture* tri_tex = textured ? OneTint(*ct, col, out.textures()) : nullptr;
    out.Triangle(p, d, col, tri_tex ? uv : nullptr, tri_tex, look.queue, look.order);
  }
  if (verts.size() == 4 && out.count() == first_tri + 2)
    out.AsScreenRectangle(sp.data(), first_tri);
}

}  // namespace

void SdlMeshKind::Collect(const SdlDrawInput& in, SdlTriangleBuilder& out) {
  const SdlRendererLook& look = *in.look;
  auto* mf = in.object.GetComponent<MeshFilter>();
  if (!mf || !mf->sharedMesh) return;
  const Mesh& mesh = *mf->sharedMesh;
  if (mesh.vertices().empty() || mesh.triangles().empty()) return;
  const MeshShape shape = ShapeOf(mesh, in.transform, look);
  if (!look.texture && !shape.gradient && !shape.has_c && IsUnitSphere(mesh))
    DrawBall(in.transform, look, out);
  else if (!look.texture && shape.gradient && !shape.has_c && mesh.vertices().size() == 4)
    DrawBands(shape, look, out);
  else
    DrawSurface(shape, look, out);
}

}  // namespace engine
