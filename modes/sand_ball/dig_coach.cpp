#include "modes/sand_ball/dig_coach.h"

#include <algorithm>
#include <optional>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/game_manager.h"
#include "game/level/level_context.h"
#include "modes/sand_ball/truck.h"

namespace Kavro {

void DigCoach::Fields(engine::FieldIO& io) {
  io("panel", panel)("finger", finger)("from", from)("to", to);
}

void DigCoach::Start() {
  // Read once: the preference store answers from its database, too slow for every frame.
  seen_ = engine::PlayerPrefs::GetInt(kSeenKey) != 0;
  Show(false);
}

namespace {
// `world` in the canvas units of `canvas`'s anchored positions about its centre.
std::optional<engine::Vec2> CanvasPoint(const engine::Canvas& canvas, engine::Vec3 world) {
  const engine::Camera* cam = engine::Camera::main();
  engine::Engine* eng = engine::Engine::Current();
  const float scale = canvas.scaleFactor();
  if (!cam || !eng || scale <= 0) return std::nullopt;
  const engine::Vec3 s = cam->WorldToScreenPoint({world.x, world.y, 0});
  const engine::Vec2 centre{eng->screenWidth() * 0.5f, eng->screenHeight() * 0.5f};
  return (engine::Vec2{s.x, s.y} - centre) / scale;
}
}  // namespace

void DigCoach::AimAtThePocket() {
  // From just below the sand balls' pocket a stroke's length towards the truck; the scene's
  // stroke stands where the level has no pocket or truck.
  const GameManager* gm = GameManager::Current();
  const Truck* truck = Truck::InScene();
  const auto* canvas = gameObject().GetComponentInParent<engine::Canvas>();
  if (!gm || !gm->startGroup || !truck || !canvas) return;
  const engine::Vec3 pocket =
      gm->startGroup->transform().position() - engine::Vec3{0, kBelowPocket, 0};
  const auto start = CanvasPoint(*canvas, pocket);
  const auto goal = CanvasPoint(*canvas, truck->transform().position());
  if (!start || !goal) return;
  const engine::Vec2 way = *goal - *start;
  if (way.length() < 1) return;
  from = *start;
  to = *start + way * (std::min(kStrokeLength, way.length()) / way.length());
}

bool DigCoach::showing() const {
  return panel && panel->activeSelf();
}

void DigCoach::Show(bool on) {
  if (panel && panel->activeSelf() != on) panel->SetActive(on);
  if (!on) clock_ = 0;
}

void DigCoach::Update() {
  if (seen_) {
    Show(false);
    return;
  }
  const GameManager* gm = GameManager::Current();
  const LevelContext* context = LevelContext::Current();
  // The clock stands while a panel is open over play (pause, settings, shop, level grid).
  const bool playing = gm && gm->playTaps > 0 && !gm->physicsPaused && !gm->isPlayingSolution &&
                       engine::Time::timeScale() > 0 && !(context && context->outcome().decided());
  if (!playing) {
    Show(false);
    return;
  }
  // A press on the play field digs, so the player has found out how.
  if (engine::Input::GetMouseButton(0) && !engine::Input::IsPointerOverUI()) {
    seen_ = true;
    engine::PlayerPrefs::SetInt(kSeenKey, 1);
    engine::PlayerPrefs::Save();
    Show(false);
    return;
  }
  if (!showing()) AimAtThePocket();
  Show(true);
  clock_ += engine::Time::unscaledDeltaTime();
  MoveFinger();
}

void DigCoach::MoveFinger() {
  if (!finger) return;
  const float period = kStrokeSeconds + kRestSeconds;
  const float t =
      std::min(1.0f, (clock_ - period * static_cast<int>(clock_ / period)) / kStrokeSeconds);
  // Eased along the stroke; faded in at its start and out at its end.
  const float eased = t * t * (3 - 2 * t);
  if (auto* rect = finger->GetComponent<engine::RectTransform>())
    rect->anchoredPosition = from + (to - from) * eased;
  finger->color.a = std::clamp(std::min(t, 1 - t) * 6.0f, 0.0f, 1.0f);
}

}  // namespace Kavro
