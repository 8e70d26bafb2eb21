/*
 * Advances an effect's play state and clock. Play() and Stop() set the flags, and Update() adds
 * scaled time while playing, then wraps or stops at the duration.
 */
#include "engine/render/particle_system.h"

#include "engine/core/time.h"

namespace engine {

void ParticleSystem::Play() {
  // Resuming from a pause keeps the time, since a paused effect still counts as playing_.
  if (!playing_) time_ = 0;
  playing_ = true;
  paused_ = false;
}

void ParticleSystem::Stop() {
  playing_ = false;
  paused_ = false;
  time_ = 0;
}

void ParticleSystem::Start() {
  // The playing_ test keeps a pause made before Start() from being undone by Play().
  if (playOnAwake && !playing_) Play();
}

void ParticleSystem::Update() {
  if (!isPlaying()) return;
  time_ += Time::deltaTime();
  if (time_ < duration) return;
  // A looping effect wraps; a zero duration loops in place instead of spinning.
  if (loop && duration > 0)
    time_ -= duration * static_cast<float>(static_cast<int>(time_ / duration));
  else if (!loop)
    Stop();
}

void ParticleSystem::Fields(FieldIO& io) {
  io("duration", duration, Range{0.0f, 3600.0f})("loop", loop)("playOnAwake", playOnAwake)(
      "startColor", startColor)("startSize", startSize, kWorldLength)("startSpeed", startSpeed,
                                                                      Range{-1e4f, 1e4f})(
      "startLifetime", startLifetime, Range{0.0f, 3600.0f})("maxParticles", maxParticles,
                                                            Range{0, 10000})("additive", additive);
}

}  // namespace engine
