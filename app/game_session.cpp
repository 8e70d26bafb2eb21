#include "app/game_session.h"

#include "app/level_audit.h"
#include "app/screen_music.h"
#include "app/type_factory.h"
#include "economy/ad_manager.h"
#include "engine/audio/audio_system.h"
#include "engine/backend/sdl/sdl_image_decoder.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/input/input_module.h"
#include "engine/physics/physics2d.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/ui_system.h"
#include "game/game_manager.h"
#include "game/hooks/ad_services.h"
#include "screens/ui_manager.h"

namespace kavro_app {

GameSession::GameSession(const GameOptions& options)
    : userdir_(options.userdir.empty() ? engine::PlayerPrefs::DefaultUserDir() : options.userdir) {
  state_.Install();
  if (!engine::PlayerPrefs::Open(userdir_ / engine::PlayerPrefs::kFileName))
    engine::Log::Warning("progress cannot be stored in {}; this run keeps it in memory",
                         userdir_.string());
  if (!options.tut_hand.empty())
    for (int k = 0; k < Kavro::kTutHandCount; ++k)
      if (Kavro::TutHandName(static_cast<Kavro::TutHand>(k)) == options.tut_hand)
        engine::PlayerPrefs::SetInt(Kavro::GameManager::kTutHandKey, k);
  engine::EngineConfig config;
  config.assets = options.assets;
  config.seed = options.seed;
  seed_ = options.seed;
  config.user_data = userdir_;
  engine_ = std::make_unique<engine::Engine>(config);
  engine::InstallSdlImageDecoder(*engine_);
  physics_ = std::make_unique<engine::Physics2D>(*engine_);
  input_ = std::make_unique<engine::InputModule>(*engine_);
  // After the input module: the interface hears this frame's touches before any behaviour.
  ui_ = std::make_unique<engine::UiSystem>(*engine_, input_.get());
  audio_ = std::make_unique<engine::AudioSystem>(*engine_);
  sounds_ = std::make_unique<MixerSoundEffects>(*audio_);
  music_ = std::make_unique<ScreenMusic>(*engine_, *audio_);
  level_ = std::make_unique<Kavro::LevelContext>(haptics_, *sounds_);
  level_->Install();
  RegisterAllTypes(engine_->types());
  Kavro::UIManager::InstallScreenFlow();
  Kavro::AdService::Set(&ads_);
  Kavro::LevelResume::SetMaker(&resumeMaker_);
}

int GameSession::FirstLevel(const std::optional<int>& requested) {
  // The session takes over the start-up scene's resume, and with it filling the level grid's
  // record from the stored progress; without it the grid would show only level 1 open.
  state_.resumeDone = true;
  Kavro::LevelResume::FillSelection();
  return requested ? *requested : Kavro::AdManager::ResumeIndex();
}

std::optional<int> GameSession::PlayableFirstLevel(const std::optional<int>& requested,
                                                   std::string& error) {
  const int first = FirstLevel(requested);
  if (first < 1) return first;
  // The audits load scenes; the run that follows starts from the seed as if they had not.
  struct Reseed {
    engine::Engine& eng;
    uint32_t seed;
    ~Reseed() { eng.random() = engine::Random(seed); }
  } reseed{*engine_, seed_};
  const LevelReport report = AuditLevel(*this, first);
  if (report.ok()) return first;
  error = FirstProblem(report);
  if (requested) return std::nullopt;
  engine::Log::Warning("resume: level {} cannot be played: {}", first, error);
  const int count = static_cast<int>(engine_->buildList().size());
  for (int d = 1; first - d >= 1 || first + d < count; ++d) {
    for (const int candidate : {first - d, first + d}) {
      if (candidate < 1 || candidate >= count) continue;
      const LevelReport other = AuditLevel(*this, candidate);
      if (!other.ok()) {
        engine::Log::Warning("resume: level {} cannot be played either: {}", candidate,
                             FirstProblem(other));
        continue;
      }
      engine::Log::Warning("resume: playing level {} ({}) instead of level {}", candidate,
                           other.scene, first);
      error.clear();
      return candidate;
    }
  }
  return std::nullopt;
}

// Scene objects go first, while the modules they talk to still exist; the store closes last.
GameSession::~GameSession() {
  engine_->DestroyAllObjects();
  Kavro::LevelResume::SetMaker(nullptr);
  Kavro::AdService::Set(nullptr);
  level_.reset();
  sounds_.reset();
  music_.reset();
  audio_.reset();
  ui_.reset();
  input_.reset();
  physics_.reset();
  engine_.reset();
  engine::PlayerPrefs::Close();
}

}  // namespace kavro_app
