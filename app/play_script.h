// PlayScript: timed input for a headless run, read from a JSON file, and ScriptPlayer, which
// feeds it to the input module frame by frame. Tests, tools and players use it to play their own
// digs; autoplay builds one from a level's reference dig.
//
// File form:
//   {"format": "kavro-input-script", "version": 1,
//    "space": "world",                      default space of "at" points: "world" or "screen"
//    "events": [
//      {"frame": 1, "do": "play"},                                       tap the play overlay
//      {"frame": 5, "do": "touch", "phase": "down", "finger": 0, "at": [24, 86]},
//      {"frame": 6, "do": "touch", "phase": "move", "finger": 0, "at": [24, 84]},
//      {"frame": 7, "do": "touch", "phase": "up", "finger": 0, "at": [24, 84]},
//      {"frame": 8, "do": "touch", "phase": "cancel", "finger": 0},
//      {"frame": 9, "do": "pointer", "at": [300, 900], "space": "screen"},   move only
//      {"frame": 9, "do": "pointer", "button": 0, "down": true},             press or release
//      {"frame": 20, "do": "drag", "finger": 0, "every": 1, "path": [[24, 86], [24, 60]]},
//      {"frame": 30, "do": "click", "path": "NEWCANVAS/Hud/PlayHud/LevelComplete/Next"}
//    ]}
// "frame" counts the frames run since the level was loaded, from 0; an event is fed just before
// its frame runs, events of one frame in file order. "drag" is shorthand for a finger going down
// at the first point, moving to each next point `every` frames later, and lifting one frame
// after the last. World points are mapped to the screen through the main camera as it stands
// when the event is fed, so a camera that follows the balls is followed by the finger too.
// "click" presses an interface control the way a player does: the object at "path" (as
// engine::Engine::Find takes it, from a root object's name) must be active and have a
// RectTransform; a finger goes down at the centre of its screen rectangle, as laid out just then,
// and lifts on the next frame, so the interface's own hit testing decides what is pressed (a
// panel drawn over the control takes the press instead). A control that is missing or inactive
// when the click is due stops the run with a ScriptError naming the file, the event and the path.
// Every event kind is named by "do", so later kinds add a name without changing the others.
// Errors name the file and the field.
#pragma once

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"

namespace engine {
class InputModule;
}

namespace kavro_app {

enum class ScriptSpace { World, Screen };

struct ScriptEvent {
  enum class Kind {
    Play,
    FingerDown,
    FingerMove,
    FingerUp,
    FingerCancel,
    PointerMove,
    PointerButton,
    Click
  };
  int frame = 0;
  Kind kind = Kind::Play;
  int finger = 0;
  engine::Vec2 at;
  bool has_at = false;  // pointer button events may come without a position
  ScriptSpace space = ScriptSpace::World;
  int button = 0;
  bool down = false;
  std::string path;  // the control a click presses
  int index = -1;    // position in the file's "events" list; -1 for events made in code
};

// A script that cannot be played on as written (a click on a control that is not there).
class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The finger a click presses with; scripts' own fingers stay below it.
inline constexpr int kClickFinger = 63;

class PlayScript {
 public:
  std::vector<ScriptEvent> events;  // by frame; file order within a frame
  std::string source;               // the file it was read from, for errors while it plays

  // Throws engine::LoadError naming `source` and the field.
  static PlayScript FromJson(const nlohmann::json& j, const std::string& source);
  static PlayScript Load(const std::filesystem::path& file);

  // Appends a finger drag along `path` (down, a move per point `every` frames apart, up one frame
  // after the last point) starting at `frame`; returns the frame of the up.
  int AddDrag(int frame, int finger, const std::vector<engine::Vec2>& path, int every,
              ScriptSpace space);
  // Keeps events ordered by frame, stable within a frame.
  void Sort();
  // The frame of the last event, -1 when there is none.
  int lastFrame() const;
};

class ScriptPlayer {
 public:
  // `play` is what a "play" event does: the runner taps the play overlay of the level's HUD.
  ScriptPlayer(const PlayScript& script, engine::InputModule& input, std::function<void()> play);

  // Feeds every event of `frame` (and any earlier one not yet fed). World points need the main
  // camera; without one the event is skipped and logged. Throws ScriptError for a click on a
  // control that is missing or inactive.
  void Feed(int frame);
  bool finished() const { return next_ >= script_.events.size(); }
  int skipped() const { return skipped_; }

 private:
  engine::Vec2 ToScreen(const ScriptEvent& e, bool& ok) const;
  void Click(const ScriptEvent& e);

  const PlayScript& script_;
  engine::InputModule& input_;
  size_t next_ = 0;
  int skipped_ = 0;
  std::function<void()> play_;
};

}  // namespace kavro_app
