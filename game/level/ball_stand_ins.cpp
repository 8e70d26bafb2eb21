/*
 * Builds a look-alike of a ball group from new objects that carry only transforms, layers, meshes
 * and sprites, leaving the group itself untouched. `Make` first checks that some child draws
 * anything, then places a root at the group's world pose and copies each drawn child's subtree
 * under it. The same `Drawn` test guides the check and the copying, so both agree on what counts
 * as visible.
 */
#include "game/level/ball_stand_ins.h"

#include "engine/core/engine.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"

namespace Kavro::ball_stand_ins {

using engine::GameObject;

namespace {

// `CopyMesh` dereferences both components unchecked, so it may run only after this has returned
// true.
bool HasMesh(const GameObject& o) {
  const auto* filter = o.GetComponent<engine::MeshFilter>();
  const auto* renderer = o.GetComponent<engine::MeshRenderer>();
  return filter && filter->sharedMesh && renderer && renderer->enabled();
}

bool HasSprite(const GameObject& o) {
  const auto* renderer = o.GetComponent<engine::SpriteRenderer>();
  return renderer && renderer->sprite && renderer->enabled();
}

bool HasPicture(const GameObject& o) {
  return HasMesh(o) || HasSprite(o);
}

// Whether `o` or a child it would show draws anything. Children switched off stay off: a bag's
// balls show only once it bursts.
bool Drawn(const GameObject& o) {
  // Tests the object's own switch, not its parents'. `Make` applies this to the children alone, so
  // a group that is itself switched off can still be copied.
  if (!o.alive() || !o.activeSelf()) return false;
  if (HasPicture(o)) return true;
  for (const auto& child : o.children())
    if (child && Drawn(*child)) return true;
  return false;
}

void CopyLocalTransform(const GameObject& from, GameObject& to) {
  to.SetLayer(from.layer());
  to.transform().SetLocalPosition(from.transform().localPosition());
  to.transform().SetLocalRotation(from.transform().localRotation());
  to.transform().SetLocalScale(from.transform().localScale());
}

void CopySortOrder(const engine::Renderer& from, engine::Renderer& to) {
  to.sortingLayerName = from.sortingLayerName;
  to.sortingOrder = from.sortingOrder;
}

// Needs `HasSprite(from)` to be true, as `look` is used without a null check.
void CopySprite(const GameObject& from, GameObject& to) {
  const auto* look = from.GetComponent<engine::SpriteRenderer>();
  auto* drawn = to.AddComponent<engine::SpriteRenderer>();
  drawn->sprite = look->sprite;
  drawn->color = look->color;
  drawn->flipX = look->flipX;
  drawn->flipY = look->flipY;
  drawn->sharedMaterials = look->sharedMaterials;
  CopySortOrder(*look, *drawn);
}

void CopyMesh(const GameObject& from, GameObject& to) {
  // The copy points at the same mesh as the source; no geometry is duplicated.
  to.AddComponent<engine::MeshFilter>()->sharedMesh =
      from.GetComponent<engine::MeshFilter>()->sharedMesh;
  const auto* look = from.GetComponent<engine::MeshRenderer>();
  auto* drawn = to.AddComponent<engine::MeshRenderer>();
  drawn->sharedMaterials = look->sharedMaterials;
  CopySortOrder(*look, *drawn);
  // The property block holds values set on this one renderer over its materials. Without it the
  // copy would fall back to the plain material values.
  drawn->SetPropertyBlock(look->propertyBlock());
}

// `from` and the drawn part of its subtree, under `parent`.
void CopyTree(const GameObject& from, engine::Transform& parent) {
  GameObject* to = engine::Engine::Get().CreateObject(from.name(), &parent);
  CopyLocalTransform(from, *to);
  // An object can pass both tests and get both looks, or neither. With neither it is still created
  // as an empty node, because its drawn children's local positions are relative to it.
  if (HasMesh(from)) CopyMesh(from, *to);
  if (HasSprite(from)) CopySprite(from, *to);
  for (const auto& child : from.children())
    if (child && Drawn(*child)) CopyTree(*child, to->transform());
}

}  // namespace

GameObject* Make(const GameObject& group) {
  bool any = false;
  for (const auto& ball : group.children())
    if (ball && Drawn(*ball)) any = true;
  // Leaving before the root is created keeps an empty object out of the scene.
  if (!any) return nullptr;

  GameObject* root = engine::Engine::Get().CreateObject(group.name() + " (before play)");
  root->SetLayer(group.layer());
  root->transform().SetPosition(group.transform().position());
  root->transform().SetRotation(group.transform().rotation());
  // The root has no parent, so it takes the group's world values: a group scaled 0.5 under a
  // parent scaled 2 gives a root scale of 1. The balls can then keep their local transforms and
  // still appear where the originals are.
  root->transform().SetLocalScale(group.transform().lossyScale());
  for (const auto& ball : group.children())
    if (ball && Drawn(*ball)) CopyTree(*ball, root->transform());
  return root;
}

}  // namespace Kavro::ball_stand_ins
