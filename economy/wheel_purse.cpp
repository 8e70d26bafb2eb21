/*
 * Takes payment for wheel spins and finishes a spin that was left open. OpenSpin checks that the
 * wheel can be played, then pays by coins or by key; both ways hand the actual spending to
 * WheelSpinLedger::Pay as a callback. FinishOpenSpin reads the ledger, makes the draw if the spin
 * is paid but not yet drawn, and lets the ledger settle it. Refusals travel as text for the
 * player, and an empty string means success.
 */
#include "economy/wheel_purse.h"

#include <fmt/format.h>

#include <chrono>

#include "economy/ball_commodity.h"
#include "economy/car_commodity.h"
#include "economy/key_purse.h"
#include "economy/key_timer.h"
#include "economy/shop_shelf.h"
#include "economy/wheel_prizes.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"
#include "game/ports/clock.h"
#include "game/ports/game_services.h"
#include "screens/coin_purse.h"

namespace Kavro {

std::string WheelPurse::NotReady() {
  if (!RewardLists::Current())
    return "The wheel cannot be played: its prize table is missing (see the log).";
  if (const auto status = engine::PlayerPrefs::Status(); !status.all_stored)
    return "Progress cannot be saved right now, so the wheel waits: " + status.reason;
  return {};
}

std::string WheelPurse::OpenSpin(WheelSpinLedger::Kind kind, bool turning, int coins) {
  std::string why = turning ? "The wheel is still turning." : NotReady();
  if (!why.empty()) return why;
  // A price above zero selects coins, and zero selects a key. Only a failed key payment for a kind
  // other than the roll adds the hint about coins.
  if (coins > 0) {
    PayWithCoins(kind, coins, why);
  } else if (!PayWithKey(kind, why) && kind != WheelSpinLedger::kRoll) {
    why += " Spin for coins instead.";
  }
  return why;
}

bool WheelPurse::PayWithKey(WheelSpinLedger::Kind kind, std::string& why) {
  const auto now = GameServices::Current().clock->Wall();
  const bool paid = WheelSpinLedger::Pay(kind, [now] {
    // A live KeyTimer does the spending; without one the key comes straight from the purse.
    if (KeyTimer* timer = KeyTimer::Instance.get()) return timer->SpendForSpin();
    return KeyPurse::SpendOne(now) != KeyPurse::Spent::none;
  });
  if (paid) return true;
  why = "No keys left.";
  // The wait is added only while the refill lies ahead. It is cut to whole minutes, so 125 minutes
  // reads 02:05 and the last 59 seconds read 00:00.
  if (const auto at = KeyPurse::RefillAt(); at && *at > now) {
    const auto left = std::chrono::duration_cast<std::chrono::minutes>(*at - now).count();
    why += fmt::format(" Free keys come back in {:02}:{:02}.", left / 60, left % 60);
  }
  return false;
}

bool WheelPurse::PayWithCoins(WheelSpinLedger::Kind kind, int price, std::string& why) {
  const int balance = CoinPurse::Balance();
  // The balance is compared first, so Pay is not called at all when the coins fall short.
  if (balance >= price && WheelSpinLedger::Pay(kind, [price] { return CoinPurse::Debit(price); }))
    return true;
  engine::Log::Info("抽奖金币不够");
  why = fmt::format("A spin costs {} coins; you have {}.", price, balance);
  return false;
}

engine::Random WheelPurse::FreshDraws() {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                           GameServices::Current().clock->Wall().time_since_epoch())
                           .count();
  // The clock is mixed into one number from the engine's random source, so the same engine seed
  // still gives other draws at another second. Taking that number also advances the engine's
  // source.
  const auto mixed = static_cast<uint32_t>(engine::Engine::Get().random().Range(0, 1 << 30)) ^
                     static_cast<uint32_t>(seconds) ^ static_cast<uint32_t>(seconds >> 32);
  return engine::Random(mixed);
}

int WheelPurse::DrawRoll(const std::vector<WheelSegment>& segments, engine::Random& rnd) {
  // Range leaves out its upper end, so the draw is a whole number from 1 to 100 and a share of 15
  // in first place wins on exactly 15 of them.
  return WheelPrizes::SegmentFor(segments, static_cast<float>(rnd.Range(0, 100) + 1));
}

WheelSpinLedger::Payout WheelPurse::FinishOpenSpin() {
  const RewardLists* lists = RewardLists::Current();
  const WheelSpinLedger::Spin open = WheelSpinLedger::Read();
  if (!lists || open.state == WheelSpinLedger::kNone) return {};
  // Only a paid spin is drawn here. One in a later state goes straight to Settle, so its prize is
  // not rolled a second time.
  if (open.state == WheelSpinLedger::kPaid) {
    const std::vector<WheelSegment>& segments = WheelSpinLedger::Segments(*lists, open.kind);
    engine::Random rnd = FreshDraws();
    // -1 stands for no rare item; it stays for rolls, for kinds other than the lucky one and when
    // no shelf is live.
    int segment = 0, car = -1, ball = -1;
    if (open.kind == WheelSpinLedger::kRoll) {
      segment = DrawRoll(segments, rnd);
    } else {
      segment = WheelPrizes::SegmentFor(segments, rnd.Range(0.0f, 100.0f));
      const ShopShelf* shelf = ShopShelf::Instance.get();
      if (shelf && open.kind == WheelSpinLedger::kLucky) {
        car = ItemAt(shelf->myAllCarRare, PickOnShow(shelf->myAllCarRare, rnd));
        ball = ItemAt(shelf->myAllBallRare, PickOnShow(shelf->myAllBallRare, rnd));
      }
    }
    if (!segments.empty()) {
      // Both rare candidates are picked before the segment's prize is known, and PrizeOf gets them
      // together. The outcome goes to the ledger first because Settle receives only the lists.
      const WheelSpinLedger::Spin prize = WheelSpinLedger::PrizeOf(segments, segment, car, ball);
      WheelSpinLedger::Draw(prize.segment, prize.coins, prize.item);
    }
  }
  engine::Log::Info("[WheelPurse] finishing the spin an earlier game left open");
  return WheelSpinLedger::Settle(*lists);
}

}  // namespace Kavro
