// StagePage: one stage's page on the stage strip (data name "StageScript"): its illustration,
// its title ("2. Moving Parts"), a line under it (how many levels are solved, or what unlocks a
// locked stage), a lock over the art of a locked stage, and the grid of its level cells
// (LevelCell, made from the cell template, `columns` to a row). The stage view makes the pages
// and their cells from the level database; the picker shows and hides them.
//
// A locked page shows its lock and its art dimmed (black at half alpha); Unlock() takes the lock
// away with a burst of stars, lights the art and shows the page's play button, which opens the
// stage's first level not yet solved.
//
// Scene fields: "illustration", "background" (Image), "lockImage" (object), "stageTitle",
// "stageBody" (Text), "levelGrid" (object the cells go under), "levelCellPrefab" (template
// name), "nextLevelButton" (object), "party" (object the unlock's stars fly from), "starSprite",
// "columns", "cellSize", "cellGap".
// Its play button sends "NextLevelTapped".
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"
#include "game/database/local_db.h"
#include "modes/basket/level_cell.h"

namespace Kavro {

class StagePage : public engine::Component {
  KAVRO_COMPONENT(StagePage)
 public:
  engine::Ref<engine::Image> illustration, background;
  engine::Ref<engine::GameObject> lockImage, levelGrid, nextLevelButton;
  engine::Ref<engine::Text> stageTitle, stageBody;
  engine::Ref<engine::GameObject> party;
  std::shared_ptr<engine::Sprite> starSprite;
  static constexpr int kStars = 24;
  static constexpr float kStarSeconds = 1.2f;
  std::string levelCellPrefab = "basket/LevelCell";
  int columns = 4;
  float cellSize = 180, cellGap = 26;

  int stage_id = 0;
  LocalDB::Stage stage;
  bool locked = false;
  std::vector<engine::Ref<LevelCell>> cells;

  void Fields(engine::FieldIO& io) override;
  bool OnMessage(std::string_view name, const engine::MessageArg& arg) override;
  void Update() override;

  // Names the page, removes its cells and sets its art (`art`: a sprite name; a missing one
  // leaves the template's picture).
  void Setup(int id, int stageNumber, const std::string& title, const std::string& art,
             const LocalDB::Stage& record);
  // A new cell for the level, placed in the grid after the others; null when the cell template
  // cannot be made (logged).
  LevelCell* AddCell(int level_id, bool unlocked, bool solved, bool current,
                     const std::string& problem);
  // Lock and art for a locked or open stage; `body` is the line under the title.
  void Init(bool isLocked, const std::string& body);
  std::string body() const { return stageBody ? stageBody->text : ""; }

  void Show();
  void Hide();
  void ShowNow();
  void HideNow();
  // The end of an unlock replay: the lock goes, stars burst, the art lights, play shows.
  void Unlock();
  // The level the page's play button opens: its first open level not solved yet, else its
  // first open level; 0 when none can be played.
  int NextLevel() const;
  void NextLevelTapped();

  // Where cell `index` sits in a grid `columns` wide, centred on the grid's top: anchored x, y.
  static engine::Vec2 CellPosition(int index, int columns, float size, float gap);

 private:
  void SetArtLit(bool lit);
  void BurstStars();
  std::vector<engine::Ref<engine::GameObject>> stars_;
  float starClock_ = -1;
};

}  // namespace Kavro
