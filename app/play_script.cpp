/*
 * Turns a JSON script into a flat list of input events sorted by frame, then plays that list into
 * the input module. Reading is strict: the first bad field throws, so a script is either complete
 * or absent. Shorthand such as a drag is expanded while reading, which leaves the player with
 * single events only. The player walks the list once with a cursor and never goes back, so it
 * depends on the sort having been done and on being fed rising frame numbers. World points stay
 * unconverted until their event is due.
 */
#include "app/play_script.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>

#include "engine/core/fields.h"
#include "engine/core/json_file.h"
#include "engine/core/log.h"
#include "engine/input/input_module.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace kavro_app {

using engine::Json;
using engine::LoadError;
using engine::Vec2;

namespace {

constexpr const char* kFormat = "kavro-input-script";
constexpr int kVersion = 1;
// A script longer than this is a mistake (about 46 hours at 60 frames per second).
constexpr int kMaxFrame = 10'000'000;

// Field access with errors that carry the source and the field's place. It holds the source by
// reference, so it must not outlive the string it was built from.
struct Reader {
  const std::string& source;

  [[noreturn]] void Fail(const std::string& field, const std::string& what) const {
    throw LoadError(source + ": " + field + ": " + what);
  }
  const Json* Get(const Json& obj, const char* key) const {
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
  }
  // A missing key gives the fallback if there is one and is an error otherwise; a key that is
  // present but wrong is an error even with a fallback. A value written as 5.0 is a floating-point
  // number in JSON terms and is refused.
  int Int(const Json& obj, const char* key, const std::string& where, int min, int max,
          std::optional<int> fallback = std::nullopt) const {
    const Json* v = Get(obj, key);
    const std::string field = where + "." + key;
    if (!v) {
      if (fallback) return *fallback;
      Fail(field, "missing");
    }
    if (!v->is_number_integer())
      Fail(field, std::string("expected an integer, found ") + v->type_name());
    // Non-negative numbers are read as unsigned, so both ends are checked in that form too.
    if (v->is_number_unsigned() ? (v->get<uint64_t>() > static_cast<uint64_t>(max) ||
                                   (min > 0 && v->get<uint64_t>() < static_cast<uint64_t>(min)))
                                : (v->get<int64_t>() < min || v->get<int64_t>() > max))
      Fail(field, "expected " + std::to_string(min) + ".." + std::to_string(max));
    // The narrowing cannot lose anything, because both bounds are ints and the value lies between
    // them.
    return v->get<int>();
  }
  Vec2 Point(const Json& v, const std::string& field) const {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
      Fail(field, "expected a point [x, y]");
    const Vec2 p{v[0].get<float>(), v[1].get<float>()};
    // A number such as 1e300 is valid JSON but does not fit a float, so finiteness is checked
    // after the conversion.
    if (!p.finite()) Fail(field, "expected finite coordinates");
    return p;
  }
  // An absent key inherits the fallback: World for the script as a whole, then the script's own
  // default for each event. Fail does not return, which is why no value follows it.
  ScriptSpace Space(const Json& obj, const std::string& where, ScriptSpace fallback) const {
    const Json* v = Get(obj, "space");
    if (!v) return fallback;
    if (v->is_string() && *v == "world") return ScriptSpace::World;
    if (v->is_string() && *v == "screen") return ScriptSpace::Screen;
    Fail(where + ".space", "expected \"world\" or \"screen\"");
  }
  std::string String(const Json& obj, const char* key, const std::string& where) const {
    const Json* v = Get(obj, key);
    if (!v) Fail(where + "." + key, "missing");
    if (!v->is_string())
      Fail(where + "." + key, std::string("expected a string, found ") + v->type_name());
    return v->get<std::string>();
  }
};

}  // namespace

PlayScript PlayScript::FromJson(const Json& j, const std::string& source) {
  const Reader r{source};
  if (!j.is_object()) r.Fail("(top)", std::string("expected an object, found ") + j.type_name());
  if (r.String(j, "format", "(top)") != kFormat)
    r.Fail("format", std::string("expected \"") + kFormat + "\"");
  // The accepted range is wide on purpose: version 2 gets past this read and reaches the clearer
  // message below instead of a range error.
  const int version = r.Int(j, "version", "(top)", 0, std::numeric_limits<int>::max());
  if (version != kVersion)
    r.Fail("version", "version " + std::to_string(version) + " is not readable by this build (" +
                          std::to_string(kVersion) + ")");
  const ScriptSpace default_space = r.Space(j, "(top)", ScriptSpace::World);
  const Json* list = r.Get(j, "events");
  if (!list) r.Fail("events", "missing");
  if (!list->is_array()) r.Fail("events", "expected a list");

  PlayScript script;
  for (size_t k = 0; k < list->size(); ++k) {
    const Json& e = (*list)[k];
    const std::string where = "events[" + std::to_string(k) + "]";
    if (!e.is_object()) r.Fail(where, "expected an object");
    ScriptEvent ev;
    ev.frame = r.Int(e, "frame", where, 0, kMaxFrame);
    // Kept so a click that fails during play can name its place in the file, which sorting would
    // otherwise lose.
    ev.index = static_cast<int>(k);
    ev.space = r.Space(e, where, default_space);
    const std::string what = r.String(e, "do", where);
    // Fills the position and has_at together. When the key is absent and not required, has_at
    // stays false and the player converts nothing.
    auto read_at = [&](bool required) {
      if (const Json* at = r.Get(e, "at")) {
        ev.at = r.Point(*at, where + ".at");
        ev.has_at = true;
      } else if (required) {
        r.Fail(where + ".at", "missing");
      }
    };
    if (what == "play") {
      ev.kind = ScriptEvent::Kind::Play;
    } else if (what == "touch") {
      // The upper bound is 62, which keeps finger 63 free for clicks, so a click cannot collide
      // with a finger the script is holding down.
      ev.finger = r.Int(e, "finger", where, 0, kClickFinger - 1, 0);
      const std::string phase = r.String(e, "phase", where);
      if (phase == "down")
        ev.kind = ScriptEvent::Kind::FingerDown;
      else if (phase == "move")
        ev.kind = ScriptEvent::Kind::FingerMove;
      else if (phase == "up")
        ev.kind = ScriptEvent::Kind::FingerUp;
      else if (phase == "cancel")
        ev.kind = ScriptEvent::Kind::FingerCancel;
      else
        r.Fail(where + ".phase", "expected \"down\", \"move\", \"up\" or \"cancel\"");
      // A cancel is passed on by finger number alone, so it is the one touch phase that may omit
      // its position.
      read_at(ev.kind != ScriptEvent::Kind::FingerCancel);
    } else if (what == "pointer") {
      read_at(false);
      // Either key makes this a button event, so "button" without "down" is refused rather than
      // read as a plain move.
      if (r.Get(e, "button") || r.Get(e, "down")) {
        ev.kind = ScriptEvent::Kind::PointerButton;
        ev.button = r.Int(e, "button", where, 0, engine::kPointerButtons - 1, 0);
        const Json* down = r.Get(e, "down");
        if (!down || !down->is_boolean()) r.Fail(where + ".down", "expected true or false");
        ev.down = down->get<bool>();
        // A press at a position moves the pointer there first.
        if (ev.has_at) {
          // The button call takes no position, so this copy supplies it. It has the same frame and
          // is added before the button event, and the stable sort keeps that order.
          ScriptEvent move = ev;
          move.kind = ScriptEvent::Kind::PointerMove;
          script.events.push_back(move);
        }
      } else {
        if (!ev.has_at) r.Fail(where + ".at", "missing");
        ev.kind = ScriptEvent::Kind::PointerMove;
      }
    } else if (what == "drag") {
      const int finger = r.Int(e, "finger", where, 0, kClickFinger - 1, 0);
      const int every = r.Int(e, "every", where, 1, 600, 1);
      const Json* path = r.Get(e, "path");
      if (!path || !path->is_array() || path->empty())
        r.Fail(where + ".path", "expected a list of at least one point");
      std::vector<Vec2> points;
      for (size_t p = 0; p < path->size(); ++p)
        points.push_back(r.Point((*path)[p], where + ".path[" + std::to_string(p) + "]"));
      // The drag adds its own events, so the loop continues past the shared push below; falling
      // through would add a stray Play event, the default kind. Events made this way keep index
      // -1.
      script.AddDrag(ev.frame, finger, points, every, ev.space);
      continue;
    } else if (what == "click") {
      ev.kind = ScriptEvent::Kind::Click;
      ev.path = r.String(e, "path", where);
      if (ev.path.empty()) r.Fail(where + ".path", "expected the path of an interface control");
    } else {
      r.Fail(where + ".do",
             "unknown event \"" + what + "\" (this build knows play, touch, pointer, drag, click)");
    }
    script.events.push_back(ev);
  }
  // Drags reach forward in time, so file order is not frame order. A two-point drag at frame 20
  // with every = 1 adds frames 20, 21 and 22, and an event listed after it may be due at 21.
  script.Sort();
  script.source = source;
  return script;
}

PlayScript PlayScript::Load(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw LoadError(file.string() + ": cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  return FromJson(engine::JsonFile::Parse(text.str(), file.string()), file.string());
}

// With frame 10, every 5 and three points, the finger goes down at 10, moves at 15 and 20, and
// lifts at 21. A single point gives a down at 10 and an up at 11. Events are appended without
// sorting, so call Sort before playing if they may overlap others.
int PlayScript::AddDrag(int frame, int finger, const std::vector<Vec2>& path, int every,
                        ScriptSpace space) {
  // An empty path adds nothing and returns the starting frame, although no finger lifts there.
  if (path.empty()) return frame;
  ScriptEvent ev;
  ev.finger = finger;
  ev.space = space;
  ev.has_at = true;
  ev.kind = ScriptEvent::Kind::FingerDown;
  ev.frame = frame;
  ev.at = path.front();
  events.push_back(ev);
  ev.kind = ScriptEvent::Kind::FingerMove;
  for (size_t k = 1; k < path.size(); ++k) {
    ev.frame += every;
    ev.at = path[k];
    events.push_back(ev);
  }
  ev.kind = ScriptEvent::Kind::FingerUp;
  ev.frame += 1;
  // The position is still the last point, so the finger lifts where it stopped.
  events.push_back(ev);
  return ev.frame;
}

void PlayScript::Sort() {
  std::stable_sort(events.begin(), events.end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
}

int PlayScript::lastFrame() const {
  // Reads the back of the list, so the answer is right only while the events are in frame order.
  return events.empty() ? -1 : events.back().frame;
}

// The script and the input module are held by reference and must outlive the player. Changing the
// event list during play would upset the cursor.
ScriptPlayer::ScriptPlayer(const PlayScript& script, engine::InputModule& input,
                           std::function<void()> play)
    : script_(script), input_(input), play_(std::move(play)) {}

// Sets ok to false only for a world point with no main camera. Screen points need no camera and
// pass through unchanged.
Vec2 ScriptPlayer::ToScreen(const ScriptEvent& e, bool& ok) const {
  ok = true;
  if (e.space == ScriptSpace::Screen) return e.at;
  const engine::Camera* camera = engine::Camera::main();
  if (!camera) {
    ok = false;
    return {};
  }
  return camera->WorldToScreenPoint({e.at, 0}).xy();
}

void ScriptPlayer::Feed(int frame) {
  using Kind = ScriptEvent::Kind;
  // Comparing with <= catches up after a gap: if frame 8 follows frame 5, events due at 6 and 7
  // are fed now, in order.
  while (next_ < script_.events.size() && script_.events[next_].frame <= frame) {
    // The cursor moves on before the event is handled, so one that is skipped or throws is not fed
    // again.
    const ScriptEvent& e = script_.events[next_++];
    bool ok = true;
    // Events without a position get a zero point, which the cases they lead to do not use. A
    // button press given at a world point counts as two skips when the camera is missing, one for
    // its move and one for itself.
    const Vec2 screen = e.has_at ? ToScreen(e, ok) : Vec2{};
    if (!ok) {
      ++skipped_;
      engine::Log::Error("input script: frame {}: no main camera to place a world point", e.frame);
      continue;
    }
    switch (e.kind) {
      case Kind::Play:
        if (play_) play_();
        break;
      case Kind::FingerDown:
        input_.FingerDown(e.finger, screen);
        break;
      case Kind::FingerMove:
        input_.FingerMove(e.finger, screen);
        break;
      case Kind::FingerUp:
        input_.FingerUp(e.finger, screen);
        break;
      case Kind::FingerCancel:
        input_.FingerCancel(e.finger);
        break;
      case Kind::PointerMove:
        input_.PointerMove(screen);
        break;
      case Kind::PointerButton:
        input_.PointerButton(e.button, e.down);
        break;
      case Kind::Click:
        Click(e);
        break;
    }
  }
}

// The control is looked up when the click is due, not when the script is read, so it may be
// created or activated by earlier play. Each failed check throws before any finger goes down.
void ScriptPlayer::Click(const ScriptEvent& e) {
  const std::string where =
      (script_.source.empty() ? std::string("input script") : script_.source) + ": events[" +
      std::to_string(e.index) + "] (click \"" + e.path + "\")";
  engine::GameObject* control = engine::Engine::Get().Find(e.path);
  if (!control || !control->activeInHierarchy())
    throw ScriptError(where + ": no active interface control at this path");
  // The rectangle of the last layout may be a frame old (or empty before the first frame).
  if (auto* ui = engine::UiSystem::Current()) ui->Layout();
  const auto* rect = control->GetComponent<engine::RectTransform>();
  if (!rect) throw ScriptError(where + ": the object is not an interface control");
  // Read after the layout pass above, so the centre matches where the control now stands. A
  // rectangle at x 100 with width 80 is pressed at x 140.
  const engine::Rect& r = rect->screenRect();
  if (r.width <= 0 || r.height <= 0)
    throw ScriptError(where + ": the control has no area on screen");
  const Vec2 centre{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
  // The input module holds the lift back to the next frame, so this is a press and a release.
  input_.FingerDown(kClickFinger, centre);
  input_.FingerUp(kClickFinger, centre);
}

}  // namespace kavro_app
