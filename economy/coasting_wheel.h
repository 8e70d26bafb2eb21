// CoastingWheel: the simpler wheel that coasts to a stop (data name "TurntableRdm"). It turns its
// own object: a spin starts at `speed` degrees a second times the spin's length `rdm_Time` (3 to
// 4 s) and slows evenly to rest when that time has run out. A spin costs one wheel key
// (btnStartFree, "GetKeyRdmTime") or the list's coasting price in coins (btnStartMoney,
// "GetMoneyRdmTime"), refused when the balance is below the price, so it never goes negative.
//
// It pays from the lucky wheel's eight segments, on the same face, with no rare items: a rare
// segment pays its coins (`oddsText` says so). The segment is drawn as the spin is paid for and
// the spin's length is chosen so the wheel comes to rest inside it: the angle covered by an even
// slow-down from speed x T is speed x T^2 / 2, and T is picked in 3..4 s so that this lands on
// the drawn rest angle. The turn follows that curve exactly at any frame rate.
//
// The payment, the draw and the payout are each one commit of the spin's ledger
// (economy/wheel_spin_ledger.h): the prize is credited when the wheel rests, before the result
// shows in `statusText`; a page closed mid-spin pays out on the spot and a game killed mid-spin
// pays out when it next starts.
//
// Scene fields: "speed", "btnStartFree", "btnStartMoney", "statusText", "oddsText".
#pragma once

#include <string>

#include "economy/wheel_spin_ledger.h"
#include "engine/core/component.h"
#include "engine/core/random.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"

namespace Kavro {

class CoastingWheel : public engine::Component {
  KAVRO_COMPONENT(CoastingWheel)
 public:
  static constexpr float kShortestSpin = 3.0f, kLongestSpin = 4.0f;

  float speed = 500;  // degrees a second at the start, per second of spin length
  engine::Ref<engine::Button> btnStartFree, btnStartMoney;
  engine::Ref<engine::Text> statusText, oddsText;

  // Seconds of the spin still to run; 0 at rest.
  float rdm_Time = 0;

  void Fields(engine::FieldIO& io) override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  bool OnMessage(std::string_view name, const engine::MessageArg& arg) override;

  void GetKeyRdmTime();
  void GetMoneyRdmTime();
  bool Turning() const { return rdm_Time > 0; }
  // The object's angle about the view axis, degrees in [0, 360).
  float angle() const { return angle_; }

 private:
  // A spin for `coins`, or for a key when 0.
  void Spin(int coins);
  void StartSpin();
  void Rest();
  void SetAngle(float z);
  void SetButtons(bool on);
  void Refuse(const std::string& why);

  engine::Random draws_;
  float angle_ = 0;
  float from_ = 0;    // the angle the spin started at
  float length_ = 0;  // the spin's length T, seconds
};

}  // namespace Kavro
