// AudioSystem: hands what the audio sources want to hear to an output, once per frame (at the
// render step), after moving the mixer's transitions on. The default output is silence, which is
// what headless runs and tests get; the desktop front end installs its mixer output.
//
// Each playing source is one voice, keyed by the source's id: a new Play restarts it, a stop,
// a disabled source or a destroyed one ends it, and its heard volume is volume x the group's
// snapshot volume (0 when muted) every frame.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"

namespace engine {

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  virtual void Start(uint64_t voice, const AudioClip& clip, float volume, float pitch,
                     bool loop) = 0;
  virtual void SetVolume(uint64_t voice, float volume) = 0;
  virtual void Stop(uint64_t voice) = 0;
  virtual void PlayOneShot(const AudioClip& clip, float volume) = 0;
  // The whole output held (the window was minimised) or let go.
  virtual void SetPaused(bool) {}
};

class AudioSystem : public EngineModule {
 public:
  explicit AudioSystem(Engine& engine);
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // Null goes back to silence. Voices playing on the old output are stopped first.
  void SetOutput(std::unique_ptr<AudioOutput> output);
  AudioOutput* output() const { return output_.get(); }
  int voiceCount() const { return static_cast<int>(voices_.size()); }

  void Render() override;

 private:
  struct Voice {
    uint64_t generation = 0;
    float volume = -1;
  };
  Engine& engine_;
  std::unique_ptr<AudioOutput> output_;
  std::map<uint64_t, Voice> voices_;
};

}  // namespace engine
