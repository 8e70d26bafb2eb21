/*
 * Turns playing particle systems and solid colliders into squares, discs and fans for the triangle
 * builder. Nothing is kept between frames: a burst is recomputed from its clock and a hash of its
 * id, and a collider's shape is taken through its object's transform. Particles go to the
 * transparent queue, colliders to the geometry queue.
 */
#include "engine/backend/sdl/sdl_effect_and_stand_in_kinds.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/backend/sdl/sdl_triangle_builder.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/render/particle_system.h"

namespace engine {

namespace {

// The same id and index give the same number in each frame, which keeps a particle on its own path
// without storing it. The unsigned products wrap, which is well defined.
uint32_t Hash(uint64_t a, uint32_t b) {
  uint64_t x = a * 0x9E3779B97F4A7C15ull + b * 0xBF58476D1CE4E5B9ull;
  x ^= x >> 31;
  x *= 0x94D049BB133111EBull;
  x ^= x >> 29;
  return static_cast<uint32_t>(x);
}
// Keeps the low 24 bits, which a float holds exactly, and maps them to 0 to 1, both ends included.
// Callers shift the hash first to get a different number from it.
float Unit(uint32_t h) {
  return static_cast<float>(h & 0xFFFFFF) / 16777215.0f;
}

}  // namespace

void SdlParticleKind::Collect(const SdlDrawInput& in, SdlTriangleBuilder& out) {
  const auto& ps = static_cast<const ParticleSystem&>(in.component);
  if (!ps.isPlaying()) return;
  const bool confetti = in.object.name().find("onfetti") != std::string::npos;
  // A negative maxParticles gives no particles, and a large one is capped: 200 becomes 40 dots or
  // 80 papers.
  const int n = std::clamp(ps.maxParticles, 0, confetti ? 80 : 40);
  float t = ps.time();
  // Wrapping at the longer of the two lets particles live out their time: duration 1 and lifetime
  // 2 restart every 2 seconds, so time 5 becomes 1.
  if (ps.loop && ps.duration > 0) t = std::fmod(t, std::max(ps.duration, ps.startLifetime));
  const Vec3 origin = in.transform.position();
  static const Color palette[] = {{1, 0.3f, 0.3f, 1},
                                  {1, 0.85f, 0.2f, 1},
                                  {0.3f, 0.8f, 1, 1},
                                  {0.5f, 1, 0.4f, 1},
                                  {1, 0.5f, 0.9f, 1}};
  for (int i = 0; i < n; ++i) {
    const uint32_t h = Hash(ps.id(), static_cast<uint32_t>(i));
    const float life = ps.startLifetime * (0.6f + 0.4f * Unit(h >> 3));
    if (t > life) continue;
    const float ang = Unit(h) * 2 * kPi;
    const float speed = ps.startSpeed * (0.4f + 0.6f * Unit(h >> 7));
    const float g = confetti ? 4.0f : 9.81f;
    // For confetti the added speed puts the vertical part between 0 and twice the speed, so with a
    // positive startSpeed no paper starts downwards.
    const Vec3 vel{std::cos(ang) * speed, std::sin(ang) * speed + (confetti ? speed : 0), 0};
    const Vec3 p = origin + vel * t + Vec3{0, -0.5f * g * t * t, -0.2f};
    Color c = confetti ? palette[h % 5] : ps.startColor;
    c.a *= 1.0f - t / life;
    // Size falls to half by the end of life while alpha falls to zero: a dot with startSize 0.2
    // goes from a half size of 0.1 to 0.05.
    const float half = ps.startSize * 0.5f * (confetti ? 0.6f : 1.0f) * (1.0f - 0.5f * t / life);
    // Confetti is paper; everything else (dust, sparks, stars) is a soft glow, a little wider
    // than the square it replaces since its edge fades out.
    if (confetti)
      out.Square(p, half, c, kRenderQueueTransparent, 0);
    else
      out.Disc(p, half * 1.4f, DiscAtlas::Picture::SoftDot, c, ps.additive, kRenderQueueTransparent,
               0);
  }
}

void SdlCircleColliderKind::Collect(const SdlDrawInput& in, SdlTriangleBuilder& out) {
  const auto& cc = static_cast<const CircleCollider2D&>(in.component);
  if (cc.isTrigger()) return;
  const Transform& tr = in.transform;
  const Color base = out.BareColliderColor(in.object);
  const Vec3 sc = tr.lossyScale();
  const Vec2 off = cc.offset();
  // The larger scale wins, so the ball stays round: radius 0.5 under scale (2, 1) is drawn with
  // radius 1.
  const float rad = cc.radius() * std::max(std::fabs(sc.x), std::fabs(sc.y));
  const Vec3 c = tr.TransformPoint({off.x, off.y, 0});
  // The fan's centre is shifted up and to the left and brightened, which makes the highlight; rim
  // shades run from 0.55 to 0.8 of the base colour.
  std::vector<Vec3> pts{c + Vec3{-0.3f * rad, 0.3f * rad, -rad}};
  std::vector<Color> cols{Scale(base, 1.25f)};
  const int seg = 18;
  // Inclusive on purpose: the 19th point falls on the first and closes the last of the 18 wedges.
  for (int s = 0; s <= seg; ++s) {
    const float a = 2 * kPi * static_cast<float>(s) / seg;
    const Vec3 dir{std::cos(a), std::sin(a), 0};
    pts.push_back(c + dir * rad);
    cols.push_back(Scale(base, 0.55f + 0.25f * std::max(0.0f, Vec3::Dot(dir, {-0.6f, 0.8f, 0}))));
  }
  out.Fan(pts, cols, kRenderQueueGeometry, 0, 0);
}

void SdlBoxColliderKind::Collect(const SdlDrawInput& in, SdlTriangleBuilder& out) {
  const auto& bc = static_cast<const BoxCollider2D&>(in.component);
  if (bc.isTrigger()) return;
  const Transform& tr = in.transform;
  const Color base = out.BareColliderColor(in.object);
  const Vec2 off = bc.offset();
  const Vec2 hs = bc.size() * 0.5f;
  // Corners and colours pair up by index, so the lighter shade is on the box's own upper edge and
  // turns with the object.
  out.Fan({tr.TransformPoint({off.x - hs.x, off.y - hs.y, 0}),
           tr.TransformPoint({off.x + hs.x, off.y - hs.y, 0}),
           tr.TransformPoint({off.x + hs.x, off.y + hs.y, 0}),
           tr.TransformPoint({off.x - hs.x, off.y + hs.y, 0})},
          {base, base, Scale(base, 1.15f), Scale(base, 1.15f)}, kRenderQueueGeometry, 0, 0);
}

void SdlPolygonColliderKind::Collect(const SdlDrawInput& in, SdlTriangleBuilder& out) {
  const auto& pc = static_cast<const PolygonCollider2D&>(in.component);
  if (pc.isTrigger()) return;
  const Transform& tr = in.transform;
  const Color base = out.BareColliderColor(in.object);
  const Vec2 off = pc.offset();
  for (int k = 0; k < pc.pathCount(); ++k) {
    std::vector<Vec3> pts;
    // The offset is added before the transform, so it rotates and scales with the object.
    for (Vec2 q : pc.GetPath(k)) pts.push_back(tr.TransformPoint({q.x + off.x, q.y + off.y, 0}));
    out.Fan(pts, {base}, kRenderQueueGeometry, 0, 0);
  }
}

}  // namespace engine
