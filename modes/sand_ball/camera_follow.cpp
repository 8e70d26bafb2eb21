#include "modes/sand_ball/camera_follow.h"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_assets.h"
#include "game/level/level_context.h"
#include "modes/sand_ball/level_framing.h"

namespace Kavro {

using engine::Engine;
using engine::Vec3;

void CameraFollow::Fields(engine::FieldIO& io) {
  io("gameover", gameover)("ui_CameraTrm", ui_CameraTrm);
}

void CameraFollow::Awake() {
  instance = this;
  timer = 0;
  // The scene's own camera height, for a camera without a framing of its own.
  highest_ = transform().position().y;
  if (!GetComponent<LevelFraming>()) gameObject().AddComponent<LevelFraming>();
}

void CameraFollow::OnDestroy() {
  if (instance.get() == this) instance.reset();
}

void CameraFollow::Start() {
  if (!ui_CameraTrm)
    if (auto* child = transform().Find("UICamera")) ui_CameraTrm = &child->gameObject();
  auto* cam = GetComponent<engine::Camera>();
  if (!ui_CameraTrm && cam) cam->cullingMask |= 1 << kUILayer;
  auto& rnd = Engine::Get().random();
  const float r = rnd.Range(0.5f, 1.0f);
  const float g = rnd.Range(0.3f, 1.0f);
  const float b = rnd.Range(0.2f, 1.0f);
  if (cam) cam->backgroundColor = engine::Color{r, g, b, 1};
}

void CameraFollow::OnEnable() {
  Invoke("AddSparkle", 3.0f, [this] { AddSparkle(); });
}

void CameraFollow::AddSparkle() {
  auto& eng = Engine::Get();
  const engine::GameObject* tpl = eng.resources().LoadTemplate("Star_B");
  if (!tpl) return;
  engine::GameObject* star = eng.Instantiate(*tpl, &transform());
  const std::string material = "Effects/" + std::to_string(eng.random().Range(1, 5));
  if (auto* r = star->GetComponentInChildren<engine::ParticleSystemRenderer>(true))
    if (auto* assets = engine::RenderAssets::Current())
      if (auto m = assets->LoadMaterial(material)) r->SetSharedMaterial(m);
}

void CameraFollow::LateUpdate() {
  if (ui_CameraTrm) ui_CameraTrm->transform().SetLocalPosition(Vec3{});
  if (gameover) return;
  const LevelContext* context = LevelContext::Current();
  engine::GameObject* target = context ? context->cameraTarget().object.get() : nullptr;
  if (!target) return;

  const Vec3 p = transform().position();
  const float t = engine::Clamp01(engine::Time::deltaTime() * kSpeed);
  // A framed level shows whole from the soil's top to the truck: following would only hide soil
  // under the HUD, so the view holds at (or comes back to) the framed height.
  const auto* framing = GetComponent<LevelFraming>();
  const std::optional<float> framed = framing ? framing->framedHeight() : std::nullopt;
  if (framed) {
    const Vec3 goal{p.x, *framed, p.z};
    if (target->name() != "TRUCK" || Vec3::Distance(p, goal) > 1.0f)
      transform().SetPosition(Vec3::Lerp(p, goal, t));
    else
      SetEnabled(false);
    return;
  }
  if (target->name() != "TRUCK") {
    // Trailing a ball never lifts the view above the level's framing: the balls start near the
    // soil's top, and 10 units above them would fill the top of the screen with sky.
    const float height = std::min(target->transform().position().y + kAboveTarget, highest_);
    const Vec3 goal{p.x, height, p.z};
    transform().SetPosition(Vec3::Lerp(p, goal, t));
    return;
  }
  const Vec3 goal{p.x, kTruckHeight, p.z};
  const float distance = Vec3::Distance(p, goal);
  if (distance > 1.0f)
    transform().SetPosition(Vec3::Lerp(p, goal, t));
  else if (distance < 1.0f)
    SetEnabled(false);
}

}  // namespace Kavro
