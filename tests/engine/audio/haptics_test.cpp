// The haptics service behind the vibration switch.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/haptics.h"

namespace {

class RecordingHaptics : public engine::Haptics {
 public:
  explicit RecordingHaptics(std::vector<const char*>& felt) : felt_(felt) {}
  void LightImpact() override { felt_.push_back("light"); }

 private:
  std::vector<const char*>& felt_;
};

TEST(SwitchedHaptics, RequestsReachTheMotorOnlyWhileTheSwitchIsOn) {
  std::vector<const char*> felt;
  bool on = true;
  engine::SwitchedHaptics haptics(std::make_unique<RecordingHaptics>(felt), [&] { return on; });
  haptics.LightImpact();
  on = false;
  haptics.LightImpact();
  on = true;
  haptics.LightImpact();
  EXPECT_EQ(felt.size(), 2u);
  // Without a motor or a switch nothing breaks.
  engine::SwitchedHaptics none(nullptr, nullptr);
  none.LightImpact();
}

}  // namespace
