/*
 * Colours a basket and flashes it when touched. Setup stores the ball item and dresses the
 * coloured parts, while Start notes the resting glow that each flash begins and ends with.
 * HiliteBasket limits how often a touch counts and starts the Flash routine, which writes one
 * colour per frame through SetGlow.
 */
#include "modes/basket/basket_script.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render/material.h"
#include "engine/render/render_assets.h"
#include "engine/render/renderer.h"
#include "game/level/level_sounds.h"
#include "platform/util/nq_lerp.h"

namespace Kavro {

void BasketScript::Fields(engine::FieldIO& io) {
  io("rend", rend)("materials", materials)("colourParts", colourParts);
}

void BasketScript::Start() {
  // Read once, before a flash has changed the glow; reading it during a flash would make a passing
  // colour the resting one.
  srcColor = glow();
  dstColor = kFlashColor;
}

void BasketScript::Setup(const BallItem& item, int itemIndex) {
  ballItem = item;
  index = itemIndex;
  const auto colour = static_cast<size_t>(item.ballColor);
  auto* assets = engine::RenderAssets::Current();
  // The colour is an index into materials. Out of range, the parts keep the look they have, but
  // the item and index are already stored.
  if (colour >= materials.size() || !assets) return;
  const auto material = assets->LoadMaterial(materials[colour]);
  if (!material) return;
  for (const std::string& name : colourParts)
    if (engine::Transform* part = transform().Find(name))
      if (auto* r = part->gameObject().GetComponent<engine::Renderer>())
        r->SetSharedMaterial(material);
}

engine::Color BasketScript::glow() const {
  if (!rend) return {};
  auto* r = rend->GetComponent<engine::Renderer>();
  auto m = r ? r->sharedMaterial() : nullptr;
  if (!m) return {};
  return m->HasColor("_EmissionColor") ? m->GetColor("_EmissionColor") : m->color();
}

void BasketScript::SetGlow(engine::Color c) {
  if (!rend) return;
  auto* r = rend->GetComponent<engine::Renderer>();
  if (!r) return;
  // The basket's own copy of its material: the other baskets keep their glow.
  auto m = r->material();
  if (!m) return;
  m->SetColor("_EmissionColor", c);
  // Flash passes alpha 0, so the base colour gets its alpha of 1 back here.
  m->SetColor(engine::Color{c.r, c.g, c.b, 1});
}

void BasketScript::HiliteBasket() {
  const float now = engine::Time::time();
  // lastHit starts at -1000, so a touch at time 0 still counts.
  if (now - lastHit < kTouchEvery) return;
  lastHit = now;
  level_sounds::Play(kSound, transform().position());
  flashes += 1;
  // Two running flashes would both write the glow in every frame.
  if (flash_) StopCoroutine(flash_);
  flash_ = StartCoroutine(Flash());
}

engine::Routine BasketScript::Flash() {
  engine::Log::Debug("srcColor:{},{},{}", srcColor.r, srcColor.g, srcColor.b);
  for (const auto& [from, to, d] :
       {std::tuple{srcColor, dstColor, kRise}, std::tuple{dstColor, srcColor, kFall}}) {
    float elapsed = 0;
    while (true) {
      engine::Color c = pqutil::NQLerp::LinearTween(from, to, elapsed, d);
      c.a = 0;
      SetGlow(c);
      co_await engine::EndOfFrame{};
      // Tested after the colour is written, so the exact end colour gets a frame. With frames of
      // 0.05 s the rise is drawn at 0, 0.05 and 0.08.
      if (elapsed >= d) break;
      elapsed = std::min(d, elapsed + engine::Time::deltaTime());
    }
  }
}

}  // namespace Kavro
