// BallScript: a ball of a basket level, under "GameLevel/Balls", with its own dynamic body and
// circle collider. It carries its BallItem (colour, start, the basket it belongs to) and its
// index in the level's ball list.
//
// On top of the physics it keeps its own speed model, once per physics step: a ball counts as
// moving once it went faster than 0.5; below 2 it loses 0.01 per step (rolling friction), and
// below 0.01 it is stopped, which is when the two rest tests run:
//   in basket     resting within 0.15 of a basket point (the basket position raised by 0.67):
//                 reported to the director (BallEnteredBasket), and lost first when the colour
//                 is wrong; the basket is then full
//   below basket  resting lower than its own basket (while that is still empty): lost
// A soil or arc contact takes speed away (a sharp turn keeps none of what the contact took, each
// costs 0.1); a hard contact (relative speed above 6, at most every 0.3 s) squashes the visible
// ball; touching a basket of its own colour lights it. Bomb blasts push it (not once it rests in
// a basket). While the director has physics paused (the level's bodies are out of the
// simulation) the speed model waits; "Pause" and "Resume" note it, and a resume looks at the
// basket again. A pick-up (an object on the layer "pickup") it touches is taken away.
//
// Scene fields: "scale" (size factor, 1), "materials" (material names, one per BallColor),
// "renderer", "scaleObject", "rotateObject", "shineObject" (child objects).
#pragma once

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/physics/rigidbody2d.h"
#include "game/level/level_links.h"
#include "game/records/ball_item.h"

namespace Kavro {

class BombLink;

class BallScript : public BallLink {
  KAVRO_COMPONENT(BallScript)
 public:
  static constexpr float kStartMoving = 0.5f;
  static constexpr float kRollingBelow = 2.0f;
  static constexpr float kRollingLoss = 0.01f;
  static constexpr float kStopBelow = 0.01f;
  static constexpr float kInBasketReach = 0.15f;
  static constexpr float kBasketLift = 0.67f;
  static constexpr float kSquashAbove = 6.0f;
  static constexpr float kSquashEvery = 0.3f;
  // A green ball whose basket stands below the world looks for it here instead.
  inline static const engine::Vec2 kGreenFallbackBasket{35, 10};

  float scale = 1;
  bool inBasket = false;
  bool belowBasket = false;
  bool isMoving = false;
  BallItem ballItem;
  float speed = 0;
  std::vector<std::string> materials;
  engine::Ref<engine::GameObject> renderer, scaleObject, rotateObject, shineObject;
  engine::Vec2 vel;
  bool paused = false;
  engine::Vec2 savedVelocity;
  float savedAngularVelocity = 0;
  engine::Vec3 ballAngle;
  int index = 0;
  float lastSquish = -1000;

  void Fields(engine::FieldIO& io) override;
  void Awake() override;
  void FixedUpdate() override;
  void Update() override;
  void LateUpdate() override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
  void OnCollisionStay2D(const engine::Collision2D& collision) override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  bool OnMessage(std::string_view name, const engine::MessageArg& arg) override;

  // Once, by the level builder: the item, the index, the colour's material, the layers.
  void Setup(const BallItem& item, int ballIndex);
  void CheckBallInBasket() override;
  void CheckBelowBasket();
  void BombDidExplode(const BombLink& bomb);
  void DidTilt(engine::Vec3 tilt);
  void Pause();
  void Resume();
  // Asks the director for a ball explosion; the ball is lost and hidden.
  void Explode();

  float ballScale() const override { return scale; }
  int ballIndex() const override { return index; }
  engine::Rigidbody2D* body() const { return body_; }

  // The point a ball rests at when it is in the basket at `basketPos`.
  static engine::Vec2 BasketPoint(engine::Vec2 basketPos, const BallItem& self);
  // The new speed after a soil contact (see the top of this file).
  static float SpeedAfterContact(float speedBefore, engine::Vec2 velBefore, engine::Vec2 velNow);

 private:
  void SetSpeed(float s);
  void ContactAngle(const engine::Collision2D& collision);
  engine::Routine Squish(float impact);
  engine::Rigidbody2D* body_ = nullptr;
  int soilLayer_ = -1, obstacleLayer_ = -1, basketLayer_ = -1, airLayer_ = -1, pickupLayer_ = -1;
  engine::RoutineId squish_ = 0;
};

}  // namespace Kavro
