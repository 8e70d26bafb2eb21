#include "app/headless_runner.h"

#include <cmath>
#include <filesystem>
#include <optional>
#include <vector>

#include "app/autoplay.h"
#include "app/desktop/offscreen_renderer.h"
#include "app/game_session.h"
#include "app/hint_tracer.h"
#include "app/level_result.h"
#include "app/play_script.h"
#include "app/solution_recording.h"
#include "economy/key_purse.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/wav_recording_output.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"
#include "game/mode/mode_rules.h"
#include "modes/basket/basket_rules.h"
#include "screens/play_hud.h"

namespace kavro_app {

namespace {

// Frames a script run goes on after its last event was fed: the release of a click lands on the
// next frame, and a scene it loads starts at the end of that frame.
constexpr int kScriptTailFrames = 10;

int RunLength(const GameOptions& options, bool played) {
  if (options.frames) return *options.frames;
  float seconds = options.seconds;
  if (played && options.seconds == GameOptions{}.seconds) seconds = kPlayTimeLimit;
  return static_cast<int>(std::ceil(seconds / options.frame_time - 1e-4f));
}

int RunLevel(const GameOptions& options, GameSession& session, nlohmann::ordered_json& summary) {
  engine::Engine& eng = session.engine();

  const engine::Result<int> loaded = session.LoadFirstLevel(options.level);
  const int level = loaded ? *loaded : session.FirstLevel(options.level);
  summary = {{"level", level},      {"scene", ""}, {"mode", ""},
             {"result", "running"}, {"frames", 0}, {"game_seconds", 0.0}};
  auto fail = [&](const std::string& what) {
    engine::Log::Error("cannot start level {}: {}", level, what);
    summary["result"] = "error";
    summary["error"] = what;
    return 1;
  };
  if (!loaded) return fail(loaded.error().Text());
  summary["scene"] = eng.activeScene().name;

  if (!std::isfinite(options.seconds) || options.seconds < 0 || options.seconds > kMaxRunSeconds)
    return fail(RunSecondsProblem(std::to_string(options.seconds)));
  const bool played = options.autoplay || !options.script.empty() || options.hint;
  std::optional<PlayScript> script;
  try {
    script = BuildRunScript(options, eng);
    if (!script) script.emplace();
  } catch (const std::exception& e) {
    return fail(e.what());
  }

  const int length = RunLength(options, played);
  std::optional<SolutionRecording> recording;
  LevelResultWatcher watcher(session.level());
  std::vector<double> arrivals;  // when each sand ball reached the truck
  if (played) {
    // The reference dig alone ends when the level's outcome is decided. With a script of the
    // player's the run also lets the HUD show the panel (so a win's progress is stored) and goes
    // on until the script's last event has been fed.
    const int script_end =
        options.script.empty() || options.hint ? -1 : script->lastFrame() + kScriptTailFrames;
    ScriptPlayer player(*script, session.input(), TapPlayOverlay);
    std::optional<HintTracer> tracer;
    if (options.hint) tracer.emplace(session.input());
    if (!options.record.empty()) recording.emplace(options.record);
    try {
      for (int frame = 0; frame < length; ++frame) {
        if (tracer)
          tracer->Feed(frame);
        else
          player.Feed(frame);
        eng.Frame(options.frame_time);
        if (recording) recording->AfterFrame();
        // Unscaled: the clock of an --audio-out recording, which goes on while play is paused.
        for (int k = static_cast<int>(arrivals.size()); k < session.level().tally().delivered; ++k)
          arrivals.push_back(eng.clock().unscaled_time);
        if (watcher.AfterFrame(frame) &&
            (options.script.empty() || (!watcher.PanelPending() && frame >= script_end)) &&
            (!recording || recording->written()))
          break;
      }
    } catch (const ScriptError& e) {
      engine::Log::Error("{}", e.what());
      summary["level"] = eng.activeScene().build_index;
      summary["scene"] = eng.activeScene().name;
      summary["result"] = "error";
      summary["error"] = e.what();
      summary["frames"] = eng.clock().frame_count;
      summary["data"] = engine::PlayerPrefs::GetInt("data");
      summary["coins"] = engine::PlayerPrefs::GetInt(Kavro::PlayHud::kCoinKey);
      summary["keys"] = Kavro::KeyPurse::Total();
      return 1;
    }
    const Kavro::ModeRules* rules = Kavro::ModeRules::InScene();
    watcher.TimeLimitReached(true, rules && rules->hudCount().goalMet);
  } else {
    eng.RunFrames(length, options.frame_time);
  }

  summary["level"] = eng.activeScene().build_index;
  summary["scene"] = eng.activeScene().name;
  if (const Kavro::ModeRules* rules = Kavro::ModeRules::InScene()) {
    summary["mode"] = rules->modeName();
    // A puzzle run names the basket level it played, not the one play scene's build index.
    if (const auto* basket = dynamic_cast<const Kavro::BasketRules*>(rules)) {
      summary["level"] = basket->levelId();
      if (basket->unavailable()) summary["unavailable"] = basket->error();
    }
  } else {
    summary.erase("mode");
  }
  const LevelRunSummary out = watcher.summary();
  summary["result"] = out.result;
  summary["frames"] = eng.clock().frame_count;
  summary["game_seconds"] = std::round(eng.clock().time * 1000.0) / 1000.0;
  if (played) {
    summary["goal"] = out.goal;
    summary["delivered"] = out.delivered;
    summary["bonus"] = out.bonus;
    summary["ended_by"] = out.ended_by;
    summary["arrivals"] = nlohmann::ordered_json::array();
    for (double t : arrivals) summary["arrivals"].push_back(std::round(t * 1000.0) / 1000.0);
  }
  if (options.hint) summary["hint"] = true;
  if (!options.record.empty()) {
    summary["recorded"] = recording && recording->written() && !recording->failed();
    if (recording && recording->failed()) {
      summary["error"] = options.record.string() + ": the solution could not be written";
      return 1;
    }
  }
  summary["data"] = engine::PlayerPrefs::GetInt("data");
  summary["coins"] = engine::PlayerPrefs::GetInt(Kavro::PlayHud::kCoinKey);
  summary["keys"] = Kavro::KeyPurse::Total();
  if (!options.screenshot.empty()) {
    const bool saved =
        RenderFrameToPng(session, options.screenshot, options.window_width, options.window_height);
    summary["screenshot"] = saved ? options.screenshot.string() : "";
    if (!saved) return 1;
  }
  return 0;
}

}  // namespace

int RunHeadless(const GameOptions& options, nlohmann::ordered_json& summary) {
  GameSession session(options);
  // Another game owns the save folder: a headless run, whose point is what it stores, does not
  // play a level whose progress would be thrown away.
  if (const engine::PrefsSaveStatus status = engine::PlayerPrefs::Status(); status.folder_in_use) {
    summary = {{"result", "error"}, {"error", status.reason}, {"saved", false}};
    return kExitFolderInUse;
  }
  // The run's screen has the shape of the pictures it takes, at the engine's 1080-pixel width.
  session.engine().SetScreenSize(
      1080, std::max(1, 1080 * options.window_height / std::max(1, options.window_width)));
  engine::WavRecordingOutput* recorder = nullptr;
  if (!options.audio_out.empty()) {
    auto recording = std::make_unique<engine::WavRecordingOutput>(options.audio_out);
    if (!recording->ok()) {
      const std::string what = options.audio_out.string() + ": cannot be written";
      engine::Log::Error("no sound recording: {}", what);
      summary = {{"result", "error"}, {"error", what}};
      return 1;
    }
    recorder = recording.get();
    session.audio().SetOutput(std::move(recording));
  }
  int rc = RunLevel(options, session, summary);
  if (recorder) {
    const bool written = recorder->Finish();
    session.audio().SetOutput(nullptr);
    summary["audio_out"] = written ? options.audio_out.string() : "";
    if (!written && rc == 0) rc = 1;
  }
  // Whatever still waits in memory gets one more try before the run reports.
  engine::PlayerPrefs::Flush();
  const engine::PrefsSaveStatus status = engine::PlayerPrefs::Status();
  summary["saved"] = status.saved();
  if (status.saved()) return rc;
  summary["save_error"] = status.reason;
  return rc != 0 ? rc : kExitNotSaved;
}

}  // namespace kavro_app
