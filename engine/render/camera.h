// Camera: the view onto the scene, a behaviour on a scene object. Its place and direction are its
// object's world position and rotation; it looks along its transform's forward axis (+z of the
// object), with up along the object's +y. Level cameras sit at negative z looking towards +z at
// the soil plane z = 0.
//
// Coordinate spaces the conversions use:
//   screen    pixels, (0, 0) at the bottom-left, (pixelWidth, pixelHeight) at the top-right;
//             a third coordinate, where there is one, is the depth in world units in front of the
//             camera (along its forward axis).
//   viewport  the same, normalised to (0, 0)..(1, 1); depth as for screen.
//   world     scene space.
// The pixel size is the engine's screen size (Engine::screenWidth/screenHeight), read on every
// call, so a resized window or a rotated phone is seen at once. A screen side below 1 reads as 1,
// so the aspect is never zero or infinite.
//
// projectionMatrix() and worldToCameraMatrix() describe the same mapping for the front end (OpenGL
// clip conventions, see mat4.h); the conversions below do not go through them, they solve the
// geometry directly, which keeps world -> screen -> world round trips exact to float precision.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/mat4.h"

namespace engine {

// A half-line: origin plus a unit direction.
struct Ray {
  Vec3 origin;
  Vec3 direction;
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
  KAVRO_COMPONENT(Camera)
 public:
  // Camera::main() is asked many times a frame.
  static constexpr bool kListedByEngine = true;

  // Scene-set fields, under these names: "fieldOfView" (vertical, degrees), "orthographic",
  // "orthographicSize" (half the view height in world units), "nearClipPlane", "farClipPlane",
  // "depth" (draw order among cameras, lower first), "cullingMask" (a bit per layer),
  // "backgroundColor", "widthFitAspect".
  float fieldOfView = 60.0f;
  // On a screen narrower than this aspect (width / height) the view opens up vertically so that
  // it is as wide as at this aspect: a level framed for a 9:16 phone keeps both its sides on a
  // 9:19.5 one. 0 turns it off.
  float widthFitAspect = 9.0f / 16.0f;
  bool orthographic = false;
  float orthographicSize = 5.0f;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  float depth = 0.0f;
  int cullingMask = -1;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};

  void Fields(FieldIO& io) override;

  // The camera on an active object tagged "MainCamera" whose Camera is enabled; otherwise the
  // first enabled camera of the current engine; null when there is none (or no engine).
  static Camera* main();

  int pixelWidth() const;
  int pixelHeight() const;
  // pixelWidth / pixelHeight.
  float aspect() const;
  // The vertical angle (degrees) or half height the view has on this screen: fieldOfView and
  // orthographicSize widened by widthFitAspect.
  float effectiveFieldOfView() const;
  float effectiveOrthographicSize() const;

  Mat4 projectionMatrix() const;
  // World to the camera's view space (which looks down -z, as OpenGL does).
  Mat4 worldToCameraMatrix() const;

  // Viewport position of a world point; z is its depth in front of the camera (negative behind).
  Vec3 WorldToViewportPoint(Vec3 world) const;
  Vec3 WorldToScreenPoint(Vec3 world) const;
  // The world point at screen (x, y) that lies `z` world units in front of the camera.
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Vec3 ViewportToWorldPoint(Vec3 viewport) const;
  // The world point shown at screen (x, y) on the plane z = 0: where the ray through the pixel
  // meets the plane. For a camera that does not look at the plane (the ray runs parallel to it or
  // away from it) the point at depth |camera z| is returned instead, which is also what the ray
  // form gives for the usual unrotated camera.
  Vec3 ScreenToWorldPoint(Vec2 screen) const;
  // The ray from the near plane through screen (x, y): from the camera's position outwards for a
  // perspective camera, along the forward axis for an orthographic one.
  Ray ScreenPointToRay(Vec2 screen) const;
  Ray ViewportPointToRay(Vec2 viewport) const;

 private:
  // Half the view's width and height at depth 1 (perspective) or in world units (orthographic).
  Vec2 HalfExtents() const;
};

}  // namespace engine
