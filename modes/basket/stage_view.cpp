/*
 * Builds the stage screen from the level database and decides how it opens. Show and Unlock both
 * rebuild the pages through BuildPages, which also works out the current level, and only then hand
 * over to the picker: Setup for a plain opening, Unlock for a replay. The highest stage seen is
 * kept in the player preferences, so it outlasts the view.
 */
#include "modes/basket/stage_view.h"

#include <fmt/format.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/prefs/player_prefs.h"
#include "game/records/game_globals.h"
#include "game/session/session_state.h"
#include "modes/basket/puzzle_level_check.h"
#include "screens/ui_manager.h"

namespace Kavro {

void StageView::Fields(engine::FieldIO& io) {
  ViewScript::Fields(io);
  io("stagePicker", stagePicker)("pagePrefab", pagePrefab)("art", art);
  io("artCount", artCount, engine::Range{1, 100})("showOnStart", showOnStart);
}

void StageView::Awake() {
  if (!instance) instance = this;
}

void StageView::Start() {
  if (!showOnStart) return;
  Show();
  // Show does not report the new state itself, so its callers here and in OnMessage do so after
  // it.
  UIManager::StateDidChange(GameState::stageView);
}

void StageView::OnDestroy() {
  // Awake keeps the first view as the instance, so another one being destroyed must not clear it.
  if (instance.get() == this) instance.reset();
}

LocalDB& StageView::db() {
  if (!db_)
    db_ = std::make_unique<LocalDB>(std::string(GameGlobals::local_db),
                                    engine::PlayerPrefs::GetString("user_id", "0"), "");
  return *db_;
}

int StageView::CurrentLevel() {
  LocalDB& d = db();
  int first = 0;
  for (const auto& stage : d.GetStages())
    for (const auto& level : d.GetStageLevels(stage.id)) {
      if (first == 0) first = level.id;
      if (d.IsLevelUnlocked(level.id) && !d.GetLevelStats(level.id).solved) return level.id;
    }
  const int played = SessionState::Current().puzzleLevel;
  // Reached when no open level is left unsolved. The last played level counts only if it belongs
  // to a stage; with no levels at all the result is 0.
  return played > 0 && d.GetStageIDforLevel(played) > 0 ? played : first;
}

int StageView::HighestOpenStage() {
  int highest = 1;
  for (const auto& stage : db().GetStages())
    if (!db().IsStageLocked(stage.id) && !db().GetStageLevels(stage.id).empty())
      highest = std::max(highest, stage.id);
  return highest;
}

void StageView::BuildPages() {
  if (!stagePicker || !stagePicker->strip) {
    engine::Log::Error("[StageView] no stage picker with a strip to put the pages on");
    return;
  }
  auto& eng = engine::Engine::Get();
  // Runs before the template is loaded, so a missing template leaves an empty strip, not old
  // pages.
  stagePicker->Init();
  const engine::GameObject* tpl = eng.resources().LoadTemplate(pagePrefab);
  if (!tpl) {
    engine::Log::Error("[StageView] no stage page template {}", pagePrefab);
    return;
  }
  LocalDB& d = db();
  current_ = CurrentLevel();
  int number = 0;
  for (const auto& stage : d.GetStages()) {
    const auto levels = d.GetStageLevels(stage.id);
    // Stages without levels get no page and use up no number in the titles.
    if (levels.empty()) continue;
    engine::GameObject* object = eng.Instantiate(*tpl, &stagePicker->strip->transform());
    auto* page = object->GetComponent<StagePage>();
    if (!page) {
      engine::Log::Error("[StageView] {}: the template has no StageScript", pagePrefab);
      eng.DestroyImmediate(object);
      return;
    }
    object->SetName(fmt::format("Stage{}", stage.id));
    number += 1;
    // Stages take the pictures in turn, in the order they are shown.
    page->Setup(stage.id, number, stage.title,
                fmt::format("{}{}", art, (number - 1) % artCount + 1), stage);
    int solved = 0;
    for (const auto& level : levels) {
      const LevelStats stats = d.GetLevelStats(level.id);
      std::string problem = PuzzleLevelCheck::Problem(d, eng.resources(), level.id);
      if (!problem.empty())
        engine::Log::Error("[StageView] level {} is unavailable: {}", level.id, problem);
      solved += stats.solved ? 1 : 0;
      if (LevelCell* cell = page->AddCell(level.id, d.IsLevelUnlocked(level.id), stats.solved != 0,
                                          level.id == current_, problem))
        cell->skipped = d.WasLevelSkipped(level.id);
    }
    const bool locked = d.IsStageLocked(stage.id);
    // Counts solved levels across the database, not in this stage: 12 required and 11 solved reads
    // "Solve 1 more level to open".
    const int needed = stage.required_score_to_unlock - d.GetNumberOfSolvedLevels();
    page->Init(locked,
               locked ? fmt::format("Solve {} more level{} to open", needed, needed == 1 ? "" : "s")
                      : fmt::format("{} of {} solved", solved, levels.size()));
    // Each cell's skipped flag is set after AddCell returns, so this update runs with it in place.
    for (const auto& cell : page->cells)
      if (cell) cell->UpdateCell(cell->unlocked, cell->solved);
    stagePicker->AddPage(*page);
  }
}

void StageView::Show() {
  ViewScript::Show();
  BuildPages();
  if (!stagePicker) return;
  const int seen = std::max(1, engine::PlayerPrefs::GetInt(kSeenKey, 1));
  if (const int replay = StageToReplay(HighestOpenStage(), seen)) {
    // Stored before the replay starts, so closing the screen midway does not bring it back. With
    // stage 3 open and 2 seen, 3 is replayed and stored, and the next Show goes to Setup.
    engine::PlayerPrefs::SetInt(kSeenKey, replay);
    stagePicker->Unlock(replay, current_);
    return;
  }
  stagePicker->Setup(db().GetStageIDforLevel(current_), current_);
}

void StageView::Unlock(int stageIndex) {
  ViewScript::Show();
  BuildPages();
  if (!stagePicker) return;
  // The maximum keeps the stored stage from going down: replaying stage 2 after 4 was seen leaves
  // 4.
  engine::PlayerPrefs::SetInt(kSeenKey,
                              std::max(stageIndex, engine::PlayerPrefs::GetInt(kSeenKey, 1)));
  stagePicker->Unlock(stageIndex, current_);
}

void StageView::Hide() {
  ViewScript::Hide();
  UIManager::StateDidChange(GameState::mainView);
}

void StageView::BackButtonTapped() {
  // A back tap while the screen is closed must not run Hide, which would report mainView.
  if (container && container->activeSelf()) Hide();
}

bool StageView::OnMessage(std::string_view name, const engine::MessageArg& arg) {
  if (name == "Show") {
    Show();
    UIManager::StateDidChange(GameState::stageView);
    return true;
  }
  return ViewScript::OnMessage(name, arg);
}

}  // namespace Kavro
