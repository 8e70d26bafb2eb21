/*
 * Bodies of small, independent scene behaviours that set up the camera, keep objects across loads
 * or hide and trim them. The engine's callbacks drive them, except GetAndDelete(), which runs on
 * request.
 */
#include "modes/sand_ball/run_helpers.h"

#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "game/ports/ad_service.h"

namespace Kavro {

using engine::Engine;

void CameraConfetti::Awake() {
  auto& eng = Engine::Get();
  // The old effect goes first and at once, so a later search by this name finds the new one.
  if (auto* old = transform().Find(kConfetti)) eng.DestroyImmediate(&old->gameObject());
  if (const engine::GameObject* tpl = eng.resources().LoadTemplate(kConfetti)) {
    engine::GameObject* confetti = eng.Instantiate(*tpl, &transform());
    confetti->SetName(kConfetti);
  }
}

void CameraConfetti::Start() {
  engine::Vec3 p = transform().position();
  p.z = -100;
  transform().SetPosition(p);
}

void KeptAcrossLoads::Awake() {
  if (Instance) return;
  Instance = this;
  Engine::Get().DontDestroyOnLoad(&gameObject());
}

void HideWithoutVideo::Start() {
  InvokeRepeating("Check", 0.0f, kEvery, [this] { Check(); });
}

void HideWithoutVideo::Check() {
  if (!AdService::Current().IsRewardedVideoReady()) gameObject().SetActive(false);
}

void DuplicateTrimmer::Awake() {
  Engine::Get().DontDestroyOnLoad(&gameObject());
}

void DuplicateTrimmer::GetAndDelete() {
  auto& eng = Engine::Get();
  for (const char* name : {"SafeZone", "UI Manager"}) {
    engine::GameObject* holder = eng.Find(name);
    if (!holder) continue;
    // The extra children are gathered before any is destroyed, since destroying one at once may
    // change the list being walked. Counting from 1 spares the first child; an empty holder gives
    // no extras.
    std::vector<engine::GameObject*> extra;
    for (size_t k = 1; k < holder->children().size(); ++k)
      extra.push_back(holder->children()[k].get());
    for (auto* child : extra) eng.DestroyImmediate(child);
  }
}

}  // namespace Kavro
