// PuzzleHud: the puzzle screen, on the canvas the puzzle scene names ("basket/PuzzleCanvas"). It
// starts play by itself a moment after the scene shows, names the level on its plate (name and
// difficulty, fading out after a while), offers the hint button (screens/HintButton), restart
// and home, slides the skip/solution button in from the top after GameGlobals::popSkip seconds,
// and shows the level-complete view when the last basket is filled (next, replay, back; its title
// names a stage the win opened, whose unlock the stage strip then replays) or the
// level-failed view when a ball is lost. A level whose record cannot be played says so on the
// plate ("Level unavailable") and play goes on with no pieces.
//
// Scene fields: "plateLabel", "plateDifficulty" (Text), "plate", "skipButton", "completeView",
// "failedView", "nextButton" (objects), "completeTitle" (Text).
// Buttons reach it by message: "NextTapped", "ReplayTapped", "BackTapped", "RestartTapped",
// "SkipTapped".
#pragma once

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"
#include "game/ports/play_canvas.h"

namespace Kavro {

class PuzzleHud : public PlayCanvas {
  KAVRO_COMPONENT(PuzzleHud)
 public:
  static constexpr float kStartDelay = 0.25f;
  static constexpr float kPlateSeconds = 2.5f;
  static constexpr float kSkipHidden = 140, kSkipShown = -110;
  static constexpr float kSlideSeconds = 1.0f;
  static constexpr const char* kHomeScene = "Home";
  // The home scene with its stage strip open, where the back button leads.
  static constexpr const char* kStagesScene = "Stages";

  engine::Ref<engine::Text> plateLabel, plateDifficulty, completeTitle;
  engine::Ref<engine::GameObject> plate, skipButton, completeView, failedView, nextButton;

  void Fields(engine::FieldIO& io) override;
  void Start() override;
  void Update() override;
  bool OnMessage(std::string_view name, const engine::MessageArg& arg) override;

  void HideFadePanel() override {}
  void MarkGameStarted() override;
  void ShowMainShopPanel() override {}
  void FinishUpdate() override {}
  void ShowLevelComplete() override;
  void ShowLevelFailed() override;

  void NextTapped();
  void ReplayTapped();
  void BackTapped();
  void SkipTapped();
  // The plate's text for a level: "12. Bomb Alley", or "Level unavailable".
  static std::string PlateText(int level_id, const std::string& name, bool unavailable);
  // "★★☆" for difficulty 2 of 3.
  static std::string DifficultyText(int difficulty);
  // The skip button's slide from `from` to `to` after `t` of `d` seconds (cubic in and out,
  // ending exactly at `to`).
  static float SlideY(float from, float to, float t, float d);
  bool skipShowing() const { return skipShowing_; }

 private:
  void ShowPlate();
  void HideViews();
  void HideSkip();
  // Whether the level-complete or level-failed view is up.
  bool ViewShown() const;
  int shownLevel_ = -1;
  float startClock_ = 0, plateClock_ = 0, skipClock_ = 0, slideClock_ = -1;
  float slideFrom_ = kSkipHidden, slideTo_ = kSkipHidden;
  bool skipShowing_ = false;
};

}  // namespace Kavro
