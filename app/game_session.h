// GameSession: one running game world with everything plugged in, in the order the modules need:
// the engine, then physics, input, the interface and audio on it, every behaviour type registered,
// the preference store opened in the player's folder, the session state, the level-resume maker,
// the level context with the device services installed, and the outside services (the local ad
// network from assets/ads/ad_network.json with the options' override, analytics, the device
// profile) that the application manager starts. The headless
// runner, the desktop front end, the tools and the scene tests all start the game through it, so
// they run the same world.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/game_options.h"
#include "app/session_services.h"
#include "economy/level_resume_service.h"
#include "engine/core/engine.h"
#include "engine/core/result.h"
#include "game/level/level_context.h"
#include "game/ports/ad_service.h"
#include "game/ports/analytics.h"
#include "game/ports/clock.h"
#include "game/ports/game_services.h"
#include "game/ports/url_opener.h"
#include "game/session/session_state.h"
#include "services/service_set.h"

namespace engine {
class AudioSystem;
class InputModule;
class Physics2D;
class UiSystem;
}  // namespace engine

namespace kavro_app {

class LevelVerdicts;
class ScreenMusic;

class GameSession {
 public:
  // Opens the preference store under options.userdir (the user's data folder when empty); a
  // store that cannot be opened is logged and the run keeps progress in memory. An ad network
  // file or override that cannot be used is logged and the run has no ad network (no ad is ever
  // ready).
  explicit GameSession(const GameOptions& options);
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  engine::Engine& engine() { return *engine_; }
  engine::Physics2D& physics() { return *physics_; }
  engine::InputModule& input() { return *input_; }
  engine::UiSystem& ui() { return *ui_; }
  engine::AudioSystem& audio() { return *audio_; }
  // What the game keeps for the whole run, across scene loads.
  Kavro::SessionState& state() { return state_; }
  DeviceHaptics& haptics() { return haptics_; }
  // Every service the game reaches outside itself (game/ports/game_services.h).
  Kavro::GameServices& services() { return services_; }
  Kavro::Clock& clock() { return *clock_; }
  // The ad network, analytics and application services the session installed.
  Kavro::ServiceSet& serviceSet() { return *serviceSet_; }
  // The running level's context; each play scene begins a level on it.
  Kavro::LevelContext& level() { return *level_; }
  const std::filesystem::path& userdir() const { return userdir_; }

  // The build index to load first: the requested level, or else the one the player's progress
  // resumes at (level 1 on a first launch). Either way the in-game resume step is settled, so
  // the scene is not loaded a second time.
  int FirstLevel(const std::optional<int>& requested);

  // Loads the first level (FirstLevel) and returns its build index. Every level load passes the
  // validator's audit (app/level_verdicts.h). A requested level that fails it, or any scene that
  // cannot be loaded, is refused: nothing, with `error` naming file and field. A resumed level
  // that fails it is logged (the file and the problem) and the nearest level that passes is loaded
  // instead, the earlier one first; the stored progress is left as it is. Scene 0 (the demo) is
  // not a level and is not audited.
  // With --puzzle the puzzle scene is loaded instead, set to play that basket level; with --home
  // (and no --level) the home scene.
  engine::Result<int> LoadFirstLevel(const std::optional<int>& requested);
  static constexpr const char* kPuzzleScene = "Puzzle";
  static constexpr const char* kHomeScene = "Home";

 private:
  std::filesystem::path userdir_;
  std::optional<int> puzzle_;
  bool home_ = false;  // open on the home scene when no level is asked for
  std::unique_ptr<Kavro::Clock> clock_;
  Kavro::LoggingUrlOpener urls_;  // the desktop front end installs the system browser's
  Kavro::GameServices services_;
  Kavro::SessionState state_;
  Kavro::LevelResumeServiceMaker resumeMaker_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<engine::Physics2D> physics_;
  std::unique_ptr<engine::InputModule> input_;
  std::unique_ptr<engine::UiSystem> ui_;
  std::unique_ptr<engine::AudioSystem> audio_;
  DeviceHaptics haptics_;
  std::unique_ptr<MixerSoundEffects> sounds_;
  std::unique_ptr<ScreenMusic> music_;
  std::unique_ptr<Kavro::LevelContext> level_;
  std::unique_ptr<LevelVerdicts> verdicts_;
  // Ads, analytics and the device profile; it outlives the engine, whose objects use it.
  std::unique_ptr<Kavro::ServiceSet> serviceSet_;
};

}  // namespace kavro_app
