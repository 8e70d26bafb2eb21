// CameraFollow: the main camera's follow behaviour in the sand-ball run. It sits disabled on the
// camera until play starts (the game manager enables it); it then trails 10 units above the
// level context's camera target (the lowest sand ball), moving only vertically and never above
// the height the level placed it at, and once the look target is the truck (named "TRUCK") it
// settles at height 17 and disables itself. A level the camera frames (LevelFraming, which the
// follow adds to its camera) shows whole: there the view holds at the framed height, coming back
// to it if it was moved, and the follow disables itself once the truck is the target.
//
// Each time it is enabled it adds the "Star_B" sparkle under the camera 3 s later.
// Scene fields: "gameover" (no following while set), "ui_CameraTrm" (the interface camera; else
// the child "UICamera"; without one the camera draws the interface layer 5 itself).
#pragma once

#include "engine/core/game_object.h"
#include "engine/core/single_instance.h"
#include "game/level/level_links.h"

namespace Kavro {

class CameraFollow : public CameraFollowLink {
  KAVRO_COMPONENT(CameraFollow)
 public:
  static constexpr float kAboveTarget = 10.0f;
  static constexpr float kTruckHeight = 17.0f;
  static constexpr float kSpeed = 0.85f;
  static constexpr int kUILayer = 5;

  // The live CameraFollow, found by type: one by the game's design.

  static constexpr engine::SingleInstance<CameraFollow> instance{};

  bool gameover = false;
  float timer = 0;
  engine::Ref<engine::GameObject> ui_CameraTrm;

  void Fields(engine::FieldIO& io) override;
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;
  void LateUpdate() override;

 private:
  void AddSparkle();

  float highest_ = 0;  // the scene's camera height, the highest a trailed ball takes the view
};

}  // namespace Kavro
