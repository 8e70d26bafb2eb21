/*
 * Builds the objects of one puzzle level from its record. Place checks the ball and basket
 * templates and the item list before it touches the soil, then cuts the holes and makes baskets,
 * obstacles and balls in that order. Each object comes from Make, which also puts it on the
 * caller's levelObjects list. A failure at a later obstacle therefore returns false with the holes
 * already cut and the pieces made so far still on that list.
 */
#include "modes/basket/basket_level_builder.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/physics/hinge_joint2d.h"
#include "game/game_manager.h"
#include "modes/basket/arc_wall_script.h"
#include "modes/basket/ball_script.h"
#include "modes/basket/basket_script.h"
#include "modes/basket/obstacle_script.h"

namespace Kavro {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

namespace {

constexpr float kThinThickness = 0.8f;
constexpr float kPegRadius = 0.6f;
constexpr float kStarSize = 2.0f;

const GameObject* LoadTemplate(const std::string& name) {
  return engine::Engine::Get().resources().LoadTemplate(name);
}

// The object comes back inactive and already listed in levelObjects; the caller finishes its scale
// and joint and then has to activate it.
GameObject* Make(const GameObject& tpl, GameObject* parent, Vec3 pos, float rotation,
                 std::vector<engine::Ref<GameObject>>& levelObjects) {
  GameObject* obj = engine::Engine::Get().Instantiate(tpl, parent ? &parent->transform() : nullptr);
  obj->SetActive(false);
  obj->transform().SetPosition(pos);
  obj->transform().SetEulerAngles(Vec3(0, 0, rotation));
  levelObjects.emplace_back(obj);
  return obj;
}

}  // namespace

std::string BasketLevelBuilder::TemplateFor(ObstacleType type) {
  return "basket/" + std::string(ObstacleTypeName(type));
}

// A board of length 6 with no _height becomes 6 x 0.8 x 1; with _height 2 it becomes 6 x 2 x 1.
Vec3 BasketLevelBuilder::Size(const Obstacle& o) {
  switch (o.type) {
    case ObstacleType::Board:
    case ObstacleType::Trapdoor:
    case ObstacleType::SeeSaw:
      return {o.length, o._height > 0 ? o._height : kThinThickness, 1};
    case ObstacleType::Cross:
    case ObstacleType::Turbine:
      return {o.length, o.length, 1};
    case ObstacleType::IronBall:
    case ObstacleType::Bomb: {
      const float d = 2 * o.ballRadius();
      return {d, d, d};
    }
    case ObstacleType::Peg: {
      // Reads the raw _ballRadius so that zero or less falls back to kPegRadius, which gives a
      // scale of 1.2.
      const float d = 2 * (o._ballRadius > 0 ? o._ballRadius : kPegRadius);
      return {d, d, d};
    }
    case ObstacleType::Star:
      return {kStarSize, kStarSize, 1};
    case ObstacleType::CutHole:
    case ObstacleType::Bumper:
    case ObstacleType::ArcWall:
      // The arc wall takes its radius and length through ArcWallScript::Build, and the cut hole's
      // radius goes to the director's cut, so neither is scaled here.
      return {1, 1, 1};
    default:
      return {o.length, o.height(), 1};
  }
}

bool BasketLevelBuilder::Place(const LevelData& level, LevelPieces& pieces, std::string& error) {
  const std::string where = fmt::format("level {}", level.level_id);
  GameManager& gm = pieces.director;
  const GameObject* ballTpl = LoadTemplate(kBallTemplate);
  const GameObject* basketTpl = LoadTemplate(kBasketTemplate);
  // When both templates are missing, the message names the ball's.
  if (!ballTpl || !basketTpl) {
    error = fmt::format("{}: ballItems: no template {}", where,
                        ballTpl ? kBasketTemplate : kBallTemplate);
    return false;
  }
  if (level.ballItems.empty()) {
    error = fmt::format("{}: ballItems: empty (accepted: at least one ball and its basket)", where);
    return false;
  }
  // Holes first, so no piece is placed into soil that a later cut would take from under it.
  for (const BallItem& b : level.ballItems) {
    gm.CutRoundHoleAt(Vec3(b.startPos, 0), kStartHole);
    // With the lift of 1.4 and a height of 4.4, the pit reaches from 0.8 below the basket position
    // to 3.6 above it.
    gm.CutBoxHoleAt(Vec3(b.basketPos + Vec2(0, kBasketPitLift), 0), kBasketPit, 0);
  }
  for (const Obstacle& o : level.obstacles)
    if (o.type == ObstacleType::CutHole) gm.CutRoundHoleAt(Vec3(o.pos, 0), o.radius);

  for (size_t k = 0; k < level.ballItems.size(); ++k) {
    const BallItem& b = level.ballItems[k];
    GameObject* basket =
        Make(*basketTpl, pieces.obstaclesParent, Vec3(b.basketPos, 0), 0, pieces.levelObjects);
    basket->SetActive(true);
    if (auto* s = basket->GetComponent<BasketScript>()) s->Setup(b, static_cast<int>(k));
  }
  // Cut holes go through this loop too, so their type needs a template although the soil is
  // already cut.
  for (size_t k = 0; k < level.obstacles.size(); ++k) {
    const Obstacle& o = level.obstacles[k];
    const std::string name = TemplateFor(o.type);
    const GameObject* tpl = LoadTemplate(name);
    if (!tpl) {
      error = fmt::format("{}: obstacles[{}].type: no template {}", where, k, name);
      return false;
    }
    GameObject* obj =
        Make(*tpl, pieces.obstaclesParent, Vec3(o.pos, 0), o.rotation, pieces.levelObjects);
    // BombScript::Start divides this x by 5 to get the bomb's scale, so a bomb of radius 2.5 has
    // scale 1.
    obj->transform().SetLocalScale(Size(o));
    // The offset runs from 0 to 1 and the anchor from -0.5 to 0.5: 0.25 gives -0.25, and 1.4 is
    // held to 0.5.
    if (o.type == ObstacleType::Trapdoor || o.type == ObstacleType::SeeSaw)
      if (auto* hinge = obj->GetComponent<engine::HingeJoint2D>())
        hinge->anchor = Vec2(std::clamp(o.offset, 0.0f, 1.0f) - 0.5f, 0);
    obj->SetActive(true);
    if (auto* s = obj->GetComponent<ObstacleBehaviour>()) s->Setup(o, static_cast<int>(k));
    if (auto* arc = obj->GetComponent<ArcWallScript>()) arc->Build(o.radius, o.length);
  }
  // Balls come last, so baskets and obstacles are in place before one goes live. The index k is
  // the one its basket got, as both come from the same item.
  for (size_t k = 0; k < level.ballItems.size(); ++k) {
    const BallItem& b = level.ballItems[k];
    GameObject* ball =
        Make(*ballTpl, pieces.ballsParent, Vec3(b.startPos, 0), 0, pieces.levelObjects);
    ball->SetActive(true);
    if (auto* s = ball->GetComponent<BallScript>()) s->Setup(b, static_cast<int>(k));
  }
  return true;
}

}  // namespace Kavro
