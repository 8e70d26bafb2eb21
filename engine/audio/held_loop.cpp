/*
 * Drives one looping source from repeated Hold() calls. Hold() resets the silence timer, notes the
 * frame's loudest strength and starts or revives the loop; Update() then glides the volume to that
 * strength, counts unscaled time and fades out past the release.
 */
#include "engine/audio/held_loop.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace engine {

void HeldLoop::Fields(FieldIO& io) {
  io("clip", clip)("volume", volume, Range{0.0f, 1.0f})("release", release, Range{0.0f, 10.0f});
  io("pitchSpread", pitchSpread, Range{0.0f, 0.5f})("seed", seed);
}

void HeldLoop::Awake() {
  source_ = gameObject().AddComponent<AudioSource>();
  source_->loop = true;
  source_->output = AudioGroup::Effects;
  random_.InitState(static_cast<uint32_t>(seed));
}

void HeldLoop::GlideTo(float strength) {
  const float target = volume * strength;
  if (std::fabs(target - glide_target_) < 1e-4f) return;
  source_->FadeTo(target, kFadeIn);
  glide_target_ = target;
}

void HeldLoop::Hold(float strength) {
  since_hold_ = 0;
  // Clamping alone would let NaN through, so a strength that is not finite counts as full.
  strength = std::clamp(std::isfinite(strength) ? strength : 1.0f, 0.0f, 1.0f);
  strength_ = std::max(strength_, strength);
  if (!source_ || !clip || sounding_) return;
  sounding_ = true;
  // No target from a volume in 0..1 comes near -1, so the next GlideTo() is sure to fade.
  glide_target_ = -1;
  // Caught while fading out: back up from where it is, without a restart.
  if (source_->isPlaying() && source_->clip == clip) {
    GlideTo(strength);
    return;
  }
  source_->clip = clip;
  source_->volume = 0;
  source_->pitch = 1.0f + random_.Range(-pitchSpread, pitchSpread);
  source_->Play();
  GlideTo(strength);
}

void HeldLoop::Update() {
  if (!sounding_ || !source_) return;
  // Tested before time is added, so zero means a Hold() since the last Update(). With release 0.1
  // and frames of 0.03 s, the fourth Update() starts the fade.
  if (since_hold_ == 0) GlideTo(strength_);
  strength_ = 0;
  if (Engine* e = Engine::Current()) since_hold_ += e->clock().unscaled_delta_time;
  if (since_hold_ > release) {
    source_->FadeTo(0, kFadeOut, true);
    sounding_ = false;
  }
}

void HeldLoop::OnDisable() {
  if (source_) source_->Stop();
  sounding_ = false;
  strength_ = 0;
}

}  // namespace engine
