// Solutions: recording a way through the level, playing it back as a hint (poses replayed with
// the physics frozen, then each dig drawn and traced by the player), and where a level's
// solution comes from.
//
// A recorded step in which nothing moved is not stored, so a frame without entries never comes
// from the recorder; the reference digs under assets/solutions use such frames to say "wait one
// step here". Played back, an empty frame lets the physics run for that step, which is what the
// reference digs need for the balls to get where the next dig expects them.
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/camera.h"
#include "game/game_manager.h"
#include "game/hooks/screen_flow.h"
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
  // While recording, the finger digs on the grid its positions are stored on (hundredths of a
  // unit), so a trace of the recording cuts exactly what the finger cut.
  h.screenToWorld = [this](Vec2 screen) {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return Vec2{NAN, NAN};
    const Vec2 world = cam->ScreenToWorldPoint(screen).xy();
    return isRecordingSolution && OnStorableGrid(world) ? DragPos(world).ToVector2() : world;
  };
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
  return Engine::Get().activeScene().build_index;
}

bool GameManager::LoadLevelSolution(std::string* error) {
  solution.reset();
  const int id = SolutionLevelId();
  try {
    if (localDB)
      if (auto text = localDB->GetSolution(id)) {
        solution = Solution::Parse(*text, "local database level " + std::to_string(id));
        return true;
      }
    const std::string scene = Engine::Get().activeScene().name;
    const auto path = Engine::Get().resources().PathFor("solutions/" + scene + ".json");
    if (!path || !std::filesystem::exists(*path)) {
      if (error) *error = "level " + std::to_string(id) + " (" + scene + ") has no solution";
      return false;
    }
    solution = Solution::Load(*path);
    return true;
  } catch (const engine::LoadError& e) {
    Log::Error("GameManager: the solution of level {} cannot be used: {}", id, e.what());
    if (error) *error = e.what();
    solution.reset();
    return false;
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
}

void GameManager::EndRecordSolution() {
  FinishRecording(true);
}

void GameManager::FinishRecording(bool restart) {
  if (!isRecordingSolution) return;
  isRecordingSolution = false;
  if (marker) marker->transform().SetPosition(kMarkerParking);
  if (localDB && solution)
    localDB->UpdateSolution(SolutionLevelId(), solution->ToJson(), localDB->GetVersion("solutions"),
                            0);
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
  if (digger_.touchingFingers == 0) {
    SolutionPlaybackFrame frame;
    levelBodies_.RecordChanges(frame);
    if (!frame.pList.empty())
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

void GameManager::PlaybackStep() {
  const bool lastSection =
      solution && static_cast<size_t>(solutionSectionIndex) + 1 >= solution->sectionList.size();
  // After the last dig the level runs on live instead of replaying the recorded run to the win:
  // the truck, which is no recorded body, must really receive the balls for the level to end.
  if (lastSection && dragList.empty() && solutionSectionIndex > 0) {
    FinishPlayback("solution playback done!");
    return;
  }
  if (static_cast<size_t>(solutionPlaybackIndex) < playbackFrames.size()) {
    const SolutionPlaybackFrame& frame = playbackFrames[static_cast<size_t>(solutionPlaybackIndex)];
    if (frame.pList.empty()) {
      levelBodies_.Thaw();
    } else {
      levelBodies_.Freeze();
      for (const SolutionPlayback& entry : frame.pList) {
        switch (entry.action) {
          case PlaybackAction::Default:
            levelBodies_.Apply(entry);
            break;
          case PlaybackAction::Explode:
            if (obstaclesParent) {
              std::vector<SandBombLink*> bombs;
              obstaclesParent->GetComponentsInChildren<SandBombLink>(bombs, true);
              if (entry.i >= 0 && static_cast<size_t>(entry.i) < bombs.size())
                bombs[static_cast<size_t>(entry.i)]->ExplodeNow();
            }
            break;
          case PlaybackAction::EnterBasket:
          case PlaybackAction::Bump:
            // Baskets and bumpers belong to the basket levels; no object here answers.
            break;
        }
      }
    }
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
