// The ad test screen without an ad layer, and the cross-promotion panel and icon.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/menu_ad_page.h"
#include "economy/sdk_demo.h"
#include "economy/show_in_game_icon.h"
#include "engine/core/log.h"
#include "game/ports/game_services.h"
#include "game/ports/url_opener.h"
#include "tests/support/engine_fixture.h"

namespace {

// Drives the ad test buttons, the promotion panel and the promotion icon by calling their handlers
// directly, then checks the log, the objects' visibility and the addresses opened. The fixture
// installs an opener that notes each address instead of launching anything, and the components
// reach it through the shared game services. That registration is a raw pointer, so the destructor
// puts the null service back before the opener dies.
class PromotionTest : public testing_support::EngineTest {
 protected:
  class NotingOpener : public Kavro::UrlOpener {
   public:
    explicit NotingOpener(std::vector<std::string>& opened) : opened_(opened) {}
    bool Open(const std::string& url) override {
      opened_.push_back(url);
      return true;
    }

   private:
    std::vector<std::string>& opened_;
  };
  PromotionTest() { Kavro::GameServices::Current().urls = &opener_; }
  ~PromotionTest() override {
    Kavro::GameServices::Current().urls = Kavro::GameServices::Nulls().urls;
  }
  std::vector<std::string> opened;
  // Must stay declared after the list, because it keeps a reference to it.
  NotingOpener opener_{opened};
};

TEST_F(PromotionTest, AdTestButtonsReportFailureWhenNoAdIsReady) {
  auto* demo = eng().CreateObject("SDKDemo")->AddComponent<Kavro::SDKDemo>();
  engine::LogCapture log;
  demo->onClickInterstitialAd();
  demo->onClickRewardvideoAd();
  demo->onClickRefreshBannerAd();
  const std::vector<std::string> expected = {"Show InterstitialAd ...", "Show InterstitialAd fail",
                                             "Show RewardvideoAd ...", "Show RewardvideoAd fail"};
  const auto lines = log.lines();
  // The exact count matters: two lines for each of the first two buttons, and none for the banner
  // refresh.
  ASSERT_EQ(lines.size(), expected.size());
  for (size_t i = 0; i < lines.size(); ++i)
    EXPECT_NE(lines[i].find(expected[i]), std::string::npos) << lines[i];
  // A request with no ad ready is never reported as shown or rewarded.
  EXPECT_FALSE(log.Contains(" ok"));
}

TEST_F(PromotionTest, ThePanelHidesWhenItWakesAndOpensItsAddress) {
  auto* obj = eng().CreateObject("MenuAd");
  auto* page = obj->AddComponent<Kavro::MenuAdPage>();
  // The object was active when the component was added, so the panel woke and hid itself at once,
  // without a frame being run.
  EXPECT_FALSE(obj->activeSelf());
  EXPECT_EQ(Kavro::MenuAdPage::instance.get(), page);
  obj->SetActive(true);
  page->url = "https://example.org/promo";
  page->Openad();
  page->Close();
  EXPECT_FALSE(obj->activeSelf());
  EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/promo"});
  // With an empty address the button opens nothing, so the count stays at 1.
  page->url.clear();
  page->Openad();
  EXPECT_EQ(opened.size(), 1u);
}

TEST_F(PromotionTest, TheIconHidesWithoutLoadedIconsAndOpensItsLink) {
  auto* obj = eng().CreateObject("Icon");
  auto* icon = obj->AddComponent<Kavro::ShowInGameIcon>();
  EXPECT_FALSE(obj->activeSelf());
  icon->loadedlink = "https://example.org/icon";
  // The handler is called while the object is hidden and still opens the link.
  icon->OnButtonClick();
  EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/icon"});
}

}  // namespace
