/*
 * Copies the stored counts into the labels that are set, and turns spinning objects each frame.
 * Awake creates the keys before the first UpdateUI; later calls read the store afresh, so no count
 * is held here.
 */
#include "screens/coin_ui_show.h"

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
  // The coin key alone decides: when it is missing, the gem count is set to 0 too.
  if (!PlayerPrefs::HasKey("CoinNuber")) {
    PlayerPrefs::SetInt("CoinNuber", 0);
    PlayerPrefs::SetInt("GemNuber", 0);
  }
  UpdateUI();
}

void CoinUIShow::UpdateUI() {
  // Goes through CoinPurse, so an out-of-range balance is clamped before it is shown.
  const std::string coins = std::to_string(CoinPurse::Balance());
  const std::string gems = std::to_string(PlayerPrefs::GetInt("GemNuber"));
  if (coin_UI) coin_UI->text = coins;
  if (shopCoin_UI) shopCoin_UI->text = coins;
  if (gem_UI) gem_UI->text = gems;
  if (shopGem_UI) shopGem_UI->text = gems;
}

void CoinUIShow::SetMyShop(int nub) {
  if (nub < 0 || nub > 2) return;
  // Tabs switch by alpha alone: `nub` 1 gives 0, 1, 0. A shorter list or an unset image is
  // tolerated.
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
  // Scaling by the frame time keeps the speed independent of frame rate: 90 degrees per second
  // over 0.02 s adds 1.8 degrees.
  t.SetLocalRotation(t.localRotation() * engine::Quat::Euler(RotationSpeed.x * dt,
                                                             RotationSpeed.y * dt,
                                                             RotationSpeed.z * dt));
}

}  // namespace Kavro
