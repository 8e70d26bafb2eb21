#include "app/level_result.h"

#include "engine/core/engine.h"
#include "game/game_manager.h"
#include "game/hooks/level_links.h"
#include "objects/truck.h"

namespace kavro_app {

namespace {

// Whether any behaviour on `obj` has a pending delayed call named `name`.
bool Requested(engine::Engine& eng, const engine::GameObject* obj, const std::string& name) {
  if (!obj) return false;
  for (const auto& c : obj->components())
    if (c && eng.HasInvoke(c.get(), name)) return true;
  return false;
}

// The request may be scheduled on the truck or on the HUD it calls; look at both.
bool RequestedOfLevel(engine::Engine& eng, const std::string& name) {
  const engine::GameObject* truck = nullptr;
  if (auto* t = eng.FindObjectOfType<Kavro::TruckLink>(true)) truck = &t->gameObject();
  const engine::GameObject* hud = nullptr;
  if (auto* gm = Kavro::GameManager::instance.get())
    if (gm->canvas) hud = &gm->canvas->gameObject();
  return Requested(eng, truck, name) || Requested(eng, hud, name);
}

}  // namespace

void LevelResultWatcher::ReadTruck(engine::Engine& eng) {
  auto* truck = eng.FindObjectOfType<Kavro::Truck>(true);
  if (!truck) return;
  // The goal is fixed by a routine, after the frame's physics: the count it shows at the end of
  // that frame is the whole goal, before any arrival counts it down.
  if (outcome_.goal == 0 && truck->ui_BallCount > 0) outcome_.goal = truck->ui_BallCount;
  for (int k = outcome_.delivered; k < truck->ballcount; ++k)
    outcome_.arrivals.push_back(eng.clock().unscaled_time);
  outcome_.delivered = truck->ballcount;
  outcome_.bonus = truck->getCoin;
}

bool LevelResultWatcher::RequestPending(engine::Engine& eng) const {
  return finished() && !outcome_.ended_by.empty() && outcome_.ended_by != "time limit" &&
         RequestedOfLevel(eng, outcome_.ended_by);
}

bool LevelResultWatcher::AfterFrame(engine::Engine& eng, int frame) {
  if (finished()) return true;
  ReadTruck(eng);
  for (const char* request : {"LC", "OC"}) {
    if (RequestedOfLevel(eng, request)) {
      outcome_.result = std::string(request) == "LC" ? "won" : "lost";
      outcome_.ended_by = request;
      outcome_.end_frame = frame;
      return true;
    }
  }
  return false;
}

void LevelResultWatcher::TimeLimitReached(bool played) {
  if (finished() || !played) return;
  outcome_.result = "lost";
  outcome_.ended_by = "time limit";
}

}  // namespace kavro_app
