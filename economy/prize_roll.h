// PrizeRoll: the six-segment coin roll (data name "NewLuckyRoll"). Its face `RollPanel` carries
// six coin prizes, 60 degrees each; a spin costs one wheel key (btnStart, "StartTurnWheel").
// Timeline: the prize (`rollID`, the segment's slot on the face) is drawn and stored as the spin
// is paid for; the face speeds up to `MaxSpeed` degrees a second over `accelerateTime`, after
// `speedUpTime` it eases on clockwise toward its rest angle (60 x rollID degrees clockwise, after
// at least one more full turn), and within 1 degree of it the spin is paid out, one commit of
// the spin's ledger, before the result shows in `resultTxt` with the coin sound and the counting
// balance. A page closed mid-spin pays out on the spot; a game killed mid-spin pays out when it
// next starts. The odds of every segment are written into `oddsText`.
//
// "CloseResultUI" (also when the page opens) clears the result and sets the face back upright.
//
// Scene fields: "RollPanel", "btnStart", "resultTxt", "oddsText", "MaxSpeed", "accelerateTime",
// "speedUpTime".
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"

namespace Kavro {

class PrizeRoll : public engine::Component {
  KAVRO_COMPONENT(PrizeRoll)
 public:
  enum class RollState { None = 0, SpeedUp = 1, SpeedDown = 2, End = 3 };

  engine::Ref<engine::GameObject> RollPanel;
  engine::Ref<engine::Button> btnStart;
  engine::Ref<engine::Text> resultTxt, oddsText;
  float MaxSpeed = 500;
  float accelerateTime = 1;
  float speedUpTime = 3;

  int rollID = 0;
  float allTime = 0, endAngle = 0, factor = 0, tempAngle = 0;

  void Fields(engine::FieldIO& io) override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  bool OnMessage(std::string_view name, const engine::MessageArg& arg) override;

  void StartTurnWheel();
  void CloseResultUI();
  RollState curState() const { return state_; }
  bool Turning() const { return state_ != RollState::None; }
  // The face's angle about the view axis, degrees in [0, 360).
  float angle() const { return angle_; }

 private:
  void SetState(RollState s);
  void SetAngle(float z);
  void PayOut();
  void FinishNow();

  RollState state_ = RollState::None;
  float angle_ = 0;
  engine::Random draws_;
};

}  // namespace Kavro
