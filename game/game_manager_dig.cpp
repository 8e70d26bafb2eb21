// The game manager's soil: the grid of cells a level starts with, their clean-up, and the
// digging operations, which hand the work to game/soil.
#include <algorithm>

#include "engine/audio/held_loop.h"
#include "engine/core/engine.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/physics2d.h"
#include "game/game_manager.h"
#include "game/level/level_sounds.h"
#include "game/records/game_globals.h"
#include "game/soil/poly.h"

namespace Kavro {

using engine::Engine;
using engine::GameObject;
using engine::Log;
using engine::Vec2;
using engine::Vec3;

// Makes one cell per grid position, with px and py counted from 1, and adds each to levelObjects,
// which must already hold a list because it is dereferenced unchecked. A grid with no cells in
// either direction returns silently, while a missing parent or template is logged.
void GameManager::BuildSoilGrid(const LevelData* soilMap) {
  if (cellsAlongX <= 0 || cellsAlongY <= 0) return;
  if (!soilParent) {
    Log::Error("GameManager: the level has no \"GameLevel/Soil\"; no soil is made");
    return;
  }
  const GameObject* tpl = Template(kSoilCellTemplate);
  if (!tpl) {
    Log::Error("GameManager: no soil cell template \"{}\"", kSoilCellTemplate);
    return;
  }
  auto& eng = Engine::Get();
  for (int px = 1; px <= cellsAlongX; ++px) {
    for (int py = 1; py <= cellsAlongY; ++py) {
      const int m = GameGlobals::soilMultiple;
      // One soil-map square covers m by m cells, and integer division finds it: with m = 2, cells
      // 1 and 2 fall in square 0 and cell 3 in square 1. The y index goes first.
      if (soilMap && !soilMap->SoilAt((py - 1) / m, (px - 1) / m)) continue;
      GameObject* cell = eng.Instantiate(*tpl, Vec3{}, engine::Quat::Identity());
      cell->SetName(kSoilCellTemplate);
      cell->transform().SetParent(&soilParent->transform(), false);
      // Listed before the Poly check, so a cell whose template lacks the component is still
      // removed with the level.
      levelObjects->emplace_back(cell);
      if (auto* poly = cell->GetComponent<Poly>())
        poly->CreateMeshAt(px, py, sandTexture);
      else
        Log::Error("GameManager: template \"{}\" has no soil cell", kSoilCellTemplate);
    }
  }
}

// The two checks are independent, and an object with neither component passes through untouched.
void GameManager::CleanUpLevelObject(GameObject& obj) {
  if (auto* poly = obj.GetComponent<Poly>()) poly->CleanUp();
  if (auto* arc = obj.GetComponent<ArcWallLink>()) arc->CleanUp();
}

float GameManager::BasketRadius(const GameObject& basket) {
  if (auto* circle = basket.GetComponent<engine::CircleCollider2D>()) return circle->radius();
  Log::Error("GameManager: basket '{}' has no circle collider", basket.path());
  return 0.0f;
}

void GameManager::IgnoreBallBasketCollisions() {
  const int ball = engine::Layers::NameToLayer("ball");
  const int basket = engine::Layers::NameToLayer("basket");
  // A negative index means the name was not found, so it must not reach the collision call below.
  if (ball < 0 || basket < 0) {
    Log::Warning("GameManager: the project has no layer \"ball\" or \"basket\"");
    return;
  }
  engine::Physics2D::Get().IgnoreLayerCollision(ball, basket, true);
}

void GameManager::HoldDigSound(float removedArea) {
  if (!digSound_) {
    digSound_ = gameObject().AddComponent<engine::HeldLoop>();
    digSound_->clip = engine::AudioClips::Get(level_sounds::kDig);
  }
  // A finger drawn through solid soil takes about 5 square units a frame; a graze is lighter.
  digSound_->Hold(std::clamp(removedArea / 5.0f, 0.4f, 1.0f));
}

// The hooks capture the manager, not values, so the digger reads the pause, recording and playback
// flags as they stand at each call.
void GameManager::InstallDigHooks() {
  DigHooks& h = digger_.hooks;
  h.physicsPaused = [this] { return physicsPaused; };
  h.isRecordingSolution = [this] { return isRecordingSolution; };
  h.isPlayingSolution = [this] { return isPlayingSolution; };
  h.pausePhysics = [this] { PausePhysics(); };
  h.addTimeSpent = [this](float seconds) {
    // The level id is read when the time is reported, so the seconds go to the level current at
    // that moment; without a database or player record they are dropped.
    if (localDB && playerData) localDB->AddTimeSpent(playerData->level_id, seconds);
  };
  h.soilRemoved = [this](float area) { HoldDigSound(area); };
  h.moveMarker = [this](Vec2 world) {
    if (tutHand) tutHand->transform().SetPosition(Vec3(world, kMarkerDepth));
  };
  h.templateOf = [this](const std::string& name) { return Template(name); };
  h.initSandBurst = [this](GameObject& burst, int amount, float radius) {
    if (auto* sand = burst.GetComponent<SandBurstLink>()) sand->Init(amount, radius);
    // The level's own clearings are part of its look, not a dig: they throw no debris, which
    // would linger behind the balls as the level shows. The burst has drawn its random numbers
    // all the same, so the level's random sequence stays the one its recorded digs met.
    if (cuttingLevelHoles_) {
      burst.SetActive(false);
      Engine::Get().Destroy(&burst);
    }
  };
}

// The digger gets plain pointers into members that can be replaced or still be empty, so they are
// refreshed before each call into it rather than kept from set-up. Before the first set-up the
// list pointer is null.
void GameManager::WireDigger() {
  digger_.soilParent = soilParent ? &soilParent->transform() : nullptr;
  digger_.levelObjects = levelObjects ? &*levelObjects : nullptr;
}

void GameManager::Update() {
  // Each touch is handled on its own before the pointer, which is polled once per frame even when
  // there are no touches.
  for (const auto& touch : engine::Input::touches()) HandleTouch(touch);
  ClickMouse();
}

void GameManager::HandleTouch(const engine::Touch& touch) {
  WireDigger();
  digger_.HandleTouch(touch);
}

void GameManager::ClickMouse() {
  WireDigger();
  digger_.ClickMouse();
}

bool GameManager::CutRoundedLine(Vec2 fromPos, Vec2 toPos, float radius, bool animated) {
  // Cuts can be called from outside Update, so they cannot rely on the wiring done for touches.
  WireDigger();
  return digger_.CutRoundedLine(fromPos, toPos, radius, animated);
}

void GameManager::CutRoundHoleAt(Vec3 pos, float radius, bool animated) {
  WireDigger();
  digger_.CutRoundHoleAt(pos, radius, animated);
}

void GameManager::CutBoxHoleAt(Vec3 pos, Vec2 size, float angle, bool animated) {
  WireDigger();
  digger_.CutBoxHoleAt(pos, size, angle, animated);
}

void GameManager::CutExplosionHoleAt(Vec3 pos, float outerRadius, float innerRadius) {
  WireDigger();
  // Both radii are floats, outer first; swapping them would compile without complaint.
  digger_.CutExplosionHoleAt(pos, outerRadius, innerRadius);
}

}  // namespace Kavro
