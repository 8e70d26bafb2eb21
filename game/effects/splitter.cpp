/*
 * Scatters crumbs around the burst's origin and shrinks them to nothing. SplitterScript draws one
 * lifetime, schedules its own destruction with it and hands the same value to each crumb, so they
 * all shrink in step. Each SplitterPart then runs its own clock in unscaled time.
 */
#include "game/effects/splitter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/render/renderer.h"
#include "game/game_manager.h"
#include "platform/util/nq_lerp.h"

namespace Kavro {

using engine::Engine;
using engine::Vec3;
using pqutil::NQLerp;

void SplitterScript::Init(int amount, float radius) {
  auto& eng = Engine::Get();
  auto& rnd = eng.random();
  life_ = rnd.Range(1.0f, 2.0f);
  eng.Destroy(&gameObject(), life_);
  if (!part) return;

  for (int k = 0; k < amount; ++k) {
    // The first pass uses the template crumb itself, so an amount of 5 makes four copies.
    SplitterPart* piece = part.get();
    if (k > 0) {
      engine::GameObject* copy = eng.Instantiate(part->gameObject(), &transform());
      piece = copy->GetComponent<SplitterPart>();
      if (!piece) return;
    }
    const float angle = rnd.value() * 360.0f;
    // Easing out favours the rim: with radius 5, a draw of 0.5 lands at 1 + 4 * 0.75 = 4.
    const float distance = NQLerp::EaseOutQuad(1.0f, radius, rnd.Range(0.0f, 1.0f), 1.0f);
    const float depth = rnd.Range(-4.5f, 4.5f);
    engine::Transform& t = piece->transform();
    t.SetParent(&transform(), false);
    t.SetLocalEulerAngles(Vec3{0, 0, angle});
    const float rad = angle * engine::kDeg2Rad;
    // The added 5 shifts the depth range to 0.5 .. 9.5, so local z stays positive.
    t.SetLocalPosition(Vec3{std::cos(rad), std::sin(rad), 0} * distance + Vec3{0, 0, depth + 5});
    piece->Init(rnd.Range(0.4f, 0.8f), life_);
  }
}

void SplitterPart::Init(float size_, float lifeTime_) {
  size = size_;
  lifeTime = lifeTime_;
  elapsed_ = 0;
  running_ = true;
  engine::Renderer* r = renderer ? renderer.get() : GetComponent<engine::Renderer>();
  auto* gm = GameManager::Current();
  if (r && gm && gm->sandTexture) {
    // Copies of a crumb already wear the texture; only the first one needs a material of its own.
    auto shared = r->sharedMaterial();
    if (!shared || shared->mainTexture() != gm->sandTexture)
      r->material()->SetMainTexture(gm->sandTexture);
  }
  transform().SetLocalScale(Vec3{size, size, size});
}

void SplitterPart::Update() {
  if (!running_) return;
  // Capped so that a long frame cannot carry the curve past its end value.
  elapsed_ = std::min(lifeTime, elapsed_ + engine::Time::unscaledDeltaTime());
  // Most of the shrinking comes late: at half its life a crumb of 0.8 is still about 0.7.
  const float s = NQLerp::EaseInCubic(size, 0.00001f, elapsed_, lifeTime);
  transform().SetLocalScale(Vec3{s, s, s});
  if (elapsed_ >= lifeTime) {
    running_ = false;
    Engine::Get().Destroy(&gameObject());
  }
}

}  // namespace Kavro
