// Solutions: recording a way through the level, playing it back as a hint (the recorded run
// again between the digs, then each dig drawn and traced by the player with the physics
// standing still), and where a level's solution comes from.
//
// Every recorded frame is one physics step of the recorded run (a frame without entries: nothing
// moved; the reference digs under assets/solutions hold only such frames, to say "wait one step
// here"), and the frames of an event (a bomb going off) follow the step they happened in. A hint
// runs those steps again with live physics, the bodies held to their recorded poses: the level
// is deterministic, so a run that starts alike and is dug alike comes out alike, and a body that
// strays all the same (a solution recorded before the level changed) is put back on its path.
// Physics stands still only while a dig is shown and traced, as it did while it was recorded.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/camera.h"
#include "game/game_manager.h"
#include "game/ports/screen_flow.h"
#include "game/records/game_globals.h"
#include "game/solution/finger_marker.h"

namespace Kavro {

using engine::Engine;
using engine::Log;
using engine::Vec2;
using engine::Vec3;

namespace {

// Positions whose hundredths fit the stored integers; anything else is no finger on the level.
bool OnStorableGrid(Vec2 p) {
  constexpr float kLimit = 2.0e7f;
  return p.finite() && std::fabs(p.x) < kLimit && std::fabs(p.y) < kLimit;
}

}  // namespace

TutHand GameManager::TutHandChoice() {
  const int v = engine::PlayerPrefs::GetInt(kTutHandKey, 0);
  return v > 0 && v < kTutHandCount ? static_cast<TutHand>(v) : TutHand::off;
}

void GameManager::InstallSolutionHooks() {
  DigHooks& h = digger_.hooks;
  h.tutHand = [] { return TutHandChoice(); };
  h.screenToWorld = [this](Vec2 screen) { return RecordingScreenToWorld(screen); };
  // The touch and the held pointer both report the finger every frame; a dig keeps each
  // position once.
  h.appendDrag = [this](Vec2 world) {
    if (!solution || solution->sectionList.empty() || !OnStorableGrid(world)) return;
    std::vector<DragPos>& dig = solution->sectionList.back().dragList;
    const DragPos at = DragPos::OnGrid(world);
    if (dig.empty() || dig.back() != at) dig.push_back(at);
  };
  h.tracePlayback = [this](Vec2 world) { TraceSolution(world); };
  h.nextSection = [this] { NextSolutionSection(); };
  h.playMarker = [this](const std::string& state) { ShowMarker(state); };
  h.setPressed = [this](bool pressed) {
    tutHandPressed = pressed;
    if (tutHand)
      if (auto* m = tutHand->GetComponent<FingerMarker>()) m->SetPressed(pressed);
  };
}

Vec2 GameManager::RecordingScreenToWorld(Vec2 screen) {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return Vec2{NAN, NAN};
  const Vec2 world = cam->ScreenToWorldPoint(screen).xy();
  if (!isRecordingSolution || !OnStorableGrid(world)) return world;
  // While recording, the finger digs on the grid its positions are stored on (hundredths of a
  // unit), and a stroke starts where the finger stood on the soil the frame before, even when the
  // camera has moved since and that spot of the screen shows other soil now. So the finger digs
  // exactly its recorded positions, and a trace of the recording cuts what the finger cut.
  const int64_t frame = Engine::Get().clock().frame_count;
  if (fingerNow_.frame != frame) {
    fingerBefore_ = fingerNow_;
    fingerNow_ = {};
  }
  constexpr float kSameSpot = 1e-3f;  // screen pixels
  if (fingerBefore_.frame >= 0 && Vec2::Distance(screen, fingerBefore_.screen) < kSameSpot)
    return fingerBefore_.world;
  const Vec2 onGrid = DragPos(world).ToVector2();
  if (fingerNow_.frame < 0) fingerNow_ = {frame, screen, onGrid};
  return onGrid;
}

void GameManager::ShowMarker(const std::string& state) {
  if (!tutHand) return;
  if (auto* m = tutHand->GetComponent<FingerMarker>()) m->Play(state);
}

void GameManager::SpawnSolutionViews() {
  // Level scenes need not carry the drawing and the marker: the shared templates stand in.
  auto& eng = Engine::Get();
  if (!solutionArrow) {
    if (const auto* tpl = Template(kArrowTemplate))
      solutionArrow = eng.Instantiate(*tpl)->GetComponent<SolutionScript>();
    if (!solutionArrow) Log::Warning("GameManager: no hint drawing \"{}\"", kArrowTemplate);
  }
  if (!tutHand) {
    if (const auto* tpl = Template(kMarkerTemplate)) tutHand = eng.Instantiate(*tpl);
  }
  if (tutHand) {
    tutHand->transform().SetPosition(kMarkerParking);
    ShowMarker(FingerMarker::kHidden);
  }
}

int GameManager::SolutionLevelId() const {
  if (playsLevelRecords()) return playerData ? playerData->level_id : 0;
  return Engine::Get().activeScene().build_index;
}

engine::Status GameManager::LoadLevelSolution() {
  solution.reset();
  const int id = SolutionLevelId();
  try {
    if (localDB)
      if (auto text =
              playsLevelRecords() ? localDB->GetSolution(id) : localDB->GetSceneSolution(id)) {
        solution = Solution::Parse(*text, "local database level " + std::to_string(id));
        return {};
      }
    if (playsLevelRecords())
      return engine::Error::Text("level " + std::to_string(id) +
                                 " (solutions.solution) has no solution");
    const std::string scene = Engine::Get().activeScene().name;
    const auto path = Engine::Get().resources().PathFor("solutions/" + scene + ".json");
    if (!path || !std::filesystem::exists(*path))
      return engine::Error::Text("level " + std::to_string(id) + " (" + scene +
                                 ") has no solution");
    solution = Solution::Load(*path);
    return {};
  } catch (const engine::LoadError& e) {
    Log::Error("[GameManager] the solution of level {} cannot be used: {}", id, e.what());
    solution.reset();
    return engine::Error::Text(e.what());
  }
}

void GameManager::BeginRecordSolution() {
  isPlayingSolution = false;
  isShowingSolution = false;
  solution = Solution{};
  solution->sectionList.emplace_back();
  solutionSectionIndex = solutionPlaybackIndex = solutionDragIndex = 0;
  dragList.clear();
  playbackFrames.clear();
  isRecordingSolution = true;
  Log::Info("recording a solution of level {}", SolutionLevelId());
  // The rebuild opens the recording's first section.
  RestartLevel();
  // A hint pauses physics when it starts and lets the bodies go on its first step; the recorded
  // run starts the same way, so both run alike from that step on.
  PausePhysics();
  resumeOnFirstRecordedStep_ = true;
}

void GameManager::EndRecordSolution() {
  FinishRecording(true);
}

void GameManager::FinishRecording(bool restart) {
  if (!isRecordingSolution) return;
  isRecordingSolution = false;
  if (marker) marker->transform().SetPosition(kMarkerParking);
  if (localDB && solution) {
    if (playsLevelRecords())
      localDB->UpdateSolution(SolutionLevelId(), solution->ToJson(),
                              localDB->GetVersion("solutions"), 0);
    else
      localDB->UpdateSceneSolution(SolutionLevelId(), solution->ToJson(),
                                   localDB->GetVersion("solutions"));
  }
  Log::Info("solution of level {} recorded: {} sections", SolutionLevelId(),
            solution ? solution->sectionList.size() : 0);
  if (restart) RestartLevel();
}

void GameManager::OnLevelOutcome(const LevelOutcome& outcome) {
  // In the sand-ball run the truck decides the win; the board stays as the player left it.
  if (outcome.result == LevelResult::won && isRecordingSolution) FinishRecording(false);
}

void GameManager::OpenRecordingSection() {
  ResumePhysics();
  solutionSectionIndex += 1;
  solutionPlaybackIndex = 0;
  solutionDragIndex = 0;
  if (solution) solution->sectionList.emplace_back();
  if (solutionArrow) solutionArrow->lastDragIndex = -1;
}

void GameManager::RecordStep() {
  if (!solution || solution->sectionList.empty()) return;
  if (std::exchange(resumeOnFirstRecordedStep_, false) && digger_.touchingFingers == 0)
    ResumePhysics();
  // Every step is kept, the ones in which nothing moved as empty frames: a section's frames are
  // its physics steps, so a hint runs the level for exactly as long between the digs.
  if (digger_.touchingFingers == 0) {
    SolutionPlaybackFrame frame;
    levelBodies_.RecordChanges(frame);
    solution->sectionList.back().playbackFrames.push_back(std::move(frame));
  }
  if (marker && engine::Camera::main())
    marker->transform().SetPosition(Vec3(
        engine::Camera::main()->ScreenToWorldPoint(engine::Input::mousePosition().xy()).xy(), 0));
}

void GameManager::AppendEventFrame(PlaybackItem item, int index, Vec3 pos, float angle,
                                   PlaybackAction action) {
  if (!isRecordingSolution || !solution || solution->sectionList.empty()) return;
  SolutionPlaybackFrame frame;
  frame.pList.emplace_back(item, index, pos.xy(), angle, action);
  solution->sectionList.back().playbackFrames.push_back(std::move(frame));
}

int GameManager::SandBombIndex(const SandBombLink& bomb) const {
  if (!obstaclesParent) return -1;
  std::vector<SandBombLink*> bombs;
  obstaclesParent->GetComponentsInChildren<SandBombLink>(bombs, true);
  const auto it = std::find(bombs.begin(), bombs.end(), &bomb);
  return it == bombs.end() ? -1 : static_cast<int>(it - bombs.begin());
}

void GameManager::SandBombWentOff(SandBombLink& bomb) {
  if (!isRecordingSolution) return;
  AppendEventFrame(PlaybackItem::obstacle, SandBombIndex(bomb), bomb.transform().position(),
                   bomb.transform().eulerAngles().z, PlaybackAction::Explode);
}

bool GameManager::IsEventFrame(const SolutionPlaybackFrame& frame) {
  return !frame.pList.empty() &&
         std::none_of(frame.pList.begin(), frame.pList.end(), [](const SolutionPlayback& e) {
           return e.action == PlaybackAction::Default;
         });
}

void GameManager::ReplayEntries(const SolutionPlaybackFrame& frame) {
  for (const SolutionPlayback& entry : frame.pList) {
    switch (entry.action) {
      case PlaybackAction::Default:
        levelBodies_.Follow(entry, kPoseTolerance);
        break;
      case PlaybackAction::Explode:
        // The bomb has gone off by itself when the run follows the recording; this only sets
        // it off when the run strayed.
        if (BombLink* bomb = FindLevelObject<BombLink>(entry.i)) {
          bomb->ExplodeNow();
        } else if (obstaclesParent) {
          std::vector<SandBombLink*> bombs;
          obstaclesParent->GetComponentsInChildren<SandBombLink>(bombs, true);
          if (entry.i >= 0 && static_cast<size_t>(entry.i) < bombs.size())
            bombs[static_cast<size_t>(entry.i)]->ExplodeNow();
        }
        break;
      case PlaybackAction::EnterBasket:
        if (BallLink* ball = FindLevelObject<BallLink>(entry.i)) ball->CheckBallInBasket();
        break;
      case PlaybackAction::Bump:
        if (BumperLink* bumper = FindLevelObject<BumperLink>(entry.i)) bumper->BumpNow();
        break;
    }
  }
}

void GameManager::PlaybackStep() {
  const bool lastSection =
      solution && static_cast<size_t>(solutionSectionIndex) + 1 >= solution->sectionList.size();
  // After the last dig the level runs on live instead of replaying the recorded run to the win:
  // the truck, which is no recorded body, must really receive the balls for the level to end.
  if (lastSection && dragList.empty() && solutionSectionIndex > 0) {
    FinishPlayback("solution playback done!");
    return;
  }
  // Events recorded during the step before (a bomb going off) come first; they take no step.
  while (static_cast<size_t>(solutionPlaybackIndex) < playbackFrames.size() &&
         IsEventFrame(playbackFrames[static_cast<size_t>(solutionPlaybackIndex)]))
    ReplayEntries(playbackFrames[static_cast<size_t>(solutionPlaybackIndex++)]);
  if (static_cast<size_t>(solutionPlaybackIndex) < playbackFrames.size()) {
    // One recorded frame is one step of the recorded run, and this step runs it again.
    levelBodies_.Thaw();
    ReplayEntries(playbackFrames[static_cast<size_t>(solutionPlaybackIndex)]);
    solutionPlaybackIndex += 1;
    return;
  }
  levelBodies_.Freeze();
  if (lastSection && dragList.empty()) {
    FinishPlayback("solution playback done!");
    return;
  }
  if (solutionArrow) solutionArrow->UpdateArrow1(dragList, solutionDragIndex);
  const TutHand choice = TutHandChoice();
  const bool held = engine::Input::GetMouseButton(0) || digger_.touchingFingers > 0;
  if (choice != TutHand::off && held && solutionDragIndex >= 0 &&
      static_cast<size_t>(solutionDragIndex) < dragList.size()) {
    if (tutHand)
      tutHand->transform().SetPosition(
          Vec3(dragList[static_cast<size_t>(solutionDragIndex)].ToVector2(), kMarkerDepth));
    ShowMarker(std::string(TutHandName(choice)));
  } else {
    ShowMarker(FingerMarker::kHidden);
    digger_.hooks.setPressed(false);
  }
  isShowingSolution = true;
}

void GameManager::StopSolutionPlayback() {
  if (isPlayingSolution) FinishPlayback("solution playback stopped");
}

void GameManager::FinishPlayback(const char* line) {
  Log::Info("{}", line);
  isPlayingSolution = false;
  isShowingSolution = false;
  if (solutionArrow) solutionArrow->CleanUp(true);
  ShowMarker(FingerMarker::kHidden);
  levelBodies_.Thaw();
  ResumePhysics();
}

void GameManager::TraceSolution(Vec2 finger) {
  const size_t n = dragList.size();
  if (n == 0 || static_cast<size_t>(solutionDragIndex) >= n) return;
  const Vec2 start = dragList[static_cast<size_t>(solutionDragIndex)].ToVector2();
  const float r = GameGlobals::cutRadius;
  for (int guard = 0; guard < 10000 && static_cast<size_t>(solutionDragIndex) < n; ++guard) {
    const size_t k = static_cast<size_t>(solutionDragIndex);
    const Vec2 from = dragList[k].ToVector2();
    const Vec2 to = k + 1 < n ? dragList[k + 1].ToVector2() : from;
    if (std::max(Vec2::Distance(from, start), Vec2::Distance(to, finger)) >= kTraceReach) break;
    solutionDragIndex = static_cast<int>(std::min(k + 1, n));
    // The same cuts the recorded finger made: a round hole where it came down, then for every
    // move the stroke from the last position and the round hole the held finger digs where it
    // stands. A repeated position (recordings once held each one twice) adds nothing.
    if (k == 0) digger_.hooks.setPressed(CutRoundedLine(from, from, r));
    if (to == from) continue;
    const bool stroke = CutRoundedLine(from, to, r);
    const bool hole = CutRoundedLine(to, to, r);
    digger_.hooks.setPressed(stroke || hole);
  }
}

void GameManager::NextSolutionSection() {
  if (isRecordingSolution) {
    OpenRecordingSection();
    return;
  }
  if (!isPlayingSolution || !solution) return;
  // Only a dig traced to its end moves on: a finger lifted while frames replay (or before the
  // dig is done) changes nothing.
  if (dragList.empty() || static_cast<size_t>(solutionDragIndex) < dragList.size()) return;
  solutionSectionIndex += 1;
  isShowingSolution = false;
  if (solutionArrow) solutionArrow->CleanUp(true);
  if (static_cast<size_t>(solutionSectionIndex) < solution->sectionList.size()) {
    const SolutionSection& next = solution->sectionList[static_cast<size_t>(solutionSectionIndex)];
    solutionPlaybackIndex = 0;
    solutionDragIndex = 0;
    dragList = next.dragList;
    playbackFrames = next.playbackFrames;
    Log::Info("section index:{} of {}", solutionSectionIndex, solution->sectionList.size());
    return;
  }
  // The last section ended with a dig: nothing is left to replay, so play goes on from here.
  FinishPlayback("solution playback done?");
}

}  // namespace Kavro
