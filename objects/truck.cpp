#include "objects/truck.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/collider2d.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "game/game_manager.h"
#include "game/hooks/coin_amount.h"
#include "game/level/level_sounds.h"
#include "objects/ball_survey.h"
#include "game/session/session_state.h"

namespace Kavro {

using engine::Engine;
using engine::GameObject;
using engine::Vec3;

namespace {

Vec3 MoveTowards(Vec3 from, Vec3 to, float maxDelta) {
  const Vec3 d = to - from;
  const float len = d.length();
  if (len <= maxDelta || len == 0.0f) return to;
  return from + d / len * maxDelta;
}

}  // namespace

void Truck::Fields(engine::FieldIO& io) {
  io("difficult_degree", difficult_degree, engine::Range{0.0f, 1.0f});
  io("gold_degree", gold_degree, engine::Range{0, 1'000'000});
}

void Truck::Awake() {
  if (!Instance) Instance = this;
}

void Truck::OnDestroy() {
  if (Instance.get() == this) Instance.reset();
}

PlayCanvas* Truck::Hud() const {
  if (auto* gm = GameManager::instance.get(); gm && gm->canvas) return gm->canvas.get();
  return Engine::Get().FindObjectOfType<PlayCanvas>();
}

int Truck::ballsInPlay() const {
  const LevelContext* context = LevelContext::Current();
  return context ? context->tally().ballsInPlay : 0;
}

void Truck::Start() {
  auto& eng = Engine::Get();
  // The vehicle shop puts the chosen vehicle under the truck; the placeholder goes.
  if (auto* vehicle = transform().Find("VEHICLE")) eng.DestroyImmediate(&vehicle->gameObject());
  // Balls that were active before the truck started do not count.
  if (auto* context = LevelContext::Current()) context->SetBallsInPlay(0);

  Vec3 p = transform().position();
  p.y = kStartHeight;
  transform().SetPosition(p);
  pos = p;
  MakeCounterDisplay();
  DressUp();
}

void Truck::DressUp() {
  auto& eng = Engine::Get();
  // The drawn truck replaces the pieces' stand-in boxes; the pieces keep their colliders.
  if (const GameObject* art = eng.resources().LoadTemplate(kArtResource)) {
    for (auto& child : gameObject().children())
      for (auto* r : child->GetComponents<engine::MeshRenderer>()) r->SetEnabled(false);
    GameObject* look = eng.Instantiate(*art, &transform());
    look->transform().SetLocalPosition(Vec3{0, 0, 0});
  }
  // The win confetti the truck sets off lives under the level's camera.
  engine::Camera* cam = engine::Camera::main();
  if (cam && !cam->transform().Find(kConfetti))
    if (const GameObject* tpl = eng.resources().LoadTemplate(kConfetti))
      eng.Instantiate(*tpl, &cam->transform())->SetName(kConfetti);
}

void Truck::MakeCounterDisplay() {
  auto& eng = Engine::Get();
  const GameObject* tpl = eng.resources().LoadTemplate(kCounterResource);
  if (!tpl) {
    engine::Log::Error("[TRUCk] no counter display template \"{}\"", kCounterResource);
    return;
  }
  GameObject* display = eng.Instantiate(*tpl, &transform());
  // On the truck's counter plate, a little in front of the truck's picture, and riding with it.
  display->transform().SetLocalPosition(kCounterAt);
  if (auto* t = display->transform().Find("Canvas/BallCount"))
    text_BallCount = t->gameObject().GetComponent<LabelText>();
  if (auto* t = display->transform().Find("Canvas/Image/CoinNuber"))
    text_Coin = t->gameObject().GetComponent<LabelText>();
  ShowCounter("");
  if (text_Coin) {
    text_Coin->text.clear();
    if (auto* parent = text_Coin->gameObject().parent()) parent->SetActive(false);
  }
}

void Truck::StartDust() {
  auto& eng = Engine::Get();
  const GameObject* tpl = eng.resources().LoadTemplate(kDustResource);
  if (!tpl) {
    engine::Log::Warning("[TRUCk] no dust template \"{}\"", kDustResource);
    return;
  }
  // A child, so the dust stays at the wheels while the truck drives off the screen with it.
  GameObject* dust = eng.Instantiate(*tpl, &transform());
  dust->transform().SetLocalPosition(kDustAt);
}

void Truck::ShowCounter(const std::string& text) {
  counterText = text;
  if (text_BallCount) text_BallCount->text = text;
}

void Truck::StartBallCount() {
  if (ballCountStarted) return;
  ballCountStarted = true;
  StartCoroutine(GetBallCounts());
}

int Truck::GoalFor(float degree, int balls) {
  // Single precision, truncated, as the goal has always been computed: 20 balls give 13.
  return static_cast<int>(degree * static_cast<float>(balls)) + 2;
}

engine::Routine Truck::GetBallCounts() {
  co_await engine::WaitSeconds{0.5f};
  const int base = GoalFor(difficult_degree, ballsInPlay()) - 2;
  ui_BallCount = base + 2;
  ShowCounter(std::to_string(ui_BallCount));
  if (auto* context = LevelContext::Current()) {
    context->SetBallsInPlay(base);
    context->SetGoal(ui_BallCount);
  }
}

void Truck::OnTriggerEnter2D(engine::Collider2D& other) {
  if (!other.alive()) return;
  if (other.CompareTag("NORMALBALL")) {
    plainInCatch_.emplace_back(&other.gameObject());
    return;
  }
  if (!other.CompareTag("SANDBALL")) return;
  BallArrived(other.gameObject());
}

void Truck::OnTriggerExit2D(engine::Collider2D& other) {
  std::erase_if(plainInCatch_, [&](const engine::Ref<GameObject>& ball) {
    return !ball || ball.get() == &other.gameObject();
  });
}

float Truck::CatchTop() const {
  std::vector<engine::Collider2D*> colliders;
  gameObject().GetComponentsInChildren<engine::Collider2D>(colliders);
  float top = transform().position().y;
  bool found = false;
  for (const engine::Collider2D* c : colliders) {
    if (!c->isTrigger()) continue;
    for (const b2Fixture* f : c->fixtures()) {
      const float y = f->GetAABB(0).upperBound.y;
      top = found ? std::max(top, y) : y;
      found = true;
    }
  }
  return top;
}

void Truck::BallArrived(GameObject& ball) {
  timer = 0;
  failed_Time = 0;

  LevelContext* context = LevelContext::Current();
  // The camera settles on the truck; the stored height is far below any ball.
  if (context && context->cameraTarget().object.get() != &gameObject())
    context->SetCameraTarget(&gameObject(), transform().position() - Vec3{0, 2000, 0});

  if (ui_BallCount > 1) {
    ui_BallCount -= 1;
    ShowCounter(std::to_string(ui_BallCount));
  } else if (ui_BallCount == 1 && !counterReadsNice()) {
    ShowCounter(kNice);
    nowWin = true;
  } else if (ui_BallCount == 1) {
    if (text_Coin)
      if (auto* parent = text_Coin->gameObject().parent(); parent && !parent->activeSelf())
        parent->SetActive(true);
    getCoin += 1;
    // Wide and clamped: the count and the per-ball figure come from play and from data.
    const int c = CoinsFromAward(SessionState::Current().vehicleReward *
                                 static_cast<float>(int64_t{getCoin} * gold_degree));
    if (text_Coin) text_Coin->text = std::to_string(c);
    if (context) context->RaiseBonusCoins(c);
  }

  ballcount += 1;
  // The two arrival clips take turns, so arrivals close together are each heard.
  level_sounds::Play(level_sounds::kTruck + std::to_string(ballcount % 2), transform().position(),
                     0.6f);
  if (context) {
    context->SetDeliveries(ballcount, getCoin);
    if (ballcount % 2 == 0) context->haptics().LightImpact();
  }
  Engine::Get().Destroy(&ball, difficult_degree);
  // The load sinks the truck: one unit per arrival once the total reaches the balls in play.
  if (const int inPlay = ballsInPlay(); inPlay != 0)
    pos.y += static_cast<float>(-(ballcount / inPlay));
  // Only a met goal parks the truck: a heavy load before it must not end the level.
  if (!nowWin) pos.y = std::max(pos.y, kLowestUnparked);
}

void Truck::Update() {
  const float dt = engine::Time::deltaTime();
  // A plain ball coloured while it lies in the catch area arrives now.
  for (size_t k = 0; k < plainInCatch_.size();) {
    engine::Ref<GameObject> ball = plainInCatch_[k];
    if (ball && ball->alive() && ball->CompareTag("SANDBALL")) {
      plainInCatch_.erase(plainInCatch_.begin() + static_cast<std::ptrdiff_t>(k));
      BallArrived(*ball);
    } else if (!ball || !ball->alive()) {
      plainInCatch_.erase(plainInCatch_.begin() + static_cast<std::ptrdiff_t>(k));
    } else {
      ++k;
    }
  }
  Vec3 p = transform().position();

  if (nowWin) {
    p = MoveTowards(p, Vec3{p.x, kParkHeight, p.z}, 1.5f * dt);
    transform().SetPosition(p);
  }

  if (nowWin && p.y <= kParkHeight) {
    timer += dt;
    p.y = kParkHeight - 0.1f;
    transform().SetPosition(p);
    if (auto* base = transform().Find("BASE")) base->SetParent(nullptr);
    if (timer > 2.0f) {
      if (!moveforward) StartDust();
      moveforward = true;
      PlayCanvas* hud = Hud();
      if (i == 1 && !(hud && hud->fadeShowing())) {
        if (auto* context = LevelContext::Current())
          context->RaiseOutcome(LevelResult::won, OutcomeReason::goalDelivered);
        if (const engine::Camera* cam = engine::Camera::main())
          if (auto* confetti = cam->transform().Find(kConfetti))
            if (auto* effect = confetti->gameObject().GetComponent<engine::ParticleSystem>())
              effect->Play();
        i += 1;
      }
    }
  } else {
    p = Vec3::Lerp(p, pos, engine::Clamp01(dt));
    transform().SetPosition(p);
    timer = 0;
  }

  if (moveforward) {
    p = transform().position();
    transform().SetPosition(MoveTowards(p, Vec3{kDriveOffX, kParkHeight, p.z}, 20.0f * dt));
  }

  WatchForFailure(dt);
}

void Truck::WatchForFailure(float dt) {
  if (!ballCountStarted) return;
  // The survey also takes fallen balls out of the world, so it runs as long as the level does.
  surveyClock_ += dt;
  if (surveyClock_ >= kSurveyEvery) {
    const float waited = surveyClock_;
    surveyClock_ = 0;
    const BallSurvey survey =
        BallSurvey::Take(CatchTop(), transform().position().y - kOutOfWorldDepth);
    hopeless_Time = survey.canStillReach() ? 0 : hopeless_Time + waited;
    waitingOnPlayer_ = survey.waitingOnSoil > 0;
  }

  // Nothing to decide before the goal is fixed, once it is met or once the level is lost.
  if (ui_BallCount == 0 || counterReadsNice()) return;
  LevelContext* context = LevelContext::Current();
  if (context && context->outcome().decided()) return;

  // Two arrivals: the clock runs from the last one, whatever else happens.
  const bool playerCanHelp =
      waitingOnPlayer_ || engine::Input::touchCount() > 0 || engine::Input::GetMouseButton(0);
  if (ballcount >= 2 || !playerCanHelp) {
    if (failed_Time <= kFailAfter) failed_Time += dt;
  } else {
    failed_Time = 0;
  }

  if (failed_Time > kFailAfter)
    Fail(OutcomeReason::stalled);
  else if (hopeless_Time > kHopelessAfter)
    Fail(OutcomeReason::noBallCanReach);
}

void Truck::Fail(OutcomeReason reason) {
  LevelContext* context = LevelContext::Current();
  if (!context) return;
  // The camera comes back from wherever the last ball went, to the truck and the panel.
  if (context->cameraTarget().object.get() != &gameObject())
    context->SetCameraTarget(&gameObject(), transform().position() - Vec3{0, 2000, 0});
  context->RaiseOutcome(LevelResult::lost, reason);
}

}  // namespace Kavro
