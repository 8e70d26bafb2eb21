#include "app/screen_music.h"

#include "engine/audio/audio_system.h"
#include "game/game_manager.h"
#include "game/session/session_state.h"
#include "screens/ui_manager.h"

namespace kavro_app {

ScreenMusic::ScreenMusic(engine::Engine& engine, engine::AudioSystem& audio)
    : engine_(engine), audio_(audio) {
  engine_.AddModule(this);
}

ScreenMusic::~ScreenMusic() {
  engine_.RemoveModule(this);
}

bool ScreenMusic::Playing() {
  if (Kavro::SessionState::Current().screen != Kavro::GameState::gameView) return false;
  const Kavro::GameManager* gm = Kavro::GameManager::Current();
  return !(gm && gm->canvas && gm->canvas->fadeShowing());
}

void ScreenMusic::BeforeFrame() {
  // Decoding a song takes tens of milliseconds; without an output nobody would hear it. Once an
  // output is installed the song of the screen then shown starts on the next frame.
  if (audio_.silent()) return;
  audio_.music().Play(engine::AudioClips::Get(Playing() ? kPlaySong : kMenuSong), kCrossfade);
}

}  // namespace kavro_app
