// The parts SdlSceneRenderer's source files and the draw kinds share: the frame's view, the
// triangle record and the small colour helpers. Only the renderer and its kinds include it.
#pragma once

#include <SDL.h>

#include <algorithm>
#include <cstdint>

#include "engine/core/math.h"
#include "engine/render/mat4.h"

namespace engine {

// How far opaque triangles are pushed out past their edges, pixels (see
// SdlTriangleBuilder::Triangle).
inline constexpr float kGrowPixels = 0.35f;

inline SDL_Color ToSdl(Color c) {
  auto b = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return {b(c.r), b(c.g), b(c.b), b(c.a)};
}
inline Color Mul(Color a, Color b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}
inline Color Scale(Color c, float k) {
  return {c.r * k, c.g * k, c.b * k, c.a};
}
inline Color Lerp(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}
inline float Len2(Vec3 v) {
  return Vec3::Dot(v, v);
}

// Opaque, so a plain fill: blending the whole frame costs a software renderer milliseconds.
inline void FillOpaque(SDL_Renderer* renderer, SDL_Color color, const SDL_Rect& rect) {
  SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, 255);
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
  SDL_RenderFillRect(renderer, &rect);
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

inline uint64_t Mix(uint64_t h, uint64_t word) {
  h ^= word * 0x9E3779B97F4A7C15ull;
  h = (h << 29) | (h >> 35);
  return h * 0xBF58476D1CE4E5B9ull;
}

// The main camera's mapping for one frame, shake included.
struct SdlSceneView {
  Mat4 vp;
  Mat4 view;
  SDL_Rect rect;
  Vec3 camera_position;
  Vec3 right, up;  // the camera's, in world space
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

struct SdlTriangle {
  SDL_Vertex v[3];
  float depth;
  int queue;
  int order;
  SDL_Texture* texture;
  // Worked out by DrawTriangles: the blending, and a key of texture and blending.
  SDL_BlendMode blend = SDL_BLENDMODE_NONE;
  uint32_t material = 0;
  // One of a pair AsScreenRectangle made: it fills exactly its box of whole pixels.
  bool box = false;
  bool hidden = false;
  // Of a kind that moves from frame to frame (balls, effects): it ends the cached back layer.
  bool moving = false;

  // The box around its corners, renderer pixels.
  struct Bounds {
    float x0, y0, x1, y1;
  };
  Bounds bounds() const {
    Bounds b{v[0].position.x, v[0].position.y, v[0].position.x, v[0].position.y};
    for (const SDL_Vertex& vx : v) {
      b.x0 = std::min(b.x0, vx.position.x);
      b.x1 = std::max(b.x1, vx.position.x);
      b.y0 = std::min(b.y0, vx.position.y);
      b.y1 = std::max(b.y1, vx.position.y);
    }
    return b;
  }
};

}  // namespace engine
