// LuckyTurntable: the lucky wheel's page (data name "LuckyTurntable"). Eight segments; a spin
// costs one wheel key (btnStartFree) or the list's spin price in coins (btnStartMoney, 1000).
// Timeline of a spin (on interface time, which runs while the game's time stands still behind a
// panel): 0 s paid and accelerating (full speed `velocity` after AcceleateTime);
// 2 s the prize is drawn (OnStopClick) and the rest angle chosen inside its segment; the first
// frame after _minTime the wheel eases toward that angle; 2 s later the prize is paid (SetAddCoin:
// the coins count up on the balance with the coin sound); at rest the result shows and the
// buttons come back. The payment, the draw and the payout are each one commit of the spin's
// ledger (economy/wheel_spin_ledger.h); a page closed mid-spin (the window shut, the level left)
// finishes the spin on the spot, and a game killed mid-spin finishes it when it next starts.
//
// Rare prizes: one rare vehicle and one rare ball not yet owned, picked at random from the shop's
// rare lists when the page opens (c, b: their places in the lists, -1 for none left, when the
// segment pays its coins instead), shown in bigCarRare / bigBallRare (child 0 the placeholder,
// child 1 the item with its picture as child 0 and its name as child 1). The odds of every
// segment are written into `oddsText` from the same table the draw uses.
//
// The draws come from the wheel's own source (WheelPurse::FreshDraws) seeded when the page
// starts; the buttons reach the page through their scene messages. A spin an earlier game left
// open is finished by WheelPurse::FinishOpenSpin.
//
// A refused spin (no key, too few coins, a save that is failing, a spin already running) changes
// nothing and says why in `statusText`; the log keeps the game's lines ("抽奖机会不足",
// "抽奖金币不够").
//
// Scene fields: "velocity", "AcceleateTime", "_minTime", "node", "btnStartFree",
// "btnStartMoney", "bigCarRare", "bigBallRare", "statusText", "oddsText".
#pragma once

#include <functional>
#include <string>

#include "economy/reward_list.h"
#include "economy/wheel_spin_ledger.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"

namespace Kavro {

class LuckyTurntable : public engine::Component {
  KAVRO_COMPONENT(LuckyTurntable)
 public:
  enum class State { None = 0, Start = 1, Prepared = 2, End = 3 };
  static constexpr float kDrawDelay = 2.0f;
  static constexpr float kPayDelay = 2.0f;

  int velocity = 3000;
  float AcceleateTime = 1.0f;
  float _minTime = 3.0f;
  engine::Ref<engine::GameObject> node;
  engine::Ref<engine::Button> btnStartFree, btnStartMoney;
  engine::Ref<engine::GameObject> bigCarRare, bigBallRare;
  engine::Ref<engine::Text> statusText, oddsText;

  int c = -1, b = -1;
  int get_Coin = 0;
  float _endAngle = 0, _tmpAngle = 0, _time = 0, _factor = 0;

  void Fields(engine::FieldIO& io) override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  bool OnMessage(std::string_view name, const engine::MessageArg& arg) override;

  State CurState() const { return state_; }
  void SetCurState(State s);
  float EndAngle() const { return _endAngle; }
  void SetEndAngle(float v);
  // Called once when the wheel next comes to rest.
  void SetOnFinishCallback(std::function<void()> callback);

  void GetKeyRdmTime();
  void GetMoneyRdmTime();
  void OnStartClick();
  void OnStopClick();
  void OnRandomClick();
  void SetAddCoin();
  void ResetTheObjCar();
  void ResetTheObjBall();
  float GetCurClockwiseAngle() const;
  // The wheel's angle about the view axis, degrees in [0, 360).
  float angle() const { return angle_; }

 private:
  void Refuse(const std::string& why);
  void SetAngle(float z);
  void ShowOdds();
  void ShowResult(const WheelSpinLedger::Payout& payout);
  // The spin finished at once: the page went away mid-spin.
  void FinishNow();
  // A spin for `coins`, or for a key when 0.
  void Spin(int coins);
  State state_ = State::None;
  float angle_ = 0;
  engine::Random draws_;
  bool paidOut_ = false;
  float payIn_ = 0;  // seconds until the prize is paid, once slowing down; 0: not due
  WheelSpinLedger::Payout payout_;
  std::function<void()> onFinish_;
};

}  // namespace Kavro
