/*
 * Switches the pages of the rewards window and shows the result card over them. Button messages,
 * Open and OnEnable all lead to ShowPage, which keeps page_, the active page object and the tab
 * tints in step. Page changes and closing first ask WheelTurning, which can refuse them.
 */
#include "economy/reward_window.h"

#include <algorithm>
#include "economy/coasting_wheel.h"
#include "economy/lucky_turntable.h"
#include "economy/prize_roll.h"

#include "engine/render/render_assets.h"

namespace Kavro {

namespace {
constexpr engine::Color kTabOpen{1, 1, 1, 1};
constexpr engine::Color kTabClosed{0.78f, 0.74f, 0.7f, 1};
}  // namespace

void RewardWindow::Fields(engine::FieldIO& io) {
  io("pages", pages)("tabs", tabs)("result", result)("resultText", resultText);
  io("resultPicture", resultPicture)("wheel", wheel);
  io("coastingWheel", coastingWheel)("rollWheel", rollWheel);
}

void RewardWindow::OnEnable() {
  ShowPage(page_);
}

bool RewardWindow::OnMessage(std::string_view name, const engine::MessageArg&) {
  if (name == "ShowDaily")
    ShowPage(kDaily);
  else if (name == "ShowTimed")
    ShowPage(kTimed);
  else if (name == "ShowWheel")
    ShowPage(kWheel);
  else if (name == "NextWheel")
    StepWheel(1);
  else if (name == "PreviousWheel")
    StepWheel(-1);
  else if (name == "Close")
    Close();
  else if (name == "CloseResult") {
    if (result) result->SetActive(false);
  } else
    return false;
  return true;
}

// Besides answering, this writes the wait text on the wheel that is turning, so call it only when
// about to refuse an action.
bool RewardWindow::WheelTurning() const {
  constexpr const char* kWait = "Wait for the wheel to stop.";
  if (wheel && wheel->CurState() != LuckyTurntable::State::None) {
    if (wheel->statusText) wheel->statusText->text = kWait;
    return true;
  }
  if (coastingWheel && coastingWheel->Turning()) {
    if (coastingWheel->statusText) coastingWheel->statusText->text = kWait;
    return true;
  }
  if (rollWheel && rollWheel->Turning()) {
    if (rollWheel->resultTxt) rollWheel->resultTxt->text = kWait;
    return true;
  }
  return false;
}

void RewardWindow::StepWheel(int step) {
  if (page_ < kWheel) return;
  const int count = std::min(kWheelPages, static_cast<int>(pages.size()) - kWheel);
  if (count <= 0) return;
  // Adding count before the second remainder keeps a backward step from going negative: from page
  // 2 with three wheel pages, step -1 gives -1, then 2, so page 4 opens.
  ShowPage(kWheel + ((page_ - kWheel + step) % count + count) % count);
}

void RewardWindow::Open(int page) {
  // Set before activation so that OnEnable shows the requested page; ShowPage then sees no change
  // of page and skips the turning check.
  page_ = page;
  gameObject().SetActive(true);
  ShowPage(page);
}

void RewardWindow::ShowPage(int page) {
  if (page < 0 || page >= static_cast<int>(pages.size())) return;
  if (page != page_ && WheelTurning()) return;
  page_ = page;
  if (result) result->SetActive(false);
  for (int k = 0; k < static_cast<int>(pages.size()); ++k)
    if (pages[k]) pages[k]->SetActive(k == page);
  // The wheel pages share the last tab, so page 4 lights tab 2.
  for (int k = 0; k < static_cast<int>(tabs.size()); ++k)
    if (tabs[k]) tabs[k]->color = k == std::min<int>(page, kWheel) ? kTabOpen : kTabClosed;
}

void RewardWindow::Close() {
  if (WheelTurning()) return;
  gameObject().SetActive(false);
}

void RewardWindow::ShowResult(const std::string& text, const std::string& sprite) {
  if (!result) return;
  result->SetActive(true);
  if (resultText) resultText->text = text;
  if (resultPicture) {
    auto* assets = engine::RenderAssets::Current();
    resultPicture->sprite = assets && !sprite.empty() ? assets->LoadSprite(sprite) : nullptr;
    resultPicture->color = engine::Color::White();
    resultPicture->gameObject().SetActive(resultPicture->sprite != nullptr);
  }
}

void RewardWindow::ShowResult(const std::string& text, const engine::Image& picture) {
  // The empty sprite name sets the text and clears the picture; the shop's sprite and tint must
  // follow, as that call resets the colour to white.
  ShowResult(text, std::string());
  if (!resultPicture) return;
  resultPicture->sprite = picture.sprite;
  resultPicture->color = picture.color;
  resultPicture->gameObject().SetActive(picture.sprite != nullptr);
}

}  // namespace Kavro
