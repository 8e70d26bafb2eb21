/*
 * Slides a strip of pages sideways so that one sits centred in the view. The strip's offset is
 * margin minus the page's x, and drags, arrow taps, snaps and the unlock replay all change that
 * offset and hand it to ApplyScroll. index names the page aimed at and lastIndex the one last
 * announced; a difference between them triggers Hide and Show. Init comes first, then AddPage for
 * each page, then Setup or Unlock, after which Update runs the easing and the replay clock.
 */
#include "modes/basket/stage_picker.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/ui/rect_transform.h"
#include "platform/util/nq_lerp.h"

namespace Kavro {

void StagePicker::Fields(engine::FieldIO& io) {
  io("strip", strip)("leftButton", leftButton)("rightButton", rightButton);
  io("closeButton", closeButton)("pageLabel", pageLabel);
  io("pageWidth", pageWidth, engine::Range{10, 10000})("pageGap", pageGap, engine::Range{0, 1000});
  io("speedFactor", speedFactor, engine::Range{0, 100});
}

void StagePicker::Init() {
  for (const auto& page : stageSections)
    if (page) engine::Engine::Get().DestroyImmediate(&page->gameObject());
  stageSections.clear();
  const auto* view = gameObject().GetComponent<engine::RectTransform>();
  // Without a measured width 1080 stands in: with pages 900 wide the margin is (1080 - 900) / 2 =
  // 90, and Remeasure corrects it once the view has a width.
  const float viewWidth = view && view->canvasRect().width > 0 ? view->canvasRect().width : 1080;
  margin = (viewWidth - pageWidth) / 2;
  const float screenWidth = view ? view->screenRect().width : 0;
  // Canvas units per screen pixel, which OnDrag needs to keep the page under the finger: a 1080
  // canvas on 540 pixels gives 2.
  scale = screenWidth > 0 ? viewWidth / screenWidth : 1;
  engine::Log::Info("scale:{}", scale);
  index = lastIndex = 0;
  free = false;
  // Ends a replay still running, so its clock cannot go on to unlock a page of the new set.
  unlockClock_ = -1;
  pos = {};
}

float StagePicker::PageX(int i) const {
  return static_cast<float>(i) * (pageWidth + pageGap);
}

std::vector<float> StagePicker::PageXs() const {
  std::vector<float> xs;
  for (size_t i = 0; i < stageSections.size(); ++i) xs.push_back(PageX(static_cast<int>(i)));
  return xs;
}

void StagePicker::AddPage(StagePage& page) {
  if (auto* rt = page.gameObject().GetComponent<engine::RectTransform>()) {
    rt->anchorMin = rt->anchorMax = {0, 0.5f};
    rt->pivot = {0, 0.5f};
    // The count before the append is the new page's index, so the third page lands at 2 x (900 +
    // 40) = 1880.
    rt->anchoredPosition = {PageX(static_cast<int>(stageSections.size())), 0};
    rt->sizeDelta.x = pageWidth;
  }
  stageSections.emplace_back(&page);
}

void StagePicker::ApplyScroll() {
  if (strip)
    if (auto* rt = strip->GetComponent<engine::RectTransform>()) rt->anchoredPosition = pos;
  if (index != lastIndex) {
    const auto count = static_cast<int>(stageSections.size());
    // Both indexes are checked because Setup on an empty strip can return with index naming a page
    // that does not exist.
    if (lastIndex >= 0 && lastIndex < count && stageSections[lastIndex])
      stageSections[lastIndex]->Hide();
    if (index >= 0 && index < count && stageSections[index]) stageSections[index]->Show();
    lastIndex = index;
  }
}

void StagePicker::UpdateButtons() {
  const auto count = static_cast<int>(stageSections.size());
  if (rightButton) rightButton->SetActive(index < count - 1);
  if (leftButton) leftButton->SetActive(index > 0);
  if (closeButton) closeButton->SetActive(true);
  if (pageLabel) pageLabel->text = count > 1 ? fmt::format("{} / {}", index + 1, count) : "";
}

void StagePicker::Setup(int stageId, int levelId) {
  const auto count = static_cast<int>(stageSections.size());
  if (stageId > 0) index = stageId - 1;
  if (index < 0 || index >= count) {
    engine::Log::Warning("Stage index {} does not exist, for level id: {}", stageId, levelId);
    if (count == 0) return;
    index = 0;
  }
  pos.x = margin - PageX(index);
  // Set before ApplyScroll so that it sees no page change; the loop below uses the instant ShowNow
  // and HideNow instead.
  lastIndex = index;
  aimPosX = pos.x;
  ApplyScroll();
  UpdateButtons();
  for (int i = 0; i < count; ++i)
    if (stageSections[i]) {
      if (i == index)
        stageSections[i]->ShowNow();
      else
        stageSections[i]->HideNow();
    }
}

void StagePicker::Unlock(int stageId, int levelId) {
  Setup(stageId, levelId);
  const auto count = static_cast<int>(stageSections.size());
  if (stageId < 2 || stageId > count) {
    // No page before it to start from: the stage is simply shown, unlocked.
    if (stageId >= 1 && stageId <= count && stageSections[stageId - 1])
      stageSections[stageId - 1]->Unlock();
    return;
  }
  // Both indexes name the new page while the strip stands at the one before it, so the replay's
  // scroll triggers no Show or Hide.
  index = lastIndex = stageId - 1;
  free = false;
  // The stage is open already; the replay shows it as it was until its lock comes off.
  if (stageSections[index]) stageSections[index]->Init(true, stageSections[index]->body());
  pos.x = margin - PageX(stageId - 2);
  ApplyScroll();
  // Must follow Setup, whose UpdateButtons switches these on.
  for (auto* button : {leftButton.get(), rightButton.get(), closeButton.get()})
    if (button) button->SetActive(false);
  for (int i = 0; i < count; ++i)
    if (i != index && stageSections[i]) stageSections[i]->HideNow();
  unlockClock_ = 0;
  unlockScrolled_ = false;
}

float StagePicker::ScrollDuration(float fromX, float toX) {
  // One page of 940 units takes about 0.51 s, four pages about 0.81 s.
  return std::sqrt(std::fabs(fromX - toX)) * 0.01f + 0.2f;
}

void StagePicker::ScrollToIndex(int toIndex) {
  index = toIndex;
  // Starting from the present offset lets a tap during a scroll change its aim without a jump.
  fromPosX = pos.x;
  fromTime = engine::Time::unscaledTime();
  aimPosX = margin - PageX(index);
  scrollDuration = ScrollDuration(fromPosX, aimPosX);
  free = true;
}

int StagePicker::SnapTarget(const std::vector<float>& pageX, float margin, float posX, float speed,
                            float factor, int current) {
  int best = current;
  float bestDistance = 10000;
  for (size_t i = 0; i < pageX.size(); ++i) {
    // With margin 90, pages at 0 and 940 and the strip at -400, the distances are 490 and 450, so
    // page 1 wins. A rightward speed of 20 at factor 13 adds 260, making them 230 and 710, and
    // page 0 wins.
    const float d = std::fabs(pageX[i] - margin + posX + factor * speed);
    if (d < bestDistance) {
      bestDistance = d;
      best = static_cast<int>(i);
    }
  }
  return best;
}

void StagePicker::Remeasure() {
  const auto* view = gameObject().GetComponent<engine::RectTransform>();
  if (!view || view->canvasRect().width <= 0) return;
  if (view->screenRect().width > 0) scale = view->canvasRect().width / view->screenRect().width;
  // The first layout, or a window of another shape: the pages keep their place in front.
  const float shift = (view->canvasRect().width - pageWidth) / 2 - margin;
  if (std::fabs(shift) < 0.5f) return;
  // Offset, aim and start all move by the same amount, so an ease under way keeps its course.
  margin += shift;
  pos.x += shift;
  aimPosX += shift;
  fromPosX += shift;
  ApplyScroll();
}

void StagePicker::Update() {
  Remeasure();
  if (unlockClock_ >= 0) {
    unlockClock_ += engine::Time::unscaledDeltaTime();
    if (!unlockScrolled_ && unlockClock_ >= kUnlockScrollWait) {
      unlockScrolled_ = true;
      ScrollToIndex(index);
    }
    if (unlockClock_ >= kUnlockScrollWait + kUnlockRevealWait) {
      unlockClock_ = -1;
      if (index < static_cast<int>(stageSections.size()) && stageSections[index])
        stageSections[index]->Unlock();
      ApplyScroll();
      UpdateButtons();
      free = true;
    }
  }
  if (!free) return;
  const float t = engine::Time::unscaledTime() - fromTime;
  if (t < scrollDuration) {
    pos.x = pqutil::NQLerp::EaseOutCubic(fromPosX, aimPosX, t, scrollDuration);
    ApplyScroll();
  } else if (pos.x != aimPosX) {
    // Lands exactly on the aim; from then on the two are equal and later frames do nothing, though
    // free stays true.
    pos.x = aimPosX;
    ApplyScroll();
    UpdateButtons();
  }
}

void StagePicker::OnBeginDrag(const engine::PointerEventData&) {
  if (replaying()) return;
  // Stops the ease, or Update would pull the strip away from the finger.
  free = false;
  speedX = 0;
  ApplyScroll();
}

void StagePicker::OnDrag(const engine::PointerEventData& e) {
  if (replaying()) return;
  free = false;
  // A running average of the movement per drag event, in canvas units: two moves of 10 at scale 1
  // give 3, then 5.1.
  speedX = speedX * 0.7f + e.delta.x * 0.3f * scale;
  pos.x += scale * e.delta.x;
  ApplyScroll();
}

void StagePicker::OnEndDrag(const engine::PointerEventData&) {
  if (replaying() || stageSections.empty()) return;
  ScrollToIndex(SnapTarget(PageXs(), margin, pos.x, speedX, speedFactor, index));
  UpdateButtons();
}

void StagePicker::LeftButtonTapped() {
  if (replaying() || stageSections.empty()) return;
  // index is already the aim of a running scroll, so two quick taps go back two pages.
  ScrollToIndex(std::max(0, index - 1));
  UpdateButtons();
}

void StagePicker::RightButtonTapped() {
  if (replaying() || stageSections.empty()) return;
  ScrollToIndex(std::min(static_cast<int>(stageSections.size()) - 1, index + 1));
  UpdateButtons();
}

bool StagePicker::OnMessage(std::string_view name, const engine::MessageArg&) {
  if (name == "LeftButtonTapped")
    LeftButtonTapped();
  else if (name == "RightButtonTapped")
    RightButtonTapped();
  else
    return false;
  return true;
}

}  // namespace Kavro
