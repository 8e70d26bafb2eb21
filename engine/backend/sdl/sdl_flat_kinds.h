// The draw kinds of flat pictures: sprites, texts in the world, line strips and trails. Each is
// one small class (see sdl_draw_kind.h for the contract); they share this file pair because each
// is a screenful of code.
#pragma once

#include <cstdint>
#include <deque>
#include <unordered_map>
#include <utility>

#include "engine/backend/sdl/sdl_draw_kind.h"

namespace engine {

// A SpriteRenderer: its sprite's rectangle of the texture around the sprite's pivot, tinted by
// the renderer's colour and flipped as it says.
class SdlSpriteKind : public SdlDrawKind {
 public:
  void Collect(const SdlDrawInput& in, SdlTriangleBuilder& out) override;
};

// A WorldText: its text rendered by the text cache at the size its font size has on screen,
// anchored at the object's position. Transparent unless its material sets a queue.
class SdlWorldTextKind : public SdlDrawKind {
 public:
  bool moves() const override { return true; }
  void Collect(const SdlDrawInput& in, SdlTriangleBuilder& out) override;
};

// A LineRenderer: one quad per segment, widths and colours running from start to end.
class SdlLineKind : public SdlDrawKind {
 public:
  bool moves() const override { return true; }
  void Collect(const SdlDrawInput& in, SdlTriangleBuilder& out) override;
};

// A TrailRenderer: the points its object passed through in the last `time` seconds, newest
// wearing the start width and colour. The points are kept here, by trail id, from frame to frame.
class SdlTrailKind : public SdlDrawKind {
 public:
  bool moves() const override { return true; }
  void Collect(const SdlDrawInput& in, SdlTriangleBuilder& out) override;

 private:
  struct Points {
    std::deque<std::pair<Vec3, double>> points;  // position, time it was passed
    uint64_t clear_count = 0;
  };
  std::unordered_map<uint64_t, Points> trails_;
};

}  // namespace engine
