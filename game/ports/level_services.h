// The device services a running level uses, as narrow interfaces. The game session installs the
// real ones (app/session_services.h); a platform without the device gets the named null one, and
// tests install recording ones to see what was asked for.
#pragma once

#include <string>

#include "engine/core/math.h"

namespace Kavro {

// The phone's vibration motor.
class Haptics {
 public:
  virtual ~Haptics() = default;
  virtual void LightImpact() = 0;
};

// One-shot sound effects of level objects.
class SoundEffects {
 public:
  virtual ~SoundEffects() = default;
  // Plays the sound clip resource `clip` ("AudioClip/stone_clip") once at `at`, `volume` times
  // its own volume; false when it cannot be played.
  virtual bool PlayClipAt(const std::string& clip, engine::Vec3 at, float volume) = 0;
  // The same for a contact sound (balls knocking together): contacts are limited per frame
  // together, so a crowd does not roar, and never crowd out the sounds of PlayClipAt.
  virtual bool PlayContactAt(const std::string& clip, engine::Vec3 at, float volume) = 0;
};

// No motor (the desktop): nothing to feel.
class NullHaptics final : public Haptics {
 public:
  void LightImpact() override {}
};

// No sound output: nothing plays, and every clip reads as not played.
class NullSoundEffects final : public SoundEffects {
 public:
  bool PlayClipAt(const std::string&, engine::Vec3, float) override { return false; }
  bool PlayContactAt(const std::string&, engine::Vec3, float) override { return false; }
};

}  // namespace Kavro
