// SoilDigger: the game manager's digging. It turns touches and the pointer into cuts, subtracts
// cutter shapes from the soil cells they touch, splits cells into new ones, and spawns sand
// bursts. GameManager owns one, points it at the level's soil parent and object list at setup,
// calls HandleTouch for every touch and then ClickMouse once per frame, and forwards its own
// Cut... operations here.
//
// Who answers what: everything that belongs to other parts of the manager (pause state, solution
// recording and playback, the finger marker, the level database, templates, the sand-burst
// behaviour) comes in through DigHooks; a hook left empty does nothing (or reads false), so tests
// and tools can dig with no manager at all.
//
// Units: positions, sizes and radii in world units; cutter paths in path units (world × 100).
// Which cells a cutter touches is decided against the cells' outlines, which are exactly their
// colliders' shapes, so a cut is the same whether or not a physics step has run since the last
// one. Inactive cells (cut away entirely) are never cut again.
//
// Non-finite positions, sizes or radii are ignored: nothing is cut and nothing is spawned.
#pragma once

#include <polyclipping/clipper.hpp>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/input/touch.h"
#include "game/records/tut_hand.h"
#include "game/soil/soil_cell_index.h"

namespace Kavro {

class Poly;

struct DigHooks {
  // State of the manager.
  std::function<bool()> physicsPaused;
  std::function<bool()> isRecordingSolution;
  std::function<bool()> isPlayingSolution;
  std::function<TutHand()> tutHand;
  // The first finger went down while a solution is recorded or played: freeze the balls.
  std::function<void()> pausePhysics;
  // Solution recording and playback: a drag position while recording, a traced position while
  // playing, and the move to the next section when the last finger is lifted.
  std::function<void(engine::Vec2 world)> appendDrag;
  std::function<void(engine::Vec2 world)> tracePlayback;
  std::function<void()> nextSection;
  // Seconds of play to add to the level's statistics when a finger is lifted.
  std::function<void(float seconds)> addTimeSpent;
  // The finger marker: its "Pressed" flag, an animation state, its world position.
  std::function<void(bool pressed)> setPressed;
  std::function<void(const std::string& state)> playMarker;
  std::function<void(engine::Vec2 world)> moveMarker;
  // A finger's cut (CutRoundedLine) took `area` square world units of soil away; called once per
  // cut that removed any, burst or not.
  std::function<void(float area)> soilRemoved;
  // Screen pixels to the world point on the soil plane; default: the main camera's.
  std::function<engine::Vec2(engine::Vec2 screen)> screenToWorld;
  // A finger id (or engine::kPointerId) over the user interface; default: the engine's input.
  std::function<bool(int pointerId, engine::Vec2 screen)> overUI;
  // The template by name ("Poly", "Splitter"); default: the scene's PrefabManager.
  std::function<const engine::GameObject*(const std::string& name)> templateOf;
  // Starts the sand burst on a freshly spawned "Splitter".
  std::function<void(engine::GameObject& burst, int amount, float radius)> initSandBurst;
};

class SoilDigger {
 public:
  // Path units per world unit.
  static constexpr double scale = 100.0;
  // Seconds between finger lifts above which the time spent is capped.
  static constexpr float kIdleCap = 15.0f;
  static constexpr float kIdleSubstitute = 5.0f;
  // A touch this close (screen pixels) to where the last touch began is still tested against
  // the interface.
  static constexpr float kUiSlop = 10.0f;

  DigHooks hooks;
  // The level's soil parent: every cell is a child of it. Null: nothing is cut.
  engine::Transform* soilParent = nullptr;
  // The level's objects; cells split off by a cut are added. Null: they are not listed.
  std::vector<engine::Ref<engine::GameObject>>* levelObjects = nullptr;

  engine::Vec2 fromTouchPos;
  int touchingFingers = 0;
  float lastActiveTime = 0;

  // Per frame: every touch of the frame, then the pointer.
  void HandleTouch(const engine::Touch& touch);
  void ClickMouse();

  // True when some cut produced a sand burst.
  bool CutRoundedLine(engine::Vec2 fromPos, engine::Vec2 toPos, float radius,
                      bool animated = false);
  void CutRoundHoleAt(engine::Vec3 pos, float radius, bool animated = false);
  void CutBoxHoleAt(engine::Vec3 pos, engine::Vec2 size, float angle, bool animated = false);
  void CutExplosionHoleAt(engine::Vec3 pos, float outerRadius, float innerRadius);
  // Subtracts `cutterPath` from one cell; true when a sand burst was spawned.
  bool cutHole(engine::Vec2 cutPosition, Poly& poly, const ClipperLib::Path& cutterPath,
               bool animated, float radius);

  // The active cells under the soil parent whose outlines `cutterPath` overlaps, in child order.
  // Only the cells whose bounds meet the cutter's are read (soil_cell_index.h).
  std::vector<Poly*> CellsTouching(const ClipperLib::Path& cutterPath) const;

 private:
  float Now() const;
  engine::Vec2 ToWorld(engine::Vec2 screen) const;
  bool OverUI(int pointerId, engine::Vec2 screen) const;
  void SetPressed(bool pressed) const;
  Poly* NewCell(const Poly& from, const ClipperLib::Path& outline);

  // Fingers whose touch-down was counted, so a finger first seen over the interface is not
  // counted off when it lifts.
  std::set<int> countedFingers_;
  // Fingers that came down on the interface, and whether the pointer's press did.
  std::set<int> uiFingers_;
  bool pointerOnUI_ = false;
  // Made on the first cut; shared so the cells it lists can tell it of their new outlines.
  mutable std::shared_ptr<soil::SoilCellIndex> cellIndex_;
  mutable std::vector<Poly*> candidates_;
  // Soil area the cells cut since the current CutRoundedLine began.
  float removed_ = 0;
};

}  // namespace Kavro
