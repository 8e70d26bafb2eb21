/*
 * Shows one level as a button and starts that level when tapped. The flags for unlocked, solved,
 * current and unavailable come down to one Status, from which Refresh picks label, sprite, colour
 * and click sound. A tap either stores the level in the session and loads the puzzle scene, or
 * starts a shake. Update runs the show or hide animation and the shake on two separate clocks, and
 * a negative clock means that its motion is idle.
 */
#include "modes/basket/level_cell.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/session/session_state.h"
#include "platform/util/nq_lerp.h"

namespace Kavro {

void LevelCell::Fields(engine::FieldIO& io) {
  io("levelLabel", levelLabel)("buttonImage", buttonImage)("statusImage", statusImage);
  io("currentImage", currentImage)("lockSprite", lockSprite)("playSprite", playSprite);
  io("checkSprite", checkSprite)("crossSprite", crossSprite);
  io("normalColor", normalColor)("solvedColor", solvedColor)("skippedColor", skippedColor);
  io("lockedColor", lockedColor)("currentColor", currentColor);
  io("unavailableColor", unavailableColor);
}

// The order of the tests decides: an unavailable level shows as such even when solved, and a level
// both solved and current shows as solved.
LevelCell::Status LevelCell::StatusOf(bool isUnlocked, bool isSolved, bool isCurrent,
                                      bool unavailable) {
  if (unavailable) return Status::unavailable;
  if (!isUnlocked) return Status::locked;
  if (isSolved) return Status::solved;
  return isCurrent ? Status::current : Status::open;
}

void LevelCell::Setup(int id, const std::string& title, bool isUnlocked, bool isSolved) {
  level_id = id;
  if (levelLabel) levelLabel->text = title;
  UpdateCell(isUnlocked, isSolved);
}

void LevelCell::UpdateCell(bool isUnlocked, bool isSolved) {
  unlocked = isUnlocked;
  solved = isSolved;
  Refresh();
}

void LevelCell::Refresh() {
  // An image set in the scene wins; otherwise the cell falls back to the one on its own object.
  if (!buttonImage) buttonImage = gameObject().GetComponent<engine::Image>();
  const Status s = status();
  const bool playable = s != Status::locked && s != Status::unavailable;
  if (levelLabel) levelLabel->gameObject().SetActive(s != Status::locked);
  if (statusImage) {
    switch (s) {
      case Status::locked:
        statusImage->sprite = lockSprite;
        break;
      case Status::unavailable:
        statusImage->sprite = crossSprite;
        break;
      case Status::solved:
        statusImage->sprite = checkSprite;
        break;
      default:
        statusImage->sprite = playSprite;
    }
  }
  if (buttonImage) {
    switch (s) {
      case Status::locked:
        buttonImage->color = lockedColor;
        break;
      case Status::unavailable:
        buttonImage->color = unavailableColor;
        break;
      case Status::solved:
        buttonImage->color = solvedColor;
        break;
      case Status::current:
        buttonImage->color = currentColor;
        break;
      case Status::open:
        // A skipped level differs from an open one only in this colour, and a change to skipped
        // shows at the next Refresh.
        buttonImage->color = skipped ? skippedColor : normalColor;
    }
  }
  if (currentImage) currentImage->SetActive(s == Status::current);
  // The sound is chosen here and not at the tap, so it follows the status only as far as Refresh
  // has been called.
  if (auto* button = gameObject().GetComponent<engine::Button>())
    button->clickSound =
        engine::AudioClips::Get(playable ? engine::Button::kDefaultClickSound : kLockedSound);
}

bool LevelCell::LevelCellButtonTapped() {
  engine::Log::Info("LevelCellButtonTapped level_id:{}", level_id);
  // A problem is reported ahead of a lock when a level has both.
  if (!problem.empty() || !unlocked) {
    if (!problem.empty())
      engine::Log::Info("[LevelCell] level {} cannot be played: {}", level_id, problem);
    else
      engine::Log::Info("[LevelCell] level {} is locked", level_id);
    // The rest position is read only while the cell stands still. Taken during a shake it would be
    // an offset position, and repeated taps would move the cell away for good.
    if (auto* rt = gameObject().GetComponent<engine::RectTransform>(); rt && !shaking())
      restX_ = rt->anchoredPosition.x;
    shakeClock_ = 0;
    return false;
  }
  engine::Log::Info("Level cell tapped:{}", level_id);
  // Has to be set before the scene loads, because BasketRules::firstRecordLevel reads it to choose
  // the level.
  SessionState::Current().puzzleLevel = level_id;
  return engine::Engine::Get().LoadScene(std::string(kPuzzleScene));
}

float LevelCell::ShakeOffset(float t) {
  // Returning 0 at the end lets the last shaking frame put the cell back exactly on restX_.
  if (t < 0 || t >= kShakeSeconds) return 0;
  // Four swings that die away, as a door rattles on its lock.
  const float fade = 1 - t / kShakeSeconds;
  // The sine runs through 8 pi, which is four full swings. The first peak, at a sixteenth of the
  // time, is 14 x 0.9375, or about 13.1.
  return 14.0f * fade * std::sin(t / kShakeSeconds * 8 * 3.14159265f);
}

// With a wait of 0.2 and a duration of 0.4, t = 0.4 is halfway and gives the mean of from and to.
float LevelCell::CascadeScale(float from, float to, float t, float wait, float duration) {
  if (t <= wait) return from;
  if (t >= wait + duration) return to;
  return pqutil::NQLerp::EaseInOutCubic(from, to, t - wait, duration);
}

void LevelCell::SetScale(float s) {
  gameObject().transform().SetLocalScale({s, s, 1});
}

// Starts from the present scale, so a Show that interrupts a Hide carries on without a jump. A
// waitIndex of 3 delays the growth by three cascade steps.
void LevelCell::Show(int waitIndex) {
  animFrom_ = gameObject().transform().localScale().x;
  animTo_ = 1;
  animWait_ = static_cast<float>(waitIndex) * kCascadeStep;
  animDuration_ = kShowSeconds;
  animClock_ = 0;
  if (currentImage) currentImage->SetActive(status() == Status::current);
}

void LevelCell::Hide(int waitIndex) {
  animFrom_ = gameObject().transform().localScale().x;
  animTo_ = kHiddenScale;
  animWait_ = static_cast<float>(waitIndex) * kCascadeStep;
  animDuration_ = kHideSeconds;
  animClock_ = 0;
  // The marker goes at once, even while the shrinking still waits for its turn.
  if (currentImage) currentImage->SetActive(false);
}

void LevelCell::ShowNow() {
  // Stops a running animation, which would otherwise overwrite the scale at the next Update.
  animClock_ = -1;
  SetScale(1);
  if (currentImage) currentImage->SetActive(status() == Status::current);
}

void LevelCell::HideNow() {
  animClock_ = -1;
  SetScale(kHiddenScale);
  if (currentImage) currentImage->SetActive(false);
}

void LevelCell::Update() {
  // Unscaled time keeps the cells moving when the game's time scale is zero.
  const float dt = engine::Time::unscaledDeltaTime();
  if (animClock_ >= 0) {
    animClock_ += dt;
    // CascadeScale stops at animTo_, so a long last frame still ends on the exact scale before the
    // clock is switched off.
    SetScale(CascadeScale(animFrom_, animTo_, animClock_, animWait_, animDuration_));
    if (animClock_ >= animWait_ + animDuration_) animClock_ = -1;
  }
  if (shakeClock_ >= 0) {
    shakeClock_ += dt;
    if (auto* rt = gameObject().GetComponent<engine::RectTransform>())
      rt->anchoredPosition.x = restX_ + ShakeOffset(shakeClock_);
    if (shakeClock_ >= kShakeSeconds) shakeClock_ = -1;
  }
}

bool LevelCell::OnMessage(std::string_view name, const engine::MessageArg&) {
  if (name != "LevelCellButtonTapped") return false;
  LevelCellButtonTapped();
  // Reports the message as handled even when the tap was refused or the scene did not load.
  return true;
}

}  // namespace Kavro
