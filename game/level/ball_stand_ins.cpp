#include "game/level/ball_stand_ins.h"

#include "engine/core/engine.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"

namespace Kavro::ball_stand_ins {

using engine::GameObject;

namespace {

bool HasPicture(const GameObject& ball) {
  const auto* filter = ball.GetComponent<engine::MeshFilter>();
  const auto* renderer = ball.GetComponent<engine::MeshRenderer>();
  return filter && filter->sharedMesh && renderer && renderer->enabled();
}

void CopyPicture(const GameObject& ball, GameObject& picture) {
  picture.SetLayer(ball.layer());
  const engine::Transform& from = ball.transform();
  engine::Transform& to = picture.transform();
  to.SetLocalPosition(from.localPosition());
  to.SetLocalRotation(from.localRotation());
  to.SetLocalScale(from.localScale());
  picture.AddComponent<engine::MeshFilter>()->sharedMesh =
      ball.GetComponent<engine::MeshFilter>()->sharedMesh;
  const auto* look = ball.GetComponent<engine::MeshRenderer>();
  auto* drawn = picture.AddComponent<engine::MeshRenderer>();
  drawn->sharedMaterials = look->sharedMaterials;
  drawn->sortingLayerName = look->sortingLayerName;
  drawn->sortingOrder = look->sortingOrder;
  drawn->SetPropertyBlock(look->propertyBlock());
}

}  // namespace

GameObject* Make(const GameObject& group) {
  bool any = false;
  for (const auto& ball : group.children())
    if (ball && ball->alive() && ball->activeSelf() && HasPicture(*ball)) any = true;
  if (!any) return nullptr;

  auto& eng = engine::Engine::Get();
  GameObject* root = eng.CreateObject(group.name() + " (before play)");
  root->SetLayer(group.layer());
  root->transform().SetPosition(group.transform().position());
  root->transform().SetRotation(group.transform().rotation());
  root->transform().SetLocalScale(group.transform().lossyScale());
  for (const auto& ball : group.children()) {
    if (!ball || !ball->alive() || !ball->activeSelf() || !HasPicture(*ball)) continue;
    CopyPicture(*ball, *eng.CreateObject(ball->name(), &root->transform()));
  }
  return root;
}

}  // namespace Kavro::ball_stand_ins
