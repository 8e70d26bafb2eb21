// Level services that record what the level asked of them, for tests to inspect.
#pragma once

#include <string>
#include <vector>

#include "game/ports/level_services.h"

namespace testing_support {

class RecordingHaptics final : public Kavro::Haptics {
 public:
  int lightImpacts = 0;
  void LightImpact() override { ++lightImpacts; }
};

class RecordingSounds final : public Kavro::SoundEffects {
 public:
  std::vector<std::string> clips;  // in the order they were asked for
  bool PlayClipAt(const std::string& clip, engine::Vec3, float) override {
    clips.push_back(clip);
    return true;
  }
  std::vector<std::string> contacts;  // contact sounds, in the order they were asked for
  bool PlayContactAt(const std::string& clip, engine::Vec3, float) override {
    contacts.push_back(clip);
    return true;
  }
};

}  // namespace testing_support
