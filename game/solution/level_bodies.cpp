/*
 * Lists the non-static bodies under two parents and lets a solution address them by kind and
 * index. Collect fills the lists, and the other methods work on them until Clear. The last
 * recorded position kept with each body links recording and replay: RecordChanges compares against
 * it, and both RecordChanges and Follow update it.
 */
#include "game/solution/level_bodies.h"

#include <functional>

namespace Kavro {

using engine::GameObject;
using engine::Rigidbody2D;

void LevelBodies::ListUnder(GameObject* parent, std::vector<Body>& out) {
  if (!parent) return;
  // A body is numbered before those below it; `parent` itself is not listed.
  std::function<void(GameObject&)> walk = [&](GameObject& obj) {
    if (auto* rb = obj.GetComponent<Rigidbody2D>())
      if (rb->bodyType() != engine::RigidbodyType2D::Static)
        out.push_back({engine::Ref<Rigidbody2D>(rb), rb->position()});
    for (auto& child : obj.children())
      if (child && child->live()) walk(*child);
  };
  for (auto& child : parent->children())
    if (child && child->live()) walk(*child);
}

void LevelBodies::Collect(GameObject* ballsParent, GameObject* obstaclesParent) {
  Clear();
  ListUnder(ballsParent, balls_);
  ListUnder(obstaclesParent, obstacles_);
}

void LevelBodies::Clear() {
  // Thawing needs the lists, so it comes first; otherwise frozen bodies would stay out of the
  // simulation once forgotten.
  Thaw();
  balls_.clear();
  obstacles_.clear();
}

void LevelBodies::Freeze() {
  if (frozen_) return;
  frozen_ = true;
  for (auto* list : {&balls_, &obstacles_})
    for (auto& b : *list)
      if (b.body) b.body->SetSimulated(false);
}

void LevelBodies::Thaw() {
  if (!frozen_) return;
  frozen_ = false;
  for (auto* list : {&balls_, &obstacles_})
    for (auto& b : *list)
      if (b.body) {
        b.body->SetSimulated(true);
        b.body->WakeUp();
      }
}

void LevelBodies::RecordChanges(SolutionPlaybackFrame& frame) {
  for (PlaybackItem item : {PlaybackItem::obstacle, PlaybackItem::ball}) {
    auto& list = List(item);
    for (size_t k = 0; k < list.size(); ++k) {
      Body& b = list[k];
      if (!b.body || !b.body->gameObject().activeInHierarchy()) continue;
      const engine::Vec2 p = b.body->position();
      // lastPos stays put on a skip, so slow drift still counts: at 0.004 a call, the third call
      // sees 0.012 and records. Rotation alone records nothing.
      if (engine::Vec2::Distance(p, b.lastPos) < kMinMove) continue;
      frame.pList.emplace_back(item, static_cast<int>(k), p, b.body->rotation(),
                               PlaybackAction::Default);
      b.lastPos = p;
    }
  }
}

bool LevelBodies::Follow(const SolutionPlayback& entry, float tolerance) {
  Rigidbody2D* rb = Find(entry.item, entry.i);
  if (!rb) return false;
  const engine::Vec2 recorded = entry.ToVector2();
  if (engine::Vec2::Distance(rb->position(), recorded) <= tolerance) return false;
  rb->SetPosition(recorded);
  rb->SetRotation(entry.ToEulerAngle().z);
  // Counts the correction as recorded, so RecordChanges does not report it as a move.
  List(entry.item)[static_cast<size_t>(entry.i)].lastPos = recorded;
  return true;
}

Rigidbody2D* LevelBodies::Find(PlaybackItem item, int index) const {
  const auto& list = List(item);
  // The index comes from recorded data, which may hold any int, so both ends are checked.
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
  return list[static_cast<size_t>(index)].body.get();
}

int LevelBodies::count(PlaybackItem item) const {
  return static_cast<int>(List(item).size());
}

}  // namespace Kavro
