/*
 * Shows the stored coin and gem counts and runs the coin figure towards a changed balance.
 * UpdateUI reads the store and either shows the figure at once or sets up a count, which Update
 * then advances frame by frame. Both write through ShowCoins, whose remembered figure is where the
 * next count starts. Spinner is separate and only turns its own object.
 */
#include "screens/coin_ui_show.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/prefs/player_prefs.h"
#include "screens/coin_purse.h"

namespace Kavro {

using engine::PlayerPrefs;

void CoinUIShow::Fields(engine::FieldIO& io) {
  io("coin_UI", coin_UI)("gem_UI", gem_UI)("shopCoin_UI", shopCoin_UI)("shopGem_UI", shopGem_UI);
  io("type_TypeShop", type_TypeShop)("win_UI", win_UI)("winADS_UI", winADS_UI);
}

void CoinUIShow::Awake() {
  Instance = this;
  if (!PlayerPrefs::HasKey("CoinNuber")) {
    PlayerPrefs::SetInt("CoinNuber", 0);
    PlayerPrefs::SetInt("GemNuber", 0);
  }
  UpdateUI();
}

void CoinUIShow::UpdateUI() {
  const int64_t balance = CoinPurse::Balance();
  // The first call has no earlier figure to count from, so the balance appears at once.
  if (shown_ >= 0 && balance != shown_) {
    countFrom_ = shown_;
    countTo_ = balance;
    counted_ = 0;
  } else {
    counted_ = -1;
    ShowCoins(balance);
  }
  const std::string gems = std::to_string(PlayerPrefs::GetInt("GemNuber"));
  if (gem_UI) gem_UI->text = gems;
  if (shopGem_UI) shopGem_UI->text = gems;
}

void CoinUIShow::Update() {
  if (counted_ < 0) return;
  counted_ += engine::Time::unscaledDeltaTime();
  const float t = std::min(1.0f, counted_ / kCountSeconds);
  // From 100 to 160, 0.3 s in gives t = 0.5 and shows 130. At t = 1 the whole difference is added,
  // so the count ends exactly on its target.
  ShowCoins(countFrom_ + static_cast<int64_t>(static_cast<double>(countTo_ - countFrom_) * t));
  if (t >= 1.0f) counted_ = -1;
}

void CoinUIShow::ShowCoins(int64_t coins) {
  shown_ = coins;
  const std::string text = std::to_string(coins);
  if (coin_UI) coin_UI->text = text;
  if (shopCoin_UI) shopCoin_UI->text = text;
}

void CoinUIShow::SetMyShop(int nub) {
  if (nub < 0 || nub > 2) return;
  for (int i = 0; i < static_cast<int>(type_TypeShop.size()) && i < 3; ++i)
    if (auto* image = type_TypeShop[i].get()) image->color = {1, 1, 1, i == nub ? 1.0f : 0.0f};
}

void CoinUIShow::ShowWinCoins(const std::string& coins, const std::string& adsCoins) {
  if (win_UI) win_UI->text = coins;
  if (winADS_UI) winADS_UI->text = adsCoins;
}

void Spinner::Update() {
  const float dt = engine::Time::deltaTime();
  auto& t = transform();
  // Scaling by the frame time keeps the speed independent of the frame rate: 90 degrees per second
  // over 0.02 s turns 1.8 degrees.
  t.SetLocalRotation(t.localRotation() * engine::Quat::Euler(RotationSpeed.x * dt,
                                                             RotationSpeed.y * dt,
                                                             RotationSpeed.z * dt));
}

}  // namespace Kavro
