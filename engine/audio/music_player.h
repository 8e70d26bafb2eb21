// MusicPlayer: the background music, owned by the AudioSystem rather than by a scene object, so
// a song goes on playing through level loads. Play() with another song crossfades: the song
// playing now fades out while the new one fades in, each looped. Its volume is multiplied by the
// mixer's music group, so the Music switch (through the snapshots) silences it at once.
//
// Time is the unscaled frame time: a paused game does not stretch a crossfade.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

class AudioOutput;

class MusicPlayer {
 public:
  // Starts `clip` (looped) over `crossfade` seconds; the song already current keeps playing, and
  // null fades the music out.
  void Play(std::shared_ptr<AudioClip> clip, float crossfade);
  void Stop(float fade) { Play(nullptr, fade); }
  // The song fading in or playing; null when none.
  const std::shared_ptr<AudioClip>& current() const { return current_; }
  // 0..1, on top of the mixer's music group.
  void SetVolume(float volume);
  float volume() const { return volume_; }
  // Songs still heard, one fading out included.
  int trackCount() const { return static_cast<int>(tracks_.size()); }

  // Moves the fades on by `dt` and tells `out` what to play; the AudioSystem calls it each frame.
  void Update(AudioOutput& out, float dt, float group_volume);
  // The output is about to change: every song stops on `old` and starts again on the next
  // Update's output (from its start).
  void LeaveOutput(AudioOutput& old);
  // Stops every song on `out` at once (the system goes away).
  void StopAll(AudioOutput& out);

 private:
  struct Track {
    std::shared_ptr<AudioClip> clip;
    uint64_t voice = 0;
    float level = 0;  // the fade's level now
    float from = 0, to = 1, left = 0, total = 0;
    bool started = false;
    float sent = -1;  // the volume the output was last told
  };
  static void FadeTrack(Track& t, float to, float seconds);

  std::vector<Track> tracks_;
  std::shared_ptr<AudioClip> current_;
  float volume_ = 1;
  // Voice ids of their own, far from the ids of scene objects' sources.
  uint64_t next_voice_ = uint64_t{1} << 62;
};

}  // namespace engine
