// HeldLoop: a looping sound that plays while something keeps holding it, such as the dig while a
// finger cuts soil. Each Hold() keeps it going (starting it, faded in, when it was silent); a
// frame passes without a Hold and after `release` seconds more it fades out and stops. It plays
// through an AudioSource of its own object in the effects group, so the Sound switch governs it.
//
// So that one stroke does not sound like the last, every start draws its pitch from
// [1 - pitchSpread, 1 + pitchSpread] with a generator of its own (seeded by "seed"), which keeps
// the sound of a replay the same and leaves the game's random sequence alone. A hold's strength
// (0..1, the loudest of a frame counts) scales the volume, gliding over kFadeIn, so a cut that
// takes little soil is heard as a lighter scrape than one through solid ground.
//
// Scene fields: "clip" (a clip name), "volume", "release", "pitchSpread", "seed".
#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/audio_source.h"
#include "engine/core/random.h"

namespace engine {

class HeldLoop : public Component {
  KAVRO_COMPONENT(HeldLoop)
 public:
  static constexpr float kFadeIn = 0.05f;
  static constexpr float kFadeOut = 0.2f;

  std::shared_ptr<AudioClip> clip;
  float volume = 0.6f;
  float release = 0.1f;
  float pitchSpread = 0.06f;
  int seed = 1;

  void Fields(FieldIO& io) override;
  void Awake() override;
  void Update() override;
  void OnDisable() override;

  // `strength` is clamped to [0, 1]; 0 keeps the loop going at no volume.
  void Hold(float strength = 1);
  // Held now or still inside the release time.
  bool held() const { return since_hold_ <= release; }
  AudioSource* source() const { return source_; }

 private:
  void GlideTo(float strength);

  AudioSource* source_ = nullptr;
  Random random_;
  float since_hold_ = 1e9f;
  bool sounding_ = false;
  float strength_ = 0;       // the loudest hold since the last Update
  float glide_target_ = -1;  // the volume the last glide went to
};

}  // namespace engine
