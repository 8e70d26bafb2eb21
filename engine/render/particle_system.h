// ParticleSystem: an effect the front end plays (sand bursts, stars, confetti). Here it is only its
// play state and settings; ParticleSystemRenderer carries the material the particles are drawn
// with.
//
// Play() starts (or restarts after Stop) the effect: `time` runs from 0 in scaled time until
// `duration`, then the effect stops unless it loops. The front end reads isPlaying and time and
// draws the particles; Clear() asks it to drop the live particles (clearCount counts requests).
//
// Particles are drawn as soft round dots, blended over what is behind them, or added to it (a glow
// that brightens: sparks, stars) when `additive` is set.
//
// Scene fields: "duration", "loop", "playOnAwake", "startColor", "startSize", "startSpeed",
// "startLifetime", "maxParticles", "additive".
#pragma once

#include <cstdint>

#include "engine/render/renderer.h"

namespace engine {

class ParticleSystem : public Component {
  KAVRO_COMPONENT(ParticleSystem)
 public:
  float duration = 5.0f;
  bool loop = true;
  bool playOnAwake = true;
  Color startColor = Color::White();
  float startSize = 1.0f;
  float startSpeed = 5.0f;
  float startLifetime = 5.0f;
  int maxParticles = 1000;
  bool additive = false;

  void Play();
  void Pause() { paused_ = true; }
  void Stop();
  void Clear() { ++clear_count_; }
  bool isPlaying() const { return playing_ && !paused_; }
  bool isPaused() const { return playing_ && paused_; }
  bool isStopped() const { return !playing_; }
  float time() const { return time_; }
  uint64_t clearCount() const { return clear_count_; }

  void Start() override;
  void Update() override;
  void Fields(FieldIO& io) override;

 private:
  bool playing_ = false;
  bool paused_ = false;
  float time_ = 0;
  uint64_t clear_count_ = 0;
};

class ParticleSystemRenderer : public Renderer {
  KAVRO_COMPONENT(ParticleSystemRenderer)
};

}  // namespace engine
