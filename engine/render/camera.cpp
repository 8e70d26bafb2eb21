/*
 * Converts between world, viewport and screen positions, builds the matching matrices and picks
 * the main camera. HalfExtents is the shared base: it turns the lens settings, widened for narrow
 * screens, into half sizes that the projection and both directions of conversion use, so a change
 * there moves them all together. Screen forms scale by the pixel size and hand over to the
 * viewport forms. Nothing is cached; each call reads the current engine, fields and transform.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace engine {

namespace {

// Division that stays finite for a point on the camera plane, as Mat4::MultiplyPoint does.
float SafeDivisor(float d) {
  // Keeps the sign, so a point just behind the camera stays on its side; exactly 0 counts as in
  // front.
  if (std::fabs(d) >= kEpsilon) return d;
  return d < 0 ? -kEpsilon : kEpsilon;
}

}  // namespace

void Camera::Fields(FieldIO& io) {
  // An angle of at most 179 degrees keeps its half below 90, where the tangent used by the view
  // size is still finite.
  io("fieldOfView", fieldOfView, Range{1.0f, 179.0f})("orthographic", orthographic)(
      "orthographicSize", orthographicSize, Range{0.001f, 100000.0f})(
      "nearClipPlane", nearClipPlane, kWorldSpan)("farClipPlane", farClipPlane, kWorldSpan)(
      "depth", depth)("cullingMask", cullingMask)("backgroundColor", backgroundColor);
  io("widthFitAspect", widthFitAspect, Range{0.0f, 100.0f});
}

Camera* Camera::main() {
  Engine* engine = Engine::Current();
  if (!engine) return nullptr;
  // The first in scene order of the tagged ones, else of all.
  Camera* tagged = nullptr;
  Camera* any = nullptr;
  // One pass follows both candidates by scene order, so the order of the engine's list does not
  // affect the result.
  for (Camera* c : engine->Listed<Camera>()) {
    if (!c->alive() || !c->isActiveAndEnabled()) continue;
    if (!any || engine->SceneOrderLess(*c, *any)) any = c;
    if (c->CompareTag("MainCamera") && (!tagged || engine->SceneOrderLess(*c, *tagged))) tagged = c;
  }
  return tagged ? tagged : any;
}

// Gives 1 without an engine, as does the height, so the aspect is then 1.
int Camera::pixelWidth() const {
  const Engine* engine = Engine::Current();
  return engine ? std::max(1, engine->screenWidth()) : 1;
}

int Camera::pixelHeight() const {
  const Engine* engine = Engine::Current();
  return engine ? std::max(1, engine->screenHeight()) : 1;
}

float Camera::aspect() const {
  return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

float Camera::effectiveFieldOfView() const {
  const float a = aspect();
  if (widthFitAspect <= 0 || a >= widthFitAspect) return fieldOfView;
  // The tangent of the half angle is proportional to the view's height, so it is scaled rather
  // than the angle. With 60 degrees, a fit of 9:16 and a 9:19.5 screen, the factor is 1.21875 and
  // the result about 70.3 degrees.
  const float half = std::atan(std::tan(fieldOfView * kDeg2Rad * 0.5f) * widthFitAspect / a);
  return std::min(179.0f, 2.0f * half / kDeg2Rad);
}

float Camera::effectiveOrthographicSize() const {
  const float a = aspect();
  if (widthFitAspect <= 0 || a >= widthFitAspect) return orthographicSize;
  // Size 5 on a 9:19.5 screen becomes about 6.09; times that aspect, the half width is 2.8125, the
  // same as 5 * 9/16.
  return orthographicSize * widthFitAspect / a;
}

Vec2 Camera::HalfExtents() const {
  const float half_h = orthographic ? effectiveOrthographicSize()
                                    : std::tan(effectiveFieldOfView() * kDeg2Rad * 0.5f);
  return {half_h * aspect(), half_h};
}

Mat4 Camera::projectionMatrix() const {
  if (!orthographic)
    return Mat4::Perspective(effectiveFieldOfView(), aspect(), nearClipPlane, farClipPlane);
  const Vec2 h = HalfExtents();
  return Mat4::Ortho(-h.x, h.x, -h.y, h.y, nearClipPlane, farClipPlane);
}

Mat4 Camera::worldToCameraMatrix() const {
  // The object looks along +z; view space looks down -z, hence the flip after the inverse pose.
  const Transform& t = transform();
  // The pose is built with scale 1, so scaling the camera's object does not resize the view.
  return Mat4::Scale({1, 1, -1}) * Mat4::TRS(t.position(), t.rotation(), {1, 1, 1}).inverse();
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  const Transform& t = transform();
  // The point in the camera's own frame: x right, y up, z forward (its depth).
  const Vec3 local = t.rotation().inverse() * (world - t.position());
  const Vec2 h = HalfExtents();
  // Perspective offsets shrink with depth, orthographic ones do not. Behind a perspective camera
  // the divisor is negative and x and y come out mirrored, so check the sign of z before using
  // them.
  const float d = orthographic ? 1.0f : SafeDivisor(local.z);
  return {0.5f + 0.5f * local.x / (d * h.x), 0.5f + 0.5f * local.y / (d * h.y), local.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  const Vec3 v = WorldToViewportPoint(world);
  return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
  const Transform& t = transform();
  const Vec2 h = HalfExtents();
  const float d = orthographic ? 1.0f : viewport.z;
  // The reverse of WorldToViewportPoint: 0.5 maps to the centre and 1 to the full half extent. At
  // depth 0 a perspective camera gives its own position for every x and y.
  const Vec3 local{(viewport.x * 2 - 1) * h.x * d, (viewport.y * 2 - 1) * h.y * d, viewport.z};
  return t.position() + t.rotation() * local;
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  return ViewportToWorldPoint({screen.x / static_cast<float>(pixelWidth()),
                               screen.y / static_cast<float>(pixelHeight()), screen.z});
}

Ray Camera::ViewportPointToRay(Vec2 viewport) const {
  const Vec3 on_near = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
  if (orthographic) return {on_near, transform().forward().normalized()};
  // Needs a near distance other than 0, or both points coincide and there is no direction to
  // normalise.
  return {on_near, (on_near - transform().position()).normalized()};
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
  return ViewportPointToRay(
      {screen.x / static_cast<float>(pixelWidth()), screen.y / static_cast<float>(pixelHeight())});
}

Vec3 Camera::ScreenToWorldPoint(Vec2 screen) const {
  // Solve along the ray from the camera's eye (perspective) or from its plane (orthographic), in
  // double precision: the plane may be hundreds of units away while the answer needs centimetres.
  const Transform& t = transform();
  // Depth 1 is just a second point on the ray. For an orthographic camera, one step back along
  // forward lands on the camera's plane.
  const Vec3 target = ScreenToWorldPoint(Vec3{screen.x, screen.y, 1.0f});
  const Vec3 origin = orthographic ? target - transform().forward() : t.position();
  const double oz = origin.z;
  const double dz = static_cast<double>(target.z) - oz;
  if (std::fabs(dz) > 1e-9) {
    // Solves oz + dz * s = 0: a camera at z = -10 with its target at z = -9 gives s = 10. A plane
    // behind the camera, or a start exactly on it, gives no positive s and uses the fallback
    // below.
    const double s = -oz / dz;
    if (s > 0) {
      return {static_cast<float>(origin.x + (static_cast<double>(target.x) - origin.x) * s),
              static_cast<float>(origin.y + (static_cast<double>(target.y) - origin.y) * s), 0.0f};
    }
  }
  return ScreenToWorldPoint(Vec3{screen.x, screen.y, std::fabs(t.position().z)});
}

}  // namespace engine
