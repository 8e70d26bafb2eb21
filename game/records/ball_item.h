// BallItem: one ball of a basket level and the basket it belongs to. Filled in the scene editor
// (the game manager's ball list) and written into solution text, so the field names are data.
#pragma once

#include "engine/core/fields.h"
#include "engine/core/math.h"
#include "game/records/ball_color.h"
#include "game/records/enum_field.h"

namespace Kavro {

struct BallItem {
  BallColor ballColor = BallColor::Green;  // the ball's colour and the colour its basket accepts
  engine::Vec2 startPos;                   // where the ball starts, world units
  engine::Vec2 basketPos;                  // where its basket stands, world units
  bool isFull = false;                     // the basket has received its ball (set by the ball)

  void Fields(engine::FieldIO& io) {
    EnumField(io, "ballColor", ballColor, kBallColorCount);
    io("startPos", startPos, engine::kWorldSpan)("basketPos", basketPos, engine::kWorldSpan);
    io("isFull", isFull);
  }

  bool operator==(const BallItem&) const = default;
};

}  // namespace Kavro
