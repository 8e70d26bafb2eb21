// Sections: wake and start; play button and level entry; level set-up and clean-up; physics
// pause and game events; helpers. Digging is in game_manager_dig.cpp.
#include "game/game_manager.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/quality_settings.h"
#include "engine/core/template_mount.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/render_assets.h"
#include "engine/render/sand_textures.h"
#include "game/explosion.h"
#include "game/level/ball_stand_ins.h"
#include "game/mode/mode_rules.h"
#include "game/ports/screen_flow.h"
#include "game/prefabs/prefab_manager.h"
#include "game/records/game_globals.h"
#include "game/solution/finger_marker.h"

namespace Kavro {

using engine::Engine;
using engine::GameObject;
using engine::Log;
using engine::Ref;
using engine::Vec2;
using engine::Vec3;

void GameManager::Fields(engine::FieldIO& io) {
  constexpr engine::Range kGridRange{1, 200};  // soil cells along each side
  constexpr engine::Range kBoxSize{1, 100};    // clearing sides, whole world units
  io("scale", scale, engine::Range{0.001f, 1000.0f})("marker", marker)("tutHand", tutHand);
  io("musicSource", musicSource)("MYBALL", startGroup)("basket3mm", basket3mm);
  io("Rowno", cellsAlongX, kGridRange)("Colno", cellsAlongY, kGridRange);
  io("GROUPBALLS", ballGroups)("boxes", boxes);
  io("height", height, kBoxSize)("width", width, kBoxSize);
  io("boxesangle", boxesangle, engine::Range{-360.0f, 360.0f})("testBallItem", testBallItem);
  io("solutionArrow", solutionArrow)("canvasResource", canvasResource);
}

GameManager* GameManager::Current() {
  const LevelContext* context = LevelContext::Current();
  return context ? context->director() : nullptr;
}

float GameManager::Now() {
  return engine::Time::time();
}

void GameManager::Awake() {
  circradius.assign(basket3mm.size(), 0.0f);
  cam = Engine::Get().Find("Main Camera");
  if (startGroup) startGroup->SetActive(false);
  LevelContext* context = LevelContext::Current();
  if (context && context->director() && context->director() != this) return;
  woke_as_instance_ = true;
  // This scene's level begins: what the previous one counted and decided goes.
  if (context) {
    context->BeginLevel();
    context->SetDirector(this);
  }
  InstallDigHooks();
  InstallSolutionHooks();
  // The interface is built in Start, the frame after this scene's load; its templates are read
  // now, so that frame mostly copies them (read and copied in one frame they overrun its budget).
  // The shop panels, mounted one level further down, are left to that frame: this one also
  // builds the scene, and that one has room since the soil is shown a frame later still.
  engine::TemplateMount::PreloadTree(Engine::Get().resources(), canvasResource, 1);

#ifndef NDEBUG
  server_url = GameGlobals::server_url_development();
#else
  server_url = GameGlobals::server_url_release();
#endif
  screen_flow::StateDidChange(GameState::loading);
  engine::QualitySettings::Current().target_frame_rate = kTargetFrameRate;
  engine::Input::SetMultiTouchEnabled(true);
  playerData = std::make_unique<PlayerData>();
  levelData.reset();
  InitLocalDB();
  mainMenuLevelID = kMainMenuLevelID;
}

void GameManager::OnDestroy() {
  if (woke_as_instance_)
    if (auto* context = LevelContext::Current()) {
      context->RemoveListener(*this);
      if (context->director() == this) context->SetDirector(nullptr);
    }
}

void GameManager::InitLocalDB() {
  const std::string user_id = engine::PlayerPrefs::GetString("user_id", "0");
  localDB = std::make_unique<LocalDB>(std::string(GameGlobals::local_db), user_id, server_url);
  engine::PlayerPrefs::SetString("db_version", std::string(GameGlobals::local_db));
}

void GameManager::Start() {
  // A second manager in the scene only woke: it has no player record to play with.
  if (!woke_as_instance_) return;
  auto& eng = Engine::Get();
  if (const GameObject* tpl = eng.resources().LoadTemplate(canvasResource)) {
    obj_Ui = eng.Instantiate(*tpl);
    canvas = obj_Ui->GetComponentInChildren<PlayCanvas>(true);
    if (canvas && !canvas->isActiveAndEnabled())
      Log::Error(
          "[GameManager] {}: the play HUD on '{}' is switched off, so no HUD is shown "
          "(accepted: \"active\": true on it and its parents, \"enabled\": true on it)",
          canvasResource, canvas->gameObject().path());
    if (canvas) {
      canvas->ShowMainShopPanel();
      if (auto* context = LevelContext::Current()) context->AddListener(*canvas);
    } else
      Log::Error(
          "[GameManager] the canvas \"{}\" has no play HUD (accepted: a UIMANager "
          "behaviour on it or below it)",
          canvasResource);
  } else {
    Log::Error(
        "[GameManager] no canvas resource \"{}\": its template could not be loaded "
        "(the line above says why)",
        canvasResource);
  }

  // The level's own sand, the same at every restart, hint and launch. The draw stays, unused, so
  // the rest of the level's random sequence (skins, colours) is the one its recorded digs met.
  (void)eng.random().Range(engine::kFirstSandTexture, engine::kLastSandTexture + 1);
  sandTextureNumber = SandTextureForLevel(eng.activeScene().build_index);
  if (auto* assets = engine::RenderAssets::Current())
    sandTexture = assets->LoadTexture(engine::SandTextureName(sandTextureNumber));

  if (auto* context = LevelContext::Current()) context->AddListener(*this);
  SpawnSolutionViews();
  LoadThemePack();
  screen_flow::StateDidChange(GameState::mainView);
  SetAllCountDataSc();
  // The soil, clearings and balls shown before the tap come on the next frame: built with the
  // interface in one frame they overrun its budget. This frame's picture lacks them, so it is
  // not shown; the player sees the level once it is whole.
  eng.HoldPicture();
  StartCoroutine(ShowLevelOnNextFrame());
}

engine::Routine GameManager::ShowLevelOnNextFrame() {
  co_await engine::NextFrame{};
  // A level set up since (a first tap that came before this frame's routines) shows itself.
  if (!levelObjects) ShowLevelBeforePlay();
}

void GameManager::LoadThemePack() {
  themePack = ThemePack::TryLoad(Engine::Get().resources());
  if (!themePack) Log::Warning("could not load from resources: {}", ThemePack::kResourceName);
}

void GameManager::SetAllCountDataSc() {
  auto& eng = Engine::Get();
  balls_Com.clear();
  cars_Com.clear();
  for (auto* b : eng.FindObjectsOfType<BallShopItemLink>()) balls_Com.emplace_back(b);
  for (auto* c : eng.FindObjectsOfType<CarShopItemLink>()) cars_Com.emplace_back(c);
  for (auto it = balls_Com.rbegin(); it != balls_Com.rend(); ++it)
    if (*it) (*it)->ResetFromStore();
  for (auto it = cars_Com.rbegin(); it != cars_Com.rend(); ++it)
    if (*it) (*it)->ResetFromStore();
  if (canvas) canvas->FinishUpdate();
}

void GameManager::PlayButtonTapped() {
  if (!playerData) return;
  if (canvas) {
    canvas->HideFadePanel();
    canvas->MarkGameStarted();
  }
  if (ModeRules* rules = ModeRules::InScene()) rules->OnPlayStarted();

  playTaps += 1;
  // Each level scene is its own level and its records name its build index; a scene that plays
  // level records names the record's level.
  if (playTaps == 1) {
    const ModeRules* rules = ModeRules::InScene();
    playerData->level_id = rules && rules->playsLevelRecords()
                               ? rules->firstRecordLevel()
                               : Engine::Get().activeScene().build_index;
  }

  for (auto& group : ballGroups) {
    if (!group) continue;
    group->SetActive(true);
    for (auto& child : group->children()) {
      if (!child->alive() || !child->CompareTag("SANDBALL")) continue;
      child->SetTag("NORMALBALL");
      if (auto* colour = child->GetComponent<SandBallColorLink>()) colour->SetEnabled(false);
    }
  }

  // Entering gameView makes the screen layer call StartLevel and ResumePhysics.
  screen_flow::StateDidChange(GameState::gameView);

  if (startGroup) startGroup->SetActive(true);
  if (cam)
    if (auto* follow = cam->GetComponent<CameraFollowLink>()) follow->SetEnabled(true);
  if (recordFromPlay && !isRecordingSolution) BeginRecordSolution();
}

void GameManager::StartLevel(int level_id) {
  if (!playerData) return;
  // A tap that comes before the frame that shows the level still replaces a shown level: the
  // physics world sees the same bodies come and go whenever the tap comes, so a recorded run
  // replays alike.
  if (!levelObjects) ShowLevelBeforePlay();
  CleanupLevel();  // also the level shown before the first tap, made without a level record
  playerData->EnterNewLevel(level_id);
  SetupLevel(level_id, nullptr, 0);
}

void GameManager::SwitchToLevel(int level_id, const LevelData* levelDataIn, bool /*levelEditor*/) {
  if (!playerData) return;
  CleanupLevel();
  levelData = levelDataIn ? std::make_unique<LevelData>(*levelDataIn)
                          : std::make_unique<LevelData>(level_id, level_id);
  playerData->EnterNewLevel(level_id);
  SetupLevel(level_id, levelData.get(), 0);
  screen_flow::StateDidChange(GameState::gameView);
}

void GameManager::SetupMainMenu() {
  if (lastLevel_id != mainMenuLevelID && levelData) CleanupLevel();
  ResumePhysics();
}

void GameManager::ShowLevelBeforePlay() {
  // A record level is set up by the tap; before it the scene shows its own backdrop only.
  if (playsLevelRecords()) {
    levelObjects.emplace();
    return;
  }
  // Only the look: the tap rebuilds the soil through the set-up, switches the balls on (which
  // counts them into the goal) and changes the screen state as it always has. Nothing shown here
  // has a body or a behaviour, so the level stays still until then.
  soilParent = Engine::Get().Find("GameLevel/Soil");
  levelObjects.emplace();
  BuildSoilGrid();
  CutLevelHoles();
  if (startGroup)
    if (GameObject* shown = ball_stand_ins::Make(*startGroup)) levelObjects->emplace_back(shown);
  for (const auto& group : ballGroups)
    if (group)
      if (GameObject* shown = ball_stand_ins::Make(*group)) levelObjects->emplace_back(shown);
}

void GameManager::SetupLevel(int level_id, const LevelData* /*levelDataIn*/, int /*themeIndex*/) {
  Log::Info("setupLevel:{}", level_id);
  if (playerData->level_id != lastLevel_id) lastLevel_id = playerData->level_id;
  digger_.lastActiveTime = Now();

  auto& eng = Engine::Get();
  soilParent = eng.Find("GameLevel/Soil");
  obstaclesParent = eng.Find("GameLevel/Obstacles");
  ballsParent = eng.Find("GameLevel/Balls");
  levelObjects.emplace();

  if (playsLevelRecords()) {
    levelData.reset();
    SetupRecordLevel(level_id);
  } else {
    levelData = std::make_unique<LevelData>(level_id, 0);
    levelData->ballItems = testBallItem;
    BuildSoilGrid();
    totalBalls = 0;
    ballsLeft = 0;
    for (size_t i = 0; i < levelData->ballItems.size(); ++i) {
      CutLevelHoles();
      totalBalls += 1;
      ballsLeft += 1;
    }
  }
  IgnoreBallBasketCollisions();
  levelBodies_.Collect(ballsParent.get(), obstaclesParent.get());
  if (physicsPaused) levelBodies_.Freeze();
  // A recording that goes on across a restart keeps only the attempt that starts here.
  if (isRecordingSolution) {
    solution = Solution{};
    solution->sectionList.emplace_back();
    solutionSectionIndex = solutionPlaybackIndex = solutionDragIndex = 0;
  }
}

void GameManager::CutLevelHoles() {
  cuttingLevelHoles_ = true;
  if (startGroup) CutRoundHoleAt(startGroup->transform().position(), 1.0f);
  if (circradius.size() < basket3mm.size()) circradius.resize(basket3mm.size(), 0.0f);
  for (size_t k = 0; k < basket3mm.size(); ++k) {
    if (!basket3mm[k]) continue;
    circradius[k] = BasketRadius(*basket3mm[k]);
    CutRoundHoleAt(basket3mm[k]->transform().position(), circradius[k]);
  }
  for (size_t k = 0; k < boxes.size(); ++k) {
    if (!boxes[k]) continue;
    if (k >= width.size() || k >= height.size() || k >= boxesangle.size()) {
      Log::Error("GameManager: clearing {} has no width, height or boxesangle entry", k);
      continue;
    }
    CutBoxHoleAt(boxes[k]->transform().position(),
                 Vec2(static_cast<float>(width[k]), static_cast<float>(height[k])), boxesangle[k]);
  }
  cuttingLevelHoles_ = false;
}

void GameManager::CleanupLevel() {
  if (!levelObjects) return;
  auto& eng = Engine::Get();
  for (auto& obj : *levelObjects) {
    if (!obj) continue;
    CleanUpLevelObject(*obj);
    // Out of the physics queries now, gone at the end of the frame: a level set up right after
    // in the same frame must not cut the old cells.
    obj->SetActive(false);
    eng.Destroy(obj.get());
  }
  if (marker) marker->transform().SetPosition(kMarkerParking);
  tutHandPressed = false;
  levelObjects->clear();
  // A playback ends with its level; a recording goes on across the rebuild.
  isPlayingSolution = false;
  isShowingSolution = false;
  if (solutionArrow) solutionArrow->CleanUp(true);
  if (tutHand) {
    tutHand->transform().SetPosition(kMarkerParking);
    if (auto* m = tutHand->GetComponent<FingerMarker>()) m->Play(FingerMarker::kHidden);
  }
  levelBodies_.Clear();
}

void GameManager::FixedUpdate() {
  if (screen_flow::State() != GameState::gameView) return;
  // Solution recording and playback step here; nothing else runs in the manager's step.
  if (isRecordingSolution) RecordStep();
  if (isPlayingSolution) PlaybackStep();
}

void GameManager::PausePhysics() {
  if (physicsPaused) return;
  Log::Info("Pause Physics");
  isShowingSolution = true;
  BroadcastToLevel("Pause");
  levelBodies_.Freeze();
  physicsPaused = true;
}

void GameManager::ResumePhysics() {
  if (!physicsPaused) return;
  Log::Info("Resume Physics");
  auto* flow = ScreenFlow::Current();
  if (musicSource && !musicSource->isPlaying() && (!flow || flow->musicOn())) musicSource->Play();
  isShowingSolution = false;
  BroadcastToLevel("Resume");
  levelBodies_.Thaw();
  physicsPaused = false;
}

bool GameManager::TriggerBallExplosion(BallLink& ball) {
  Log::Info("trigger bomb explosion");
  const Vec3 pos = ball.transform().position();
  const float s = ball.ballScale();
  CutExplosionHoleAt(pos, 8.0f * s, 5.5f * s);
  ShowFlash(pos, s);
  return true;
}

bool GameManager::TriggerBombExplosion(BombLink& bomb) {
  Log::Info("trigger bomb explosion");
  const Vec3 pos = bomb.transform().position();
  const float s = bomb.bombScale();
  CutExplosionHoleAt(pos, 8.0f * s, 5.5f * s);
  BroadcastToLevel("BombDidExplode", static_cast<engine::Component*>(&bomb));
  ShowFlash(pos, s);
  AppendEventFrame(PlaybackItem::obstacle, bomb.obstacleIndex(), pos,
                   bomb.transform().eulerAngles().z, PlaybackAction::Explode);
  return true;
}

bool GameManager::TriggerBumper(BumperLink& bumper) {
  Log::Info("trigger bump");
  const Obstacle& o = bumper.obstacleRecord();
  const Vec2 centre = o.pos + bumper.transform().up().xy() * 3.0f;
  CutBoxHoleAt(Vec3(centre, 0), Vec2(6, 5), o.rotation);
  AppendEventFrame(PlaybackItem::obstacle, bumper.obstacleIndex(), bumper.transform().position(),
                   bumper.transform().eulerAngles().z, PlaybackAction::Bump);
  return true;
}

void GameManager::BallEnteredBasket(BallLink& ball, const BallItem& /*basketItem*/,
                                    bool correctColor) {
  if (screen_flow::State() != GameState::gameView) return;
  if (!correctColor) {
    Log::Info("wrong ball in wrong basket");
    return;
  }
  ballsLeft -= 1;
  Log::Info("balls left:{}", ballsLeft);
  if (ModeRules* rules = ModeRules::InScene()) rules->OnDelivered(ball.gameObject());
  if (auto* party = Spawn("GoalParty", ball.transform().position()))
    if (levelObjects) levelObjects->emplace_back(party);
  AppendEventFrame(PlaybackItem::ball, ball.ballIndex(), ball.transform().position(),
                   ball.transform().eulerAngles().z, PlaybackAction::EnterBasket);
  if (ballsLeft > 0) return;

  Log::Info("level completed");
  if (isRecordingSolution) {
    EndRecordSolution();
    return;
  }
  const int level_id = playerData ? playerData->level_id : 0;
  const float spent = Now() - digger_.lastActiveTime;
  if (localDB) {
    if (spent < kMaxCountedIdle) localDB->AddTimeSpent(level_id, spent);
  }
  const bool firstTime = localDB && localDB->DidSolveLevel(level_id);
  if (auto* flow = ScreenFlow::Current()) flow->LevelCompleted(level_id, firstTime);
  if (localDB) {
    const int next = localDB->FindNextLevelIDInStage(level_id, true);
    if (next != 0) localDB->UnlockLevel(next, true);
  }
}

void GameManager::BallIsLost(bool /*force*/) {
  Log::Info("Animate Restart Button");
}

void GameManager::IronBallEnteredCup() {
  Log::Info("Animate Restart Button");
}

bool GameManager::OnMessage(std::string_view name, const engine::MessageArg&) {
  if (name == "EasterEggReward")
    EasterEggReward();
  else if (name == "IronBallEnteredCup")
    IronBallEnteredCup();
  else
    return false;
  return true;
}

void GameManager::EasterEggReward() {
  const int reward = localDB ? localDB->GetAppConfigInt("easter_egg_reward", 3) : 0;
  if (playerData) playerData->AddSolutions(reward);
  engine::PlayerPrefs::SetInt("easter_egg_collected", 1);
}

const GameObject* GameManager::Template(const std::string& name) {
  if (PrefabManager::instance) return PrefabManager::instance->getPrefab(name);
  return Engine::Get().resources().LoadTemplate(name);
}

GameObject* GameManager::Spawn(const std::string& name, Vec3 pos) {
  const GameObject* tpl = Template(name);
  if (!tpl) {
    Log::Error("GameManager: no template \"{}\"", name);
    return nullptr;
  }
  return Engine::Get().Instantiate(*tpl, pos, engine::Quat::Identity());
}

void GameManager::ShowFlash(Vec3 pos, float size) {
  if (auto* flash = Spawn("Explosion", pos))
    if (auto* explosion = flash->GetComponent<Explosion>()) explosion->Show(size);
  if (auto* party = Spawn("BombParty", pos)) {
    if (auto* effect = party->GetComponent<EffectLink>()) effect->Show(size);
    if (levelObjects) levelObjects->emplace_back(party);
  }
}

void GameManager::BroadcastToLevel(const char* message, const engine::MessageArg& arg) {
  if (obstaclesParent) obstaclesParent->BroadcastMessage(message, arg);
  if (ballsParent) ballsParent->BroadcastMessage(message, arg);
}

int GameManager::SandTextureForLevel(int buildIndex) {
  constexpr int count = engine::kLastSandTexture - engine::kFirstSandTexture + 1;
  return engine::kFirstSandTexture + ((buildIndex - 1) % count + count) % count;
}

}  // namespace Kavro
