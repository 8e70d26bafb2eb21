// Behaviours of the start-up demo scene: they log their lifecycle so a headless run shows the
// engine's frame order at work (wake, start, fixed steps, frames, routines, delayed calls,
// template copies and deferred destroys).
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"

namespace kavro_app {

// Logs every lifecycle call of its object, and counts frames and fixed steps.
class DemoLifecycleLogger : public engine::Component {
  KAVRO_COMPONENT(DemoLifecycleLogger)
 public:
  std::string label = "logger";
  void Fields(engine::FieldIO& io) override { io("label", label); }
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void FixedUpdate() override { ++fixed_steps_; }
  void Update() override { ++frames_; }
  void OnDisable() override;
  void OnDestroy() override;

 private:
  int frames_ = 0;
  int fixed_steps_ = 0;
};

// Turns its object about z at `degreesPerSecond`.
class DemoSpinner : public engine::Component {
  KAVRO_COMPONENT(DemoSpinner)
 public:
  float degreesPerSecond = 90;
  void Fields(engine::FieldIO& io) override { io("degreesPerSecond", degreesPerSecond); }
  void Update() override;
};

// Drops a copy of `ballTemplate` every `interval` seconds through a repeating call; each copy
// destroys itself after `lifetime` seconds. A routine reports the tally once a second.
class DemoSpawner : public engine::Component {
  KAVRO_COMPONENT(DemoSpawner)
 public:
  engine::Ref<engine::GameObject> ballTemplate;
  float interval = 0.5f;
  float lifetime = 1.2f;
  void Fields(engine::FieldIO& io) override {
    io("ballTemplate", ballTemplate)("interval", interval)("lifetime", lifetime);
  }
  void Start() override;
  int spawned() const { return spawned_; }

 private:
  engine::Routine Report();
  void Spawn();
  int spawned_ = 0;
};

}  // namespace kavro_app
