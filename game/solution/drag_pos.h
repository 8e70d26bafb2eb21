// DragPos: one finger position of a recorded dig, in hundredths of a world unit. Stored in
// solution text ("x", "y"), so the field names and units never change.
#pragma once

#include <cmath>

#include "engine/core/math.h"

namespace Kavro {

struct DragPos {
  int x = 0;
  int y = 0;

  DragPos() = default;
  DragPos(int x_in, int y_in) : x(x_in), y(y_in) {}
  // Each coordinate times 100 as the float it is, truncated toward zero: (10.257, -3.1) stores
  // (1025, -310). (Widening to double first would store -309, since -3.1f lies just above -3.1.)
  explicit DragPos(engine::Vec2 pos)
      : x(static_cast<int>(pos.x * 100.0f)), y(static_cast<int>(pos.y * 100.0f)) {}

  // The stored point a position already on the hundredths grid stands for (a ToVector2 result):
  // rounded, since a hundredth is not exact in a float and truncating could take one too few.
  static DragPos OnGrid(engine::Vec2 pos) {
    return {static_cast<int>(std::lround(pos.x * 100.0f)),
            static_cast<int>(std::lround(pos.y * 100.0f))};
  }

  engine::Vec2 ToVector2() const {
    return {static_cast<float>(x) * 0.01f, static_cast<float>(y) * 0.01f};
  }

  bool operator==(const DragPos&) const = default;
};

}  // namespace Kavro
