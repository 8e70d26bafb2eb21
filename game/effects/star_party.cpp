/*
 * Throws a ring of stars from the border of a rectangle and lets each one fly, fall and fade by
 * itself. StarParty optionally moves under the game view first, then instantiates the particles as
 * its children and gives each its place in the ring. StarParticle::Init fixes the start point,
 * velocity and speed; from then on Update moves the star while the Fade coroutine shrinks and
 * finally destroys it.
 */
#include "game/effects/star_party.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "game/game_manager.h"
#include "game/ports/screen_flow.h"
#include "platform/util/nq_lerp.h"
#include "platform/util/nq_math.h"

namespace Kavro {

using engine::Engine;
using engine::Vec2;
using engine::Vec3;

void StarParty::Fields(engine::FieldIO& io) {
  io("amount", amount, engine::Range{0, 1000})("maxSpeed", maxSpeed, engine::Range{0.0f, 1e4f});
  io("size", size, engine::kWorldLength)("particle", particle);
  io("partyTRN", partyTRN)("playOnEnable", playOnEnable)("moveOnEnable", moveOnEnable);
}

void StarParty::OnEnable() {
  if (moveOnEnable) {
    ScreenFlow* flow = ScreenFlow::Current();
    const engine::Camera* cam = engine::Camera::main();
    if (flow && flow->gameViewTransform() && cam) {
      // Read before SetParent: reparenting with false keeps the local values, so the world
      // position changes with the new parent.
      const Vec3 world = transform().position();
      transform().SetParent(flow->gameViewTransform(), false);
      transform().SetLocalScale(Vec3{1, 1, 1});
      const Vec3 v = cam->WorldToViewportPoint(world);
      const Vec2 pivot = flow->canvasPivot();
      const Vec2 canvas = flow->canvasSize();
      // Viewport shares become offsets from the pivot: x 0.75 with pivot 0.5 on a canvas 1000 wide
      // gives 250.
      transform().SetLocalPosition(
          Vec3{(v.x - pivot.x) * canvas.x, (v.y - pivot.y) * canvas.y, -1.0f});
    }
  }
  if (playOnEnable) Show();
}

void StarParty::Show(float size_) {
  transform().SetLocalScale(Vec3{size_, size_, size_});
  // Kept because the plain Show multiplies maxSpeed by it, so a larger burst also flies faster and
  // lasts longer.
  size = size_;
  Show();
}

void StarParty::Show() {
  if (!GameManager::Current() || !particle) return;
  float s = 1;
  if (ScreenFlow* flow = ScreenFlow::Current())
    if (engine::Transform* canvas = flow->canvasTransform()) s = canvas->lossyScale().x;
  auto& eng = Engine::Get();
  const PartyRect rect{Vec2{}, partyTRN};
  for (int k = 0; k < amount; ++k) {
    engine::GameObject* p = eng.Instantiate(*particle, &transform());
    p->SetActive(true);
    p->transform().SetLocalScale(Vec3{1, 1, 1});
    if (auto* star = p->GetComponent<StarParticle>())
      star->Init(rect, k, amount, s, size * maxSpeed);
  }
}

Vec2 StarParticle::BorderPoint(const PartyRect& rect, float fraction) {
  const float w = rect.size.x, h = rect.size.y;
  const float left = rect.center.x - w / 2, right = rect.center.x + w / 2;
  const float top = rect.center.y + h / 2, bottom = rect.center.y - h / 2;
  // Distance walked along the border. For a 100 x 100 rectangle centred on 0, fraction 0.3 gives
  // 120: 20 down the right edge, at (50, 30).
  const float d = fraction * 2 * (w + h);
  if (d < w) return {left + d, top};
  if (d < w + h) return {right, top - (d - w)};
  if (d < 2 * w + h) return {right - (d - w - h), bottom};
  return {left, bottom + (d - 2 * w - h)};
}

void StarParticle::Init(const PartyRect& rect, int index, int amount, float scale_,
                        float maxSpeed) {
  auto& rnd = Engine::Get().random();
  scale = scale_;
  // With 20 stars the even spacing is 0.05, so the jitter of up to 0.1 can carry a star past its
  // neighbour, and the last ones past 1.
  startFraction = static_cast<float>(index) / static_cast<float>(amount) + 0.1f * rnd.value();
  pos = Vec3{BorderPoint(rect, startFraction), 0};
  move = (pos - Vec3{rect.center, 0}) * rnd.Range(0.5f, 1.0f);
  // Evens out the directions of a wide rectangle: at 200 x 100 the corner offset (100, 50) becomes
  // (50, 50).
  if (rect.size.y != 0) move.x /= rect.size.x / rect.size.y;
  if (onlyUp) move.y = std::fabs(move.y);
  // Speed sets both pace and life: 1 starts at 300 units per second and fades over 3 s, 0.25 at 75
  // over 0.75 s. It must be set before Fade starts, which takes its duration from it.
  speed = rnd.Range(0.25f * maxSpeed, maxSpeed);
  move = move.normalized() * speed * 300.0f;
  if (tail) tailScale = tail->transform().localScale();
  if (star) star->transform().SetLocalScale(star->transform().localScale() * rnd.Range(0.5f, 1.5f));
  transform().SetLocalPosition(pos);
  flying_ = true;
  StartCoroutine(Fade());
}

void StarParticle::Update() {
  if (!flying_) return;
  const float dt = engine::Time::unscaledDeltaTime();
  move += Vec3{0, -400, 0} * dt;
  pos += move * scale * dt;
  transform().SetLocalPosition(pos);
  if (tail) {
    // Only the length follows the motion, 300 units per second giving 2; width and depth keep the
    // values saved in Init.
    tail->transform().SetLocalScale(Vec3{tailScale.x, move.length() / 150.0f, tailScale.z});
    tail->transform().SetLocalEulerAngles(
        Vec3{0, 0, pqutil::NQMath::GetAngle(move.x, -move.y, true)});
  }
}

engine::Routine StarParticle::Fade() {
  // A speed of 0 skips the loop, so the curve is never evaluated with a zero duration.
  const float duration = speed * 3.0f;
  float elapsed = 0;
  while (elapsed < duration) {
    const float s = pqutil::NQLerp::EaseInOutCubic(1.0f, 0.001f, elapsed, duration);
    transform().SetLocalScale(Vec3{s, s, s});
    co_await engine::NextFrame{};
    elapsed += engine::Time::unscaledDeltaTime();
  }
  transform().SetLocalScale(Vec3{0.001f, 0.001f, 0.001f});
  Engine::Get().Destroy(&gameObject());
}

}  // namespace Kavro
