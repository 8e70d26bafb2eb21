// What the shop shows as the player taps it: the balance counts down to the purse's figure after
// a purchase (and up after a credit, even one landing mid-count), the selection tick follows the
// taps on owned items and survives the panels being hidden and shown, and the balls list sits in
// a viewport that clips it and scrolls it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "tests/economy/shop_fixture.h"

namespace shop_display_test {
namespace {

using Kavro::CoinUIShow;
using shop_test::ShopTest;

class ShopDisplayTest : public ShopTest {
 protected:
  // The coin counter of the HUD, as the canvas carries it.
  CoinUIShow* AddCoinCounter() {
    auto* counter = hud->gameObject().AddComponent<CoinUIShow>();
    counter->shopCoin_UI =
        eng_->CreateObject("ShopCoins", &hud->transform())->AddComponent<engine::Text>();
    counter->UpdateUI();
    return counter;
  }
  // The figures the counter shows, frame by frame, for `seconds`.
  std::vector<long long> Shown(const CoinUIShow& counter, float seconds) {
    std::vector<long long> out;
    for (float t = 0; t < seconds; t += 1.0f / 60) {
      Step();
      out.push_back(std::stoll(counter.shopCoin_UI->text));
    }
    return out;
  }
  void ShowPanels(bool on) {
    for (const auto& panel : shelf()->panels) panel->SetActive(on);
    Step();
  }
  static bool Ticked(const engine::Component& entry) {
    return entry.transform().GetChild(0)->gameObject().activeSelf();
  }
};

TEST_F(ShopDisplayTest, APurchaseCountsTheBalanceDownToThePurse) {
  StartLevel();
  SetCoins(1000);
  CoinUIShow* counter = AddCoinCounter();
  ASSERT_EQ(counter->shopCoin_UI->text, "1000");
  const int n =
      FindBall([](auto& b) { return b.price > 100 && b.needADSCount == 0 && !b.is_Rare; });
  ASSERT_GE(n, 0);
  const int price = Ball(n)->price;
  Ball(n)->BuyTheBall();
  ASSERT_EQ(Coins(), 1000 - price);
  const std::vector<long long> shown = Shown(*counter, 1.0f);
  EXPECT_GT(shown.front(), Coins()) << "the fall is counted, not jumped";
  for (size_t k = 1; k < shown.size(); ++k) EXPECT_LE(shown[k], shown[k - 1]) << "frame " << k;
  EXPECT_EQ(shown.back(), Coins());
  EXPECT_EQ(counter->shownCoins(), Coins());
}

// A credit arriving while a purchase is still counting down: the count turns round from where
// the labels are and still ends on the purse's figure.
TEST_F(ShopDisplayTest, ACreditMidCountStillEndsOnThePurse) {
  StartLevel();
  SetCoins(2000);
  CoinUIShow* counter = AddCoinCounter();
  const int n = FindCar([](auto& c) { return c.price > 100 && c.needADSCount == 0 && !c.is_Rare; });
  ASSERT_GE(n, 0);
  Car(n)->BuyTheCar();
  Shown(*counter, CoinUIShow::kCountSeconds / 2);
  const long long midway = counter->shownCoins();
  EXPECT_GT(midway, Coins());
  ASSERT_TRUE(Kavro::CoinPurse::Credit(5000));
  const std::vector<long long> shown = Shown(*counter, 1.0f);
  EXPECT_GE(shown.front(), midway);
  EXPECT_EQ(shown.back(), Coins());
}

TEST_F(ShopDisplayTest, TheTickFollowsTapsOnOwnedItems) {
  StartLevel();
  SetCoins(100000);
  ShowPanels(true);
  // Vehicles: an owned one tapped becomes current and takes the tick; tapping it again keeps it.
  const int car =
      FindCar([](auto& c) { return c.price > 100 && c.needADSCount == 0 && !c.is_Rare; });
  ASSERT_GE(car, 1);
  Car(car)->BuyTheCar();
  EXPECT_TRUE(Ticked(*Car(car)));
  EXPECT_FALSE(Ticked(*Car(0)));
  for (int tap = 0; tap < 2; ++tap) {
    Car(0)->BuyTheCar();
    EXPECT_TRUE(Ticked(*Car(0))) << "tap " << tap;
    EXPECT_FALSE(Ticked(*Car(car))) << "tap " << tap;
  }
  // Balls: owned skins switch on and off, the tick with them; the last one on keeps its tick.
  for (int n : {1, 2}) Ball(n)->BuyTheBall();
  EXPECT_FALSE(Ticked(*Ball(1)));
  EXPECT_FALSE(Ticked(*Ball(2)));
  ASSERT_TRUE(Ticked(*Ball(0)));
  Ball(0)->BuyTheBall();
  EXPECT_TRUE(Ticked(*Ball(0))) << "the last skin on stays on";
  Ball(2)->BuyTheBall();
  EXPECT_TRUE(Ticked(*Ball(2)));
  // The panels hidden and shown again (a tab switch, the shop closed and opened).
  ShowPanels(false);
  ShowPanels(true);
  EXPECT_TRUE(Ticked(*Car(0)));
  EXPECT_FALSE(Ticked(*Car(car)));
  EXPECT_TRUE(Ticked(*Ball(0)));
  EXPECT_TRUE(Ticked(*Ball(2)));
  EXPECT_FALSE(Ticked(*Ball(1)));
}

// The balls list is taller than its panel: it lies in a scroll viewport inside the panel, below
// the title, so the part out of view is clipped rather than drawn over the tabs.
TEST_F(ShopDisplayTest, TheBallsListScrollsInsideItsPanel) {
  StartLevel();
  engine::GameObject& content = *shelf()->ballContent;
  engine::Transform* viewport = content.transform().parent();
  ASSERT_NE(viewport, nullptr);
  auto* scroll = viewport->gameObject().GetComponent<engine::ScrollRect>();
  ASSERT_NE(scroll, nullptr) << "the balls list has no scroll viewport";
  EXPECT_EQ(scroll->content.get(), &content);
  const auto* view = viewport->gameObject().GetComponent<engine::RectTransform>();
  const auto* list = content.GetComponent<engine::RectTransform>();
  const auto* panel = viewport->parent()->gameObject().GetComponent<engine::RectTransform>();
  ASSERT_TRUE(view && list && panel);
  EXPECT_GT(list->sizeDelta.y, view->sizeDelta.y) << "the list needs scrolling";
  // Every entry fits in the list's own height.
  float entries = 0;
  for (int k = 0; k < content.transform().childCount(); ++k)
    entries += content.transform()
                   .GetChild(k)
                   ->gameObject()
                   .GetComponent<engine::RectTransform>()
                   ->sizeDelta.y;
  EXPECT_GE(list->sizeDelta.y, entries);
  // The viewport lies inside the panel.
  EXPECT_LE(std::abs(view->anchoredPosition.y) + view->sizeDelta.y / 2, panel->sizeDelta.y / 2);
  EXPECT_LE(view->sizeDelta.x, panel->sizeDelta.x);
}

}  // namespace
}  // namespace shop_display_test
