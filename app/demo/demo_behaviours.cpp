/*
 * Components that make the engine's scheduling visible through log lines and moving objects. The
 * logger counts frames and fixed steps and reports both totals when it is destroyed. The spawner
 * runs a repeating call and a coroutine side by side; they share only `spawned_`, which Spawn
 * raises and Report reads.
 */
#include "app/demo/demo_behaviours.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/type_registry.h"

namespace kavro_app {

void DemoLifecycleLogger::Awake() {
  engine::Log::Info("[demo] {} Awake at frame {}", label, engine::Time::frameCount());
}
void DemoLifecycleLogger::OnEnable() {
  engine::Log::Info("[demo] {} OnEnable", label);
}
void DemoLifecycleLogger::Start() {
  engine::Log::Info("[demo] {} Start at frame {}", label, engine::Time::frameCount());
}
void DemoLifecycleLogger::OnDisable() {
  engine::Log::Info("[demo] {} OnDisable", label);
}
void DemoLifecycleLogger::OnDestroy() {
  engine::Log::Info("[demo] {} OnDestroy after {} frames and {} fixed steps", label, frames_,
                    fixed_steps_);
}

void DemoSpinner::Update() {
  auto e = transform().localEulerAngles();
  e.z += degreesPerSecond * engine::Time::deltaTime();
  transform().SetLocalEulerAngles(e);
}

void DemoSpawner::Start() {
  if (!ballTemplate) {
    engine::Log::Warning("[demo] {}: no ballTemplate set, nothing to spawn", name());
    return;
  }
  // The first ball comes one full interval after Start, not at once.
  InvokeRepeating("Spawn", interval, interval, [this] { Spawn(); });
  StartCoroutine(Report());
}

void DemoSpawner::Spawn() {
  auto& eng = engine::Engine::Get();
  // Offsets cycle through 0, 0.5 and 1.0 along x, so neighbouring balls in the sequence don't
  // start on the same spot. The count is raised only afterwards, so "Ball 1" gets offset 0.
  engine::Vec3 at = transform().position() + engine::Vec3{0.5f * (spawned_ % 3), 0, 0};
  engine::GameObject* ball = eng.Instantiate(*ballTemplate, at, engine::Quat{});
  ball->SetName("Ball " + std::to_string(++spawned_));
  eng.Destroy(ball, lifetime);
}

engine::Routine DemoSpawner::Report() {
  for (;;) {
    co_await engine::WaitSeconds{1.0f};
    // Adding a half rounds to the nearest second: 2.98 prints as 3.
    engine::Log::Info("[demo] {} second(s): {} balls spawned so far",
                      static_cast<int>(engine::Time::time() + 0.5f), spawned_);
  }
}

}  // namespace kavro_app
