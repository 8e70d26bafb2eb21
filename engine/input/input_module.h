// InputModule: turns raw finger and pointer events into the per-frame touches and pointer state
// that behaviours read through Input (input.h).
//
// Who calls it: the desktop front end (from SDL events), headless scripts and tests feed events at
// any time between frames; the engine calls BeforeFrame at the start of every frame, which applies
// the queued events in the order they were fed. Whoever runs the loop owns the module: construct
// it with the engine (it adds itself as a module and becomes that engine's input) and keep it alive
// as long as the engine runs frames.
//
// Rules, so that behaviours see a consistent story even when several events of one finger arrive
// between two frames:
//   - A finger changes phase at most once per frame. After its Began, Ended or Canceled, its later
//     events wait for the next frame, so a finger that goes down and up between two frames is
//     reported as Began in one frame and Ended in the next; moves after a down are seen next frame.
//   - Moves between two phase changes are merged: the frame reports the last position, with the
//     delta since the position of the previous frame.
//   - An Ended or Canceled touch is reported for exactly one frame and then leaves the list.
//   - Touches are listed in the order their fingers went down.
//   - Events for a finger that is not down (a move or up without a down) are ignored; a second down
//     for a finger that is already down counts as a move (its up was lost).
//   - The pointer's buttons follow the same rule as fingers: one edge per button per frame, later
//     events of the pointer wait for the next frame.
//   - With simulateMouseWithTouches (on by default, as phones behave) the first finger down also
//     drives the pointer: its position, and button 0 held while it is down.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "engine/core/engine.h"
#include "engine/input/touch.h"

namespace engine {

// The pointer's id for the user-interface question (fingers use their own ids, 0 and up).
inline constexpr int kPointerId = -1;
inline constexpr int kPointerButtons = 3;

// Answers "is this finger (or kPointerId) over a user-interface element"; the UI layer installs it.
using PointerOverUIHook = std::function<bool(int pointer_id, Vec2 screen_position)>;

class InputModule : public EngineModule {
 public:
  explicit InputModule(Engine& engine);
  ~InputModule() override;
  InputModule(const InputModule&) = delete;
  InputModule& operator=(const InputModule&) = delete;

  // The module of the current engine (Engine::Current()), or null when it has none.
  static InputModule* Current();

  // Feeder API. Positions are screen pixels with (0, 0) at the bottom-left.
  void FingerDown(int finger_id, Vec2 position);
  void FingerMove(int finger_id, Vec2 position);
  void FingerUp(int finger_id, Vec2 position);
  // The system took the finger away (a call, a gesture of the system); reported as Canceled.
  void FingerCancel(int finger_id);
  // Every finger that is down is canceled and every held button released (focus lost, app paused).
  void CancelAll();
  void PointerMove(Vec2 position);
  // Button 0 is the primary (left) button; buttons outside 0..kPointerButtons-1 are ignored.
  void PointerButton(int button, bool down);

  // Only the first finger is reported while this is off; the others are ignored until they lift.
  bool multiTouchEnabled = true;
  bool simulateMouseWithTouches = true;

  // This frame's state.
  const std::vector<Touch>& touches() const { return touches_; }
  Vec2 pointerPosition() const;
  bool buttonHeld(int button) const;
  bool buttonDown(int button) const;
  bool buttonUp(int button) const;

  void SetPointerOverUIHook(PointerOverUIHook hook) { over_ui_ = std::move(hook); }
  // False until a hook is installed. A finger that is not down this frame is asked about at the
  // pointer's position.
  bool IsPointerOverUI(int pointer_id) const;

  void BeforeFrame() override;

 private:
  enum class Kind : uint8_t { Down, Move, Up, Cancel, PointerMove, PointerButton };
  struct Event {
    Kind kind;
    int id;  // finger id, or the button for PointerButton
    Vec2 position;
    bool down = false;
  };
  struct ButtonState {
    bool held = false, down = false, up = false;
  };

  void Push(Event e);
  // Applies one event; false when it has to wait for the next frame.
  bool Apply(const Event& e, std::vector<int>& changed_fingers, bool& pointer_changed);
  Touch* FindTouch(int finger_id);
  void SimulatePointer();

  Engine* engine_;
  std::deque<Event> queue_;
  std::vector<Touch> touches_;
  std::vector<Vec2> last_positions_;  // per touch, the position reported last frame
  Vec2 pointer_position_;
  ButtonState buttons_[kPointerButtons];
  // The finger that drives the simulated pointer, or kPointerId for none.
  int primary_finger_ = kPointerId;
  ButtonState simulated_;
  PointerOverUIHook over_ui_;
};

}  // namespace engine
