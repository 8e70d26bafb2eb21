#include "app/hint_tracer.h"

#include "app/autoplay.h"
#include "engine/core/engine.h"
#include "engine/input/input_module.h"
#include "engine/render/camera.h"
#include "game/game_manager.h"
#include "screens/hint_button.h"
#include "services/ads/ad_view.h"

namespace kavro_app {

namespace {

PlayScript HintTaps() {
  PlayScript s;
  s.source = "hint";
  ScriptEvent play;
  play.frame = kAutoplayPlayFrame;
  play.kind = ScriptEvent::Kind::Play;
  s.events.push_back(play);
  ScriptEvent tap;
  tap.frame = kHintTapFrame;
  tap.kind = ScriptEvent::Kind::Click;
  tap.path = kHintButtonPath;
  s.events.push_back(tap);
  return s;
}

}  // namespace

HintTracer::HintTracer(engine::InputModule& input)
    : taps_(HintTaps()), player_(taps_, input, TapPlayOverlay), input_(input) {}

void HintTracer::Feed(int frame) {
  // The hint button wherever the play canvas puts it (the puzzle's has its own); the canvas
  // exists from the scene's first frame on.
  if (frame == kHintTapFrame)
    if (const auto* button = engine::Engine::Get().FindObjectOfType<Kavro::HintButton>())
      for (ScriptEvent& e : taps_.events)
        if (e.kind == ScriptEvent::Kind::Click) e.path = button->gameObject().path();
  player_.Feed(frame);
  // A video watched for the hint is closed, as a player would, once its close button shows.
  if (auto* view = engine::Engine::Get().FindObjectOfType<Kavro::AdView>();
      view && view->closable())
    view->Close();
  auto* gm = Kavro::GameManager::Current();
  const Kavro::SolutionScript* arrow = gm ? gm->solutionArrow.get() : nullptr;
  const engine::Camera* camera = engine::Camera::main();
  const auto line =
      arrow && arrow->showing() ? arrow->LinePositions() : std::vector<engine::Vec2>{};
  if (line.empty() || !camera) {
    if (down_) {
      input_.FingerUp(0, last_);
      down_ = false;
    }
    return;
  }
  if (!down_) {
    finger_ = arrow->startShown() ? arrow->startPosition() : line.front();
    last_ = camera->WorldToScreenPoint({finger_, 0}).xy();
    input_.FingerDown(0, last_);
    down_ = true;
    ++strokes_;
    return;
  }
  // The first line point is where the trace stands; the one after it is the point the trace
  // waits for the finger to come near.
  const engine::Vec2 target = line.size() > 1 ? line[1] : line.front();
  const engine::Vec2 to = target - finger_;
  const float d = to.length();
  finger_ = d <= kFingerStep ? target : finger_ + to * (kFingerStep / d);
  last_ = camera->WorldToScreenPoint({finger_, 0}).xy();
  input_.FingerMove(0, last_);
}

}  // namespace kavro_app
