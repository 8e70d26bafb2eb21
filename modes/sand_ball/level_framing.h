// LevelFraming: frames a sand-ball level for the screen it is shown on. A level shows whole: the
// soil's full width with a margin, the soil's top just below the HUD's top rows (measured, see
// screens/hud_bands.h), and the parked truck just above the reward pills in the bottom corners
// (it may park under either). Where the screen's shape leaves room over (a tall phone, whose view
// is as wide as the level), the rest goes above the soil, under the HUD, not below the truck.
//
// It sits on the main camera beside the camera follow (which adds it) and refits whenever the
// screen's size or the HUD's band changes. The soil's bounds are taken from the cells as the level
// first shows them, before any dig. The camera keeps its depth axis and looks straight at the
// soil plane; its x, height and distance are set here. While the camera follow runs, the follow
// moves the height towards framedHeight() instead.
#pragma once

#include <optional>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace Kavro {

class LevelFraming : public engine::Component {
  KAVRO_COMPONENT(LevelFraming)
 public:
  // The shape the scenes are framed for by their builder; the level check's trials and the
  // reference digs play against that view, so a screen of this shape keeps the scene's camera.
  static constexpr float kSceneAspect = 9.0f / 16.0f;
  // World units kept clear on either side of the soil and between its top and the HUD.
  static constexpr float kSideMargin = 1.5f;
  static constexpr float kTopGap = 1.0f;
  // The lowest point shown: the parked truck's wheels and a little ground under them.
  static constexpr float kBelowParkedTruck = 4.0f;
  // How far the truck's picture reaches either side of its position (cab included).
  static constexpr float kTruckHalfWidth = 9.0f;

  struct Content {
    float left = 0, right = 0, top = 0, bottom = 0;  // world units, at the soil plane
  };
  struct Screen {
    float aspect = 9.0f / 16.0f;  // width / height
    float verticalFov = 60.0f;    // degrees, as the camera has it on this screen
    float coveredTop = 0;         // share of the screen's height the HUD covers at the top
    float coveredBottom = 0;      // and at the bottom, in the corners
  };
  struct Pose {
    float x = 0, y = 0, distance = 0;  // the camera's x, height and distance from the soil plane
    float halfHeight = 0;              // half the view's height at the soil plane
  };

  // The pose that shows `content` whole on `screen`, as described above.
  static Pose Fit(const Content& content, const Screen& screen);

  void LateUpdate() override;

  // The camera's framed height; none before the level was first framed or on a screen of the
  // scenes' own shape.
  std::optional<float> framedHeight() const;

 private:
  bool MeasureContent();

  std::optional<Content> content_;
  std::optional<Pose> pose_;
  int width_ = 0, height_ = 0;  // the screen the pose was fitted for
  float coveredTop_ = -1, coveredBottom_ = -1;
};

}  // namespace Kavro
