/*
 * Works out which level play resumes at, shows it beside the puzzle progress, and loads it when
 * play is tapped. The label and the tap both use ResumeLevel, so they follow one rule, but the tap
 * reads the preferences again instead of relying on the label.
 */
#include "screens/home_screen.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"
#include "game/database/local_db.h"
#include "game/database/resume_progress.h"
#include "game/level/level_range.h"
#include "game/records/game_globals.h"

namespace Kavro {

void HomeScreen::Fields(engine::FieldIO& io) {
  io("playLabel", playLabel)("puzzleLabel", puzzleLabel);
}

int HomeScreen::ResumeLevel() {
  int data = engine::PlayerPrefs::GetInt(ResumeProgress::kKey);
  if (data <= 0) data = engine::PlayerPrefs::GetInt(ResumeProgress::kFurthestKey);
  const int last = LevelRange::Count();
  if (data <= 0 || last < 1) return 1;
  // Saved progress can lie past the last level: with 0 saved, 7 as the furthest and 5 levels, the
  // result is 5.
  return std::min(data, last);
}

void HomeScreen::Start() {
  if (playLabel) playLabel->text = fmt::format("Level {}", ResumeLevel());
  if (puzzleLabel) {
    const LocalDB db(std::string(GameGlobals::local_db),
                     engine::PlayerPrefs::GetString("user_id", "0"), "");
    int levels = 0;
    for (const auto& stage : db.GetStages())
      levels += static_cast<int>(db.GetStageLevels(stage.id).size());
    puzzleLabel->text = fmt::format("{} of {} solved", db.GetNumberOfSolvedLevels(), levels);
  }
}

void HomeScreen::PlayTapped() {
  const int level = ResumeLevel();
  engine::Log::Info("[HomeScreen] play: level {}", level);
  // The level number is passed as the scene index, so level n must be scene n in the build.
  engine::Engine::Get().LoadScene(level);
}

bool HomeScreen::Open() {
  return engine::Engine::Get().LoadScene(std::string(kSceneName));
}

bool HomeScreen::OnMessage(std::string_view name, const engine::MessageArg&) {
  if (name != "PlayTapped") return false;
  PlayTapped();
  return true;
}

}  // namespace Kavro
