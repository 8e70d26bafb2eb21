// RewardWindow: the rewards window of the reward centre (the first child of the "Daily Rewards
// Portrait" resource, which the HUD's gift button shows). Pages behind three tabs (the daily
// calendar, the timed gift, the wheels) and a result card that shows what a claim gave. The
// wheels tab holds three wheel pages (the lucky wheel, the coasting wheel, the coin roll), which
// the arrows on each page step through. While a wheel turns the window stays on its page: a tab,
// an arrow or the close button says so instead.
//
// Scene fields: "pages" (daily, timed, lucky wheel, coasting wheel, roll), "tabs" (their buttons'
// images, tinted to show the page open), "result", "resultText", "resultPicture", "wheel",
// "coastingWheel", "rollWheel". Button messages: "ShowDaily", "ShowTimed", "ShowWheel",
// "NextWheel", "PreviousWheel", "Close", "CloseResult".
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"

namespace Kavro {

class CoastingWheel;
class LuckyTurntable;
class PrizeRoll;

class RewardWindow : public engine::Component {
  KAVRO_COMPONENT(RewardWindow)
 public:
  enum Page { kDaily = 0, kTimed = 1, kWheel = 2, kCoasting = 3, kRoll = 4 };
  static constexpr int kWheelPages = 3;

  std::vector<engine::Ref<engine::GameObject>> pages;
  std::vector<engine::Ref<engine::Image>> tabs;
  engine::Ref<engine::GameObject> result;
  engine::Ref<engine::Text> resultText;
  engine::Ref<engine::Image> resultPicture;
  engine::Ref<LuckyTurntable> wheel;
  engine::Ref<CoastingWheel> coastingWheel;
  engine::Ref<PrizeRoll> rollWheel;

  void Fields(engine::FieldIO& io) override;
  void OnEnable() override;
  bool OnMessage(std::string_view name, const engine::MessageArg& arg) override;

  // Opens the window on `page`.
  void Open(int page);
  void ShowPage(int page);
  // The next (`step` 1) or previous (-1) wheel page, from a wheel page.
  void StepWheel(int step);
  void Close();
  // The result card, over the page: `text` and the picture named `sprite` (none: no picture).
  void ShowResult(const std::string& text, const std::string& sprite);
  // The same with a picture as the shop shows an item.
  void ShowResult(const std::string& text, const engine::Image& picture);
  int page() const { return page_; }

 private:
  bool WheelTurning() const;
  int page_ = kDaily;
};

}  // namespace Kavro
