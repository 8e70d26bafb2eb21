// LevelCell: one level's cell on a stage page (data name "LevelCellScript"). It shows the level's
// number and a status picture: a lock while the level cannot be played yet, a tick once solved,
// a play mark otherwise, and a ring round the level the player is on. A tap on an open cell plays
// the level (the puzzle scene, as `--puzzle N` does); a tap on a locked cell, or on a level whose
// data cannot be played ("unavailable", greyed with a cross), shakes the cell with the locked
// sound and plays nothing.
//
// The page shows and hides its cells in a cascade: each cell waits `waitIndex` x 0.02 s, then
// grows to full size over 0.5 s (shrinks over 0.25 s), on unscaled time.
//
// Scene fields: "levelLabel" (Text), "buttonImage" (Image; its own when not set), "statusImage"
// (Image), "currentImage" (object), "lockSprite", "playSprite", "checkSprite", "crossSprite"
// (sprites), "normalColor", "solvedColor", "skippedColor", "lockedColor", "currentColor",
// "unavailableColor". Its Button sends "LevelCellButtonTapped".
#pragma once

#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"

namespace Kavro {

class LevelCell : public engine::Component {
  KAVRO_COMPONENT(LevelCell)
 public:
  enum class Status { locked, open, current, solved, unavailable };
  static constexpr float kCascadeStep = 0.02f;
  static constexpr float kShowSeconds = 0.5f, kHideSeconds = 0.25f;
  static constexpr float kHiddenScale = 0.0001f;
  static constexpr float kShakeSeconds = 0.4f;
  static constexpr const char* kLockedSound = "locked";
  static constexpr const char* kPuzzleScene = "Puzzle";

  engine::Ref<engine::Text> levelLabel;
  engine::Ref<engine::Image> buttonImage, statusImage;
  engine::Ref<engine::GameObject> currentImage;
  std::shared_ptr<engine::Sprite> lockSprite, playSprite, checkSprite, crossSprite;
  engine::Color normalColor{1, 1, 1, 1}, solvedColor{0.55f, 0.85f, 0.45f, 1},
      skippedColor{1, 0.85f, 0.5f, 1}, lockedColor{0.6f, 0.58f, 0.66f, 1},
      currentColor{1, 0.9f, 0.35f, 1}, unavailableColor{0.45f, 0.42f, 0.48f, 1};

  int level_id = 0;
  bool unlocked = false, solved = false, skipped = false, current = false;
  // Why the level cannot be played ("" when it can).
  std::string problem;

  void Fields(engine::FieldIO& io) override;
  void Update() override;
  bool OnMessage(std::string_view name, const engine::MessageArg& arg) override;

  void Setup(int id, const std::string& title, bool isUnlocked, bool isSolved);
  void UpdateCell(bool isUnlocked, bool isSolved);
  // Plays the level when it can be played; otherwise shakes. True when the level was opened.
  bool LevelCellButtonTapped();

  void Show(int waitIndex);
  void Hide(int waitIndex);
  void ShowNow();
  void HideNow();

  Status status() const { return StatusOf(unlocked, solved, current, !problem.empty()); }
  static Status StatusOf(bool unlocked, bool solved, bool current, bool unavailable);
  // The cell's scale `t` seconds into a cascade step from `from` to `to` that waits `wait`
  // seconds and then eases in and out over `duration` (exactly `to` at the end).
  static float CascadeScale(float from, float to, float t, float wait, float duration);
  // The sideways offset of a locked cell's shake `t` seconds after the tap (0 once it is over).
  static float ShakeOffset(float t);
  bool shaking() const { return shakeClock_ >= 0; }

 private:
  void Refresh();
  void SetScale(float s);
  float animClock_ = -1, animFrom_ = 1, animTo_ = 1, animWait_ = 0, animDuration_ = 0;
  float shakeClock_ = -1, restX_ = 0;
};

}  // namespace Kavro
