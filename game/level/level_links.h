// The level objects and shop entries as the game manager sees them. Their behaviours live in the
// higher layers (modes/, economy/), which the game core may not include, so each derives from
// one of these bases and the manager reaches them through it. Every base is a behaviour; the
// manager finds them in the scene by these types.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "game/records/obstacle.h"

namespace Kavro {

// The camera-follow behaviour on the main camera; play start enables it.
class CameraFollowLink : public engine::Component {};

// A shop entry; the manager resets every active one at start, balls first.
class ShopItemLink : public engine::Component {
 public:
  virtual void ResetFromStore() = 0;
};
class BallShopItemLink : public ShopItemLink {
 public:
  // Dresses one sand ball in this skin (mesh, scale, material); each ball calls it once, when it
  // wakes, with a skin drawn from the HUD's switched-on list.
  virtual void SetMyBall(engine::GameObject& /*ball*/) {}
};
class CarShopItemLink : public ShopItemLink {};

// An arc wall obstacle: level clean-up lets it release its pieces before it is destroyed.
class ArcWallLink : public engine::Component {
 public:
  virtual void CleanUp() = 0;
};

// A ball of a basket level that can explode.
class BallLink : public engine::Component {
 public:
  // Size factor of the ball (1 for a normal ball); explosions scale with it.
  virtual float ballScale() const = 0;
  // The ball's index in the level's ball list (recorded solutions refer to it).
  virtual int ballIndex() const = 0;
  // A replayed solution says the ball came to rest in a basket here: the ball checks for itself.
  virtual void CheckBallInBasket() {}
};

// An obstacle behaviour: its level record and index in the level's obstacle list.
class ObstacleLink : public engine::Component {
 public:
  virtual const Obstacle& obstacleRecord() const = 0;
  virtual int obstacleIndex() const = 0;
};
class BombLink : public ObstacleLink {
 public:
  virtual float bombScale() const = 0;
  // A replayed solution says the bomb went off here; once only.
  virtual void ExplodeNow() {}
};
class BumperLink : public ObstacleLink {
 public:
  // A replayed solution says the bumper fired here.
  virtual void BumpNow() {}
};

// A bomb of the sand-ball run; a replayed solution sets it off when the recording says it went.
class SandBombLink : public engine::Component {
 public:
  virtual void ExplodeNow() = 0;
};

// The colouring behaviour of a sand ball; play start turns ball groups back to plain balls.
class SandBallColorLink : public engine::Component {};

// A particle effect made by an event ("BombParty"), sized like the blast.
class EffectLink : public engine::Component {
 public:
  virtual void Show(float size) = 0;
};

// The sand burst of a cut ("Splitter"): grains of soil that fly out where soil went.
class SandBurstLink : public engine::Component {
 public:
  virtual void Init(int amount, float radius) = 0;
};

// The background music source of the level.
class MusicSourceLink : public engine::Component {
 public:
  virtual bool isPlaying() const = 0;
  virtual void Play() = 0;
};

}  // namespace Kavro
