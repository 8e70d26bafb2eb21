/*
 * Passes taps on to the wrapped implementation when permission is given.
 */
#include "engine/audio/haptics.h"

namespace engine {

SwitchedHaptics::SwitchedHaptics(std::unique_ptr<Haptics> inner, std::function<bool()> allowed)
    : inner_(inner ? std::move(inner) : std::make_unique<NullHaptics>()),
      allowed_(std::move(allowed)) {}

void SwitchedHaptics::LightImpact() {
  // An empty function counts as allowed, since calling one would throw.
  if (!allowed_ || allowed_()) inner_->LightImpact();
}

}  // namespace engine
