// StagePicker: the horizontal strip of stage pages (data name "StagePicker2"), one page in front
// at a time with its neighbours' edges in view. The player drags the strip (the page follows the
// finger; on release it snaps to the page nearest the centre, a fling carrying it further) or
// taps the arrows; a snap eases out over sqrt(distance) x 0.01 + 0.2 seconds. The page that
// comes to the front grows its cells in a cascade and the one that leaves shrinks them.
//
// An unlock replay starts on the page before the unlocked stage with the arrows and close
// button hidden, scrolls to the new stage after 0.5 s and 1.2 s later unlocks its page (lock
// away, stars); only then can the player drag or tap again.
//
// It runs on unscaled time: the menu moves whatever the game's clock does.
//
// Scene fields: "strip" (the object the pages go under, anchored at the picker's left edge),
// "leftButton", "rightButton", "closeButton" (objects), "pageLabel" (Text: "2 / 4"),
// "pageWidth", "pageGap", "speedFactor" (13).
#pragma once

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/graphic.h"
#include "modes/basket/stage_page.h"

namespace Kavro {

class StagePicker : public engine::Component, public engine::IDragHandler {
  KAVRO_COMPONENT(StagePicker)
 public:
  static constexpr float kUnlockScrollWait = 0.5f, kUnlockRevealWait = 1.2f;

  engine::Ref<engine::GameObject> strip, leftButton, rightButton, closeButton;
  engine::Ref<engine::Text> pageLabel;
  float pageWidth = 900, pageGap = 40;
  float speedFactor = 13;

  std::vector<engine::Ref<StagePage>> stageSections;
  float speedX = 0, margin = 0, scale = 1;
  int index = 0, lastIndex = 0;
  bool free = false;
  float aimPosX = 0, fromPosX = 0, fromTime = 0, scrollDuration = 0;
  engine::Vec2 pos;

  void Fields(engine::FieldIO& io) override;
  void Update() override;
  bool OnMessage(std::string_view name, const engine::MessageArg& arg) override;

  // Removes every page and measures the view: the margin that centres a page.
  void Init();
  // A page for the next stage, placed after the others on the strip.
  void AddPage(StagePage& page);
  // Puts page `stageId` - 1 in front at once (the first page when it names none), the others
  // hidden. With no pages it logs the missing stage and positions nothing.
  void Setup(int stageId, int levelId);
  // The unlock replay of stage `stageId` (from 2; the first stage has no page before it and is
  // simply shown).
  void Unlock(int stageId, int levelId);
  void ScrollToIndex(int toIndex);
  void LeftButtonTapped();
  void RightButtonTapped();
  bool replaying() const { return unlockClock_ >= 0; }

  void OnBeginDrag(const engine::PointerEventData& e) override;
  void OnDrag(const engine::PointerEventData& e) override;
  void OnEndDrag(const engine::PointerEventData& e) override;

  // The page a drag that ends at strip position `posX` with speed `speed` snaps to: the one
  // whose x is nearest margin - posX - speedFactor x speed (the earlier one on a tie).
  static int SnapTarget(const std::vector<float>& pageX, float margin, float posX, float speed,
                        float speedFactor, int current);
  static float ScrollDuration(float fromX, float toX);
  float PageX(int i) const;

 private:
  void ApplyScroll();
  void Remeasure();
  void UpdateButtons();
  std::vector<float> PageXs() const;
  float unlockClock_ = -1;
  bool unlockScrolled_ = false;
};

}  // namespace Kavro
