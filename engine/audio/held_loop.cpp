/*
 * Turns repeated Hold() calls into one looping sound with soft edges. Hold resets a timer and
 * starts the sound, Update lets the timer grow and fades out once it passes the release time, and
 * both work through the AudioSource made in Awake.
 */
#include "engine/audio/held_loop.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace engine {

void HeldLoop::Fields(FieldIO& io) {
  io("clip", clip)("volume", volume, Range{0.0f, 1.0f})("release", release, Range{0.0f, 10.0f});
}

void HeldLoop::Awake() {
  source_ = gameObject().AddComponent<AudioSource>();
  source_->loop = true;
  source_->output = AudioGroup::Effects;
}

void HeldLoop::Hold() {
  // Reset before the early return, since this alone keeps a loop that already sounds from being
  // released.
  since_hold_ = 0;
  if (!source_ || !clip || sounding_) return;
  sounding_ = true;
  // Caught while fading out: back up from where it is, without a restart.
  if (source_->isPlaying() && source_->clip == clip) {
    source_->FadeTo(volume, kFadeIn);
    return;
  }
  source_->clip = clip;
  source_->volume = 0;
  source_->Play();
  source_->FadeTo(volume, kFadeIn);
}

void HeldLoop::Update() {
  if (!sounding_ || !source_) return;
  if (Engine* e = Engine::Current()) since_hold_ += e->clock().unscaled_delta_time;
  if (since_hold_ > release) {
    source_->FadeTo(0, kFadeOut, true);
    // Cleared as the fade begins, not when it ends, so a Hold during the fade can bring the sound
    // back.
    sounding_ = false;
  }
}

void HeldLoop::OnDisable() {
  if (source_) source_->Stop();
  sounding_ = false;
}

}  // namespace engine
