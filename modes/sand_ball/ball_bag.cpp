#include "modes/sand_ball/ball_bag.h"

#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/renderer.h"
#include "game/level/level_sounds.h"

namespace Kavro {

void BallBag::Start() {
  if (auto* parent = gameObject().parent(); parent && parent->activeSelf())
    parent->SetActive(false);
}

void BallBag::OnTriggerEnter2D(engine::Collider2D& other) {
  if (!other.CompareTag("stone")) return;
  if (!burst) {
    level_sounds::Play(level_sounds::kBag, transform().position());
    auto& eng = engine::Engine::Get();
    if (const engine::GameObject* puff = eng.resources().LoadTemplate(kBurstPuff))
      eng.Destroy(eng.Instantiate(*puff, transform().position(), engine::Quat::Identity()), 1.0f);
  }
  burst = true;
  // The sack goes: its own picture, and its children without a body (pictures, not balls).
  if (auto* picture = GetComponent<engine::Renderer>()) picture->SetEnabled(false);
  if (auto* circle = GetComponent<engine::CircleCollider2D>()) circle->SetEnabled(false);
  // Waking balls may add behaviours anywhere; walk a copy of the list.
  std::vector<engine::Ref<engine::GameObject>> children;
  for (auto& child : gameObject().children()) children.emplace_back(child.get());
  for (auto& child : children)
    if (child) child->SetActive(child->GetComponent<engine::Rigidbody2D>() != nullptr);
}

}  // namespace Kavro
