/*
 * Models a clip's playback in time without making any sound itself. Play, Stop and FadeTo set the
 * state, and Advance moves first the fade and then the play position. One-shots only queue here
 * until they are taken.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace engine {

void AudioSource::Fields(FieldIO& io) {
  io("clip", clip)("loop", loop)("volume", volume, Range{0.0f, 1.0f})(
      "pitch", pitch, Range{-3.0f, 3.0f})("playOnAwake", playOnAwake);
  io("mute", mute);
  std::string group = output == AudioGroup::Music ? "Music" : "Effects";
  io("output", group);
  if (io.reading()) {
    if (group == "Music")
      output = AudioGroup::Music;
    else if (group == "Effects")
      output = AudioGroup::Effects;
    else
      FieldIO::Fail(io.where() + ".output",
                    "expected \"Music\" or \"Effects\", found \"" + group + "\"");
  }
}

void AudioSource::Awake() {
  if (playOnAwake) Play();
}

void AudioSource::Update() {
  if (Engine* e = Engine::Current()) Advance(e->clock().unscaled_delta_time);
}

void AudioSource::Play() {
  if (!clip) return;
  playing_ = true;
  paused_ = false;
  time_ = 0;
  ++generation_;
}

void AudioSource::Stop() {
  playing_ = false;
  paused_ = false;
  time_ = 0;
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> one_shot, float volume_scale) {
  // The source's volume is multiplied in now, so a later fade does not change a one-shot already
  // queued.
  if (one_shot) one_shots_.push_back({std::move(one_shot), volume * volume_scale});
}

void AudioSource::FadeTo(float target, float seconds, bool stop_at_end) {
  // Set before the early return and on every call, so a new fade also replaces the stop request of
  // the one before it.
  stop_after_fade_ = stop_at_end;
  if (seconds <= 0) {
    volume = target;
    fade_left_ = 0;
    if (stop_at_end) Stop();
    return;
  }
  fade_from_ = volume;
  fade_to_ = target;
  fade_total_ = fade_left_ = seconds;
}

void AudioSource::Advance(float dt) {
  if (dt < 0) dt = 0;
  // Fades run before the playing check, so the volume also moves while the source is paused or
  // stopped.
  if (fade_left_ > 0) {
    fade_left_ = std::max(0.0f, fade_left_ - dt);
    const float k = 1.0f - fade_left_ / fade_total_;
    volume = fade_from_ + (fade_to_ - fade_from_) * k;
    if (fade_left_ == 0 && stop_after_fade_) Stop();
  }
  if (!playing_ || paused_ || !clip) return;
  // A negative pitch counts as 0 here: the position stands still and does not run backwards.
  time_ += dt * std::max(0.0f, pitch);
  const float len = clip->length();
  if (time_ >= len) {
    // Taking off whole lengths keeps the remainder: 5 seconds into a 2 second clip becomes 1. A
    // clip of length 0 would never leave the while loop, so it stops instead.
    if (loop && len > 0)
      while (time_ >= len) time_ -= len;
    else
      Stop();
  }
}

}  // namespace engine
