/*
 * Runs the puzzle screen from one per-frame Update that compares the level in play with the last
 * one shown. A change of level hides the result views, fills the plate and restarts the skip
 * timer, so replay forces the same reset by forgetting the shown level. The skip button moves only
 * through the slide fields: other methods set the two ends and the clock, and Update does the
 * moving. The result views also hold the skip button back while either is up. Button messages end
 * in calls to the game manager or a scene load.
 */
#include "modes/basket/puzzle_hud.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/ui/rect_transform.h"
#include "game/game_manager.h"
#include "game/ports/screen_flow.h"
#include "game/records/game_globals.h"
#include "game/session/session_state.h"
#include "modes/basket/basket_rules.h"

namespace Kavro {

void PuzzleHud::Fields(engine::FieldIO& io) {
  io("plateLabel", plateLabel)("plateDifficulty", plateDifficulty)("plate", plate);
  io("skipButton", skipButton)("completeView", completeView)("failedView", failedView);
  io("nextButton", nextButton)("completeTitle", completeTitle);
}

void PuzzleHud::Start() {
  HideViews();
  if (plate) plate->SetActive(false);
  if (skipButton)
    if (auto* rt = skipButton->GetComponent<engine::RectTransform>())
      rt->anchoredPosition.y = kSkipHidden;
}

void PuzzleHud::MarkGameStarted() {
  SessionState::Current().playStarted = true;
}

// An unavailable level loses its name even when the database has one: level 12 reads "12. Level
// unavailable". A level without a name reads "Level 12".
std::string PuzzleHud::PlateText(int level_id, const std::string& name, bool unavailable) {
  if (unavailable) return fmt::format("{}. Level unavailable", level_id);
  return name.empty() ? fmt::format("Level {}", level_id) : fmt::format("{}. {}", level_id, name);
}

std::string PuzzleHud::DifficultyText(int difficulty) {
  // Out-of-range values still give three stars in all: 5 fills all three and -1 fills none.
  const int d = std::clamp(difficulty, 0, 3);
  std::string out;
  for (int k = 0; k < 3; ++k) out += k < d ? "\u2605" : "\u2606";
  return out;
}

float PuzzleHud::SlideY(float from, float to, float t, float d) {
  if (t >= d) return to;
  const float u = t / (d / 2);
  const float e = u < 1 ? u * u * u / 2 : ((u - 2) * (u - 2) * (u - 2) + 2) / 2;
  return from + (to - from) * e;
}

void PuzzleHud::ShowPlate() {
  GameManager* gm = GameManager::Current();
  const BasketRules* rules = BasketRules::InLevel();
  if (!gm || !rules) return;
  const int id = rules->levelId();
  const std::string name = gm->localDB ? gm->localDB->GetNameOfLevel(id) : "";
  if (plateLabel) plateLabel->text = PlateText(id, name, rules->unavailable());
  if (plateDifficulty)
    plateDifficulty->text =
        rules->unavailable() || !gm->levelData ? "" : DifficultyText(gm->levelData->difficulty);
  if (plate) plate->SetActive(true);
  plateClock_ = 0;
}

void PuzzleHud::Update() {
  const float dt = engine::Time::deltaTime();
  GameManager* gm = GameManager::Current();
  if (!gm) return;
  startClock_ += dt;
  // Asked again on each frame until the manager counts a tap, so a start that does not take at
  // once is retried.
  if (gm->playTaps == 0 && startClock_ >= kStartDelay) gm->PlayButtonTapped();
  const BasketRules* rules = BasketRules::InLevel();
  // Waits for levelData as well, because the plate reads its difficulty; until then shownLevel_
  // stays unchanged and the check repeats next frame.
  if (rules && rules->levelId() != shownLevel_ && gm->levelData) {
    shownLevel_ = rules->levelId();
    HideViews();
    ShowPlate();
    skipClock_ = 0;
    skipShowing_ = false;
    // Equal ends with a finished clock make the slide code below put the button straight at its
    // hidden height, without animation.
    slideFrom_ = slideTo_ = kSkipHidden;
    slideClock_ = kSlideSeconds;
  }
  plateClock_ += dt;
  // The plate of an unavailable level stays up, since it is what tells the player why there are no
  // pieces.
  if (plate && plate->activeSelf() && plateClock_ > kPlateSeconds && rules && !rules->unavailable())
    plate->SetActive(false);
  skipClock_ += dt;
  // skipClock_ keeps counting while the other conditions fail, so once the delay has passed the
  // button slides in as soon as play is in view and no result view is up.
  if (!skipShowing_ && skipClock_ >= GameGlobals::popSkip &&
      screen_flow::State() == GameState::gameView && !ViewShown()) {
    skipShowing_ = true;
    slideFrom_ = kSkipHidden;
    slideTo_ = kSkipShown;
    slideClock_ = 0;
  }
  // A negative clock means no slide has been set up yet. A finished slide stays at kSlideSeconds,
  // which keeps writing the final height each frame.
  if (skipButton && slideClock_ >= 0) {
    slideClock_ = std::min(kSlideSeconds, slideClock_ + dt);
    if (auto* rt = skipButton->GetComponent<engine::RectTransform>())
      rt->anchoredPosition.y = SlideY(slideFrom_, slideTo_, slideClock_, kSlideSeconds);
  }
}

bool PuzzleHud::ViewShown() const {
  return (completeView && completeView->activeSelf()) || (failedView && failedView->activeSelf());
}

// A level that has ended is not skipped: the button goes back up under the top bar.
void PuzzleHud::HideSkip() {
  if (!skipShowing_) return;
  skipShowing_ = false;
  slideFrom_ = kSkipShown;
  slideTo_ = kSkipHidden;
  slideClock_ = 0;
}

void PuzzleHud::HideViews() {
  if (completeView) completeView->SetActive(false);
  if (failedView) failedView->SetActive(false);
}

void PuzzleHud::ShowLevelComplete() {
  HideSkip();
  if (failedView) failedView->SetActive(false);
  if (completeView) completeView->SetActive(true);
  GameManager* gm = GameManager::Current();
  // 0 stands for no further level in the stage and is also the result when the database or player
  // data is absent; it hides the next button.
  const int next = gm && gm->localDB && gm->playerData
                       ? gm->localDB->FindNextLevelIDInStage(gm->playerData->level_id, true)
                       : 0;
  if (nextButton) nextButton->SetActive(next != 0);
  const int opened = gm && gm->localDB ? gm->localDB->NextStageWillBeUnlocked() : 0;
  if (completeTitle)
    completeTitle->text = opened > 0  ? fmt::format("STAGE {} OPEN!", opened)
                          : next != 0 ? "LEVEL COMPLETE"
                                      : "STAGE COMPLETE";
}

void PuzzleHud::ShowLevelFailed() {
  // A win stands: a failure reported after the complete view is up changes nothing.
  if (completeView && completeView->activeSelf()) return;
  HideSkip();
  if (failedView) failedView->SetActive(true);
}

void PuzzleHud::NextTapped() {
  GameManager* gm = GameManager::Current();
  if (!gm) return;
  HideViews();
  gm->LevelUp(false);
}

void PuzzleHud::ReplayTapped() {
  GameManager* gm = GameManager::Current();
  if (!gm) return;
  HideViews();
  // No level has this id in play, so the next Update treats the same level as new and brings back
  // its plate and the full skip delay.
  shownLevel_ = -1;
  gm->RestartButtonTapped();
}

void PuzzleHud::BackTapped() {
  // Back to the stage strip; without it, the home scene; without that, the first level.
  auto& eng = engine::Engine::Get();
  if (!eng.LoadScene(std::string(kStagesScene)) && !eng.LoadScene(std::string(kHomeScene)))
    eng.LoadScene(1);
}

void PuzzleHud::SkipTapped() {
  GameManager* gm = GameManager::Current();
  if (!gm) return;
  engine::Log::Info("[PuzzleHud] skip tapped");
  slideFrom_ = kSkipShown;
  slideTo_ = kSkipHidden;
  slideClock_ = 0;
  gm->SkipLevel();
}

bool PuzzleHud::OnMessage(std::string_view name, const engine::MessageArg&) {
  if (name == "NextTapped")
    NextTapped();
  else if (name == "ReplayTapped" || name == "RestartTapped")
    ReplayTapped();
  else if (name == "BackTapped")
    BackTapped();
  else if (name == "SkipTapped")
    SkipTapped();
  else
    return false;
  return true;
}

}  // namespace Kavro
