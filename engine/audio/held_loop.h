// HeldLoop: a looping sound that plays while something keeps holding it, such as the dig while a
// finger cuts soil. Each Hold() keeps it going (starting it, faded in, when it was silent); a
// frame passes without a Hold and after `release` seconds more it fades out and stops. It plays
// through an AudioSource of its own object in the effects group, so the Sound switch governs it.
//
// Scene fields: "clip" (a clip name), "volume", "release".
#pragma once

#include <memory>

#include "engine/audio/audio_source.h"

namespace engine {

class HeldLoop : public Component {
  KAVRO_COMPONENT(HeldLoop)
 public:
  static constexpr float kFadeIn = 0.05f;
  static constexpr float kFadeOut = 0.2f;

  std::shared_ptr<AudioClip> clip;
  float volume = 0.6f;
  float release = 0.1f;

  void Fields(FieldIO& io) override;
  void Awake() override;
  void Update() override;
  void OnDisable() override;

  void Hold();
  // Held now or still inside the release time.
  bool held() const { return since_hold_ <= release; }
  AudioSource* source() const { return source_; }

 private:
  AudioSource* source_ = nullptr;
  float since_hold_ = 1e9f;
  bool sounding_ = false;
};

}  // namespace engine
