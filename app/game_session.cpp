/*
 * Puts one game world together, chooses the scene it opens on and takes everything down again. The
 * constructor works in dependency order and gives the engine a pointer to a single services table,
 * so entries set after that call are seen through the same pointer. LoadFirstLevel settles the
 * resume through FirstLevel before loading a scene, and turns to neighbouring levels only when
 * stored progress chose the level. The destructor releases users before the things they use.
 */
#include "app/game_session.h"
#include "game/level/level_range.h"

#include "app/level_verdicts.h"
#include "app/preference_rules.h"
#include "app/screen_music.h"
#include "app/type_factory.h"
#include "economy/level_resume_service.h"
#include "engine/audio/audio_system.h"
#include "engine/backend/sdl/png_files.h"
#include "engine/core/log.h"
#include "engine/input/input_module.h"
#include "engine/physics/physics2d.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/ui_system.h"
#include "game/database/resume_progress.h"
#include "game/game_manager.h"
#include "game/ports/ad_service.h"
#include "screens/ui_manager.h"

namespace kavro_app {

// A level in the options beats the home scene: with both given, home_ is false.
GameSession::GameSession(const GameOptions& options)
    : userdir_(options.userdir.empty() ? engine::PlayerPrefs::DefaultUserDir() : options.userdir),
      puzzle_(options.puzzle),
      home_(options.home && !options.level),
      services_(Kavro::GameServices::Nulls()) {
  if (options.clock)
    clock_ = std::make_unique<Kavro::SetClock>(*options.clock);
  else
    clock_ = std::make_unique<Kavro::SystemClock>();
  // The table holds plain pointers while the session owns the objects, so they must live as long
  // as anything reads the table.
  services_.clock = clock_.get();
  services_.urls = &urls_;
  services_.haptics = &haptics_;
  engine::PlayerPrefs::Declare(PreferenceRules());
  if (!engine::PlayerPrefs::Open(userdir_ / engine::PlayerPrefs::kFileName))
    engine::Log::Warning("progress cannot be stored in {}; this run keeps it in memory",
                         userdir_.string());
  // The name is compared with each TutHand's name and the matching number is stored. A name that
  // matches none leaves the stored preference alone.
  if (!options.tut_hand.empty())
    for (int k = 0; k < Kavro::kTutHandCount; ++k)
      if (Kavro::TutHandName(static_cast<Kavro::TutHand>(k)) == options.tut_hand)
        engine::PlayerPrefs::SetInt(Kavro::GameManager::kTutHandKey, k);
  engine::EngineConfig config;
  config.assets = options.assets;
  config.seed = options.seed;
  config.user_data = userdir_;
  engine_ = std::make_unique<engine::Engine>(config);
  // From here on every Install and Set below fills this session's services.
  engine_->Provide(&services_);
  state_.Install();
  engine::InstallPngDecoder(*engine_);
  physics_ = std::make_unique<engine::Physics2D>(*engine_);
  input_ = std::make_unique<engine::InputModule>(*engine_);
  // After the input module: the interface hears this frame's touches before any behaviour.
  ui_ = std::make_unique<engine::UiSystem>(*engine_, input_.get());
  audio_ = std::make_unique<engine::AudioSystem>(*engine_);
  sounds_ = std::make_unique<MixerSoundEffects>(*audio_);
  services_.sounds = sounds_.get();
  music_ = std::make_unique<ScreenMusic>(*engine_, *audio_);
  level_ = std::make_unique<Kavro::LevelContext>(haptics_, *sounds_);
  level_->Install();
  RegisterAllTypes(engine_->types());
  verdicts_ = std::make_unique<LevelVerdicts>(*engine_);
  Kavro::UIManager::InstallScreenFlow();
  Kavro::ResumeProgress::SetMaker(&resumeMaker_);
  // Stays empty unless threaded services are on, the file loads and the override applies. The
  // config is copied only after the override succeeded, so one that failed there never reaches the
  // service set.
  std::optional<Kavro::AdNetworkConfig> ads;
  if (options.threadedServices) {
    const auto file = engine_->resources().root() / Kavro::AdNetworkConfig::kAssetPath;
    if (auto loaded = Kavro::AdNetworkConfig::Load(file); !loaded)
      engine::Log::Error("[GameSession] no ad network: {}", loaded.error().Text());
    else if (auto applied = loaded->ApplyOverride(options.ads); !applied)
      engine::Log::Error("[GameSession] no ad network: {}", applied.error().Text());
    else
      ads = *loaded;
  }
  serviceSet_ = std::make_unique<Kavro::ServiceSet>(*clock_, ads, options.threadedServices);
  serviceSet_->Install(*engine_, services_, *level_);
}

int GameSession::FirstLevel(const std::optional<int>& requested) {
  // The session takes over the start-up scene's resume, and with it filling the level grid's
  // record from the stored progress; without it the grid would show only level 1 open.
  state_.resumeDone = true;
  Kavro::ResumeProgress::FillSelection();
  return requested ? *requested : Kavro::LevelResumeService::ResumeIndex();
}

engine::Result<int> GameSession::LoadFirstLevel(const std::optional<int>& requested) {
  if (puzzle_) {
    // Called for its effects on the resume state; the index it returns is not needed here.
    FirstLevel(requested);
    state_.puzzleLevel = *puzzle_;
    try {
      engine_->LoadSceneNow(std::string(kPuzzleScene));
      return engine_->activeScene().build_index;
    } catch (const std::exception& e) {
      return engine::Error::Text(e.what());
    }
  }
  if (home_ && !requested) {
    FirstLevel(requested);
    try {
      engine_->LoadSceneNow(std::string(kHomeScene));
      return engine_->activeScene().build_index;
    } catch (const std::exception& e) {
      return engine::Error::Text(e.what());
    }
  }
  const int first = FirstLevel(requested);
  std::string error;
  try {
    engine_->LoadSceneNow(first);
    return first;
  } catch (const std::exception& e) {
    error = e.what();
  }
  // A level the caller asked for is never swapped for another, and an index below 1 has no
  // fallback either.
  if (requested || first < 1) return engine::Error::Text(error);
  engine::Log::Warning("resume: level {} cannot be played: {}", first, error);
  // An exclusive bound, so candidates run from 1 to Count(). With Count() 50 and first 49, the
  // tries are 48, 50, then 47; 51 is skipped, and the search goes on downwards until both sides
  // are used up.
  const int count = Kavro::LevelRange::Count() + 1;
  for (int d = 1; first - d >= 1 || first + d < count; ++d) {
    for (const int candidate : {first - d, first + d}) {
      if (candidate < 1 || candidate >= count) continue;
      if (const std::string problem = verdicts_->Problem(candidate); !problem.empty()) {
        engine::Log::Warning("resume: level {} cannot be played either: {}", candidate, problem);
        continue;
      }
      // A level with no reported problem can still throw while loading; that only moves the search
      // on.
      try {
        engine_->LoadSceneNow(candidate);
      } catch (const std::exception& e) {
        engine::Log::Warning("resume: level {} cannot be played either: {}", candidate, e.what());
        continue;
      }
      engine::Log::Warning("resume: playing level {} ({}) instead of level {}", candidate,
                           engine_->activeScene().name, first);
      return candidate;
    }
  }
  // Gives the error of the level first chosen, not that of the last candidate tried.
  return engine::Error::Text(error);
}

// Scene objects go first, while the modules they talk to still exist; the store closes last.
GameSession::~GameSession() {
  engine_->DestroyAllObjects();
  verdicts_.reset();
  // The maker is a member of this session, so the pointer to it must be cleared before the session
  // is gone.
  Kavro::ResumeProgress::SetMaker(nullptr);
  // Needs the engine, the table and the level context, so it comes before any of them is released.
  serviceSet_->Uninstall(*engine_, services_, *level_);
  level_.reset();
  sounds_.reset();
  music_.reset();
  audio_.reset();
  ui_.reset();
  input_.reset();
  physics_.reset();
  engine_->Provide<Kavro::GameServices>(nullptr);
  engine_.reset();
  serviceSet_.reset();
  engine::PlayerPrefs::Close();
}

}  // namespace kavro_app
