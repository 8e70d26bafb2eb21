/*
 * Keeps a bag of balls hidden through its parent from the start and, when a collider tagged
 * "stone" enters its trigger, turns off the bag's own mesh and circle and wakes its children.
 */
#include "objects/ball_bag.h"

#include <vector>

#include "engine/core/game_object.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/collider2d.h"
#include "engine/render/mesh_renderer.h"
#include "game/level/level_sounds.h"

namespace Kavro {

void BallBag::Start() {
  if (auto* parent = gameObject().parent(); parent && parent->activeSelf())
    parent->SetActive(false);
}

void BallBag::OnTriggerEnter2D(engine::Collider2D& other) {
  if (!other.CompareTag("stone")) return;
  // burst holds back only the sound; another stone entering would run the steps below again.
  if (!burst) level_sounds::Play(level_sounds::kBag, transform().position());
  burst = true;
  if (auto* mesh = GetComponent<engine::MeshRenderer>()) mesh->SetEnabled(false);
  if (auto* circle = GetComponent<engine::CircleCollider2D>()) circle->SetEnabled(false);
  // Waking balls may add behaviours anywhere; walk a copy of the list.
  std::vector<engine::Ref<engine::GameObject>> balls;
  for (auto& child : gameObject().children()) balls.emplace_back(child.get());
  for (auto& ball : balls)
    if (ball) ball->SetActive(true);
}

}  // namespace Kavro
