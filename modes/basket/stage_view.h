// StageView: the stage screen of the puzzle (data name "StageView"), on the home scene. Each time
// it shows it makes one page per stage of the level database (StagePage, from the page template)
// with a cell per level (LevelCell): open up to the player's progress, solved ones ticked, the
// level the player is at ringed, and a level whose data cannot be played marked unavailable
// (PuzzleLevelCheck; the problem is logged with the level, the record and the field, and the
// screen goes on). The strip (StagePicker) starts at the stage of that level.
//
// When a completion unlocked a stage the player has not seen open yet, the show replays the
// unlock instead: from the page before, a scroll to the new stage, its lock away with stars.
// The highest stage seen open is kept in the preference "puzzle_stage_seen" (stage 1 is open
// from the start), so the replay plays once, whichever way the player comes back.
//
// The screen reads and writes the working copy of the level database through its own LocalDB,
// made at its first show.
//
// Scene fields (beside ViewScript's): "stagePicker", "pagePrefab" (template name), "art" (sprite
// names of the stage pictures, "stages/stage_" + 1, 2, ...), "artCount", "showOnStart" (the
// scene opens with the screen shown).
#pragma once

#include <memory>
#include <string>

#include "engine/core/single_instance.h"
#include "game/database/local_db.h"
#include "modes/basket/stage_picker.h"
#include "screens/view_script.h"

namespace Kavro {

class StageView : public ViewScript {
  KAVRO_COMPONENT(StageView)
 public:
  static constexpr engine::SingleInstance<StageView> instance{};
  static constexpr const char* kSeenKey = "puzzle_stage_seen";

  engine::Ref<StagePicker> stagePicker;
  std::string pagePrefab = "basket/StagePage";
  std::string art = "stages/stage_";
  int artCount = 6;
  bool showOnStart = false;

  void Fields(engine::FieldIO& io) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  bool OnMessage(std::string_view name, const engine::MessageArg& arg) override;

  void Show() override;
  void Hide() override;
  // The back key and the close button: the stage screen closes onto the home screen.
  void BackButtonTapped() override;
  // Shows the screen with the unlock replay of stage `stageIndex` (from 1).
  void Unlock(int stageIndex);

  // The database the screen reads; made on first use.
  LocalDB& db();
  // The level the player is at: the first open level not solved yet, in stage order; else the
  // last level played; else the first level.
  int CurrentLevel();
  // The highest stage whose levels can be played (1 when the database has none open).
  int HighestOpenStage();
  // The stage a show should replay the unlock of: the highest open one when it is past the
  // highest seen (`seen`), else 0.
  static int StageToReplay(int highestOpen, int seen) {
    return highestOpen > seen ? highestOpen : 0;
  }

 private:
  void BuildPages();
  std::unique_ptr<LocalDB> db_;
  int current_ = 0;
};

}  // namespace Kavro
