#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/game_object.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::Camera;
using engine::Vec2;
using engine::Vec3;

class CameraTest : public testing_support::EngineTest {
 protected:
  Camera* MakeCamera(const char* name, Vec3 position, bool ortho = false) {
    engine::GameObject* o = eng().CreateObject(name);
    o->transform().SetPosition(position);
    auto* cam = o->AddComponent<Camera>();
    cam->orthographic = ortho;
    return cam;
  }
};

void ExpectNear(Vec3 a, Vec3 b, float tol) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

struct RoundTripCase {
  const char* label;
  bool ortho;
  Vec3 camera;
  int width, height;
  Vec2 world;
};

TEST_F(CameraTest, WorldToScreenToWorldOnSoilPlane) {
  const RoundTripCase cases[] = {
      {"perspective centred", false, {0, 0, -10}, 1080, 1920, {0, 0}},
      {"perspective off-centre", false, {20, 37, -40}, 1080, 1920, {3.5f, 61.25f}},
      {"perspective landscape", false, {20, 37, -40}, 1920, 1080, {-14, 12}},
      {"perspective tall phone", false, {20, 17, -60}, 1080, 2340, {42.1f, -3.7f}},
      {"orthographic centred", true, {0, 0, -10}, 1080, 1920, {1, -2}},
      {"orthographic off-centre", true, {-8, 90, -25}, 720, 1280, {-10.5f, 93.25f}},
      {"orthographic square", true, {-8, 90, -25}, 500, 500, {-4, 88}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    eng().SetScreenSize(c.width, c.height);
    Camera* cam = MakeCamera(c.label, c.camera, c.ortho);
    const Vec3 screen = cam->WorldToScreenPoint({c.world, 0});
    EXPECT_NEAR(screen.z, -c.camera.z, 1e-4f);
    ExpectNear(cam->ScreenToWorldPoint(Vec2{screen.x, screen.y}), {c.world, 0}, 2e-3f);
    // The depth form of the engine API lands on the same point for an unrotated camera.
    ExpectNear(cam->ScreenToWorldPoint(Vec3{screen.x, screen.y, -c.camera.z}), {c.world, 0}, 2e-3f);
    eng().DestroyImmediate(&cam->gameObject());
  }
}

TEST_F(CameraTest, ScreenCentreAndCornersShowTheExpectedView) {
  eng().SetScreenSize(1000, 2000);
  Camera* cam = MakeCamera("cam", {5, 7, -10});
  cam->fieldOfView = 90;    // half height at depth 10 is 10 world units; half width 5
  cam->widthFitAspect = 0;  // the 1:2 screen is taller than 9:16; this case checks the plain view
  ExpectNear(cam->ScreenToWorldPoint(Vec2{500, 1000}), {5, 7, 0}, 1e-4f);
  ExpectNear(cam->ScreenToWorldPoint(Vec2{0, 0}), {0, -3, 0}, 1e-4f);
  ExpectNear(cam->ScreenToWorldPoint(Vec2{1000, 2000}), {10, 17, 0}, 1e-4f);

  cam->orthographic = true;
  cam->orthographicSize = 4;
  ExpectNear(cam->ScreenToWorldPoint(Vec2{1000, 0}), {7, 3, 0}, 1e-4f);
  ExpectNear(cam->WorldToViewportPoint({7, 11, 3}), {1, 1, 13}, 1e-5f);
}

// On a screen taller than 9:16 the view keeps the width it has at 9:16 (the level's sides stay
// on screen) and opens up vertically; at 9:16 and wider the field of view is the scene's.
TEST_F(CameraTest, TallScreensKeepTheWidthOfANineBySixteenView) {
  struct Case {
    const char* label;
    bool ortho;
    int w, h;
    float half_width;  // world units at the soil plane, 10 in front of the camera
  };
  // fov 90: at 9:16 the half height is 10 and the half width 5.625.
  const Case cases[] = {{"perspective 9:16", false, 1080, 1920, 5.625f},
                        {"perspective 9:19.5", false, 1080, 2340, 5.625f},
                        {"perspective 3:4", false, 1080, 1440, 7.5f},
                        {"orthographic 9:19.5", true, 1080, 2340, 5.625f},
                        {"orthographic 3:4", true, 1080, 1440, 7.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    eng().SetScreenSize(c.w, c.h);
    Camera* cam = MakeCamera(c.label, {0, 0, -10}, c.ortho);
    cam->fieldOfView = 90;
    cam->orthographicSize = 10;
    const Vec3 right = cam->ScreenToWorldPoint(Vec3{static_cast<float>(c.w), c.h / 2.0f, 10});
    EXPECT_NEAR(right.x, c.half_width, 1e-3f);
    // Width and height stay in the screen's proportion: nothing is stretched.
    const Vec3 top = cam->ScreenToWorldPoint(Vec3{c.w / 2.0f, static_cast<float>(c.h), 10});
    EXPECT_NEAR(top.y / right.x, static_cast<float>(c.h) / c.w, 1e-3f);
    eng().DestroyImmediate(&cam->gameObject());
  }
}

TEST_F(CameraTest, AspectFollowsTheScreenSize) {
  Camera* cam = MakeCamera("cam", {0, 0, -10});
  const Vec3 p{3, 4, 0};
  eng().SetScreenSize(1080, 1920);
  const Vec3 portrait = cam->WorldToViewportPoint(p);
  EXPECT_EQ(cam->pixelWidth(), 1080);
  EXPECT_EQ(cam->pixelHeight(), 1920);
  eng().SetScreenSize(1920, 1080);
  const Vec3 landscape = cam->WorldToViewportPoint(p);
  EXPECT_FLOAT_EQ(cam->aspect(), 1920.0f / 1080.0f);
  // The vertical field of view is fixed, so only x changes with the aspect.
  EXPECT_FLOAT_EQ(portrait.y, landscape.y);
  EXPECT_NEAR(portrait.x - 0.5f, (landscape.x - 0.5f) * (1920.0f / 1080.0f) / (1080.0f / 1920.0f),
              1e-5f);
  ExpectNear(cam->ScreenToWorldPoint(Vec2{cam->WorldToScreenPoint(p).xy()}), p, 1e-3f);

  // A minimised window reports a zero height; the camera must stay finite.
  eng().SetScreenSize(800, 0);
  EXPECT_EQ(cam->pixelHeight(), 1);
  EXPECT_TRUE(cam->ScreenToWorldPoint(Vec2{10, 0}).finite());
}

TEST_F(CameraTest, MatricesAgreeWithTheConversions) {
  eng().SetScreenSize(1080, 1920);
  for (bool ortho : {false, true}) {
    SCOPED_TRACE(ortho ? "orthographic" : "perspective");
    Camera* cam = MakeCamera("cam", {4, -6, -30}, ortho);
    cam->transform().SetEulerAngles({10, -20, 5});
    const Vec3 world{7, 2, 3};
    const Vec3 ndc = (cam->projectionMatrix() * cam->worldToCameraMatrix()).MultiplyPoint(world);
    const Vec3 vp = cam->WorldToViewportPoint(world);
    EXPECT_NEAR((ndc.x + 1) / 2, vp.x, 1e-4f);
    EXPECT_NEAR((ndc.y + 1) / 2, vp.y, 1e-4f);
    EXPECT_NEAR(-cam->worldToCameraMatrix().MultiplyPoint3x4(world).z, vp.z, 1e-3f);
    eng().DestroyImmediate(&cam->gameObject());
  }
}

TEST_F(CameraTest, RaysStartOnTheNearPlaneAndHitTheSoilPlane) {
  eng().SetScreenSize(1080, 1920);
  Camera* cam = MakeCamera("cam", {2, 3, -10});
  const Vec3 target{5, -1, 0};
  const Vec3 s = cam->WorldToScreenPoint(target);
  engine::Ray ray = cam->ScreenPointToRay({s.x, s.y});
  EXPECT_NEAR(ray.direction.length(), 1.0f, 1e-5f);
  EXPECT_NEAR(cam->WorldToViewportPoint(ray.origin).z, cam->nearClipPlane, 1e-5f);
  ExpectNear(ray.GetPoint((target - ray.origin).length()), target, 1e-3f);

  cam->orthographic = true;
  ray = cam->ScreenPointToRay({0, 0});
  ExpectNear(ray.direction, {0, 0, 1}, 1e-6f);
}

TEST_F(CameraTest, TiltedCameraStillFindsThePlanePoint) {
  eng().SetScreenSize(1080, 1920);
  Camera* cam = MakeCamera("cam", {0, 10, -20});
  cam->transform().SetEulerAngles({25, 0, 0});  // pitched down towards the plane
  const Vec3 target{-3, 1.5f, 0};
  const Vec3 s = cam->WorldToScreenPoint(target);
  ExpectNear(cam->ScreenToWorldPoint(Vec2{s.x, s.y}), target, 2e-3f);

  // Looking along the plane: no intersection, and the fallback depth still gives a finite point.
  cam->transform().SetEulerAngles({0, 90, 0});
  EXPECT_TRUE(cam->ScreenToWorldPoint(Vec2{540, 960}).finite());
}

TEST_F(CameraTest, MainPrefersTheTaggedEnabledCamera) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* first = MakeCamera("Other", {0, 0, -10});
  EXPECT_EQ(Camera::main(), first);
  Camera* tagged = MakeCamera("Main Camera", {0, 0, -10});
  tagged->gameObject().SetTag("MainCamera");
  EXPECT_EQ(Camera::main(), tagged);
  tagged->SetEnabled(false);
  EXPECT_EQ(Camera::main(), first);
  tagged->SetEnabled(true);
  tagged->gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(), first);
  first->SetEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, MainIsTheFirstInSceneOrderWhicheverWasMadeFirst) {
  engine::GameObject* early = eng().CreateObject("Early");
  Camera* later_made = MakeCamera("Later", {0, 0, -10});
  EXPECT_EQ(Camera::main(), later_made);
  // A camera added afterwards to an object earlier in the scene comes first.
  Camera* early_cam = early->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), early_cam);
  // The tag wins over the order, and is read when asked: re-tagging counts at once.
  later_made->gameObject().SetTag("MainCamera");
  EXPECT_EQ(Camera::main(), later_made);
  later_made->gameObject().SetTag("Untagged");
  EXPECT_EQ(Camera::main(), early_cam);
  // A destroyed camera is never the answer, even before the frame ends.
  eng().DestroyImmediate(early);
  EXPECT_EQ(Camera::main(), later_made);
  eng().Destroy(&later_made->gameObject());
  Step();
  EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
