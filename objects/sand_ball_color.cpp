/*
 * Gives a ball its skin, tag and colour, and passes the colour on by contact. Awake decides
 * between plain and sand ball, and the tag then steers the rest: the camera tracking, the colour
 * reset on disable and the contact rules. The camera's look point lives on the game manager and is
 * shared by the balls, while the truck keeps the running count of balls.
 */
#include "objects/sand_ball_color.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "game/game_manager.h"
#include "game/hooks/run_services.h"
#include "objects/truck.h"

namespace Kavro {

using engine::Engine;
using engine::GameObject;

void BALLcolor::Fields(engine::FieldIO& io) {
  io("ballMat", ballMat)("audioName", audioName);
}

engine::Renderer* BALLcolor::BallRenderer() const {
  if (auto* r = GetComponent<engine::Renderer>()) return r;
  return gameObject().GetComponentInChildren<engine::Renderer>(true);
}

void BALLcolor::Awake() {
  if (!UIm) {
    if (auto* gm = GameManager::instance.get(); gm && gm->canvas)
      UIm = gm->canvas;
    else
      UIm = Engine::Get().FindObjectOfType<PlayCanvas>();
  }
  // Remembered before the skin and the colour are applied, since OnDisable puts this material
  // back.
  if (auto* r = BallRenderer()) plainMat_ = r->sharedMaterial();
  PickSkin();

  // The height is local, so it depends on the parent: a ball at local y 81 is plain, one at
  // exactly 80 is a sand ball. The plain one returns before it gets a colour.
  if (transform().localPosition().y > kPlainBallHeight) {
    gameObject().SetTag("NORMALBALL");
    return;
  }
  gameObject().SetTag("SANDBALL");
  GiveColour();
}

void BALLcolor::PickSkin() {
  if (!UIm || UIm->myAllBallRdm.empty()) return;
  const int count = static_cast<int>(UIm->myAllBallRdm.size());
  getNub = Engine::Get().random().Range(0, count);
  BallShopItemLink* skin = UIm->myAllBallRdm[static_cast<size_t>(getNub)].get();
  if (!skin) return;
  skin->SetMyBall(gameObject());
  // A fresh collider fits the skin's mesh and scale; without a skin the template's one stays.
  if (auto* old = GetComponent<engine::CircleCollider2D>()) Engine::Get().DestroyImmediate(old);
  gameObject().AddComponent<engine::CircleCollider2D>();
}

void BALLcolor::GiveColour() {
  auto* r = BallRenderer();
  // Without a renderer or material coloured_ stays as it was, so OnDisable does not undo a colour
  // that was never given.
  if (!r || !ballMat) return;
  r->SetSharedMaterial(ballMat);
  coloured_ = true;
}

void BALLcolor::OnEnable() {
  // Counted at each enable, so a ball switched off and on again adds another one.
  if (auto* truck = TRUCk::Instance.get()) truck->ballsdrop += 1;
  if (auto* gm = GameManager::instance.get()) {
    // A look point at the exact origin stands for "not set yet", and the first sand ball enabled
    // then claims it.
    if (gm->camera_LookPosion == engine::Vec3{} && CompareTag("SANDBALL")) {
      gm->camera_LookPosion = transform().position();
      gm->camera_LookTrm = &gameObject();
    }
  }
  StartCoroutine(CheckMyPosion());
}

void BALLcolor::OnDisable() {
  // Play start turns the balls of the groups into plain balls; they look plain again.
  if (coloured_ && CompareTag("NORMALBALL")) {
    if (auto* r = BallRenderer()) r->SetSharedMaterial(plainMat_);
    coloured_ = false;
  }
}

// Looks once a second and takes the camera only when this ball is lower than the stored point, so
// from here the point only moves down. The loop ends at the first check after the tag has changed.
engine::Routine BALLcolor::CheckMyPosion() {
  while (CompareTag("SANDBALL")) {
    if (auto* gm = GameManager::instance.get()) {
      const engine::Vec3 p = transform().position();
      if (p.y < gm->camera_LookPosion.y) {
        gm->camera_LookTrm = &gameObject();
        gm->camera_LookPosion = p;
      }
    }
    co_await engine::WaitSeconds{1.0f};
  }
}

void BALLcolor::LoadContactSound() {
  jewleCollision = "AudioClip/" + audioName;
}

void BALLcolor::OnCollisionEnter2D(const engine::Collision2D& collision) {
  GameObject* other = collision.gameObject;
  if (!other || !other->alive()) return;
  auto& eng = Engine::Get();

  if (other->CompareTag("NORMALBALL") && CompareTag("SANDBALL")) {
    // The tag changes first, so a further contact with the same ball no longer enters this branch.
    other->SetTag("SANDBALL");
    auto* colour = other->GetComponent<BALLcolor>();
    if (!colour) colour = other->AddComponent<BALLcolor>();
    // A plain ball made without a colour of its own takes the colour that touched it.
    if (!colour->ballMat) colour->ballMat = ballMat;
    // Must follow the material assignment above, because GiveColour does nothing while ballMat is
    // null.
    colour->GiveColour();
    LoadContactSound();
    const engine::Camera* cam = engine::Camera::main();
    RunServices::PlayClipAt(jewleCollision, cam ? cam->transform().position() : engine::Vec3{},
                            2.0f);
  }
  if (other->CompareTag("BB")) {
    if (auto* body = other->GetComponent<engine::Rigidbody2D>())
      body->SetBodyType(engine::RigidbodyType2D::Dynamic);
    eng.Destroy(other, 10.0f);
  }
  if (other->CompareTag("OBSTACLE")) eng.Destroy(&gameObject());
  if (other->CompareTag("LARGEBALL")) {
    if (!other->GetComponent<BALLcolor>()) other->AddComponent<BALLcolor>();
    GiveColour();
    LoadContactSound();
    if (auto* body = other->GetComponent<engine::Rigidbody2D>())
      body->SetBodyType(engine::RigidbodyType2D::Dynamic);
    // Dropping the tag makes this a one-time event for the large ball.
    other->SetTag("Untagged");
  }
}

}  // namespace Kavro
