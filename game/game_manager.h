// GameManager: the level director of a play scene, shared by every mode. One per level scene; it
// registers itself on the level context when it wakes, so every level object and screen reaches
// it there (GameManager::Current). What a mode counts and decides is its rules' (ModeRules).
//
// What it does, by when it happens:
//   wake        player record and local database; state `loading`; 60 frames per second
//   start       play canvas "NEWCANVAS", sand texture, theme pack, state `mainView`, shop entries
//   play button the truck counts, ball groups wake, state `gameView` (which makes the screen layer
//               call StartLevel and ResumePhysics), the main ball group and camera follow start
//   set-up      soil grid of cellsAlongX x cellsAlongY cells "Poly" under "GameLevel/Soil", holes
//   at the
//               ball, the baskets and the clearings, ball counters
//   each frame  touches, then the pointer: digging (the cutting itself is game/soil's)
//   each step   solution recording and playback only; level objects run their own steps
//   events      explosions and bumpers dig; balls delivered to their basket count down the level
//
// The screen layer, the HUD, the truck, the camera follow and the shop live in higher layers;
// the manager reaches them only through game/ports (ScreenFlow, PlayCanvas) and the level links.
// Failures are logged and play carries on; missing scene data is reported once at set-up.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/result.h"
#include "engine/input/touch.h"
#include "game/database/local_db.h"
#include "game/level/level_context.h"
#include "game/level/level_links.h"
#include "game/ports/play_canvas.h"
#include "game/prefabs/theme_pack.h"
#include "game/records/ball_item.h"
#include "game/records/level_data.h"
#include "game/records/player_data.h"
#include "game/soil/soil_digger.h"
#include "game/solution/level_bodies.h"
#include "game/solution/solution.h"
#include "game/solution/solution_script.h"

namespace engine {
class Texture2D;
}

namespace engine {
class HeldLoop;
}

namespace Kavro {

class GameManager : public engine::Component, public OutcomeListener {
  KAVRO_COMPONENT(GameManager)
 public:
  // The running scene's director, as the level context knows it; null between scenes and where
  // no context is installed.
  static GameManager* Current();

  static constexpr int kMainMenuLevelID = 1177;
  static constexpr int kTargetFrameRate = 60;
  static constexpr const char* kCanvasResource = "NEWCANVAS";
  static constexpr const char* kSoilCellTemplate = "Poly";
  // Seconds of play after the last finger release that still count as time spent on a level.
  static constexpr float kMaxCountedIdle = 15.0f;
  inline static const engine::Vec3 kMarkerParking{-1000, 0, 0};

  float scale = 100;                     // path units per world unit
  std::unique_ptr<LevelData> levelData;  // null until the first set-up
  std::unique_ptr<PlayerData> playerData;
  std::unique_ptr<LocalDB> localDB;
  bool isRecordingSolution = false;
  bool isPlayingSolution = false;
  bool isShowingSolution = false;
  // The recording starts with play itself, before any physics step, which is where a hint starts
  // its playback: the recorded run and its hint begin from the same state.
  bool recordFromPlay = false;
  engine::Ref<engine::GameObject> marker;     // scene; parked at kMarkerParking when unused
  engine::Ref<engine::GameObject> tutHand;    // scene; the finger marker (a FingerMarker)
  engine::Ref<SolutionScript> solutionArrow;  // scene; draws the hint path
  bool tutHandPressed = false;                // the marker's "Pressed" parameter
  // Objects the current level made and clean-up destroys; nothing before the first set-up.
  std::optional<std::vector<engine::Ref<engine::GameObject>>> levelObjects;
  int totalBalls = 0;
  int ballsLeft = 0;
  engine::Ref<engine::GameObject> obstaclesParent, soilParent, ballsParent;
  int lastLevel_id = 0;
  int solutionSectionIndex = 0, solutionPlaybackIndex = 0, solutionDragIndex = 0;
  engine::Ref<MusicSourceLink> musicSource;  // scene
  int mainMenuLevelID = 0;
  bool physicsPaused = false;
  int playTaps = 0;
  std::shared_ptr<engine::Texture2D> sandTexture;
  int sandTextureNumber = 0;  // which of "SandColor/2".."SandColor/7" this level shows
  std::optional<ThemePack> themePack;
  std::string server_url;
  float startShowInterstitialTime = 0;
  engine::Ref<engine::GameObject> startGroup;              // scene
  std::vector<engine::Ref<engine::GameObject>> basket3mm;  // scene; each with a circle collider
  std::vector<float> circradius;
  int cellsAlongX = 0;                                      // scene; cells along x
  int cellsAlongY = 0;                                      // scene; cells along y
  std::vector<engine::Ref<engine::GameObject>> ballGroups;  // scene
  engine::Ref<engine::GameObject> cam;
  std::vector<engine::Ref<engine::GameObject>> boxes;  // scene; centres of clearings
  std::vector<int> height, width;                      // scene; clearing sizes, world units
  std::vector<float> boxesangle;                       // scene; clearing rotations, degrees
  std::vector<engine::Ref<BallShopItemLink>> balls_Com;
  std::vector<engine::Ref<CarShopItemLink>> cars_Com;
  engine::Ref<engine::GameObject> obj_Ui;
  // The play canvas template this scene's screen is made from (the puzzle has its own).
  std::string canvasResource = kCanvasResource;
  engine::Ref<PlayCanvas> canvas;      // the HUD on obj_Ui
  std::vector<BallItem> testBallItem;  // scene
  // The solution a hint plays back (recorded in this run or attached to the level); none yet.
  std::optional<Solution> solution;
  // The lists of the solution section being played or recorded.
  std::vector<DragPos> dragList;
  std::vector<SolutionPlaybackFrame> playbackFrames;

  void Fields(engine::FieldIO& io) override;

  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;

  // The digger owns the touch state of digging (where the finger went down, the fingers down, the
  // time of the last lift, which measures the time spent on a level); the manager reads it there.
  SoilDigger& digger() { return digger_; }
  const SoilDigger& digger() const { return digger_; }
  void OnDestroy() override;

  // Start-up and level set-up.
  void InitLocalDB();
  void LoadThemePack();
  void SetAllCountDataSc();
  void PlayButtonTapped();
  void StartLevel(int level_id);
  void SwitchToLevel(int level_id, const LevelData* levelDataIn, bool levelEditor);
  void SetupMainMenu();
  void CleanupLevel();

  // Digging; the cutting itself is game/soil's.
  void HandleTouch(const engine::Touch& touch);
  void ClickMouse();
  bool CutRoundedLine(engine::Vec2 fromPos, engine::Vec2 toPos, float radius,
                      bool animated = false);
  void CutRoundHoleAt(engine::Vec3 pos, float radius, bool animated = false);
  void CutBoxHoleAt(engine::Vec3 pos, engine::Vec2 size, float angle, bool animated = false);
  void CutExplosionHoleAt(engine::Vec3 pos, float outerRadius, float innerRadius);

  // Physics pause and game events.
  void PausePhysics();
  void ResumePhysics();
  bool TriggerBallExplosion(BallLink& ball);
  bool TriggerBombExplosion(BombLink& bomb);
  bool TriggerBumper(BumperLink& bumper);
  void BallEnteredBasket(BallLink& ball, const BallItem& basketItem, bool correctColor);
  void BallIsLost(bool force);
  void IronBallEnteredCup();
  void EasterEggReward();

  // Level flow (game_manager_flow.cpp): moves within the level sequence without leaving the
  // play scene. Scene buttons and ad callbacks call these.
  void RestartLevel();
  void RestartLevelWithTheme(int themeIndex);
  void RestartLevelNow();
  void RestartButtonTapped();
  // To the next level of the stage; at the last one (next id 0) the level stays.
  void LevelUp(bool showAd);
  void SkipLevel();
  // Restarts the level when the interstitial stayed up more than kInterstitialRestartAfter
  // seconds since the last restart or level up.
  void InterstitialClosed();
  // Restarts and plays the solution back; without a solution section the hint does not start.
  // True when the playback started.
  bool HintButtonTapped(bool free);

  // Solutions (game_manager_solution.cpp). A recording runs from BeginRecordSolution until the
  // level is won (stored, the level stays as it is) or the restart button (stored, restarted).
  static constexpr const char* kArrowTemplate = "SolutionArrow";
  static constexpr const char* kMarkerTemplate = "FingerMarker";
  // The preference that keeps the admin finger-marker choice (TutHand as an int).
  static constexpr const char* kTutHandKey = "admin_tut_hand";
  // Fingers may stray this far (world units) from the path ahead while tracing a hint.
  static constexpr float kTraceReach = 3.0f;
  // A replayed body farther than this (world units) from its recorded pose is put back on it.
  // A run that follows its recording stays within a few hundredths, and putting bodies back for
  // less only adds jolts of its own; a solution recorded before its level changed strays by more.
  static constexpr float kPoseTolerance = 0.25f;
  // The finger marker stands in front of the hint drawing, so the dots never hide it.
  static constexpr float kMarkerDepth = SolutionScript::zPos - 0.6f;
  void BeginRecordSolution();
  void EndRecordSolution();
  void ShowSolution(bool on) { isShowingSolution = on; }
  // Ends a playback (the back button): the drawing goes and physics resumes.
  void StopSolutionPlayback();
  // The level's solution: the one recorded for it in the local database, else its reference
  // dig under assets/solutions. Sets `solution`; none when neither exists or one is damaged, and
  // the failure then names the source and the field.
  engine::Status LoadLevelSolution();
  // The id a level's recorded solution is stored under: the scene's build index, or the level's
  // id where the scene plays level records (the puzzle).
  int SolutionLevelId() const;
  // The scene's rules set each level up from its record in the local database (the puzzle).
  bool playsLevelRecords() const;
  // A sand bomb went off; while recording it becomes an Explode entry.
  void SandBombWentOff(SandBombLink& bomb);
  static TutHand TutHandChoice();
  const LevelBodies& levelBodies() const { return levelBodies_; }
  void OnLevelOutcome(const LevelOutcome& outcome) override;
  void OnApplicationPause(bool paused) override;
  // Scene bindings reach the manager by message, as buttons reach the HUD: "EasterEggReward" and
  // "IronBallEnteredCup" (a button's "onClick": [{"target": "<manager>", "method": ...}]).
  bool OnMessage(std::string_view name, const engine::MessageArg& arg) override;
  static constexpr float kInterstitialRestartAfter = 2.0f;

  // Seconds since the start of the run, the clock of the digger's lastActiveTime.
  static float Now();

 private:
  void SetupLevel(int level_id, const LevelData* levelDataIn, int themeIndex);
  // The level's soil, clearings and balls drawn under "tap to play", before any set-up.
  void ShowLevelBeforePlay();
  // ShowLevelBeforePlay on the frame after Start, unless a level was set up before then.
  engine::Routine ShowLevelOnNextFrame();
  // Every cell of the grid, or where `soilMap` is given only those on its soil squares.
  void BuildSoilGrid(const LevelData* soilMap = nullptr);
  // The set-up of a record level (game_manager_records.cpp).
  void SetupRecordLevel(int level_id);
  // The first object of the level whose behaviour T answers to `index` (a ball's index, an
  // obstacle's record index); null when none does.
  template <class T>
  T* FindLevelObject(int index) const;
  void CutLevelHoles();
  // The radius of the circle collider on a basket (0, logged, when it has none).
  static float BasketRadius(const engine::GameObject& basket);
  // The sand texture level `buildIndex` always shows: the textures in turn, level 1 the first.
  static int SandTextureForLevel(int buildIndex);
  static void IgnoreBallBasketCollisions();
  // Lets a soil cell or an arc wall release what it holds before its object is destroyed.
  static void CleanUpLevelObject(engine::GameObject& obj);
  // Instantiates template `name` at `pos` (no rotation), or logs and returns null.
  engine::GameObject* Spawn(const std::string& name, engine::Vec3 pos);
  const engine::GameObject* Template(const std::string& name);
  void BroadcastToLevel(const char* message, const engine::MessageArg& arg = {});
  void ShowFlash(engine::Vec3 pos, float size);
  // Points the digger at the level's soil parent and object list, which set-up may replace.
  void WireDigger();
  void InstallDigHooks();
  void InstallSolutionHooks();
  void SpawnSolutionViews();
  void RecordStep();
  void PlaybackStep();
  static bool IsEventFrame(const SolutionPlaybackFrame& frame);
  void ReplayEntries(const SolutionPlaybackFrame& frame);
  void TraceSolution(engine::Vec2 finger);
  void NextSolutionSection();
  void OpenRecordingSection();
  void FinishRecording(bool restart);
  void FinishPlayback(const char* line);
  void AppendEventFrame(PlaybackItem item, int index, engine::Vec3 pos, float angle,
                        PlaybackAction action);
  int SandBombIndex(const SandBombLink& bomb) const;
  void ShowMarker(const std::string& state);
  engine::Vec2 RecordingScreenToWorld(engine::Vec2 screen);

  SoilDigger digger_;
  // While the level's own holes are cut (CutLevelHoles).
  bool cuttingLevelHoles_ = false;
  LevelBodies levelBodies_;
  bool resumeOnFirstRecordedStep_ = false;
  // Where the recorded finger stood on the soil this frame and the frame before.
  struct FingerSpot {
    int64_t frame = -1;
    engine::Vec2 screen, world;
  };
  FingerSpot fingerNow_, fingerBefore_;
  bool woke_as_instance_ = false;
  // The dig's scrape, held while a cut takes soil away; made on the first cut.
  engine::HeldLoop* digSound_ = nullptr;
  void HoldDigSound(float removedArea);
};

}  // namespace Kavro
