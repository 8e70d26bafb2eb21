// Truck: the truck of the sand-ball run, at the bottom of the level, that receives the sand balls.
//
// Its goal is fixed half a second after play starts (GetBallCounts): trunc(0.65 x balls in play)
// + 2 sand balls. Each sand ball that enters the catch area (a trigger collider on the truck or a
// child) counts the goal down on the counter display ("BallCount"); the goal-th shows "Nice", and
// every further one is a bonus ball worth coins. Once the goal is reached the truck sinks to -10,
// parks for 2 s, drives off to x = 70 and raises the level's outcome, won, on the level context.
// It does not sink before the goal is met, whatever the load.
//
// A level always ends. Once the goal is fixed and while it is missing, the truck raises lost:
//   stalled         nothing arrived for 10 s. After two arrivals the clock runs from the last
//                   one; before that it also waits while the player touches the screen or a
//                   sand ball rests on soil above the truck (a dig can still set it going).
//   noBallCanReach  for 2 s no sand ball moved and none rested on soil above the truck: every
//                   ball is gone, stuck below the truck or on pieces no dig removes (BallSurvey).
// Balls that fall far below the truck are removed. The HUD shows the panel it hears of.
//
// A plain ball that lies in the catch area and is coloured there counts once it is coloured.
//
// The balls in play, the goal and what arrived are kept on the level context, where the sand
// balls count themselves in and the headless runner reads them.
//
// The truck must be named "TRUCK": the camera follow settles on the object of that name.
// Scene fields: "difficult_degree" (0.65), "gold_degree" (4).
#pragma once

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "game/hooks/level_links.h"
#include "game/hooks/play_canvas.h"
#include "game/level/level_context.h"
#include "objects/label_text.h"

namespace Kavro {

class Truck : public TruckLink {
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
  static constexpr float kFailAfter = 10.0f;
  static constexpr float kHopelessAfter = 2.0f;
  // How often the balls are surveyed (s), and how far below the truck a ball leaves the world.
  static constexpr float kSurveyEvery = 0.25f;
  static constexpr float kOutOfWorldDepth = 30.0f;

  // The level's truck, set when it wakes.
  static inline engine::Ref<Truck> Instance;
  // The same, under the name the shop and tests use.
  static inline engine::Ref<Truck>& instance = Instance;

  // The goal the truck fixes for `balls` balls in play with share `degree`.
  static int GoalFor(float degree, int balls);

  float difficult_degree = 0.65f;  // share of the balls in play that forms the goal
  int gold_degree = 4;             // bonus coins per bonus ball
  bool nowWin = false;
  engine::Vec3 pos;      // where the truck is heading
  float timer = 0;       // time parked at the bottom
  int ui_BallCount = 0;  // sand balls still needed; 0 until the goal is fixed
  int getCoin = 0;       // bonus balls after the goal
  engine::Ref<LabelText> text_BallCount, text_Coin;
  float failed_Time = 0;
  float hopeless_Time = 0;  // time no sand ball could still reach the truck
  bool moveforward = false;
  int ballcount = 0;  // sand balls received in total
  int i = 1;          // 1 until the level was won

  // Set once play has started the ball count of this level.
  bool ballCountStarted = false;
  // The counter's text (mirrored on text_BallCount when there is one).
  std::string counterText;

  void Fields(engine::FieldIO& io) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnTriggerExit2D(engine::Collider2D& other) override;

  // Play start: fixes the goal half a second later.
  void StartBallCount() override;
  engine::Routine GetBallCounts();

  // A sand ball reached the catch area.
  void BallArrived(engine::GameObject& ball);

  bool counterReadsNice() const { return counterText == kNice; }
  // The level's balls in play (the goal's base once it is fixed); 0 without a level context.
  int ballsInPlay() const;
  void StartDust();

 private:
  void WatchForFailure(float dt);
  void Fail(OutcomeReason reason);
  float CatchTop() const;
  void ShowCounter(const std::string& text);
  void MakeCounterDisplay();
  void DressUp();
  PlayCanvas* Hud() const;

  float surveyClock_ = 0;
  bool waitingOnPlayer_ = false;  // the last survey found a sand ball resting on soil
  // Plain balls in the catch area, counted when a sand ball colours them there.
  std::vector<engine::Ref<engine::GameObject>> plainInCatch_;
};

}  // namespace Kavro
