// StarParty and StarParticle: a burst of stars in the interface layer, thrown by explosions
// (the game manager's "BombParty") and unlocks. The party creates `amount` particles around the
// border of its start rectangle; each flies outwards, falls under its own gravity, stretches its
// tail along its motion and shrinks away over three times its speed in seconds. All of it runs
// on unscaled time, so it plays on while physics is paused.
//
// Scene fields, StarParty: "amount" (20), "maxSpeed" (1), "size" (1), "particle" (the particle
// template, "template:StarParticle"), "partyTRN" (size of the start rectangle, centred on the
// party, interface units), "playOnEnable", "moveOnEnable". StarParticle: "star", "tail"
// (children; the tail is optional), "onlyUp".
#pragma once

#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "game/level/level_links.h"

namespace Kavro {

// A rectangle in the party's own space.
struct PartyRect {
  engine::Vec2 center;
  engine::Vec2 size{100, 100};
};

class StarParticle : public engine::Component {
  KAVRO_COMPONENT(StarParticle)
 public:
  engine::Vec3 pos, move, tailScale{1, 1, 1};
  engine::Ref<engine::GameObject> star, tail;
  float scale = 1;
  float speed = 0;
  bool onlyUp = false;
  float startFraction = 0;  // where on the border it started, as a share of the walk

  void Fields(engine::FieldIO& io) override { io("star", star)("tail", tail)("onlyUp", onlyUp); }
  void Init(const PartyRect& rect, int index, int amount, float scale, float maxSpeed);
  void Update() override;

  // The point `fraction` of the way round the border, clockwise from the top-left corner; past
  // the end it goes on up the left edge.
  static engine::Vec2 BorderPoint(const PartyRect& rect, float fraction);

 private:
  engine::Routine Fade();
  bool flying_ = false;
};

class StarParty : public EffectLink {
  KAVRO_COMPONENT(StarParty)
 public:
  int amount = 20;
  float maxSpeed = 1;
  float size = 1;
  engine::Ref<engine::GameObject> particle;
  engine::Vec2 partyTRN{100, 100};
  bool playOnEnable = false;
  bool moveOnEnable = false;

  void Fields(engine::FieldIO& io) override;
  void OnEnable() override;

  void Show(float size) override;
  void Show();
};

}  // namespace Kavro
