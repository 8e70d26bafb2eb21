/*
 * Carries a spin from the button press to the payout. Spin charges through the purse, then Update
 * moves the state from Start to Prepared to End and back to None, drawing the prize, easing the
 * face to rest and settling on the way. Payment comes before the draw and the draw before the
 * settlement, each step recorded in the stored ledger. Closing the page mid-spin runs the
 * remaining steps at once.
 */
#include "economy/lucky_turntable.h"

#include <fmt/format.h>

#include <cmath>

#include "economy/ball_commodity.h"
#include "economy/car_commodity.h"
#include "economy/reward_grant.h"
#include "economy/shop_shelf.h"
#include "economy/wheel_prizes.h"
#include "economy/wheel_purse.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "platform/core/application_manager.h"

namespace Kavro {

namespace {

// Shows either the placeholder or the item. With no picture given the old sprite stays, and
// missing parts of the item are skipped.
void ShowRare(engine::GameObject* display, const engine::Image* shown, bool any,
              const std::string& name) {
  if (!display || display->transform().childCount() < 2) return;
  auto& placeholder = display->transform().GetChild(0)->gameObject();
  auto& item = display->transform().GetChild(1)->gameObject();
  placeholder.SetActive(!any);
  item.SetActive(any);
  if (!any) return;
  if (item.transform().childCount() > 0)
    if (auto* picture = item.transform().GetChild(0)->gameObject().GetComponent<engine::Image>())
      if (shown) {
        picture->sprite = shown->sprite;
        picture->color = shown->color;
      }
  if (item.transform().childCount() > 1)
    if (auto* label = item.transform().GetChild(1)->gameObject().GetComponent<engine::Text>())
      label->text = name;
}

}  // namespace

void LuckyTurntable::Fields(engine::FieldIO& io) {
  io("velocity", velocity, engine::Range{0, 100000});
  io("AcceleateTime", AcceleateTime, engine::Range{0.01f, 60.0f});
  io("_minTime", _minTime, engine::Range{0.0f, 60.0f});
  io("node", node)("btnStartFree", btnStartFree)("btnStartMoney", btnStartMoney);
  io("bigCarRare", bigCarRare)("bigBallRare", bigBallRare);
  io("statusText", statusText)("oddsText", oddsText);
}

void LuckyTurntable::Start() {
  SetCurState(State::None);
  // The fresh source has to be in place before the two resets below, which draw from it.
  draws_ = WheelPurse::FreshDraws();
  c = b = -1;
  ResetTheObjCar();
  ResetTheObjBall();
}

void LuckyTurntable::OnEnable() {
  ResetTheObjCar();
  ResetTheObjBall();
  ShowOdds();
  if (statusText && state_ == State::None) statusText->text = "";
}

void LuckyTurntable::OnDisable() {
  if (state_ != State::None) FinishNow();
}

bool LuckyTurntable::OnMessage(std::string_view name, const engine::MessageArg&) {
  if (name == "GetKeyRdmTime")
    GetKeyRdmTime();
  else if (name == "GetMoneyRdmTime")
    GetMoneyRdmTime();
  else
    return false;
  return true;
}

void LuckyTurntable::SetCurState(State s) {
  state_ = s;
  // Both buttons work only at rest, so they cannot start a second spin while one is turning.
  const bool idle = s == State::None;
  if (btnStartFree) btnStartFree->interactable = idle;
  if (btnStartMoney) btnStartMoney->interactable = idle;
}

void LuckyTurntable::SetEndAngle(float v) {
  engine::Log::Info("End Angle: {}", v);
  // Lies between two and three whole turns clockwise, from -720 down to just above -1080, so the
  // slowdown keeps the wheel's direction.
  _endAngle = -720.0f - std::fmod(std::fabs(v), 360.0f);
}

void LuckyTurntable::SetOnFinishCallback(std::function<void()> callback) {
  onFinish_ = std::move(callback);
}

void LuckyTurntable::SetAngle(float z) {
  angle_ = std::fmod(z, 360.0f);
  if (angle_ < 0) angle_ += 360.0f;
  if (node) node->transform().SetLocalRotation(engine::Quat::Euler(0, 0, angle_));
}

float LuckyTurntable::GetCurClockwiseAngle() const {
  return WheelPrizes::ClockwiseAngle(angle_);
}

void LuckyTurntable::Refuse(const std::string& why) {
  if (statusText) statusText->text = why;
}

void LuckyTurntable::GetKeyRdmTime() {
  Spin(0);
}

void LuckyTurntable::GetMoneyRdmTime() {
  const RewardLists* lists = RewardLists::Current();
  Spin(lists ? lists->spinCoins : 0);
}

void LuckyTurntable::Spin(int coins) {
  // OpenSpin returns the reason when it refuses; an empty string means the spin is open and the
  // wheel may start.
  const std::string why =
      WheelPurse::OpenSpin(WheelSpinLedger::kLucky, state_ != State::None, coins);
  if (!why.empty()) return Refuse(why);
  OnStartClick();
}

void LuckyTurntable::OnStartClick() {
  pqutil::ApplicationManager::GameEvent("Turn_LuckyTable", "none", 1);
  // Clears the last spin's mark; otherwise SetAddCoin would return at once and leave this spin
  // unsettled.
  paidOut_ = false;
  payout_ = {};
  if (statusText) statusText->text = "";
  SetCurState(State::Start);
  _time = 0;
}

void LuckyTurntable::OnStopClick() {
  const RewardLists* lists = RewardLists::Current();
  engine::Random& rnd = draws_;
  // Without lists there is no prize to draw, but the wheel still gets a rest angle so that the
  // turning ends.
  if (!lists) {
    SetEndAngle(0);
    SetCurState(State::Prepared);
    return;
  }
  const float r = rnd.Range(0.0f, 100.0f);
  const int segment = WheelPrizes::SegmentFor(lists->segments, r);
  const ShopShelf* shelf = ShopShelf::Instance.get();
  // c and b are the places of the items on show, so a rare prize is the one the player sees; -1
  // means none.
  const int car = shelf ? WheelPurse::ItemAt(shelf->myAllCarRare, c) : -1;
  const int ball = shelf ? WheelPurse::ItemAt(shelf->myAllBallRare, b) : -1;
  const WheelSpinLedger::Spin prize = WheelSpinLedger::PrizeOf(lists->segments, segment, car, ball);
  const WheelSegment& seg = lists->segments[static_cast<size_t>(segment)];
  const float u = rnd.Range(seg.restFrom, seg.restTo);
  // Taking u from 360 leaves the face resting at u: for u = 90, SetEndAngle gets 270 and stores
  // -990, which SetAngle shows as 90.
  SetEndAngle(360.0f - u);
  engine::Log::Info("[LuckyTurntable] draw {} gives segment {}", r, segment);
  // Stores the prize only while the spin is paid but undrawn, so another call cannot replace a
  // stored draw.
  if (WheelSpinLedger::Read().state == WheelSpinLedger::kPaid)
    WheelSpinLedger::Draw(prize.segment, prize.coins, prize.item);
  SetCurState(State::Prepared);
}

void LuckyTurntable::OnRandomClick() {
  // Chooses a resting place only: no prize is drawn and the ledger is left alone.
  SetEndAngle(draws_.Range(0.0f, 360.0f));
  SetCurState(State::Prepared);
}

void LuckyTurntable::Update() {
  if (state_ == State::None) return;
  // Interface time: the wheel also turns (and its spin ends) while a panel under the rewards
  // window, the shop say, holds the game's time still.
  const float dt = engine::Time::unscaledDeltaTime();
  _time += dt;
  if (state_ == State::Start && _time >= kDrawDelay) OnStopClick();
  // Pays during the slowdown once the delay has run out; if the wheel rests sooner, the End branch
  // settles instead.
  if (payIn_ > 0) {
    payIn_ -= dt;
    if (payIn_ <= 0) SetAddCoin();
  }
  if (state_ == State::Start || state_ == State::Prepared) {
    // Speed grows evenly: with AcceleateTime 1 and velocity 3000, the face turns at 1500 degrees a
    // second after half a second. Subtracting makes it turn clockwise.
    _factor = std::min(_time / AcceleateTime, 1.0f);
    SetAngle(angle_ - dt * _factor * static_cast<float>(velocity));
  } else if (state_ == State::End) {
    _tmpAngle = WheelPrizes::Ease(_tmpAngle, _endAngle, dt);
    SetAngle(_tmpAngle);
    // Within one degree counts as rest. Settling comes before ShowResult, which reads the payout
    // that SetAddCoin fills in.
    if (std::fabs(_tmpAngle - _endAngle) <= 1.0f) {
      SetAddCoin();
      SetCurState(State::None);
      payIn_ = 0;
      ShowResult(payout_);
      if (auto done = std::move(onFinish_)) {
        // Emptied before the call, so a callback can register the next one without losing it.
        onFinish_ = nullptr;
        done();
      }
      return;
    }
  }
  // Checked after the draw above, so with a _minTime below 2 the slowdown begins in the same frame
  // as the draw.
  if (state_ == State::Prepared && _time > _minTime) {
    state_ = State::End;
    _tmpAngle = GetCurClockwiseAngle();
    payIn_ = kPayDelay;
  }
}

// Update's delay, the arrival at rest and FinishNow all lead here; paidOut_ lets only the first
// call of a spin settle it.
void LuckyTurntable::SetAddCoin() {
  if (paidOut_) return;
  paidOut_ = true;
  const RewardLists* lists = RewardLists::Current();
  if (!lists) return;
  payout_ = WheelSpinLedger::Settle(*lists);
  get_Coin = 0;
  if (payout_.item) {
    if (payout_.kind == WheelSegment::Prize::vehicle) ResetTheObjCar();
    if (payout_.kind == WheelSegment::Prize::ball) ResetTheObjBall();
  }
}

void LuckyTurntable::FinishNow() {
  payIn_ = 0;
  // A page closed before the draw has a paid spin without a prize, so the draw is made first. A
  // waiting callback is dropped, not run.
  if (WheelSpinLedger::Read().state == WheelSpinLedger::kPaid) OnStopClick();
  SetAddCoin();
  SetAngle(_endAngle);
  SetCurState(State::None);
  onFinish_ = nullptr;
}

void LuckyTurntable::ShowResult(const WheelSpinLedger::Payout& payout) {
  if (!statusText || !payout.paid) return;
  if (payout.item)
    statusText->text = fmt::format("You got New {}!", payout.itemName);
  else if (payout.coins > 0)
    statusText->text = fmt::format("You got {} Coins!", payout.coins);
  else
    statusText->text = "No prize this time. Try again!";
}

void LuckyTurntable::ShowOdds() {
  const RewardLists* lists = RewardLists::Current();
  if (!oddsText || !lists) return;
  const ShopShelf* shelf = ShopShelf::Instance.get();
  oddsText->text = WheelPrizes::OddsText(lists->segments, shelf && !shelf->myAllCarRare.empty(),
                                         shelf && !shelf->myAllBallRare.empty());
}

void LuckyTurntable::ResetTheObjCar() {
  ShopShelf* shelf = ShopShelf::Instance.get();
  c = shelf ? WheelPurse::PickOnShow(shelf->myAllCarRare, draws_) : -1;
  // c is 0 or more only when the shelf exists, so the shelf is not read through a null pointer.
  CarCommodity* entry = c >= 0 ? shelf->myAllCarRare[static_cast<size_t>(c)].get() : nullptr;
  ShowRare(bigCarRare.get(),
           entry ? RewardGrant::Picture(RewardGrant::Item::vehicle, entry->myCount) : nullptr,
           entry != nullptr, entry ? entry->carName : std::string());
}

void LuckyTurntable::ResetTheObjBall() {
  ShopShelf* shelf = ShopShelf::Instance.get();
  b = shelf ? WheelPurse::PickOnShow(shelf->myAllBallRare, draws_) : -1;
  BallCommodity* entry = b >= 0 ? shelf->myAllBallRare[static_cast<size_t>(b)].get() : nullptr;
  ShowRare(bigBallRare.get(),
           entry ? RewardGrant::Picture(RewardGrant::Item::ball, entry->myCount) : nullptr,
           entry != nullptr, entry ? entry->skinName : std::string());
}

}  // namespace Kavro
