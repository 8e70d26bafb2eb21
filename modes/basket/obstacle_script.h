// ObstacleScript: the common behaviour of every obstacle of a basket level (walls, boxes, iron
// balls, boards, trapdoors, pegs, cut holes, bombs, stars, heavy buttons, the logo halves,
// seesaws, turbines, bumpers, crosses, stone boxes, arc walls). Each obstacle is a template named
// after its ObstacleType, placed from the level record by the level builder, which hands it its
// Obstacle record and index (Setup).
//
//   sounds     a contact of relative speed 1 or more plays a knock, louder the harder it is
//              (volume 0.02 per unit of speed)
//   blasts     a bomb going off pushes it away: bombForce x bomb scale / distance (the distance
//              at least 6 x the bomb's scale); another bomb is pushed half as hard
//   pause      "Pause" and "Resume" from the director are noted (the director's level bodies
//              hold the bodies themselves)
//   playback   the director records and replays the level's moving bodies (LevelBodies); a
//              trapdoor takes part in neither, and a bomb moved more than 1 from where its
//              replay started is armed (Playback)
//
// The passive types need nothing else: their joints and bodies come with their templates. Their
// marker behaviours below carry only scene-set fields.
#pragma once

#include "engine/core/game_object.h"
#include "engine/physics/rigidbody2d.h"
#include "game/level/level_links.h"
#include "game/records/obstacle.h"
#include "game/solution/solution_playback.h"

namespace Kavro {

// The common part; every obstacle behaviour below derives from it.
class ObstacleBehaviour : public ObstacleLink {
 public:
  static constexpr float kSoundBelow = 1.0f;
  static constexpr float kVolumePerSpeed = 0.02f;

  Obstacle obstacle;
  int index = 0;
  bool paused = false;
  engine::Vec2 savedVelocity;
  float savedAngularVelocity = 0;
  engine::Vec3 lastPos, startPos;
  bool startPosSet = false;
  float lastVolume = 0;  // of the last contact sound

  void Awake() override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
  bool OnMessage(std::string_view name, const engine::MessageArg& arg) override;

  virtual void Setup(const Obstacle& record, int recordIndex);
  virtual void Pause();
  virtual void Resume();
  // A replayed pose of this obstacle (item `obstacle`, index `index`).
  virtual void Playback(const SolutionPlayback& entry);
  void BombDidExplode(const BombLink& bomb);
  void DidTilt(engine::Vec3 tilt);
  // The impulse a blast of `bomb` gives an obstacle of `type` standing at `at`.
  static engine::Vec2 BlastImpulse(engine::Vec2 at, engine::Vec2 bombAt, float bombScale,
                                   ObstacleType type);

  const Obstacle& obstacleRecord() const override { return obstacle; }
  int obstacleIndex() const override { return index; }
  engine::Rigidbody2D* body() const { return body_; }
  // Trapdoors are neither recorded nor replayed.
  bool takesPartInPlayback() const { return obstacle.type != ObstacleType::Trapdoor; }

 protected:
  ObstacleBehaviour() = default;
  engine::Rigidbody2D* body_ = nullptr;
};

class ObstacleScript : public ObstacleBehaviour {
  KAVRO_COMPONENT(ObstacleScript)
};

// Marker behaviours: fields set in the templates, no behaviour of their own.
class TrapDoorBase : public ObstacleBehaviour {
 public:
  engine::Ref<engine::GameObject> door;
  float lastRotation = 0;
  void Fields(engine::FieldIO& io) override { io("door", door); }
};
class TrapDoorScript : public TrapDoorBase {
  KAVRO_COMPONENT(TrapDoorScript)
};
class SeeSawScript : public TrapDoorBase {
  KAVRO_COMPONENT(SeeSawScript)
};
class CrossScript : public TrapDoorBase {
  KAVRO_COMPONENT(CrossScript)
};
class HeavyButtonScript : public ObstacleBehaviour {
  KAVRO_COMPONENT(HeavyButtonScript)
 public:
  engine::Ref<engine::GameObject> leftCylinder, rightCylinder, midCube;
  int buttonIndex = 0;
  void Fields(engine::FieldIO& io) override {
    io("leftCylinder", leftCylinder)("rightCylinder", rightCylinder)("midCube", midCube);
    io("buttonIndex", buttonIndex, engine::Range{0, 100});
  }
};
class LogoKavScript : public ObstacleBehaviour {
  KAVRO_COMPONENT(LogoKavScript)
};
class LogoRoScript : public ObstacleBehaviour {
  KAVRO_COMPONENT(LogoRoScript)
};
class TurbineScript : public engine::Component {
  KAVRO_COMPONENT(TurbineScript)
 public:
  engine::Ref<engine::GameObject> fan;
  void Fields(engine::FieldIO& io) override { io("fan", fan); }
};
class IronBallScript : public engine::Component {
  KAVRO_COMPONENT(IronBallScript)
 public:
  bool inBasket = false;
};

}  // namespace Kavro
