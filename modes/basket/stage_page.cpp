/*
 * Builds and animates one stage's page: its title and art, a grid of level cells, and the star
 * burst of an unlock. Setup empties the page, then AddCell appends cells whose place follows from
 * how many are already there, so they must be added in display order. Init sets the locked look,
 * and Unlock later removes it and starts the stars that Update moves. The cells list is shared by
 * the cascades and by the search for the next level to play.
 */
#include "modes/basket/stage_page.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/time.h"
#include "engine/render/render_assets.h"
#include "engine/ui/rect_transform.h"

namespace Kavro {

void StagePage::Fields(engine::FieldIO& io) {
  io("illustration", illustration)("background", background)("lockImage", lockImage);
  io("stageTitle", stageTitle)("stageBody", stageBody)("levelGrid", levelGrid);
  io("levelCellPrefab", levelCellPrefab)("nextLevelButton", nextLevelButton)("party", party);
  io("starSprite", starSprite);
  io("columns", columns, engine::Range{1, 12})("cellSize", cellSize, engine::Range{10, 1000});
  io("cellGap", cellGap, engine::Range{0, 500});
}

void StagePage::Setup(int id, int stageNumber, const std::string& title, const std::string& art,
                      const LocalDB::Stage& record) {
  // Old cells are destroyed before the list is cleared, because the list is how the page finds
  // them. Leaving them in it would also push the new cells further down the grid.
  for (const auto& cell : cells)
    if (cell) engine::Engine::Get().DestroyImmediate(&cell->gameObject());
  cells.clear();
  stage_id = id;
  stage = record;
  if (stageTitle) stageTitle->text = fmt::format("{}. {}", stageNumber, title);
  if (stageBody) stageBody->text = "";
  // With no art name, or when the sprite does not load, the illustration keeps the sprite it had.
  if (illustration && !art.empty())
    if (auto* assets = engine::RenderAssets::Current())
      if (auto sprite = assets->LoadSprite(art)) illustration->sprite = sprite;
  if (nextLevelButton) nextLevelButton->SetActive(false);
}

// Offsets are from the top middle of the grid, with y going down, and each row is centred on its
// full width. With 4 columns, size 100 and gap 20, the step is 120 and the left column is at -180,
// so index 5 (row 1, column 1) lands at (-60, -170). cols must be at least 1, since it divides.
engine::Vec2 StagePage::CellPosition(int index, int cols, float size, float gap) {
  const int row = index / cols, col = index % cols;
  const float step = size + gap;
  const float left = -(static_cast<float>(cols) - 1) * step / 2;
  return {left + static_cast<float>(col) * step, -size / 2 - static_cast<float>(row) * step};
}

// Returns null when the template or grid is absent or the template has no LevelCell. A failed cell
// is not added to the list, so the next one takes its place in the grid.
LevelCell* StagePage::AddCell(int level_id, bool unlocked, bool solved, bool current,
                              const std::string& problem) {
  auto& eng = engine::Engine::Get();
  const engine::GameObject* tpl = eng.resources().LoadTemplate(levelCellPrefab);
  if (!tpl || !levelGrid) {
    engine::Log::Error("[StagePage] stage {}: no level cell template {}", stage_id,
                       levelCellPrefab);
    return nullptr;
  }
  engine::GameObject* object = eng.Instantiate(*tpl, &levelGrid->transform());
  auto* cell = object->GetComponent<LevelCell>();
  if (!cell) {
    engine::Log::Error("[StagePage] {}: the template has no LevelCellScript", levelCellPrefab);
    eng.DestroyImmediate(object);
    return nullptr;
  }
  object->SetName(fmt::format("Level{}", level_id));
  if (auto* rt = object->GetComponent<engine::RectTransform>()) {
    rt->anchorMin = rt->anchorMax = {0.5f, 1};
    rt->anchoredPosition = CellPosition(static_cast<int>(cells.size()), columns, cellSize, cellGap);
    rt->sizeDelta = {cellSize, cellSize};
  }
  // Both are set ahead of Setup because the cell's status depends on them as well as on the two
  // flags passed in.
  cell->problem = problem;
  cell->current = current;
  cell->Setup(level_id, std::to_string(level_id), unlocked, solved);
  cells.emplace_back(cell);
  return cell;
}

void StagePage::SetArtLit(bool lit) {
  // A locked stage shows its art as a half-transparent black silhouette, since multiplying by
  // black removes the colours.
  if (illustration)
    illustration->color = lit ? engine::Color{1, 1, 1, 1} : engine::Color{0, 0, 0, 0.5f};
}

void StagePage::Init(bool isLocked, const std::string& body) {
  locked = isLocked;
  if (lockImage) lockImage->SetActive(isLocked);
  SetArtLit(!isLocked);
  if (stageBody) stageBody->text = body;
}

void StagePage::Show() {
  for (size_t i = 0; i < cells.size(); ++i)
    if (cells[i]) cells[i]->Show(static_cast<int>(i));
}

// The waits run backwards, so the last cell leaves first: three cells get 3, 2 and 1, which is
// 0.06, 0.04 and 0.02 s.
void StagePage::Hide() {
  for (size_t i = 0; i < cells.size(); ++i)
    if (cells[i]) cells[i]->Hide(static_cast<int>(cells.size() - i));
}

void StagePage::ShowNow() {
  for (const auto& cell : cells)
    if (cell) cell->ShowNow();
}

void StagePage::HideNow() {
  for (const auto& cell : cells)
    if (cell) cell->HideNow();
}

void StagePage::Unlock() {
  locked = false;
  if (lockImage) lockImage->SetActive(false);
  BurstStars();
  SetArtLit(true);
  // Unlock leaves the cells' own flags alone, so they must already be unlocked here for the button
  // to appear.
  if (nextLevelButton) nextLevelButton->SetActive(NextLevel() != 0);
}

// Prefers the first playable level not yet solved, then the first playable one, then 0. With 7
// solved, 8 unavailable and 9 open, the answer is 9; once 9 is solved too, it is 7.
int StagePage::NextLevel() const {
  int firstOpen = 0;
  for (const auto& cell : cells) {
    if (!cell || !cell->unlocked || !cell->problem.empty()) continue;
    if (!cell->solved) return cell->level_id;
    if (firstOpen == 0) firstOpen = cell->level_id;
  }
  return firstOpen;
}

void StagePage::NextLevelTapped() {
  for (const auto& cell : cells)
    if (cell && cell->level_id == NextLevel()) {
      // Goes through the cell's own tap, so the button opens a level in the same way as tapping
      // its cell.
      cell->LevelCellButtonTapped();
      return;
    }
}

bool StagePage::OnMessage(std::string_view name, const engine::MessageArg&) {
  if (name != "NextLevelTapped") return false;
  NextLevelTapped();
  return true;
}

}  // namespace Kavro

namespace Kavro {

void StagePage::BurstStars() {
  if (!party) return;
  auto& eng = engine::Engine::Get();
  // A burst still running is removed first, so a second one starts afresh instead of adding to it.
  for (const auto& star : stars_)
    if (star) eng.DestroyImmediate(star.get());
  stars_.clear();
  for (int k = 0; k < kStars; ++k) {
    engine::GameObject* star = eng.CreateObject(fmt::format("Star{}", k), &party->transform());
    star->SetLayer(party->layer());
    auto* rt = star->AddComponent<engine::RectTransform>();
    rt->sizeDelta = {56, 56};
    auto* image = star->AddComponent<engine::Image>();
    image->sprite = starSprite;
    // Keeps the flying stars from catching taps meant for the buttons beneath them.
    image->raycastTarget = false;
    stars_.emplace_back(star);
  }
  starClock_ = 0;
}

void StagePage::Update() {
  // A negative clock means no burst is running; BurstStars sets it to 0 to start one.
  if (starClock_ < 0) return;
  starClock_ += engine::Time::unscaledDeltaTime();
  const float t = std::min(1.0f, starClock_ / kStarSeconds);
  for (size_t k = 0; k < stars_.size(); ++k) {
    if (!stars_[k]) continue;
    // Each star flies out on its own heading, slows, falls a little and fades.
    const float a = static_cast<float>(k) / static_cast<float>(stars_.size()) * 6.2831853f;
    // Reach cycles through 260, 400 and 540 by star, so neighbours do not form a plain ring. The
    // easing covers most of the way early: at t = 0.5 it is 0.75, giving 195, 300 and 405.
    const float reach = (260.0f + 140.0f * static_cast<float>(k % 3)) * (1 - (1 - t) * (1 - t));
    if (auto* rt = stars_[k]->GetComponent<engine::RectTransform>())
      rt->anchoredPosition = {std::cos(a) * reach, std::sin(a) * reach * 0.7f - 120 * t * t};
    if (auto* image = stars_[k]->GetComponent<engine::Image>()) image->color.a = 1 - t;
    const float s = 1.2f - 0.6f * t;
    stars_[k]->transform().SetLocalScale({s, s, 1});
  }
  // By now the stars have faded out completely, so removing them is not visible, and the clock
  // goes back to idle.
  if (t >= 1) {
    for (const auto& star : stars_)
      if (star) engine::Engine::Get().DestroyImmediate(star.get());
    stars_.clear();
    starClock_ = -1;
  }
}

}  // namespace Kavro
