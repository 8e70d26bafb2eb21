// ScreenMusic: the session's music follows what is on screen: the play loop while a level is
// being played, the menu loop on every other screen (the tap-to-play overlay, the level grid, the
// shop and settings outside play, the level-complete screen), crossfading over kCrossfade
// seconds. The songs belong to the AudioSystem's music player, so a level load never interrupts
// them; the Music switch reaches them through the mixer's music group. While the audio system has
// no output nothing is chosen, so no song is decoded for a run that nobody hears.
#pragma once

#include "engine/core/engine.h"

namespace engine {
class AudioSystem;
}

namespace kavro_app {

class ScreenMusic : public engine::EngineModule {
 public:
  // Clip names under assets/sounds.
  static constexpr const char* kPlaySong = "music_play";
  static constexpr const char* kMenuSong = "music_menu";
  static constexpr float kCrossfade = 0.8f;

  ScreenMusic(engine::Engine& engine, engine::AudioSystem& audio);
  ~ScreenMusic() override;
  ScreenMusic(const ScreenMusic&) = delete;
  ScreenMusic& operator=(const ScreenMusic&) = delete;

  // Chooses the song before the frame, so the audio system hears the choice in the same frame.
  void BeforeFrame() override;
  // Whether the screen now is play (rather than a menu).
  static bool Playing();

 private:
  engine::Engine& engine_;
  engine::AudioSystem& audio_;
};

}  // namespace kavro_app
