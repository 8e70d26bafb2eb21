#include "modes/sand_ball/ball_survey.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/core/layers.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "modes/sand_ball/ball_bag.h"
#include "modes/sand_ball/gate.h"

namespace Kavro {

namespace {

using engine::GameObject;

// Against soil within reach of its outline (a dig there can set the ball going again) or held
// by a gate (which opens by itself).
bool RestsOnSoil(const GameObject& ball) {
  const int soil = engine::Layers::NameToLayer("soil");
  if (soil < 0) return false;
  float radius = 0.5f;
  if (const auto* circle = ball.GetComponent<engine::CircleCollider2D>()) {
    const engine::Vec3 s = ball.transform().lossyScale();
    radius = circle->radius() * std::max(std::fabs(s.x), std::fabs(s.y));
  }
  const engine::Vec3 p = ball.transform().position();
  for (engine::Collider2D* c :
       engine::Physics2D::Get().OverlapCircleAll({p.x, p.y}, radius + BallSurvey::kSupportReach)) {
    // A closed gate holds balls until it opens; soil can be dug away under them.
    if (c->gameObject().layer() == soil || c->GetComponent<Gate>() ||
        c->gameObject().GetComponentInParent<Gate>())
      return true;
  }
  return false;
}

void Count(const GameObject& o, float catchTop, BallSurvey& survey) {
  const auto* body = o.GetComponent<engine::Rigidbody2D>();
  if (!body || body->bodyType() != engine::RigidbodyType2D::Dynamic) return;
  if (body->velocity().length() > BallSurvey::kRestingSpeed) {
    survey.moving += 1;
  } else if (o.transform().position().y > catchTop && RestsOnSoil(o)) {
    survey.waitingOnSoil += 1;
  }
}

bool HasFallingBody(const GameObject& o) {
  const auto* body = o.GetComponent<engine::Rigidbody2D>();
  return body && body->bodyType() == engine::RigidbodyType2D::Dynamic;
}

// The balls a bag still holds: its hidden children with a body of their own.
int BallsInside(const BallBag& bag) {
  int n = 0;
  for (const auto& child : bag.gameObject().children())
    if (child->alive() && !child->activeSelf() && HasFallingBody(*child)) n += 1;
  return n;
}

}  // namespace

BallSurvey BallSurvey::Take(float catchTop, float floor,
                            const std::unordered_set<uint64_t>& caught) {
  auto& eng = engine::Engine::Get();
  BallSurvey survey;
  for (std::string_view tag : {"SANDBALL", "NORMALBALL", "LARGEBALL"}) {
    for (GameObject* ball : eng.FindGameObjectsWithTag(tag)) {
      if (!ball->alive()) continue;
      if (ball->transform().position().y < floor) {
        eng.Destroy(ball);
        survey.removed += 1;
        continue;
      }
      // A plain ball still counts: a sand ball that reaches it later turns it.
      if (tag == "LARGEBALL") continue;
      Count(*ball, catchTop, survey);
      if (HasFallingBody(*ball) && !caught.contains(ball->id())) survey.left += 1;
    }
  }
  for (BallBag* bag : eng.FindObjectsOfType<BallBag>()) {
    if (!bag->alive() || bag->burst) continue;
    if (bag->transform().position().y < floor) {
      eng.Destroy(&bag->gameObject());
      survey.removed += 1;
      continue;
    }
    Count(bag->gameObject(), catchTop, survey);
    survey.left += BallsInside(*bag);
  }
  return survey;
}

}  // namespace Kavro
