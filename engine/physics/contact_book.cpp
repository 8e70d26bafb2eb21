/*
 * Reduces Box2D's contact callbacks, which come per fixture, to one enter and one exit per pair of
 * colliders, with stays in between, and hands them to the behaviours after the step. BeginContact
 * and EndContact keep the pair records and fill `events_`; Deliver empties that queue, visits the
 * live pairs for their stays, then delivers what was queued meanwhile. SetStep has to run before
 * each step, because a pair's age is judged by comparing its recorded step with `step_`. While a
 * hold is open, EndContact parks a pair instead of queueing its exit; a new contact revives it, or
 * Deliver or Forget ends it.
 */
#include "engine/physics/contact_book.h"

#include "engine/core/game_object.h"
#include "engine/physics/box2d_vectors.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/rigidbody2d.h"

namespace engine {
namespace {

// Asked again before each side is called, since the first side's handlers may have destroyed or
// disabled the second. Null counts as not receiving.
bool Receives(const Collider2D* c) {
  return c && c->alive() && c->gameObject().alive() && c->isActiveAndEnabled();
}

// Every awake behaviour that overrides the hook (`hook`, one of kContactHooks) on the collider's
// object, then on its body's object when that is an ancestor; disabled behaviours hear contacts
// too. Handlers may add or remove behaviours.
template <class F>
void CallOn(GameObject* o, const Collider2D* self, uint32_t hook, F& f) {
  // The size is read on every pass and the component fetched by index, because a handler that adds
  // a behaviour may move the list's storage.
  for (size_t i = 0; i < o->components().size(); ++i) {
    // An earlier handler may have destroyed the object or the collider; the remaining behaviours
    // are then not called.
    if (!o->alive() || !self->alive()) return;
    Component* c = o->components()[i].get();
    if (c->alive() && c->awake() && (c->HookMask() & hook)) f(*c);
  }
}

template <class F>
void ForReceivers(Collider2D* self, uint32_t hook, F f) {
  GameObject* own = &self->gameObject();
  Rigidbody2D* rb = self->attachedRigidbody();
  GameObject* body_object = rb ? &rb->gameObject() : nullptr;
  CallOn(own, self, hook, f);
  // Without the `!= own` test, behaviours on an object that carries both the collider and the body
  // would hear every contact twice.
  if (body_object && body_object != own) CallOn(body_object, self, hook, f);
}

}  // namespace

ContactBook::ContactBook() {
  pairs_.reserve(256);
  events_.reserve(64);
  index_.reserve(256);
}

// Null for a fixture without user data; BeginContact and EndContact ignore contacts with such a
// fixture.
Collider2D* ContactBook::ColliderOf(b2Fixture* f) {
  return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}

// Asks the layer matrix first, then Box2D's own filter. Reading one row is enough because
// IgnoreLayerCollision writes both: with layers 3 and 5 ignored, bit 5 of row 3 and bit 3 of row 5
// are set. A layer outside 0..31 skips the matrix, where it would index past the rows or shift too
// far.
bool ContactBook::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
  Collider2D* a = ColliderOf(fa);
  Collider2D* b = ColliderOf(fb);
  if (a && b && ignore_) {
    unsigned la = static_cast<unsigned>(a->layer()), lb = static_cast<unsigned>(b->layer());
    if (la < 32 && lb < 32 && ((ignore_[la] >> lb) & 1u)) return false;
  }
  return b2ContactFilter::ShouldCollide(fa, fb);
}

// Box2D calls this for a joint that goes because one of its bodies was destroyed. The hinge has to
// drop its pointer here, or its Release would destroy the joint a second time.
void ContactBook::SayGoodbye(b2Joint* joint) {
  if (auto* h = reinterpret_cast<HingeJoint2D*>(joint->GetUserData().pointer)) h->OnJointGone();
}

// Box2D may list the pair's b as fixture A, so bodies and normal are swapped to keep every value
// seen from side a. Sensors have no manifold, so they get a count of 0 and only the relative
// velocity of the bodies.
void ContactBook::Snap(b2Contact* c, bool a_is_fixture_a, Snapshot& s) const {
  b2Body* ba = c->GetFixtureA()->GetBody();
  b2Body* bb = c->GetFixtureB()->GetBody();
  if (!a_is_fixture_a) std::swap(ba, bb);
  s.count = c->IsTouching() && !c->GetFixtureA()->IsSensor() && !c->GetFixtureB()->IsSensor()
                ? c->GetManifold()->pointCount
                : 0;
  if (s.count > 0) {
    b2WorldManifold wm;
    c->GetWorldManifold(&wm);
    s.normal = a_is_fixture_a ? wm.normal : -wm.normal;
    for (int i = 0; i < s.count; ++i) {
      s.points[i] = wm.points[i];
      s.separations[i] = wm.separations[i];
      s.rel[i] = bb->GetLinearVelocityFromWorldPoint(wm.points[i]) -
                 ba->GetLinearVelocityFromWorldPoint(wm.points[i]);
    }
    // With contact points the velocity is the one at the first point, so spin counts; without any
    // it is the difference of the bodies' linear velocities.
    s.rel_bodies = s.rel[0];
  } else {
    s.rel_bodies = bb->GetLinearVelocity() - ba->GetLinearVelocity();
  }
}

// Searching side a's contact list is enough, as a contact hangs on both of its bodies. `except` is
// the contact that is ending: Box2D can still flag it as touching while it is being destroyed.
b2Contact* ContactBook::FindTouching(const Pair& p, b2Contact* except) const {
  b2Body* body = p.a->body();
  if (!body) return nullptr;
  for (b2ContactEdge* e = body->GetContactList(); e; e = e->next) {
    b2Contact* c = e->contact;
    if (c == except || !c->IsTouching()) continue;
    Collider2D* x = ColliderOf(c->GetFixtureA());
    Collider2D* y = ColliderOf(c->GetFixtureB());
    if ((x == p.a && y == p.b) || (x == p.b && y == p.a)) return c;
  }
  return nullptr;
}

void ContactBook::BeginContact(b2Contact* contact) {
  Collider2D* ca = ColliderOf(contact->GetFixtureA());
  Collider2D* cb = ColliderOf(contact->GetFixtureB());
  if (!ca || !cb || ca == cb) return;
  const bool a_first = ca->serial() < cb->serial();
  Collider2D* lo = a_first ? ca : cb;
  Collider2D* hi = a_first ? cb : ca;
  // The lower serial goes in the high half, so both fixture orders give one key: serials 12 and 7
  // always make (7 << 32) | 12.
  const uint64_t key = (static_cast<uint64_t>(lo->serial()) << 32) | hi->serial();
  if (auto it = index_.find(key); it != index_.end()) {
    Pair& p = pairs_[it->second];
    // Colliders with several fixtures make several contacts; only the first starts the pair and
    // the others just raise the count.
    if (++p.touching > 1) return;
    // The count was zero, so the old sample is gone and stays need a new one. `begun_step` is left
    // as it was: the behaviours get a stay, not a second enter.
    p.sample = contact;
    // Touching again after a body type change: the pair never really parted.
    if (p.held) {
      p.held = false;
      --held_count_;
    }
    return;
  }
  uint32_t slot;
  if (free_.empty()) {
    slot = static_cast<uint32_t>(pairs_.size());
    pairs_.emplace_back();
  } else {
    slot = free_.back();
    free_.pop_back();
  }
  Pair& p = pairs_[slot];
  // A reused slot still holds its last pair's counts and steps.
  p = Pair{};
  p.a = lo;
  p.b = hi;
  p.key = key;
  p.touching = 1;
  p.sample = contact;
  // Lets Deliver skip the stay in the step that already delivers the enter.
  p.begun_step = step_;
  // Fixed at the first contact, so enter, stays and exit all go to the same family of hooks.
  p.trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
  p.live = true;
  index_.emplace(key, slot);
  // Nobody to tell: the pair is still counted, for its stays and its exit.
  const uint32_t enter = HookBit(Kind::Enter, p.trigger);
  if (!((lo->ContactHooks() | hi->ContactHooks()) & enter)) return;
  Event& e = events_.emplace_back();
  e.kind = Kind::Enter;
  e.trigger = p.trigger;
  e.a = lo;
  e.b = hi;
  e.snap = Snapshot{};
  // Taken now because the solver will have changed the velocities by the time of delivery.
  Snap(contact, a_first, e.snap);
  e.tag_a.clear();
  e.tag_b.clear();
}

void ContactBook::EndContact(b2Contact* contact) {
  Collider2D* ca = ColliderOf(contact->GetFixtureA());
  Collider2D* cb = ColliderOf(contact->GetFixtureB());
  if (!ca || !cb || ca == cb) return;
  Collider2D* lo = ca->serial() < cb->serial() ? ca : cb;
  Collider2D* hi = lo == ca ? cb : ca;
  const uint64_t key = (static_cast<uint64_t>(lo->serial()) << 32) | hi->serial();
  auto it = index_.find(key);
  if (it == index_.end()) return;
  const uint32_t slot = it->second;
  Pair& p = pairs_[slot];
  if (p.touching > 0) --p.touching;
  // Stays read the sample after the step, so it must not be left pointing at a contact that Box2D
  // is about to free.
  if (p.sample == contact) p.sample = p.touching > 0 ? FindTouching(p, contact) : nullptr;
  if (p.touching > 0 || p.held) return;
  // Box2D destroys a body's contacts when its type changes, though the shapes may still touch. The
  // pair stays in `index_` so that BeginContact can find and revive it.
  if (hold_depth_ > 0) {
    p.held = true;
    p.held_step = step_;
    ++held_count_;
    return;
  }
  QueueExit(p);
  FreePair(slot);
}

// Copies the tags now, as either object may be gone by delivery; both colliders must still be
// readable here.
void ContactBook::QueueExit(const Pair& p) {
  Event& e = events_.emplace_back();
  e.kind = Kind::Exit;
  e.trigger = p.trigger;
  e.a = p.a;
  e.b = p.b;
  e.snap = Snapshot{};
  b2Body* ba = p.a->body();
  b2Body* bb = p.b->body();
  if (ba && bb) e.snap.rel_bodies = bb->GetLinearVelocity() - ba->GetLinearVelocity();
  e.tag_a = p.a->gameObject().tag();
  e.tag_b = p.b->gameObject().tag();
}

// Does not touch `held_count_`: a caller that frees a held pair lowers it itself.
void ContactBook::FreePair(uint32_t slot) {
  Pair& p = pairs_[slot];
  index_.erase(p.key);
  p.live = false;
  p.held = false;
  p.sample = nullptr;
  free_.push_back(slot);
}

void ContactBook::Forget(Collider2D* c) {
  // Pending events hold Refs; only held pairs keep plain pointers.
  if (held_count_ == 0) return;
  for (uint32_t s = 0; s < pairs_.size(); ++s) {
    Pair& p = pairs_[s];
    if (!p.live || !p.held || (p.a != c && p.b != c)) continue;
    QueueExit(p);
    // The exit was queued with both sides because QueueExit reads their tags. Clearing this one
    // lets the survivor get an exit with a null collider and the saved tag.
    if (events_.back().a.get() == c) events_.back().a.reset();
    if (events_.back().b.get() == c) events_.back().b.reset();
    --held_count_;
    FreePair(s);
  }
}

uint32_t ContactBook::HookBit(Kind kind, bool trigger) {
  switch (kind) {
    case Kind::Enter:
      return trigger ? kHookTriggerEnter : kHookCollisionEnter;
    case Kind::Stay:
      return trigger ? kHookTriggerStay : kHookCollisionStay;
    case Kind::Exit:
      break;
  }
  return trigger ? kHookTriggerExit : kHookCollisionExit;
}

void ContactBook::CallSide(Kind kind, bool trigger, Collider2D* self, Collider2D* other,
                           const Snapshot& s, bool self_is_a, const std::string& other_tag) {
  const uint32_t hook = HookBit(kind, trigger);
  if (!(self->ContactHooks() & hook)) return;
  if (trigger) {
    // Trigger hooks take a reference, so an exit whose other side is gone cannot be passed on.
    // Collision exits can, with null pointers.
    if (!other) return;
    ForReceivers(self, hook, [&](Component& c) {
      if (kind == Kind::Enter)
        c.OnTriggerEnter2D(*other);
      else if (kind == Kind::Stay)
        c.OnTriggerStay2D(*other);
      else
        c.OnTriggerExit2D(*other);
    });
    return;
  }
  Collision2D col;
  col.collider = other;
  col.gameObject = other ? &other->gameObject() : nullptr;
  col.rigidbody = other ? other->attachedRigidbody() : nullptr;
  // `col.tag` is only a view, so it needs a copy that outlasts a handler destroying the other
  // object.
  tag_scratch_ = other ? other->gameObject().tag() : other_tag;
  col.tag = tag_scratch_;
  col.otherCollider = self;
  col.otherRigidbody = self->attachedRigidbody();
  // The snapshot is seen from side a; the receiver's normal points from the other side to it.
  const float sign = self_is_a ? 1.0f : -1.0f;
  // Say b falls at 3 onto a resting a: the stored normal is (0, 1) and the velocity (0, -3). Side
  // a receives normal (0, -1) and velocity (0, -3), side b normal (0, 1) and velocity (0, 3).
  col.relativeVelocity = V2(sign * s.rel_bodies);
  col.contactCount = kind == Kind::Exit ? 0 : s.count;
  for (int i = 0; i < col.contactCount; ++i) {
    col.contacts[i].point = V2(s.points[i]);
    col.contacts[i].normal = V2(-sign * s.normal);
    col.contacts[i].separation = s.separations[i];
    col.contacts[i].relativeVelocity = V2(sign * s.rel[i]);
  }
  ForReceivers(self, hook, [&](Component& c) {
    if (kind == Kind::Enter)
      c.OnCollisionEnter2D(col);
    else if (kind == Kind::Stay)
      c.OnCollisionStay2D(col);
    else
      c.OnCollisionExit2D(col);
  });
}

// Tells side a, then side b. An enter is dropped once either side is gone; an exit still reaches
// the one that is left.
void ContactBook::DeliverEvent(size_t i) {
  // Handlers may queue events (the vector may move) and destroy colliders (Forget clears the
  // pointers), so the event is read again by index before each side.
  const Kind kind = events_[i].kind;
  const bool trigger = events_[i].trigger;
  const Snapshot snap = events_[i].snap;
  const bool exit = kind == Kind::Exit;
  std::string tag_a, tag_b;
  if (exit) {
    tag_a = events_[i].tag_a;
    tag_b = events_[i].tag_b;
  }
  if (Receives(events_[i].a.get()) && (exit || events_[i].b))
    CallSide(kind, trigger, events_[i].a.get(), events_[i].b.get(), snap, true, tag_b);
  if (Receives(events_[i].b.get()) && (exit || events_[i].a))
    CallSide(kind, trigger, events_[i].b.get(), events_[i].a.get(), snap, false, tag_a);
}

void ContactBook::DeliverStay(uint32_t slot) {
  Collider2D* a = pairs_[slot].a;
  Collider2D* b = pairs_[slot].b;
  b2Contact* sample = pairs_[slot].sample;
  if (!sample) return;
  // Stays pause while both bodies sleep; one awake body is enough to keep them coming.
  if (!sample->GetFixtureA()->GetBody()->IsAwake() && !sample->GetFixtureB()->GetBody()->IsAwake())
    return;
  const bool trigger = pairs_[slot].trigger;
  const uint32_t hook = HookBit(Kind::Stay, trigger);
  if (!((a->ContactHooks() | b->ContactHooks()) & hook)) return;
  Snapshot s;
  // Taken once before any handler runs, so both sides are told the same values.
  Snap(sample, ColliderOf(sample->GetFixtureA()) == a, s);
  static const std::string kNoTag;
  if (Receives(a) && Receives(b)) CallSide(Kind::Stay, trigger, a, b, s, true, kNoTag);
  // The first handler may have ended the pair.
  const Pair& p = pairs_[slot];
  // The pointers are compared as well, in case the slot was given to another pair.
  if (!p.live || p.a != a || p.b != b) return;
  if (Receives(b) && Receives(a)) CallSide(Kind::Stay, trigger, b, a, s, false, kNoTag);
}

void ContactBook::Deliver() {
  size_t i = 0;
  for (; i < events_.size(); ++i) DeliverEvent(i);
  for (uint32_t s = 0; s < pairs_.size(); ++s) {
    Pair& p = pairs_[s];
    if (!p.live) continue;
    if (p.held) {
      // Held back by a body type change and not touching again. Box2D makes the new contacts
      // at the end of the step after the change and they touch in the step after that, so the
      // pair has parted for real only when two steps have run.
      if (p.held_step + 2 <= step_) {
        // A pair held in step 10 is left alone in steps 10 and 11 and gets its exit in step 12.
        QueueExit(p);
        --held_count_;
        FreePair(s);
      }
      continue;
    }
    if (p.begun_step == step_ || p.touching == 0) continue;
    DeliverStay(s);
  }
  // Carries on from `i`, so no event is told twice; this reaches the exits queued just above and
  // those caused by stay handlers.
  for (; i < events_.size(); ++i) DeliverEvent(i);
  events_.clear();
}

}  // namespace engine
