/*
 * Turns finger and mouse input, and direct calls with a position, into cuts in the soil. Input is
 * filtered by interface, pause and playback, mapped to world points and handed to CutRoundedLine;
 * the round, box and star holes bring their own cutters. Each route finds its cells with
 * CellsTouching and runs cutHole on them, which reshapes the cell, has NewCell make the extra
 * pieces and may spawn a sand burst. The fingers that dig are counted in touchingFingers, with
 * their ids in countedFingers_ so that each is counted off once.
 */
#include "game/soil/soil_digger.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/input_module.h"
#include "engine/render/camera.h"
#include "game/prefabs/prefab_manager.h"
#include "game/records/game_globals.h"
#include "game/soil/cut_pipeline.h"
#include "game/soil/cutter_shapes.h"
#include "game/soil/poly.h"
#include "game/soil/soil_path.h"
#include "platform/core/optimize_fps.h"

namespace Kavro {

namespace {

// A hook that isn't set reads as "no", so the digger runs without any of them.
bool Ask(const std::function<bool()>& f) {
  return f ? f() : false;
}

}  // namespace

float SoilDigger::Now() const {
  engine::Engine* e = engine::Engine::Current();
  return e ? static_cast<float>(e->clock().time) : 0.0f;
}

engine::Vec2 SoilDigger::ToWorld(engine::Vec2 screen) const {
  if (hooks.screenToWorld) return hooks.screenToWorld(screen);
  engine::Camera* cam = engine::Camera::main();
  // NaN marks "no world point"; callers test finite() before they cut.
  if (!cam) return {NAN, NAN};
  return cam->ScreenToWorldPoint(screen).xy();
}

bool SoilDigger::OverUI(int pointerId, engine::Vec2 screen) const {
  if (hooks.overUI) return hooks.overUI(pointerId, screen);
  return engine::Input::IsPointerOverUI(pointerId);
}

void SoilDigger::SetPressed(bool pressed) const {
  if (hooks.setPressed) hooks.setPressed(pressed);
}

// The order matters: pause, then interface ownership, then finger counting, then the end of a
// touch, and the cut last. A touch that ends therefore cuts nothing itself.
void SoilDigger::HandleTouch(const engine::Touch& touch) {
  using engine::TouchPhase;
  const bool recording = Ask(hooks.isRecordingSolution);
  const bool playing = Ask(hooks.isPlayingSolution);
  // While a solution is recorded or played back, paused physics doesn't block input, since the
  // first finger down pauses it in those modes.
  if (Ask(hooks.physicsPaused) && !recording && !playing) return;

  const TouchPhase phase = touch.phase;
  const bool began = phase == TouchPhase::Began;
  const bool finished = phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
  // A finger that came down on the interface is the interface's until it lifts, wherever it goes.
  if (began && OverUI(touch.fingerId, touch.position)) uiFingers_.insert(touch.fingerId);
  if (uiFingers_.count(touch.fingerId) != 0) {
    if (finished) uiFingers_.erase(touch.fingerId);
    SetPressed(false);
    return;
  }
  // A finger that has moved well away from where it came down no longer asks the interface.
  if (began || engine::Vec2::Distance(touch.position, fromTouchPos) < kUiSlop) {
    if (began) fromTouchPos = touch.position;
    if (OverUI(touch.fingerId, touch.position)) {
      SetPressed(false);
      return;
    }
  }

  const engine::Vec2 world = ToWorld(touch.position);
  // Where the finger was at its last report, so the cut spans the gap between two reports: a touch
  // at (110, 50) with a delta of (10, 0) cuts from screen point (100, 50).
  const engine::Vec2 previous = ToWorld(touch.position - touch.deltaPosition);
  engine::Vec2 start = previous;
  if (began) {
    fromTouchPos = touch.position;
    // A new finger has no path behind it, so its first cut is a circle where it came down.
    start = world;
    // Tested before the count goes up, so a second finger doesn't pause again.
    if (touchingFingers == 0 && (recording || playing) && hooks.pausePhysics) hooks.pausePhysics();
    ++touchingFingers;
    countedFingers_.insert(touch.fingerId);
  }

  if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) {
    // A finger that was turned away by the interface was never counted, and erase returns 0 for
    // it, so it can't lower the count for the others.
    if (countedFingers_.erase(touch.fingerId) != 0)
      touchingFingers = std::max(0, touchingFingers - 1);
    const float now = Now();
    float spent = now - lastActiveTime;
    if (spent > kIdleCap) {
      engine::Log::Info("too long idle, cap time");
      spent = kIdleSubstitute;
    }
    if (hooks.addTimeSpent) hooks.addTimeSpent(spent);
    lastActiveTime = now;
    if (hooks.playMarker) hooks.playMarker("Hidden");
    SetPressed(false);
    if (touchingFingers == 0 && hooks.nextSection) hooks.nextSection();
    return;
  }
  if (phase == TouchPhase::Stationary) {
    SetPressed(false);
    return;
  }

  if (!world.finite()) return;
  if (recording && hooks.appendDrag) hooks.appendDrag(world);
  // Playback traces the finger without cutting; recording goes on to the cut below.
  if (playing) {
    if (hooks.tracePlayback) hooks.tracePlayback(world);
    return;
  }
  const TutHand marker = hooks.tutHand ? hooks.tutHand() : TutHand::off;
  if (marker != TutHand::off) {
    if (hooks.moveMarker) hooks.moveMarker(world);
    if (hooks.playMarker) hooks.playMarker(std::string(TutHandName(marker)));
  }
  // The previous point may be non-finite although `world` is finite; the cut then shrinks to a
  // circle at `world`. Pressed ends up true when some cell gave a sand burst.
  SetPressed(CutRoundedLine(start.finite() ? start : world, world, GameGlobals::cutRadius,
                            pqutil::FrameRateTuner::HighEnd()));
}

// Each call with the button held cuts one circle at the pointer, not a line from the last
// position, and leaves the finger count alone.
void SoilDigger::ClickMouse() {
  const engine::Vec2 screen = engine::Input::mousePosition().xy();
  if (!engine::Input::GetMouseButton(0)) {
    pointerOnUI_ = false;
    SetPressed(false);
    return;
  }
  // As with a finger: a press that began on the interface stays its own until the button lifts.
  if (engine::Input::GetMouseButtonDown(0)) pointerOnUI_ = OverUI(engine::kPointerId, screen);
  const bool recording = Ask(hooks.isRecordingSolution);
  const bool playing = Ask(hooks.isPlayingSolution);
  if (pointerOnUI_ || OverUI(engine::kPointerId, screen) ||
      (Ask(hooks.physicsPaused) && !recording && !playing)) {
    SetPressed(false);
    return;
  }
  const engine::Vec2 p = ToWorld(screen);
  if (!p.finite()) return;
  if (recording && hooks.appendDrag) hooks.appendDrag(p);
  if (playing) {
    if (hooks.tracePlayback) hooks.tracePlayback(p);
    return;
  }
  SetPressed(CutRoundedLine(p, p, GameGlobals::cutRadius, pqutil::FrameRateTuner::HighEnd()));
}

bool SoilDigger::CutRoundedLine(engine::Vec2 fromPos, engine::Vec2 toPos, float radius, bool) {
  // The capsule is built once and shared by every cell it touches.
  const ClipperLib::Path cutter = soil::GetCutterTouchPath(toPos, fromPos, radius);
  bool burst = false;
  // cutHole adds to this for each cell, so it starts from zero here and the hook gets one total
  // per line.
  removed_ = 0;
  // The list is complete before the first cut, so pieces split off in the loop aren't visited;
  // they were already cut by this same cutter.
  for (Poly* cell : CellsTouching(cutter)) {
    const ClipperLib::Path near = soil::ConvexCutterNear(cutter, soil::BoundsOf(cell->path));
    // cutHole stands left of the ||, so every cell is still cut after one has burst.
    burst = cutHole(toPos, *cell, near, false, radius) || burst;
  }
  if (removed_ > 0 && hooks.soilRemoved) hooks.soilRemoved(removed_);
  return burst;
}

// Equal ends turn the capsule into a circle: a radius of 3 gives 2 × 17 = 34 points.
void SoilDigger::CutRoundHoleAt(engine::Vec3 pos, float radius, bool) {
  const engine::Vec2 at = pos.xy();
  const ClipperLib::Path cutter = soil::GetCutterTouchPath(at, at, radius);
  for (Poly* cell : CellsTouching(cutter))
    cutHole(at, *cell, soil::ConvexCutterNear(cutter, soil::BoundsOf(cell->path)), false, radius);
}

void SoilDigger::CutBoxHoleAt(engine::Vec3 pos, engine::Vec2 size, float angle, bool) {
  const ClipperLib::Path cutter = soil::GetCutterBoxPath(pos.xy(), size, angle);
  for (Poly* cell : CellsTouching(cutter)) cutHole(pos.xy(), *cell, cutter, false, 0.0f);
}

void SoilDigger::CutExplosionHoleAt(engine::Vec3 pos, float outerRadius, float innerRadius) {
  // The star isn't convex, so it goes to each cell whole rather than through ConvexCutterNear.
  const ClipperLib::Path cutter = soil::GetCutterExplosionPath(pos.xy(), outerRadius, innerRadius);
  // The burst gets the mean of the two radii: 6 and 4 give 5.
  const float radius = (outerRadius + innerRadius) / 2.0f;
  for (Poly* cell : CellsTouching(cutter)) cutHole(pos.xy(), *cell, cutter, false, radius);
}

// Works in two steps: the index offers cells whose bounds overlap the cutter's, then the outlines
// themselves are compared. No parent, or a cutter of fewer than three points, gives an empty list.
std::vector<Poly*> SoilDigger::CellsTouching(const ClipperLib::Path& cutterPath) const {
  std::vector<Poly*> hits;
  if (!soilParent || cutterPath.size() < 3) return hits;
  if (!cellIndex_) cellIndex_ = std::make_shared<soil::SoilCellIndex>();
  cellIndex_->Sync(soilParent->gameObject());
  cellIndex_->Query(soil::BoundsOf(cutterPath), candidates_);
  for (Poly* cell : candidates_)
    if (soil::OutlinesOverlap(cell->path, cutterPath)) hits.push_back(cell);
  return hits;
}

Poly* SoilDigger::NewCell(const Poly& from, const ClipperLib::Path& outline) {
  const engine::GameObject* tmpl = nullptr;
  // A set hook has the last word: if it returns null, the prefab manager isn't asked.
  if (hooks.templateOf) {
    tmpl = hooks.templateOf("Poly");
  } else if (PrefabManager::instance) {
    tmpl = PrefabManager::instance->getPrefab("Poly");
  }
  // Without the template the piece is copied from the cell it came from, so no soil is lost.
  const engine::GameObject& original = tmpl ? *tmpl : from.gameObject();
  engine::GameObject* obj = engine::Engine::Get().Instantiate(original, engine::Vec3{},
                                                              engine::Quat::Identity(), soilParent);
  obj->SetName("Poly");
  Poly* cell = obj->GetComponent<Poly>();
  if (!cell) {
    engine::Log::Error(
        "[GameManager] template \"Poly\" has no Poly behaviour; piece of {} points lost",
        outline.size());
    engine::Engine::Get().Destroy(obj);
    return nullptr;
  }
  // A split-off cell computes its own texture square from its own outline, and shares its cell's
  // static body.
  cell->size = 0;
  // Has to precede UpdateMesh, which would give a cell with a negative group one from the piece's
  // own corner.
  cell->bodyGroup = from.bodyGroup;
  if (const auto sand = from.sandTexture(); sand && sand != cell->sandTexture())
    cell->ApplySandTexture(sand);
  cell->UpdateMesh(outline);
  if (levelObjects) levelObjects->push_back(obj);
  return cell;
}

// Returns true when enough soil went for a burst. The first remaining piece stays in `poly` and
// the others become new cells.
bool SoilDigger::cutHole(engine::Vec2 cutPosition, Poly& poly, const ClipperLib::Path& cutterPath,
                         bool, float radius) {
  const soil::CutOutcome outcome = soil::CutHole(poly.path, cutterPath);
  removed_ += static_cast<float>(std::max(0.0, outcome.removedArea));
  if (outcome.emptied()) {
    // Switched off, not destroyed, so pointers to the cell stay valid; queries skip inactive
    // cells.
    poly.gameObject().SetActive(false);
    return false;
  }
  // Read before UpdateMesh overwrites it. What is left after taking off each piece is the soil
  // lost: an area of 25 cut into pieces of 12 and 9 leaves 4. A piece that NewCell couldn't make
  // counts as lost too.
  float removed = poly.area;
  poly.UpdateMesh(outcome.pieces[0]);
  removed -= poly.area;
  for (size_t i = 1; i < outcome.pieces.size(); ++i) {
    if (Poly* cell = NewCell(poly, outcome.pieces[i])) removed -= cell->area;
  }

  const int amount = soil::SandBurstAmount(removed);
  if (amount <= 0 || !cutPosition.finite()) return false;
  const engine::GameObject* splitter = nullptr;
  if (hooks.templateOf) {
    splitter = hooks.templateOf("Splitter");
  } else if (PrefabManager::instance) {
    splitter = PrefabManager::instance->getPrefab("Splitter");
  }
  // The cut still counts as a burst when there is no template to show it with.
  if (!splitter) return true;
  engine::GameObject* burst = engine::Engine::Get().Instantiate(
      *splitter, engine::Vec3{cutPosition, 0.0f}, engine::Quat::Identity());
  if (hooks.initSandBurst) hooks.initSandBurst(*burst, amount, radius);
  return true;
}

}  // namespace Kavro
