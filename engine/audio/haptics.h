// Haptics: the vibration motor, as a service the game is handed. The game asks for feedback by
// kind; a platform's implementation turns that into whatever it has (a phone's motor, a game
// controller's rumble) or nothing at all (NullHaptics).
//
// SwitchedHaptics puts the player's vibration switch in front of any of them, so every caller
// gets the switch without asking for it.
#pragma once

#include <functional>
#include <memory>

namespace engine {

class Haptics {
 public:
  virtual ~Haptics() = default;
  // A short, light tap, as for a ball landing.
  virtual void LightImpact() = 0;
};

class NullHaptics : public Haptics {
 public:
  void LightImpact() override {}
};

class SwitchedHaptics : public Haptics {
 public:
  // `allowed` is asked on every request (the switch may change at any time); a null `inner`
  // becomes NullHaptics.
  SwitchedHaptics(std::unique_ptr<Haptics> inner, std::function<bool()> allowed);
  void LightImpact() override;
  Haptics& inner() { return *inner_; }

 private:
  std::unique_ptr<Haptics> inner_;
  std::function<bool()> allowed_;
};

}  // namespace engine
