#include "app/game_session.h"

#include "app/type_factory.h"
#include "economy/ad_manager.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/input/input_module.h"
#include "engine/physics/physics2d.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/ui_system.h"
#include "game/game_manager.h"
#include "screens/ui_manager.h"

namespace kavro_app {

GameSession::GameSession(const GameOptions& options)
    : userdir_(options.userdir.empty() ? engine::PlayerPrefs::DefaultUserDir() : options.userdir) {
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
  config.user_data = userdir_;
  engine_ = std::make_unique<engine::Engine>(config);
  physics_ = std::make_unique<engine::Physics2D>(*engine_);
  input_ = std::make_unique<engine::InputModule>(*engine_);
  // After the input module: the interface hears this frame's touches before any behaviour.
  ui_ = std::make_unique<engine::UiSystem>(*engine_, input_.get());
  audio_ = std::make_unique<engine::AudioSystem>(*engine_);
  sounds_ = std::make_unique<MixerSoundEffects>(*audio_);
  level_ = std::make_unique<Kavro::LevelContext>(haptics_, *sounds_);
  level_->Install();
  RegisterAllTypes(engine_->types());
  Kavro::UIManager::InstallScreenFlow();
  Kavro::AdManager::Install();
}

int GameSession::FirstLevel(const std::optional<int>& requested) const {
  Kavro::AdManager::resumed = true;
  return requested ? *requested : Kavro::AdManager::ResumeIndex();
}

// Scene objects go first, while the modules they talk to still exist; the store closes last.
GameSession::~GameSession() {
  engine_->DestroyAllObjects();
  level_.reset();
  sounds_.reset();
  audio_.reset();
  ui_.reset();
  input_.reset();
  physics_.reset();
  engine_.reset();
  engine::PlayerPrefs::Close();
}

}  // namespace kavro_app
