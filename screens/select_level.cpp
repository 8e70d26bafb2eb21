/*
 * Builds the grid of level cells on the first enable and refreshes it on each later one. OnEnable
 * reads the last playable level from the session, creates the cells from the template if needed,
 * then gives every cell its state, look and stars and scrolls to the current row. Taps come back
 * through ClickButton or LockedTapped with the cell's zero-based index, while states, scenes and
 * stars use level numbers starting at 1. Cells are matched to levels by their position in
 * levelButtton, so its order must stay the creation order.
 */
#include "screens/select_level.h"

#include <algorithm>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/render_assets.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "game/database/resume_progress.h"
#include "game/level/level_range.h"
#include "game/session/session_state.h"
#include "screens/level_refusal.h"
#include "screens/level_stars.h"
#include "screens/message_box.h"

namespace Kavro {

void SelectLevel::Fields(engine::FieldIO& io) {
  io("levelUI", levelUI)("buttonPrefeb", buttonPrefeb)("scrollView", scrollView);
  // The stored names differ from the members: "normalColor" fills openColor and "solvedColor"
  // fills finishedColor. Renaming a string here would cut it off from values saved under the old
  // name.
  io("lockedColor", lockedColor)("normalColor", openColor)("solvedColor", finishedColor);
}

// The lock is tested before the win record, so a win recorded beyond lastPlayLevel still shows as
// locked. With lastPlayLevel 7, level 8 is locked, and level 7 is finished if it was won,
// otherwise open.
SelectLevel::CellState SelectLevel::StateOf(int level, int lastPlayLevel) {
  if (level > lastPlayLevel) return CellState::locked;
  return ResumeProgress::Finished(level) ? CellState::finished : CellState::open;
}

int SelectLevel::LastPlayLevel() const {
  const auto& level = SessionState::Current().levelSelection;
  return level ? level->lastPlayLevel : 1;
}

void SelectLevel::OnEnable() {
  const int last = LastPlayLevel();
  // Without a scroll view or its content the cells go under this object itself, and the scrolling
  // step further down is skipped so that the grid's own rectangle is not moved.
  engine::GameObject* content =
      scrollView && scrollView->content ? scrollView->content.get() : &gameObject();
  auto& eng = engine::Engine::Get();
  const int count = LevelRange::Count();
  for (int i = 0; i < count; ++i) {
    if (!hasButtons) {
      if (!buttonPrefeb) {
        engine::Log::Error("[SelectLevel] no button template; the grid stays empty");
        break;
      }
      engine::GameObject* copy = eng.Instantiate(*buttonPrefeb, &content->transform());
      copy->SetActive(true);
      copy->SetName("LevelButton" + std::to_string(i + 1));
      if (auto* label = copy->transform().Find("Text"))
        if (auto* text = label->gameObject().GetComponent<engine::Text>())
          text->text = std::to_string(i + 1);
      if (auto* rect = copy->GetComponent<engine::RectTransform>()) {
        const int row = i / kPerRow, col = i % kPerRow;
        rect->anchorMin = rect->anchorMax = {0.5f, 1};
        // 2.5 is the middle of columns 0 to 5, which centres the row on the anchor at the top
        // centre. Index 7 is row 1, column 1: x = (1 - 2.5) * 160 = -240 and y = -(160 + 100) =
        // -260.
        rect->anchoredPosition = {(static_cast<float>(col) - 2.5f) * kRowHeight,
                                  -(static_cast<float>(row) * kRowHeight + 100)};
      }
      auto* button = copy->GetComponent<engine::Button>();
      if (!button) button = copy->AddComponent<engine::Button>();
      button->AddListener([this, i] { ClickButton(i); });
      // A locked cell's own cover takes its taps, so the player hears why it stays shut.
      if (auto* cover = copy->transform().Find("LockedTap"))
        if (auto* tap = cover->gameObject().GetComponent<engine::Button>())
          tap->AddListener([this, i] { LockedTapped(i); });
      // The button must be in the list before ShowCellState runs below, because LevelOf finds the
      // cell's level by searching this list.
      levelButtton.push_back(button);
    }
    if (i < static_cast<int>(levelButtton.size()) && levelButtton[i]) {
      // i starts at 0, so i < last covers the same levels that StateOf leaves unlocked: with last
      // 3, indexes 0 to 2 are levels 1 to 3. Change both tests together.
      levelButtton[i]->interactable = i < last;
      ShowCellState(levelButtton[i]->gameObject(), StateOf(i + 1, last), i + 1 == last);
    }
  }
  if (content != &gameObject())
    if (auto* rect = content->GetComponent<engine::RectTransform>()) {
      // Placed afresh on every enable, whatever the player scrolled to before. For last level 20
      // the row is 19 / 6 = 3, and one row less gives 2 * 160 = 320; levels 1 to 12 give 0.
      rect->anchoredPosition = {0, ScrollY(last)};
      if (scrollView) scrollView->offset = {0, 0};
    }
  hasButtons = true;
}

void SelectLevel::ShowCellState(engine::GameObject& cell, CellState state, bool current) const {
  // A locked cell is dimmed with a padlock instead of its number, a finished one wears a check,
  // and the level to play next is green, so the player finds it at a glance.
  const engine::Color colours[] = {lockedColor, openColor, finishedColor};
  const bool locked = state == CellState::locked;
  if (auto* image = cell.GetComponent<engine::Image>()) {
    // The state's numeric value indexes the array above, so the order of CellState and of the
    // colours must match.
    image->color = colours[static_cast<int>(state)];
    if (auto* assets = engine::RenderAssets::Current(); assets && image->sprite)
      if (auto face = assets->LoadSprite(current ? "ui/button_primary" : "ui/button_secondary"))
        image->sprite = face;
  }
  if (auto* lock = cell.transform().Find("Lock")) lock->gameObject().SetActive(locked);
  if (auto* label = cell.transform().Find("Text")) label->gameObject().SetActive(!locked);
  if (auto* check = cell.transform().Find("Check"))
    check->gameObject().SetActive(state == CellState::finished);
  if (auto* cover = cell.transform().Find("LockedTap")) cover->gameObject().SetActive(locked);
  ShowStars(cell, locked ? 0 : LevelStars::Best(LevelOf(cell)));
}

// Compares object identity, not names. Returns 0 for a cell that is not in the list, which is no
// level's number.
int SelectLevel::LevelOf(const engine::GameObject& cell) const {
  for (int i = 0; i < static_cast<int>(levelButtton.size()); ++i)
    if (levelButtton[i] && &levelButtton[i]->gameObject() == &cell) return i + 1;
  return 0;
}

void SelectLevel::ShowStars(engine::GameObject& cell, int stars) const {
  engine::Transform* row = cell.transform().Find("Stars");
  if (!row) return;
  row->gameObject().SetActive(stars > 0);
  auto* assets = engine::RenderAssets::Current();
  // The row's visibility is already set by now, so a cell without stars is hidden even when no
  // render assets are there.
  if (!assets || stars <= 0) return;
  for (int k = 1; k <= 3; ++k)
    if (engine::Transform* star = row->Find("Star" + std::to_string(k)))
      if (auto* image = star->gameObject().GetComponent<engine::Image>())
        image->sprite = assets->LoadSprite(k <= stars ? "ui/star_gold" : "ui/star_empty");
}

void SelectLevel::LockedTapped(int i) {
  // Raised to at least 1, so a record holding 0 still names a level that exists.
  const std::string why = "Win level " + std::to_string(std::max(1, LastPlayLevel())) +
                          " to open level " + std::to_string(i + 1);
  engine::Log::Info("[SelectLevel] {}", why);
  if (pqutil::MessageBox* box = pqutil::MessageBox::Singleton()) box->Show(why);
}

void SelectLevel::LevelSelect() {
  for (int i = 0; i < static_cast<int>(levelButtton.size()); ++i)
    if (levelButtton[i]) levelButtton[i]->AddListener([this, i] { ClickButton(i); });
}

void SelectLevel::ClickButton(int i) {
  const int k = i + 1;
  const auto& level = SessionState::Current().levelSelection;
  if (!level) return;
  // Selectability is checked in the session's own map, apart from the button's interactable flag:
  // a level that is missing there or marked false is ignored silently. The level gate comes next,
  // then the scene load, and the grid closes only after both have succeeded.
  const auto it = level->isSelect.find(k);
  if (it == level->isSelect.end() || !it->second) return;
  if (!MayPlayLevel(k, "[SelectLevel]")) return;
  if (!engine::Engine::Get().LoadScene(k)) return;
  engine::Log::Info("LoadScene:{}Success!", k);
  if (levelUI) levelUI->SetActive(false);
}

// Returns false for names it does not handle. "ClickSelectButton" is also what the pause panel's
// home button sends to the level grid when no home scene opens.
bool SelectSetButton::OnMessage(std::string_view name, const engine::MessageArg&) {
  if (name == "ClickSelectButton")
    ClickSelectButton();
  else if (name == "CloseSelectButton")
    CloseSelectButton();
  else
    return false;
  return true;
}

}  // namespace Kavro
