/*
 * Runs a ball skin's shop entry from its configuration to the ball that wears it. Awake fills in
 * the catalogue's figures, and ResetFromStore then lays the stored ownership and switch over them,
 * so it has to come second. BuyTheBall is the one route to ownership after that: coin purchases,
 * level unlocks and finished videos all end there, and on an owned entry it works the switch
 * instead. The HUD's list and the preference store must both follow switchedOn, which is why
 * changes to it are paired with writes to them.
 */
#include "economy/ball_commodity.h"

#include "economy/shop_feedback.h"

#include <algorithm>

#include "economy/shop_catalogue.h"
#include "economy/shop_entry_view.h"
#include "economy/shop_shelf.h"
#include "economy/shop_unlock.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_assets.h"
#include "engine/render/renderer.h"
#include "game/game_manager.h"
#include "modes/sand_ball/sand_ball.h"
#include "platform/core/application_manager.h"
#include "screens/coin_purse.h"

namespace Kavro {

using engine::PlayerPrefs;

void BallCommodity::Fields(engine::FieldIO& io) {
  io("needADSCount", needADSCount, ShopCatalogue::kVideoCountRange)(
      "myCount", myCount, ShopCatalogue::kOwnedCountRange);
  io("finishLevel", finishLevel, ShopCatalogue::kLevelRange);
  io("ifRdmQua", ifRdmQua)("nowMesh", nowMesh)("nowMat", nowMat);
  io("nowScale", nowScale, engine::Range{0.001f, 1000.0f});
  // The strings are the keys in the scene data and differ from the member names: "findStar" fills
  // switchedOn and "car_State" fills ownership.
  io("is_Rare", is_Rare)("findStar", switchedOn)("car_State", ownership);
  io("price", price, ShopCatalogue::kPriceRange);
  io("priceUI", priceUI)("buy_Sprite", buy_Sprite)("finish_Sprite", finish_Sprite);
  io("fromCatalogue", fromCatalogue);
}

void BallCommodity::Awake() {
  if (fromCatalogue) ApplyCatalogue();
}

void BallCommodity::ApplyCatalogue() {
  const ShopCatalogue* catalogue = ShopCatalogue::Current();
  if (!catalogue || myCount < 0 || myCount >= static_cast<int>(catalogue->balls.size())) {
    // An entry the catalogue does not describe stays locked and cannot be bought.
    if (catalogue)
      engine::Log::Error("[BallCommodity] {}: balls[{}]: no such ball skin (entry {})",
                         ShopCatalogue::kResource, myCount, gameObject().path());
    // A negative price makes BuyTheBall refuse before any coins are debited. A missing catalogue
    // also ends here, but without the log line.
    price = -1;
    return;
  }
  const BallSkinRecord& r = catalogue->balls[static_cast<size_t>(myCount)];
  skinName = r.name;
  price = r.price;
  needADSCount = r.needADSCount;
  finishLevel = r.finishLevel;
  is_Rare = r.is_Rare;
  ifRdmQua = r.ifRdmQua;
  nowScale = r.scale;
  // The figures above are already in place, so without render assets the entry can still be sold
  // and keeps the mesh and materials set in the scene.
  auto* assets = engine::RenderAssets::Current();
  if (!assets) return;
  nowMesh = assets->LoadMesh(r.mesh);
  if (!nowMesh)
    engine::Log::Error("[BallCommodity] {}: balls[{}].mesh: no mesh \"{}\"",
                       ShopCatalogue::kResource, myCount, r.mesh);
  // Names that fail to load are skipped, so the list can end up shorter than the record's, or
  // empty; SetMyBall copes with both.
  nowMat.clear();
  for (const std::string& name : r.materials) {
    if (auto m = assets->LoadMaterial(name))
      nowMat.push_back(std::move(m));
    else
      engine::Log::Error("[BallCommodity] {}: balls[{}].materials: no material \"{}\"",
                         ShopCatalogue::kResource, myCount, name);
  }
}

PlayCanvas* BallCommodity::Hud() {
  return shop_unlock::Hud(gameObject(), hud_);
}

// Looks only at the cached hud_ and does no lookup, so it returns 0 until Hud() has found one.
// BuyTheBall calls Hud() first for this reason.
int BallCommodity::timesInList() const {
  auto* hud = hud_.get();
  if (!hud) return 0;
  return static_cast<int>(std::count_if(hud->switchedOnSkins.begin(), hud->switchedOnSkins.end(),
                                        [this](const auto& r) { return r.get() == this; }));
}

void BallCommodity::OnEnable() {
  if (switchedOn == 1) shop_view::SetMark(gameObject(), true);
}

void BallCommodity::OnDisable() {
  // Only the mark goes; switchedOn is kept, so OnEnable can put the mark back.
  shop_view::SetMark(gameObject(), false);
}

bool BallCommodity::OnMessage(std::string_view name, const engine::MessageArg&) {
  if (name == "BuyTheBall") {
    BuyTheBall();
    return true;
  }
  if (name == "AdsGetBall") {
    AdsGetBall();
    return true;
  }
  return false;
}

void BallCommodity::ResetFromStore() {
  Hud();
  const int n = myCount;
  // Level unlock: acts on the configured state, before the stored one is read. An item the
  // store already holds as owned is left alone, so a skin the player switched off stays off.
  const int buildIndex = engine::Engine::Get().activeScene().build_index;
  // The comparison is strict: with finishLevel 5 the skin opens in build index 6, not in 5. A
  // finishLevel of 0 never opens this way.
  if (finishLevel > 0 && finishLevel < buildIndex && price == kLevelUnlockPrice &&
      PlayerPrefs::GetInt(StateKey(n), 0) != 1) {
    // BuyTheBall turns away the level-unlock price, so the price drops to 0 first. The purchase
    // writes its keys before LoadStoredState reads them below.
    price = 0;
    BuyTheBall();
  }

  shop_view::LoadStoredState(StateKey(n), AdsKey(n), n < kOwnedAtStart, ownership, needADSCount);
  if (!owned() && is_Rare)
    if (auto* shelf = ShopShelf::For(*this)) {
      // The shelf lists rare skins not yet owned. This method can run again on the same shelf, so
      // the search keeps the entry from being listed twice.
      auto& rare = shelf->myAllBallRare;
      if (std::find(rare.begin(), rare.end(), this) == rare.end()) rare.emplace_back(this);
    }
  shop_view::LockInfo lock{is_Rare, needADSCount, "", price};
  if (price == kLevelUnlockPrice) lock.level_label = "Level:" + std::to_string(finishLevel);
  shop_view::ShowLock(gameObject(), owned(), lock, priceUI.get(), buy_Sprite, finish_Sprite);

  auto* hud = hud_.get();
  if (PlayerPrefs::HasKey(StarKey(n))) {
    switchedOn = PlayerPrefs::GetInt(StarKey(n), 0);
    if (switchedOn == 1 && hud) hud->switchedOnSkins.emplace_back(this);
  } else if (n < kOwnedAtStart) {
    if (switchedOn == 1) {
      switchedOn = 0;
    } else {
      switchedOn = 1;
      if (hud) hud->switchedOnSkins.emplace_back(this);
    }
  }
  // Written for each item, also one that is off, so the next refresh finds the key and takes the
  // stored choice over the first-start default.
  PlayerPrefs::SetInt(StarKey(n), switchedOn);
  shop_view::SetMark(gameObject(), switchedOn == 1);
}

// Neither checks the list for this entry nor writes the store: the caller makes sure of the first
// and saves StarKey afterwards.
void BallCommodity::SwitchOn() {
  switchedOn = 1;
  if (auto* hud = Hud()) hud->switchedOnSkins.emplace_back(this);
  shop_view::SetMark(gameObject(), true);
}

void BallCommodity::BuyTheBall() {
  // The coins paid, the ownership and the switch reach the store together or not at all.
  PlayerPrefs::Batch purchase;
  PlayCanvas* hud = Hud();
  const int n = myCount;
  if (owned()) {
    if (needADSCount != 0) return;
    // Switching off needs at least two entries in the list. When this skin is the only one there,
    // the press falls through to the next test, finds it listed once and changes nothing.
    if (switchedOn == 1 && hud && hud->switchedOnSkins.size() >= 2) {
      switchedOn = 0;
      auto& list = hud->switchedOnSkins;
      if (auto it = std::find(list.begin(), list.end(), this); it != list.end()) list.erase(it);
      shop_view::SetMark(gameObject(), false);
    } else if (timesInList() == 0) {
      SwitchOn();
      shop_feedback::DressBallsInPlay(*this);
    }
    PlayerPrefs::SetInt(StarKey(n), switchedOn);
    return;
  }
  if (needADSCount > 0) return;
  // Debit comes last in the condition, so coins are taken only once the price has passed the other
  // tests.
  if (price == kLevelUnlockPrice || price < 0 || !CoinPurse::Debit(price)) {
    engine::Log::Info("没金币了或不能购买");
    shop_feedback::Refused(priceUI.get(), price);
    return;
  }
  shop_feedback::Bought(*this);
  SwitchOn();
  ownership = 1;
  PlayerPrefs::SetInt(StateKey(n), ownership);
  PlayerPrefs::SetInt(StarKey(n), switchedOn);
  engine::Log::Info("[BallCommodity] bought ball skin {} ({}) for {} coins", n, skinName, price);
  if (is_Rare)
    if (auto* shelf = ShopShelf::For(*this)) std::erase(shelf->myAllBallRare, this);
  shop_view::ShowBought(gameObject(), finish_Sprite, priceUI.get());
  shop_feedback::DressBallsInPlay(*this);
}

void BallCommodity::AdsGetBall() {
  shop_ads::AdsGetBall(Hud(), *this);
}

void BallCommodity::VideoFinished(bool result) {
  shop_unlock::VideoFinished(*this, result);
}

void BallCommodity::SetMyBall(engine::GameObject& ball) {
  auto& rnd = engine::Engine::Get().random();
  if (ifRdmQua) {
    const float x = rnd.Range(0.0f, 360.0f), y = rnd.Range(0.0f, 360.0f);
    const float z = rnd.Range(0.0f, 360.0f);
    ball.transform().SetEulerAngles(engine::Vec3{x, y, z});
  }
  if (nowMesh) {
    // A ball placed without a look of its own gets one to wear the skin on.
    auto* filter = ball.GetComponent<engine::MeshFilter>();
    if (!filter) filter = ball.AddComponent<engine::MeshFilter>();
    // The test is for the base Renderer, so a ball that already has another kind of renderer does
    // not get a second one.
    if (!ball.GetComponent<engine::Renderer>()) ball.AddComponent<engine::MeshRenderer>();
    filter->SetMesh(nowMesh);
  }
  // Replaces the ball's own scale instead of multiplying it, and applies even when the skin has no
  // mesh.
  ball.transform().SetLocalScale(nowScale);
  auto* colour = ball.GetComponent<SandBall>();
  if (!colour || nowMat.empty()) return;
  // A single material is assigned without using up a random number. With three, the draw gives
  // index 0, 1 or 2.
  if (nowMat.size() == 1)
    colour->ballMat = nowMat[0];
  else
    colour->ballMat = nowMat[static_cast<size_t>(rnd.Range(0, static_cast<int>(nowMat.size())))];
}

}  // namespace Kavro
