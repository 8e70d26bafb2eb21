#include "modes/sand_ball/truck.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/collider2d.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "game/game_manager.h"
#include "game/level/level_sounds.h"
#include "modes/sand_ball/sand_ball_rules.h"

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

// The cannon fires from just under the view's bottom edge at its own depth, whatever the screen's
// shape: a taller screen sees further down, and a cannon in view shows its paper stacked at the
// muzzle (and stays so on the last frame of a run that ends with the win).
void AimFromBelowTheView(const engine::Camera& cam, engine::Transform& cannon) {
  constexpr float kBelowEdge = 1.0f;
  const Vec3 at = cannon.position();
  const float depth = cam.WorldToViewportPoint(at).z;
  if (!(depth > cam.nearClipPlane)) return;
  const Vec3 edge = cam.ViewportToWorldPoint(Vec3{0.5f, 0.0f, depth});
  cannon.SetPosition(Vec3{at.x, edge.y - kBelowEdge, at.z});
}

}  // namespace

void Truck::Fields(engine::FieldIO& io) {
  io("difficult_degree", goalShare, engine::Range{0.0f, 1.0f});
}

Truck* Truck::InScene() {
  engine::Engine* eng = Engine::Current();
  return eng ? eng->FindObjectOfType<Truck>() : nullptr;
}

void Truck::Awake() {
  rules_ = gameObject().GetComponent<SandBallRules>();
  if (!rules_)
    engine::Log::Error("[TRUCk] {}: no \"SandBallRules\" on the truck; it counts nothing",
                       gameObject().path());
}

void Truck::OnDestroy() {}

PlayCanvas* Truck::Hud() const {
  if (auto* gm = GameManager::Current(); gm && gm->canvas) return gm->canvas.get();
  return Engine::Get().FindObjectOfType<PlayCanvas>();
}

void Truck::Start() {
  auto& eng = Engine::Get();
  // The vehicle shop puts the chosen vehicle under the truck; the placeholder goes.
  if (auto* vehicle = transform().Find("VEHICLE")) eng.DestroyImmediate(&vehicle->gameObject());
  Vec3 p = transform().position();
  p.y = kStartHeight;
  transform().SetPosition(p);
  heading = p;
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
    counterLabel = t->gameObject().GetComponent<LabelText>();
  if (auto* t = display->transform().Find("Canvas/Image/CoinNuber"))
    coinLabel = t->gameObject().GetComponent<LabelText>();
  ShowCounter("");
  if (coinLabel) {
    coinLabel->text.clear();
    if (auto* parent = coinLabel->gameObject().parent()) parent->SetActive(false);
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
  if (counterLabel) counterLabel->text = text;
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

void Truck::TakeTheCamera() {
  // The stored height is far below any ball, so no ball takes the camera back from the truck.
  LevelContext* context = LevelContext::Current();
  if (context && context->cameraTarget().object.get() != &gameObject())
    context->SetCameraTarget(&gameObject(), transform().position() - Vec3{0, 2000, 0});
}

void Truck::BallArrived(GameObject& ball) {
  parkedTime = 0;
  TakeTheCamera();
  if (!rules_) return;

  const Delivery d = rules_->OnDelivered(ball);
  switch (d.kind) {
    case Delivery::Kind::ignored:
      return;
    case Delivery::Kind::counted:
      if (d.stillNeeded > 0) ShowCounter(std::to_string(d.stillNeeded));
      break;
    case Delivery::Kind::goalMet:
      ShowCounter(kNice);
      loaded = true;
      break;
    case Delivery::Kind::bonus:
      if (coinLabel) {
        if (auto* parent = coinLabel->gameObject().parent(); parent && !parent->activeSelf())
          parent->SetActive(true);
        coinLabel->text = std::to_string(d.bonusCoins);
      }
      break;
  }

  const int delivered = rules_->delivered();
  // The two arrival clips take turns, so arrivals close together are each heard.
  level_sounds::Play(level_sounds::kTruck + std::to_string(delivered % 2), transform().position(),
                     0.6f);
  if (LevelContext* context = LevelContext::Current(); context && delivered % 2 == 0)
    context->haptics().LightImpact();
  Engine::Get().Destroy(&ball, goalShare);
  // The load sinks the truck: one unit per arrival once the total reaches the balls in play.
  if (const int inPlay = rules_->ballsInPlay(); inPlay != 0)
    heading.y += static_cast<float>(-(delivered / inPlay));
  // Only a met goal parks the truck: a heavy load before it must not end the level.
  if (!loaded) heading.y = std::max(heading.y, kLowestUnparked);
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

  if (loaded) {
    p = MoveTowards(p, Vec3{p.x, kParkHeight, p.z}, 1.5f * dt);
    transform().SetPosition(p);
  }

  if (loaded && p.y <= kParkHeight) {
    parkedTime += dt;
    p.y = kParkHeight - 0.1f;
    transform().SetPosition(p);
    if (auto* base = transform().Find("BASE")) base->SetParent(nullptr);
    if (parkedTime > 2.0f) {
      if (!drivingOff) StartDust();
      drivingOff = true;
      PlayCanvas* hud = Hud();
      if (!carriedOff && !(hud && hud->fadeShowing())) {
        if (rules_) rules_->GoalCarriedOff();
        if (const engine::Camera* cam = engine::Camera::main())
          if (auto* confetti = cam->transform().Find(kConfetti))
            if (auto* effect = confetti->gameObject().GetComponent<engine::ParticleSystem>()) {
              AimFromBelowTheView(*cam, *confetti);
              effect->Play();
            }
        carriedOff = true;
      }
    }
  } else {
    p = Vec3::Lerp(p, heading, engine::Clamp01(dt));
    transform().SetPosition(p);
    parkedTime = 0;
  }

  if (drivingOff) {
    p = transform().position();
    transform().SetPosition(MoveTowards(p, Vec3{kDriveOffX, kParkHeight, p.z}, 20.0f * dt));
  }
}

}  // namespace Kavro
