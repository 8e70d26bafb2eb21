// Shared set-up for the physics tests: an engine on the physics fixture folder with the physics
// behaviours registered, builders for the usual bodies, and a behaviour that writes every
// contact it hears into a list.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/lifecycle.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "tests/support/engine_fixture.h"

namespace physics_test {

using engine::Vec2;
using engine::Vec3;

// Records "<hook> <other object's name or tag>" for every contact hook; optional handlers run
// after the line is written.
class ContactLog : public engine::Component {
  KAVRO_COMPONENT(ContactLog)
 public:
  // Hook lines in order of arrival. No method here clears them, so Count and CountPrefix cover the
  // log's life so far.
  std::vector<std::string> lines;
  // Copies of the enter events alone, so enters[0] goes with the first "enter" line, whatever stay
  // or exit lines lie between.
  std::vector<engine::Collision2D> enters;
  std::function<void(const engine::Collision2D&)> on_enter;
  std::function<void(engine::Collider2D&)> on_trigger_enter;

  void OnCollisionEnter2D(const engine::Collision2D& c) override {
    lines.push_back("enter " + Name(c));
    enters.push_back(c);
    // An empty std::function tests false, and calling one would throw. By now both lists hold this
    // contact, so a handler may inspect them.
    if (on_enter) on_enter(c);
  }
  void OnCollisionStay2D(const engine::Collision2D& c) override {
    lines.push_back("stay " + Name(c));
  }
  void OnCollisionExit2D(const engine::Collision2D& c) override {
    lines.push_back("exit " + Name(c));
  }
  void OnTriggerEnter2D(engine::Collider2D& c) override {
    lines.push_back("trigger-enter " + c.gameObject().name());
    if (on_trigger_enter) on_trigger_enter(c);
  }
  void OnTriggerStay2D(engine::Collider2D& c) override {
    lines.push_back("trigger-stay " + c.gameObject().name());
  }
  void OnTriggerExit2D(engine::Collider2D& c) override {
    lines.push_back("trigger-exit " + c.gameObject().name());
  }
  // Compares whole lines: "enter Ground" does not count "enter Ground2".
  int Count(const std::string& line) const {
    int n = 0;
    for (auto& l : lines) n += l == line;
    return n;
  }
  int CountPrefix(const std::string& prefix) const {
    int n = 0;
    // With start position 0, rfind can match at the front only. "exit" therefore counts "exit
    // Trough" but not "trigger-exit Trough".
    for (auto& l : lines) n += l.rfind(prefix, 0) == 0;
    return n;
  }

 private:
  static std::string Name(const engine::Collision2D& c) {
    // A null gameObject has no name to read, so the line falls back on the tag, as in "exit
    // <gone:Player>".
    return c.gameObject ? c.gameObject->name() : "<gone:" + std::string(c.tag) + ">";
  }
};

class PhysicsTest : public testing_support::EngineTest {
 protected:
  // Registration happens in the constructor so that a derived fixture such as QueryTest can
  // already add colliders in its own constructor.
  PhysicsTest() : EngineTest("engine/physics") {
    engine::RegisterPhysicsTypes(eng().types());
    eng().types().Register<ContactLog>();
  }
  engine::Physics2D& physics() { return engine::Physics2D::Get(); }

  // One fixed step per frame.
  void Steps(int n) { eng().RunFrames(n, engine::kFixedDeltaTime); }

  // The body is added once the transform is in place, so it need not be teleported there. A ball
  // at rest has its centre one radius above the ground.
  engine::GameObject* Ball(const std::string& name, Vec2 at, float radius = 0.5f) {
    auto* o = eng().CreateObject(name);
    o->transform().SetPosition({at.x, at.y, 0});
    o->AddComponent<engine::Rigidbody2D>();
    o->AddComponent<engine::CircleCollider2D>()->SetRadius(radius);
    return o;
  }
  // A static outline (becomes a chain loop).
  engine::GameObject* Outline(const std::string& name, std::vector<Vec2> points) {
    auto* o = eng().CreateObject(name);
    o->AddComponent<engine::PolygonCollider2D>()->SetPoints(std::move(points));
    return o;
  }
  // A slab 40 wide and 2 thick with its upper face at `top`, wound counter-clockwise; a default
  // Ball settles at top + 0.5.
  engine::GameObject* Floor(const std::string& name = "Floor", float top = 0) {
    return Outline(name, {{-20, top - 2}, {20, top - 2}, {20, top}, {-20, top}});
  }
  // `at` is the centre and `size` the full extents: {4, 0} with {2, 2} covers x from 3 to 5. No
  // Rigidbody2D is added, so the box stays put.
  engine::GameObject* Box(const std::string& name, Vec2 at, Vec2 size, bool trigger = false) {
    auto* o = eng().CreateObject(name);
    o->transform().SetPosition({at.x, at.y, 0});
    auto* b = o->AddComponent<engine::BoxCollider2D>();
    b->SetIsTrigger(trigger);
    b->SetSize(size);
    return o;
  }
  static engine::Rigidbody2D* Body(engine::GameObject* o) {
    return o->GetComponent<engine::Rigidbody2D>();
  }
};

}  // namespace physics_test
