// AudioSystem: hands what the game wants to hear to an output, once per frame (at the render
// step), after moving the mixer's transitions on. The default output is silence, which is what
// headless runs and tests get unless they ask for a recording; the desktop installs its device.
//
// Three kinds of sound reach the output:
// - each playing AudioSource is one voice, keyed by the source's id: a new Play restarts it, a
//   stop, a disabled source or a destroyed one ends it, and its heard volume is volume x the
//   group's snapshot volume (0 when muted) every frame;
// - one-shots, which the output plays through and forgets. A source's own (AudioSource::
//   PlayOneShot) go straight to the output, in scene order. Those the game asks of the system
//   directly (PlayOneShot here: the level's sound effects) pass a limiter first, so that a
//   crowd does not roar: the same clip does not start again within `limits.minGapSeconds` of its
//   last start, and at most `limits.contactsPerFrame` contact sounds (balls knocking together)
//   start in one frame. Event sounds (a ball in the truck, a button, a win) are not counted
//   against the contacts, so a crowd of clicks never drowns them;
// - the music (music()), which belongs to the system and so outlives scene loads.
//
// After handing everything over the output is told how much time the frame took, so an output
// that renders in game time (a recording of a headless run) writes exactly that many samples.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/music_player.h"
#include "engine/core/engine.h"

namespace engine {

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  virtual void Start(uint64_t voice, std::shared_ptr<const AudioClip> clip, float volume,
                     float pitch, bool loop) = 0;
  virtual void SetVolume(uint64_t voice, float volume) = 0;
  virtual void Stop(uint64_t voice) = 0;
  virtual void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volume) = 0;
  // The whole output held (the window was minimised) or let go.
  virtual void SetPaused(bool) {}
  // A frame of `seconds` (unscaled) has been handed over.
  virtual void FrameRendered(double /*seconds*/) {}
};

struct OneShotLimits {
  int contactsPerFrame = 3;
  float minGapSeconds = 0.05f;
};

enum class OneShotKind { Event, Contact };

class AudioSystem : public EngineModule {
 public:
  // Clips are looked for in the engine's assets folder under "sounds".
  explicit AudioSystem(Engine& engine);
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // The system of the current engine (Engine::Current()), or null when it has none.
  static AudioSystem* Current();

  // Null goes back to silence. Voices playing on the old output are stopped first; the music
  // starts again on the new one.
  void SetOutput(std::unique_ptr<AudioOutput> output);
  AudioOutput* output() const { return output_.get(); }
  // No output is installed: everything handed over is dropped unheard, so a song need not be
  // decoded for it.
  bool silent() const { return silent_; }
  int voiceCount() const { return static_cast<int>(voices_.size()); }

  // Plays `clip` once in `group` at `volume` (x the group's snapshot volume), through the
  // limiter, at this frame's render step. False when it cannot be heard at all (no clip, or its
  // group or volume is 0); a one-shot the limiter drops still counts as asked.
  bool PlayOneShot(std::shared_ptr<AudioClip> clip, float volume,
                   AudioGroup group = AudioGroup::Effects, OneShotKind kind = OneShotKind::Event);
  MusicPlayer& music() { return music_; }
  OneShotLimits limits;

  void Render() override;

 private:
  struct Voice {
    uint64_t generation = 0;
    float volume = -1;
  };
  struct PendingShot {
    std::shared_ptr<AudioClip> clip;
    float volume;
    AudioGroup group;
    OneShotKind kind;
  };
  void StartOneShots();

  Engine& engine_;
  std::unique_ptr<AudioOutput> output_;
  bool silent_ = true;
  std::map<uint64_t, Voice> voices_;
  std::vector<PendingShot> pending_;
  std::map<std::string, double> last_start_;  // clip name -> when it last started
  double now_ = 0;                            // unscaled seconds rendered so far
  MusicPlayer music_;
};

}  // namespace engine
