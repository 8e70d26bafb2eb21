#include "modes/sand_ball/level_framing.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "game/soil/poly.h"
#include "modes/sand_ball/camera_follow.h"
#include "modes/sand_ball/truck.h"
#include "screens/hud_bands.h"

namespace Kavro {

using engine::Vec3;

LevelFraming::Pose LevelFraming::Fit(const Content& content, const Screen& screen) {
  const float aspect = std::max(screen.aspect, 0.01f);
  // The pills in the bottom corners are kept clear too: the truck may stand under either.
  const float bottom_band = std::clamp(screen.coveredBottom, 0.0f, 0.5f);
  const float free_share = std::clamp(1.0f - screen.coveredTop - bottom_band, 0.05f, 1.0f);
  const float wide = std::max(content.right - content.left, 0.01f);
  const float tall = std::max(content.top + kTopGap - content.bottom, 0.01f);
  Pose pose;
  pose.x = (content.left + content.right) * 0.5f;
  // As far back as the width or the height between the HUD's bands needs, whichever is more.
  pose.halfHeight = std::max(wide * 0.5f / aspect, tall * 0.5f / free_share);
  // The truck's ground just above the pills' band; what height is left over goes above the soil.
  pose.y = content.bottom + pose.halfHeight * (1 - 2 * bottom_band);
  const float half_angle = std::clamp(screen.verticalFov, 1.0f, 179.0f) * 0.5f * engine::kDeg2Rad;
  pose.distance = pose.halfHeight / std::tan(half_angle);
  return pose;
}

std::optional<float> LevelFraming::framedHeight() const {
  if (!pose_) return std::nullopt;
  return pose_->y;
}

bool LevelFraming::MeasureContent() {
  auto& eng = engine::Engine::Get();
  bool any = false;
  Content c;
  for (const Poly* cell : eng.FindObjectsOfType<Poly>()) {
    if (cell->path.empty()) continue;
    // Cells sit at the origin, unrotated: their path is the world outline in path units.
    const engine::Vec3 at = cell->transform().position();
    const float x0 = static_cast<float>(cell->bounds.minX) / Poly::scale + at.x;
    const float x1 = static_cast<float>(cell->bounds.maxX) / Poly::scale + at.x;
    const float y1 = static_cast<float>(cell->bounds.maxY) / Poly::scale + at.y;
    if (!any) c = {x0, x1, y1, 0};
    c.left = std::min(c.left, x0);
    c.right = std::max(c.right, x1);
    c.top = std::max(c.top, y1);
    any = true;
  }
  const Truck* truck = Truck::InScene();
  if (!any || !truck) return false;
  c.left -= kSideMargin;
  c.right += kSideMargin;
  const float tx = truck->transform().position().x;
  c.left = std::min(c.left, tx - kTruckHalfWidth);
  c.right = std::max(c.right, tx + kTruckHalfWidth);
  c.bottom = Truck::kParkHeight - kBelowParkedTruck;
  content_ = c;
  return true;
}

void LevelFraming::LateUpdate() {
  auto* cam = GetComponent<engine::Camera>();
  if (!cam || (!content_ && !MeasureContent())) return;
  if (std::fabs(cam->aspect() - kSceneAspect) < 0.005f) {
    pose_.reset();
    return;
  }
  const auto& eng = engine::Engine::Get();
  const int w = std::max(1, eng.screenWidth()), h = std::max(1, eng.screenHeight());
  const HudBands bands = HudBands::InScene();
  if (pose_ && w == width_ && h == height_ && bands.top == coveredTop_ &&
      bands.bottom == coveredBottom_)
    return;
  width_ = w;
  height_ = h;
  coveredTop_ = bands.top;
  coveredBottom_ = bands.bottom;
  const float fh = static_cast<float>(h);
  pose_ = Fit(*content_,
              {cam->aspect(), cam->effectiveFieldOfView(), bands.top / fh, bands.bottom / fh});
  // A running follow takes the view to the framed height itself.
  const auto* follow = GetComponent<CameraFollow>();
  const Vec3 p = transform().position();
  const float y = follow && follow->enabled() ? p.y : pose_->y;
  transform().SetPosition(Vec3{pose_->x, y, -pose_->distance});
}

}  // namespace Kavro
