#include "modes/sand_ball/sand_ball.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "game/game_manager.h"
#include "game/level/level_context.h"
#include "game/level/level_sounds.h"

namespace Kavro {

using engine::Engine;
using engine::GameObject;

void SandBall::Fields(engine::FieldIO& io) {
  io("ballMat", ballMat)("audioName", audioName);
}

engine::Renderer* SandBall::BallRenderer() const {
  if (auto* r = GetComponent<engine::Renderer>()) return r;
  return gameObject().GetComponentInChildren<engine::Renderer>(true);
}

PlayCanvas* SandBall::Hud() {
  if (auto* gm = GameManager::Current(); gm && gm->canvas) return gm->canvas.get();
  return Engine::Get().FindObjectOfType<PlayCanvas>();
}

void SandBall::Awake() {
  if (auto* r = BallRenderer()) plainMat_ = r->sharedMaterial();
  PickSkin();

  if (transform().localPosition().y > kPlainBallHeight) {
    gameObject().SetTag("NORMALBALL");
    return;
  }
  gameObject().SetTag("SANDBALL");
  GiveColour();
}

void SandBall::PickSkin() {
  PlayCanvas* hud = Hud();
  if (!hud || hud->switchedOnSkins.empty()) return;
  const int count = static_cast<int>(hud->switchedOnSkins.size());
  skinIndex = Engine::Get().random().Range(0, count);
  BallShopItemLink* skin = hud->switchedOnSkins[static_cast<size_t>(skinIndex)].get();
  if (!skin) return;
  skin->SetMyBall(gameObject());
  // A fresh collider fits the skin's mesh and scale; without a skin the template's one stays.
  if (auto* old = GetComponent<engine::CircleCollider2D>()) Engine::Get().DestroyImmediate(old);
  gameObject().AddComponent<engine::CircleCollider2D>();
}

void SandBall::GiveColour() {
  auto* r = BallRenderer();
  if (!r || !ballMat) return;
  r->SetSharedMaterial(ballMat);
  coloured_ = true;
}

void SandBall::OnEnable() {
  if (auto* context = LevelContext::Current()) {
    context->CountBallIntoPlay();
    if (context->cameraTarget().position == engine::Vec3{} && CompareTag("SANDBALL"))
      context->SetCameraTarget(&gameObject(), transform().position());
  }
  StartCoroutine(TrackLowestBall());
}

void SandBall::OnDisable() {
  // Play start turns the balls of the groups into plain balls; they look plain again.
  if (coloured_ && CompareTag("NORMALBALL")) {
    if (auto* r = BallRenderer()) r->SetSharedMaterial(plainMat_);
    coloured_ = false;
  }
}

engine::Routine SandBall::TrackLowestBall() {
  while (CompareTag("SANDBALL")) {
    if (auto* context = LevelContext::Current()) {
      const engine::Vec3 p = transform().position();
      const GameObject* target = context->cameraTarget().object.get();
      // A target ball that fell away below the truck or was taken in is gone: the balls left
      // take the view over, the lowest of them within a second, so balls still resting in the
      // soil come back on screen for the player to dig free. The truck, once it has the view,
      // keeps it.
      const bool gone = !target || !target->activeInHierarchy();
      if (gone || (target->name() != "TRUCK" && p.y < context->cameraTarget().position.y))
        context->SetCameraTarget(&gameObject(), p);
    }
    co_await engine::WaitSeconds{1.0f};
  }
}

void SandBall::LoadContactSound() {
  contactSound = "AudioClip/" + audioName;
}

void SandBall::KnockAgainst(const GameObject& other, float speed) {
  // Both balls hear the contact; the one made first plays it. Softer knocks are quieter, and
  // the variant follows the pair, never the game's random source, so replays stay the same.
  if (speed < kKnockMinSpeed || other.id() < gameObject().id()) return;
  const auto variant = (gameObject().id() + other.id()) % level_sounds::kBallClickVariants;
  level_sounds::PlayContact(level_sounds::kBallClick + std::to_string(variant),
                            transform().position(),
                            std::min(kKnockMaxVolume, speed * kKnockVolumePerSpeed));
}

void SandBall::OnCollisionEnter2D(const engine::Collision2D& collision) {
  GameObject* other = collision.gameObject;
  if (!other || !other->alive()) return;
  auto& eng = Engine::Get();

  if (other->CompareTag("NORMALBALL") && CompareTag("SANDBALL")) {
    other->SetTag("SANDBALL");
    auto* colour = other->GetComponent<SandBall>();
    if (!colour) colour = other->AddComponent<SandBall>();
    // A plain ball made without a colour of its own takes the colour that touched it.
    if (!colour->ballMat) colour->ballMat = ballMat;
    colour->GiveColour();
    LoadContactSound();
    const engine::Camera* cam = engine::Camera::main();
    if (auto* context = LevelContext::Current())
      context->sounds().PlayContactAt(contactSound,
                                      cam ? cam->transform().position() : engine::Vec3{}, 2.0f);
  } else if (CompareTag("SANDBALL") && other->CompareTag("SANDBALL")) {
    KnockAgainst(*other, collision.relativeVelocity.length());
  }
  if (other->CompareTag("BB")) {
    if (auto* body = other->GetComponent<engine::Rigidbody2D>())
      body->SetBodyType(engine::RigidbodyType2D::Dynamic);
    eng.Destroy(other, 10.0f);
  }
  if (other->CompareTag("OBSTACLE")) {
    // A puff where the ball was, so it does not vanish without a trace.
    if (const engine::GameObject* puff = eng.resources().LoadTemplate(kRemovedPuff)) {
      engine::GameObject* shown =
          eng.Instantiate(*puff, transform().position(), engine::Quat::Identity());
      eng.Destroy(shown, 1.0f);
    }
    eng.Destroy(&gameObject());
  }
  if (other->CompareTag("LARGEBALL")) {
    if (!other->GetComponent<SandBall>()) other->AddComponent<SandBall>();
    GiveColour();
    LoadContactSound();
    if (auto* body = other->GetComponent<engine::Rigidbody2D>())
      body->SetBodyType(engine::RigidbodyType2D::Dynamic);
    other->SetTag("Untagged");
  }
}

}  // namespace Kavro
