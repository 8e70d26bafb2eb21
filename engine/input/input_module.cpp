/*
 * Collects raw finger and pointer events in a queue and turns them into one frame's touches and
 * button states. The feeder calls only append to queue_, so what readers see stays fixed until
 * BeforeFrame runs. BeforeFrame clears last frame's edges and finished touches, passes each queued
 * event to Apply, and puts back those that Apply refuses. Deltas and phases are worked out after
 * that, and SimulatePointer comes last because it reads the finished touches. touches_ and
 * last_positions_ are parallel arrays and must grow, shrink and shift together.
 */
#include "engine/input/input_module.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {

bool IsFinished(TouchPhase p) {
  return p == TouchPhase::Ended || p == TouchPhase::Canceled;
}

}  // namespace

const char* TouchPhaseName(TouchPhase phase) {
  switch (phase) {
    case TouchPhase::Began:
      return "Began";
    case TouchPhase::Moved:
      return "Moved";
    case TouchPhase::Stationary:
      return "Stationary";
    case TouchPhase::Ended:
      return "Ended";
    case TouchPhase::Canceled:
      return "Canceled";
  }
  return "?";
}

InputModule::InputModule(Engine& engine) : engine_(&engine) {
  engine_->AddModule(this);
}

// Reaches the engine through the stored pointer, so the engine must outlive the module.
InputModule::~InputModule() {
  engine_->RemoveModule(this);
}

InputModule* InputModule::Current() {
  // The running engine's own, so Current() follows Engine::Current() when tests run several.
  const Engine* current = Engine::Current();
  return current ? current->FindModule<InputModule>() : nullptr;
}

void InputModule::Push(Event e) {
  queue_.push_back(e);
}

void InputModule::FingerDown(int finger_id, Vec2 position) {
  Push({Kind::Down, finger_id, position});
}
void InputModule::FingerMove(int finger_id, Vec2 position) {
  Push({Kind::Move, finger_id, position});
}
void InputModule::FingerUp(int finger_id, Vec2 position) {
  Push({Kind::Up, finger_id, position});
}
void InputModule::FingerCancel(int finger_id) {
  Push({Kind::Cancel, finger_id, {}});
}
void InputModule::PointerMove(Vec2 position) {
  Push({Kind::PointerMove, 0, position});
}
void InputModule::PointerButton(int button, bool down) {
  Push({Kind::PointerButton, button, {}, down});
}

// The cancels go behind everything already queued. If a finger's up is queued too, the up ends the
// touch and the cancel later finds no touch and does nothing. Buttons release one per frame: with
// 0 and 1 held, 0 goes up in the next frame and 1 in the one after.
void InputModule::CancelAll() {
  // Fingers down now and fingers whose down is still queued: each gets one cancel, after its down.
  std::vector<int> ids;
  for (const Touch& t : touches_)
    if (!IsFinished(t.phase)) ids.push_back(t.fingerId);
  for (const Event& e : queue_)
    if (e.kind == Kind::Down) ids.push_back(e.id);
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  for (int id : ids) FingerCancel(id);
  for (int b = 0; b < kPointerButtons; ++b) PointerButton(b, false);
}

// The pointer aims into touches_, so adding or removing a touch invalidates it.
Touch* InputModule::FindTouch(int finger_id) {
  for (Touch& t : touches_)
    if (t.fingerId == finger_id) return &t;
  return nullptr;
}

bool InputModule::Apply(const Event& e, std::vector<int>& changed_fingers, bool& pointer_changed) {
  if (e.kind == Kind::PointerMove || e.kind == Kind::PointerButton) {
    // Once a button has changed, pointer moves wait as well, so a press, a drag and a release fed
    // together keep the press at the place where it happened.
    if (pointer_changed) return false;
    if (e.kind == Kind::PointerMove) {
      pointer_position_ = e.position;
      return true;
    }
    if (e.id < 0 || e.id >= kPointerButtons) return true;
    ButtonState& b = buttons_[e.id];
    if (e.down == b.held) return true;  // no change: a repeated press or release
    b.held = e.down;
    (e.down ? b.down : b.up) = true;
    pointer_changed = true;
    return true;
  }

  // This also means that a touch found below is still down: one that ended this frame is caught
  // here, and older ones have left the list.
  if (std::find(changed_fingers.begin(), changed_fingers.end(), e.id) != changed_fingers.end())
    return false;
  Touch* t = FindTouch(e.id);
  switch (e.kind) {
    case Kind::Down:
      if (t) {
        t->position = e.position;
        return true;
      }
      // The down is consumed, not delayed, so this finger's later moves and up find no touch and
      // are dropped.
      if (!multiTouchEnabled && !touches_.empty()) return true;
      touches_.push_back({e.id, e.position, {}, 0, TouchPhase::Began});
      // Starting from the same position gives a new touch a zero delta.
      last_positions_.push_back(e.position);
      changed_fingers.push_back(e.id);
      return true;
    case Kind::Move:
      if (t) t->position = e.position;
      return true;
    case Kind::Up:
    case Kind::Cancel:
      if (!t) return true;
      // A cancel carries no position, so the touch keeps its last one.
      if (e.kind == Kind::Up) t->position = e.position;
      t->phase = e.kind == Kind::Up ? TouchPhase::Ended : TouchPhase::Canceled;
      changed_fingers.push_back(e.id);
      return true;
    default:
      return true;
  }
}

void InputModule::BeforeFrame() {
  const float dt = engine_->clock().unscaled_delta_time;

  // Last frame's finished touches leave; the others start the frame as if they had not moved.
  size_t keep = 0;
  // Compacts both arrays in place and in order. The old position must be saved before any event is
  // applied, as the delta is measured from it.
  for (size_t i = 0; i < touches_.size(); ++i) {
    if (IsFinished(touches_[i].phase)) continue;
    touches_[keep] = touches_[i];
    touches_[keep].phase = TouchPhase::Stationary;
    last_positions_[keep] = touches_[i].position;
    ++keep;
  }
  touches_.resize(keep);
  last_positions_.resize(keep);
  for (ButtonState& b : buttons_) b.down = b.up = false;
  simulated_.down = simulated_.up = false;

  // Queued events in order; those that must wait keep their order for the next frame.
  std::vector<int> changed_fingers;
  bool pointer_changed = false;
  std::deque<Event> later;
  // Example: down at (10, 10), move to (20, 10) and up at (20, 10) are fed together. This frame
  // reports Began at (10, 10) and the other two wait; the next frame applies both and reports
  // Ended with delta (10, 0).
  for (const Event& e : queue_)
    if (!Apply(e, changed_fingers, pointer_changed)) later.push_back(e);
  queue_ = std::move(later);

  for (size_t i = 0; i < touches_.size(); ++i) {
    Touch& t = touches_[i];
    t.deltaPosition = t.position - last_positions_[i];
    t.deltaTime = dt;
    // Only Stationary is replaced, so a finger that moved and lifted in one frame still reads as
    // Ended.
    if (t.phase == TouchPhase::Stationary && !(t.position == last_positions_[i]))
      t.phase = TouchPhase::Moved;
  }
  SimulatePointer();
}

void InputModule::SimulatePointer() {
  if (primary_finger_ == kPointerId && simulateMouseWithTouches) {
    for (const Touch& t : touches_) {
      // Only a touch that begins this frame can take the pointer; a second finger already down
      // does not inherit it when the first lifts.
      if (t.phase != TouchPhase::Began) continue;
      primary_finger_ = t.fingerId;
      simulated_.held = simulated_.down = true;
      break;
    }
  }
  if (primary_finger_ == kPointerId) return;
  const Touch* t = FindTouch(primary_finger_);
  // The position is taken before the release, so button 0 goes up where the finger lifted.
  if (t) pointer_position_ = t->position;
  if (!t || IsFinished(t->phase) || !simulateMouseWithTouches) {
    simulated_.held = false;
    simulated_.up = true;
    primary_finger_ = kPointerId;
  }
}

Vec2 InputModule::pointerPosition() const {
  return pointer_position_;
}

bool InputModule::buttonHeld(int button) const {
  if (button < 0 || button >= kPointerButtons) return false;
  return buttons_[button].held || (button == 0 && simulated_.held);
}

bool InputModule::buttonDown(int button) const {
  if (button < 0 || button >= kPointerButtons) return false;
  return buttons_[button].down || (button == 0 && simulated_.down);
}

bool InputModule::buttonUp(int button) const {
  if (button < 0 || button >= kPointerButtons) return false;
  return buttons_[button].up || (button == 0 && simulated_.up);
}

bool InputModule::IsPointerOverUI(int pointer_id) const {
  if (!over_ui_) return false;
  Vec2 at = pointer_position_;
  if (pointer_id != kPointerId)
    for (const Touch& t : touches_)
      if (t.fingerId == pointer_id) at = t.position;
  return over_ui_(pointer_id, at);
}

}  // namespace engine
