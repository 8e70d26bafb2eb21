/*
 * Turns a face of coin prizes whose result is fixed before it moves. StartTurnWheel pays for the
 * spin, draws the prize, stores it in the ledger and works out the rest angle; Update then speeds
 * the face up and eases it to that angle, where PayOut settles. Since the ledger already holds the
 * prize, closing the page mid-turn only has to jump to the end and settle.
 */
#include "economy/prize_roll.h"

#include <fmt/format.h>

#include <cmath>

#include "economy/reward_list.h"
#include "economy/wheel_prizes.h"
#include "economy/wheel_purse.h"
#include "economy/wheel_spin_ledger.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace Kavro {

void PrizeRoll::Fields(engine::FieldIO& io) {
  io("RollPanel", RollPanel)("btnStart", btnStart)("resultTxt", resultTxt)("oddsText", oddsText);
  io("MaxSpeed", MaxSpeed, engine::Range{1.0f, 10000.0f});
  io("accelerateTime", accelerateTime, engine::Range{0.01f, 60.0f});
  io("speedUpTime", speedUpTime, engine::Range{0.0f, 60.0f});
}

void PrizeRoll::Start() {
  draws_ = WheelPurse::FreshDraws();
  SetState(RollState::None);
}

void PrizeRoll::OnEnable() {
  const RewardLists* lists = RewardLists::Current();
  if (oddsText && lists) oddsText->text = WheelPrizes::OddsText(lists->rollSegments, false, false);
  if (!Turning()) CloseResultUI();
}

void PrizeRoll::OnDisable() {
  if (Turning()) FinishNow();
}

bool PrizeRoll::OnMessage(std::string_view name, const engine::MessageArg&) {
  if (name == "StartTurnWheel")
    StartTurnWheel();
  else if (name == "CloseResultUI")
    CloseResultUI();
  else
    return false;
  return true;
}

void PrizeRoll::SetState(RollState s) {
  state_ = s;
  if (btnStart) btnStart->interactable = s == RollState::None;
}

void PrizeRoll::SetAngle(float z) {
  // fmod keeps the sign, so a negative angle gets one turn added: -450 becomes -90, then 270.
  angle_ = std::fmod(z, 360.0f);
  if (angle_ < 0) angle_ += 360.0f;
  if (RollPanel) RollPanel->transform().SetLocalRotation(engine::Quat::Euler(0, 0, angle_));
}

void PrizeRoll::StartTurnWheel() {
  if (Turning()) return;
  const RewardLists* lists = RewardLists::Current();
  // An empty table is refused before OpenSpin is called, so no key is spent on a wheel with
  // nothing to draw.
  const std::string why = lists && lists->rollSegments.empty()
                              ? "This wheel is not offered (see the log)."
                              : WheelPurse::OpenSpin(WheelSpinLedger::kRoll, false, 0);
  if (!why.empty()) {
    if (resultTxt) resultTxt->text = why;
    return;
  }
  const int segment = WheelPurse::DrawRoll(lists->rollSegments, draws_);
  // The two -1 values say that no rare vehicle or ball is on offer here.
  const WheelSpinLedger::Spin prize =
      WheelSpinLedger::PrizeOf(lists->rollSegments, segment, -1, -1);
  WheelSpinLedger::Draw(prize.segment, prize.coins, prize.item);
  const WheelSegment& seg = lists->rollSegments[static_cast<size_t>(prize.segment)];
  allTime = 0;
  tempAngle = 0;
  rollID = seg.slot;
  engine::Log::Info("rollID: {}", rollID);
  endAngle = WheelPrizes::EndAngleFor(seg.restFrom);
  if (resultTxt) resultTxt->text = "";
  SetState(RollState::SpeedUp);
}

void PrizeRoll::Update() {
  if (!Turning()) return;
  const float dt = engine::Time::unscaledDeltaTime();
  allTime += dt;
  if (state_ == RollState::SpeedUp) {
    // With accelerateTime 1 and MaxSpeed 500, the factor is 0.5 after half a second, which gives
    // 250 degrees a second.
    factor = std::min(allTime / accelerateTime, 1.0f);
    SetAngle(angle_ - factor * MaxSpeed * dt);
    if (allTime >= speedUpTime) {
      // On clockwise from where the face is: the rest angle lies at least a turn further on.
      tempAngle = WheelPrizes::ClockwiseAngle(angle_);
      engine::Log::Info("[PrizeRoll] slowing from {} toward {}", tempAngle, endAngle);
      SetState(RollState::SpeedDown);
    }
  } else if (state_ == RollState::SpeedDown) {
    tempAngle = WheelPrizes::Ease(tempAngle, endAngle, dt);
    SetAngle(tempAngle);
    if (std::fabs(tempAngle - endAngle) <= 1.0f) PayOut();
  }
}

void PrizeRoll::PayOut() {
  // Leaving the turning state first gives the button back even when the method returns early
  // below.
  SetState(RollState::None);
  const RewardLists* lists = RewardLists::Current();
  if (!lists) return;
  // Read before Settle, so the drawn segment is still known for the log line whatever settling
  // does to the ledger.
  const WheelSpinLedger::Spin spin = WheelSpinLedger::Read();
  const WheelSpinLedger::Payout payout = WheelSpinLedger::Settle(*lists);
  if (!payout.paid) return;
  const auto& segments = lists->rollSegments;
  // The index comes from the stored ledger, so it is checked against the current table before use.
  if (spin.segment >= 0 && spin.segment < static_cast<int>(segments.size()))
    if (const std::string& line = segments[static_cast<size_t>(spin.segment)].line; !line.empty())
      engine::Log::Info("{}", line);
  if (resultTxt)
    resultTxt->text = payout.coins > 0 ? fmt::format("You got {} Coins!", payout.coins)
                                       : "No prize this time. Try again!";
}

// endAngle is set before the turn begins, so this works in both the speeding up and the slowing
// down phase.
void PrizeRoll::FinishNow() {
  SetAngle(endAngle);
  PayOut();
}

void PrizeRoll::CloseResultUI() {
  // A turning face must not be set upright, as that would break the path to its rest angle.
  if (Turning()) return;
  if (resultTxt) resultTxt->text = "";
  SetAngle(0);
}

}  // namespace Kavro
