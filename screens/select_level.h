// SelectLevel: the level grid of the sand-ball mode, one numbered button for each shipped level
// (LevelRange), made once from `buttonPrefeb` under the scroll view's content. Every time the
// grid is enabled, buttons up to the last level played are interactable and the content scrolls
// to show that level's row (six buttons a row, 160 units a row); a tap on a locked cell says
// which level opens it, and each won cell shows its best stars.
// Each cell shows its state: locked (dimmed, its "Lock" child shown), open (bright) or finished
// (won at least once: its "Check" child shown). The cell template decides what those children
// look like; the button colours of the states are scene fields. A tapped selectable level opens its
// scene (the level number is the scene's build index) and closes the grid, unless the level gate
// refuses it: then the grid stays open and the player is told why (screens/level_refusal.h). The
// selection record is the session's (SessionState::levelSelection); without one only level 1 is
// open. SelectSetButton opens and closes the grid.
#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/scroll_rect.h"

namespace Kavro {

class SelectLevel : public engine::Component {
  KAVRO_COMPONENT(SelectLevel)
 public:
  enum class CellState { locked, open, finished };
  static constexpr int kPerRow = 6;
  static constexpr float kRowHeight = 160;

  std::vector<engine::Ref<engine::Button>> levelButtton;
  engine::Ref<engine::GameObject> levelUI;
  engine::Ref<engine::GameObject> buttonPrefeb;
  engine::Ref<engine::ScrollRect> scrollView;  // whose content holds the buttons
  bool hasButtons = false;
  engine::Color lockedColor{0.55f, 0.58f, 0.66f, 1};
  engine::Color openColor = engine::Color::White();
  engine::Color finishedColor{0.85f, 1.0f, 0.88f, 1};

  void Fields(engine::FieldIO& io) override;
  void OnEnable() override;
  void LevelSelect();
  void ClickButton(int i);
  // The content's scroll offset for the last level played: its row second from the top, so the
  // row of levels finished just before it shows above it.
  static float ScrollY(int lastPlayLevel) {
    const int row = (std::max(1, lastPlayLevel) - 1) / kPerRow;
    return static_cast<float>(std::max(0, row - 1)) * kRowHeight;
  }
  // Level `level` with the given last level played.
  static CellState StateOf(int level, int lastPlayLevel);
  void ShowCellState(engine::GameObject& cell, CellState state, bool current) const;
  // A tap on a locked cell: the message box says which level opens it.
  void LockedTapped(int i);

 private:
  int LastPlayLevel() const;
  int LevelOf(const engine::GameObject& cell) const;
  // The cell's row of stars: the best a win earned there (LevelStars); hidden with none.
  void ShowStars(engine::GameObject& cell, int stars) const;
};

class SelectSetButton : public engine::Component {
  KAVRO_COMPONENT(SelectSetButton)
 public:
  engine::Ref<engine::GameObject> levelUI;
  void Fields(engine::FieldIO& io) override { io("levelUI", levelUI); }
  bool OnMessage(std::string_view name, const engine::MessageArg& arg) override;
  void ClickSelectButton() {
    if (levelUI) levelUI->SetActive(true);
  }
  void CloseSelectButton() {
    if (levelUI) levelUI->SetActive(false);
  }
};

}  // namespace Kavro
