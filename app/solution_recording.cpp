#include "app/solution_recording.h"

#include <fstream>

#include "engine/core/log.h"
#include "game/game_manager.h"
#include "game/level/level_context.h"

namespace kavro_app {

void SolutionRecording::AfterFrame() {
  auto* gm = Kavro::GameManager::Current();
  if (!gm || written_) return;
  // A level loaded again (the HUD's retry) is a new attempt: only the last one is kept.
  if (gm != manager_) {
    manager_ = gm;
    started_ = false;
  }
  if (!started_) {
    if (gm->playTaps == 0) {
      gm->recordFromPlay = true;
      return;
    }
    // A level that started play before this saw it is recorded from here on.
    started_ = true;
    if (!gm->isRecordingSolution) gm->BeginRecordSolution();
    return;
  }
  const auto* context = Kavro::LevelContext::Current();
  if (!context || context->outcome().result != Kavro::LevelResult::won) return;
  // The manager ended the recording when the truck won the level.
  if (gm->isRecordingSolution || !gm->solution) return;
  written_ = true;
  std::ofstream out(file_, std::ios::binary | std::ios::trunc);
  out << gm->solution->ToJson() << '\n';
  out.close();
  failed_ = !out;
  if (failed_)
    engine::Log::Error("record: {} could not be written", file_.string());
  else
    engine::Log::Info("record: solution written to {} ({} sections)", file_.string(),
                      gm->solution->sectionList.size());
}

}  // namespace kavro_app
