// Truck: the truck of the sand-ball run, at the bottom of the level, that receives the sand balls.
//
// It catches them and shows what the level's rules (SandBallRules, on the same object) counted:
// each sand ball that enters the catch area (a trigger collider on the truck or a child) is handed
// to the rules, and the counter display ("BallCount") shows the balls still needed, "Nice" for the
// one that meets the goal and the bonus coins after it. Once the goal is met the truck sinks to
// -10, parks for 2 s and drives off to x = 70, and tells the rules, which declare the win. It does
// not sink before the goal is met, whatever the load.
//
// A plain ball that lies in the catch area and is coloured there arrives once it is coloured.
// Caught balls are removed after `goalShare` ("difficult_degree") seconds.
//
// The truck must be named "TRUCK": the camera follow settles on the object of that name.
// Scene field: "difficult_degree" (0.65, the share of the balls in play the goal asks for), which
// the rules read. The coins a bonus ball is worth are the level award's (screens/level_award.h).
#pragma once

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "game/level/level_context.h"
#include "game/ports/play_canvas.h"
#include "modes/sand_ball/sand_ball_rules.h"
#include "screens/label_text.h"

namespace Kavro {

class SandBallRules;

class Truck : public engine::Component {
  KAVRO_COMPONENT(Truck)
 public:
  static constexpr const char* kCounterResource = "BallCount";
  static constexpr const char* kNice = "Nice";
  // The truck's picture, put on it at start over its pieces (its back wall behind the balls, the
  // rest in front), and the win confetti it makes sure the camera carries.
  static constexpr const char* kArtResource = "TruckArt";
  static constexpr const char* kConfetti = "Confetti Cannon Ribbon - Diamonds";
  // The dust the wheels kick up once the full truck drives off, behind its rear wheels.
  static constexpr const char* kDustResource = "TruckDust";
  static constexpr engine::Vec3 kDustAt{-5.0f, -2.0f, -0.3f};
  // Where the counter display sits on the truck: the plate of the picture's front wall.
  static constexpr engine::Vec3 kCounterAt{0, -0.02f, -1.2f};
  static constexpr float kParkHeight = -10.0f;
  static constexpr float kStartHeight = -9.0f;
  // Before the goal is met the load sinks the truck no lower than this.
  static constexpr float kLowestUnparked = kParkHeight + 0.25f;
  static constexpr float kDriveOffX = 70.0f;
  // The level's truck, or null.
  static Truck* InScene();

  float goalShare = 0.65f;  // "difficult_degree": share of the balls in play the goal asks for
  bool loaded = false;      // the goal is met: the truck sinks, parks and drives off
  engine::Vec3 heading;     // where the truck is heading
  float parkedTime = 0;     // time parked at the bottom
  engine::Ref<LabelText> counterLabel, coinLabel;
  bool drivingOff = false;
  bool carriedOff = false;  // parked long enough and told the rules
  // The counter's text (mirrored on counterLabel when there is one).
  std::string counterText;

  void Fields(engine::FieldIO& io) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnTriggerExit2D(engine::Collider2D& other) override;

  // A sand ball reached the catch area.
  void BallArrived(engine::GameObject& ball);
  // The rules fixed the goal.
  void ShowGoal(int goal) { ShowCounter(std::to_string(goal)); }
  // The top of the catch area, world units.
  float CatchTop() const;
  // The camera comes back from wherever the last ball went, to the truck.
  void TakeTheCamera();

  bool counterReadsNice() const { return counterText == kNice; }
  SandBallRules* rules() const { return rules_; }
  void StartDust();

 private:
  void ShowCounter(const std::string& text);
  void MakeCounterDisplay();
  void DressUp();
  PlayCanvas* Hud() const;

  SandBallRules* rules_ = nullptr;
  // Plain balls in the catch area, counted when a sand ball colours them there.
  std::vector<engine::Ref<engine::GameObject>> plainInCatch_;
};

}  // namespace Kavro
