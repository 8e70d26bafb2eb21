/*
 * Turns its own object and slows it evenly onto a prize that is drawn before the wheel moves. Both
 * button messages lead to Spin, which either shows why it refused or hands on to StartSpin; that
 * records the draw and works out a spin length ending on it. Update then derives each angle from
 * from_, length_ and rdm_Time, and Rest settles the ledger. A positive rdm_Time is the one sign of
 * a running spin, so Update, OnDisable and the refusal check all depend on it.
 */
#include "economy/coasting_wheel.h"

#include <fmt/format.h>

#include <cmath>

#include "economy/reward_list.h"
#include "economy/wheel_prizes.h"
#include "economy/wheel_purse.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace Kavro {

void CoastingWheel::Fields(engine::FieldIO& io) {
  io("speed", speed, engine::Range{1.0f, 10000.0f});
  io("btnStartFree", btnStartFree)("btnStartMoney", btnStartMoney);
  io("statusText", statusText)("oddsText", oddsText);
}

void CoastingWheel::Start() {
  draws_ = WheelPurse::FreshDraws();
  SetButtons(true);
}

void CoastingWheel::OnEnable() {
  const RewardLists* lists = RewardLists::Current();
  if (oddsText && lists) oddsText->text = WheelPrizes::OddsText(lists->segments, false, false);
  if (btnStartMoney && lists)
    if (auto* label = btnStartMoney->gameObject().transform().Find("Text"))
      if (auto* text = label->gameObject().GetComponent<engine::Text>())
        text->text = std::to_string(lists->coastingSpinCoins);
  // A spin's message is left alone while the wheel turns; only a resting wheel starts with a blank
  // line.
  if (statusText && !Turning()) statusText->text = "";
}

void CoastingWheel::OnDisable() {
  if (!Turning()) return;
  // The page went away mid-spin: the wheel stops where it was going and pays.
  rdm_Time = 0;
  // Rest works from from_ and length_ alone, so it lands on the drawn angle however much of the
  // spin was left.
  Rest();
}

bool CoastingWheel::OnMessage(std::string_view name, const engine::MessageArg&) {
  if (name == "GetKeyRdmTime")
    GetKeyRdmTime();
  else if (name == "GetMoneyRdmTime")
    GetMoneyRdmTime();
  else
    return false;
  return true;
}

void CoastingWheel::SetButtons(bool on) {
  if (btnStartFree) btnStartFree->interactable = on;
  if (btnStartMoney) btnStartMoney->interactable = on;
}

void CoastingWheel::Refuse(const std::string& why) {
  if (statusText) statusText->text = why;
}

void CoastingWheel::GetKeyRdmTime() {
  Spin(0);
}

void CoastingWheel::GetMoneyRdmTime() {
  const RewardLists* lists = RewardLists::Current();
  Spin(lists ? lists->coastingSpinCoins : 0);
}

void CoastingWheel::Spin(int coins) {
  const RewardLists* lists = RewardLists::Current();
  // A price of 0 or less has to stop here, because 0 coins means a key spin further on.
  std::string why = lists && lists->coastingSpinCoins <= 0
                        ? "This wheel is not offered (see the log)."
                        : WheelPurse::OpenSpin(WheelSpinLedger::kCoasting, Turning(), coins);
  if (!why.empty()) return Refuse(why);
  StartSpin();
}

void CoastingWheel::StartSpin() {
  const auto& segments = RewardLists::Current()->segments;
  const float r = draws_.Range(0.0f, 100.0f);
  const WheelSpinLedger::Spin prize =
      WheelSpinLedger::PrizeOf(segments, WheelPrizes::SegmentFor(segments, r), -1, -1);
  // The draw goes into the ledger before any motion, so Rest has only to settle it and never draws
  // again.
  WheelSpinLedger::Draw(prize.segment, prize.coins, prize.item);
  const WheelSegment& seg = segments[static_cast<size_t>(prize.segment)];
  const float rest = draws_.Range(seg.restFrom, seg.restTo);
  // The shortest coast reaching `rest` clockwise, then whole turns more, as long as the spin
  // stays within 3..4 s.
  const float shortest = speed * kShortestSpin * kShortestSpin / 2;
  const float longest = speed * kLongestSpin * kLongestSpin / 2;
  // With speed 500, angle_ 0 and rest 90, shortest is 2250; the remainder of -2340 is -180, and
  // adding 720 before the second fmod turns it into 180. So covered is 2430, and 0 - 2430 comes
  // round to 90.
  float covered =
      shortest + std::fmod(std::fmod(angle_ - rest - shortest, 360.0f) + 720.0f, 360.0f);
  // Whole turns leave the resting angle unchanged. In the same example (4000 - 2430) / 360 leaves
  // room for 4.
  const int turnsMore = static_cast<int>((longest - covered) / 360.0f);
  if (turnsMore > 0) covered += 360.0f * static_cast<float>(draws_.Range(0, turnsMore + 1));
  engine::Log::Info("[CoastingWheel] draw {} gives segment {}", r, prize.segment);
  from_ = angle_;
  // Solves covered = speed * T * T / 2 for T: 2430 degrees at speed 500 take about 3.12 s.
  length_ = std::sqrt(2 * covered / speed);
  rdm_Time = length_;
  SetButtons(false);
  if (statusText) statusText->text = "";
}

void CoastingWheel::Update() {
  if (!Turning()) return;
  rdm_Time = std::max(0.0f, rdm_Time - engine::Time::unscaledDeltaTime());
  // The angle comes from the time left, not from adding up steps, so frame errors cannot build up.
  SetAngle(from_ - speed * (length_ * length_ - rdm_Time * rdm_Time) / 2);
  if (!Turning()) Rest();
}

void CoastingWheel::Rest() {
  SetAngle(from_ - speed * length_ * length_ / 2);
  SetButtons(true);
  const RewardLists* lists = RewardLists::Current();
  if (!lists) return;
  const WheelSpinLedger::Payout payout = WheelSpinLedger::Settle(*lists);
  if (!statusText || !payout.paid) return;
  statusText->text = payout.coins > 0 ? fmt::format("You got {} Coins!", payout.coins)
                                      : "No prize this time. Try again!";
}

void CoastingWheel::SetAngle(float z) {
  // fmod keeps the sign, so -90 stays -90 here and becomes 270 on the next line.
  angle_ = std::fmod(z, 360.0f);
  if (angle_ < 0) angle_ += 360.0f;
  gameObject().transform().SetLocalRotation(engine::Quat::Euler(0, 0, angle_));
}

}  // namespace Kavro
