// ContactBook: the world's Box2D listener. It never calls a behaviour from inside Box2D: during
// the step it only counts touching Box2D contacts per collider pair and records enters and exits
// (with the contact points and the relative velocity at impact); Deliver() hands them to the
// behaviours after the step, each only to the behaviours that override its hook (HookMask), and
// a stay that no side hears is not worked out. See physics2d.h for the rules a behaviour can
// rely on.
//
// Pairs live in a slot array reused through a free list, so the order of stay callbacks depends
// only on the order contacts began, never on memory addresses: replays deliver identically.
#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"
#include "engine/physics/collision2d.h"

namespace engine {

class Collider2D;

class ContactBook final : public b2ContactListener,
                          public b2ContactFilter,
                          public b2DestructionListener {
 public:
  ContactBook();

  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
  void SayGoodbye(b2Joint* joint) override;
  void SayGoodbye(b2Fixture*) override {}

  void SetStep(int64_t step) { step_ = step; }
  void Deliver();
  void Forget(Collider2D* c);
  void SetIgnoreMatrix(const uint32_t* rows) { ignore_ = rows; }
  void BeginHold() { ++hold_depth_; }
  void EndHold() { --hold_depth_; }
  int pairCount() const { return static_cast<int>(index_.size()); }

 private:
  struct Snapshot {
    int count = 0;
    b2Vec2 normal;  // from pair side a towards side b
    b2Vec2 points[2];
    float separations[2] = {0, 0};
    b2Vec2 rel[2];  // velocity of side b minus side a at each point
    b2Vec2 rel_bodies;
  };
  struct Pair {
    Collider2D* a = nullptr;  // the lower serial
    Collider2D* b = nullptr;
    uint64_t key = 0;
    int touching = 0;
    b2Contact* sample = nullptr;  // one touching Box2D contact of the pair
    int64_t begun_step = 0;
    int64_t held_step = 0;
    bool trigger = false;
    bool live = false;
    bool held = false;
  };
  enum class Kind { Enter, Stay, Exit };
  struct Event {
    Kind kind;
    bool trigger;
    // Refs read null once a collider is destroyed, even after its memory is gone.
    Ref<Collider2D> a;
    Ref<Collider2D> b;
    Snapshot snap;
    std::string tag_a, tag_b;  // for exits whose other side is gone by delivery
  };

  static Collider2D* ColliderOf(b2Fixture* f);
  static uint32_t HookBit(Kind kind, bool trigger);
  void Snap(b2Contact* c, bool a_is_fixture_a, Snapshot& s) const;
  b2Contact* FindTouching(const Pair& p, b2Contact* except) const;
  void QueueExit(const Pair& p);
  void FreePair(uint32_t slot);
  void DeliverEvent(size_t i);
  void DeliverStay(uint32_t slot);
  void CallSide(Kind kind, bool trigger, Collider2D* self, Collider2D* other, const Snapshot& s,
                bool self_is_a, const std::string& other_tag);

  std::vector<Pair> pairs_;
  std::vector<uint32_t> free_;
  std::unordered_map<uint64_t, uint32_t> index_;
  std::vector<Event> events_;
  const uint32_t* ignore_ = nullptr;
  int64_t step_ = 0;
  int hold_depth_ = 0;
  int held_count_ = 0;
  std::string tag_scratch_;
};

}  // namespace engine
