// SandBall: the colour behaviour of a ball of the sand-ball run. A ball is either a coloured sand
// ball (tag "SANDBALL") or a plain ball ("NORMALBALL"); a sand ball that touches a plain ball
// colours it, and only sand balls count in the truck (Truck).
//
// When it wakes the ball draws a skin from the HUD's switched-on list (PlayCanvas::switchedOnSkins)
// and takes its mesh, scale and material; with no skin to draw it keeps the look of its
// template. A ball woken higher than 80 above its parent is a plain ball, any other a sand ball.
// Each time it becomes active it counts itself into the level's balls in play and keeps the
// camera on the lowest sand ball, both on the level context (LevelContext).
//
// Its contact rules run on every ball that carries it, also while it is disabled (play start
// disables it on the plain balls of the ball groups).
//
// Scene fields: "ballMat" (the colour material; a skin replaces it), "audioName" (the contact
// sound under "AudioClip/", "stone_clip").
#pragma once

#include <memory>
#include <string>

#include "engine/core/routine.h"
#include "engine/render/material.h"
#include "game/level/level_links.h"
#include "game/ports/play_canvas.h"

namespace engine {
class Renderer;
}

namespace Kavro {

class SandBall : public SandBallColorLink {
  KAVRO_COMPONENT(SandBall)
 public:
  // The effect left where an obstacle removes a ball.
  static constexpr const char* kRemovedPuff = "BallPuff";
  // Balls woken above this local height are plain balls.
  static constexpr float kPlainBallHeight = 80.0f;

  std::shared_ptr<engine::Material> ballMat;
  int skinIndex = -1;  // the skin drawn for this ball; -1 when there was none to draw
  std::string audioName = "stone_clip";
  std::string contactSound;  // the contact sound's resource name, once loaded
  // Knocks of two sand balls slower than this are not heard; faster ones get louder, up to a
  // level that leaves room for the truck's sounds when a crowd arrives.
  static constexpr float kKnockMinSpeed = 1.0f;
  static constexpr float kKnockVolumePerSpeed = 0.06f;
  static constexpr float kKnockMaxVolume = 0.6f;

  void Fields(engine::FieldIO& io) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;

  // Gives the ball its colour: its renderer draws with ballMat.
  void GiveColour();
  // Keeps the camera's look target on the lowest sand ball; ends once this ball is no sand ball.
  engine::Routine TrackLowestBall();

 private:
  void KnockAgainst(const engine::GameObject& other, float speed);
  engine::Renderer* BallRenderer() const;
  // The game manager's HUD, else any in the scene; null before the play canvas exists.
  static PlayCanvas* Hud();
  void PickSkin();
  void LoadContactSound();

  // The material the ball was made with, shown again when play start makes it a plain ball.
  std::shared_ptr<engine::Material> plainMat_;
  bool coloured_ = false;
};

}  // namespace Kavro
