/*
 * Turns a level's stored solution into timed input, joined with a script file's events when both
 * are asked for. BuildRunScript needs the level loaded already, because the active scene's name
 * picks the solution file. The solution then becomes a play tap followed by one drag per dug
 * section. TapPlayOverlay is the other end: it carries out a play event when one comes due.
 */
#include "app/autoplay.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "game/game_manager.h"
#include "screens/play_hud.h"

namespace kavro_app {

std::string ReferenceDigName(const std::string& scene) {
  return "solutions/" + scene + ".json";
}

Kavro::Solution LoadReferenceDig(const engine::Resources& resources, const std::string& scene) {
  const std::string name = ReferenceDigName(scene);
  const auto path = resources.PathFor(name);
  if (!path) throw engine::LoadError(name + ": not a valid asset name");
  if (!std::filesystem::exists(*path))
    throw engine::LoadError(path->string() + ": scene \"" + scene + "\" has no reference dig");
  return Kavro::Solution::Load(*path);
}

namespace {
// The engine's fixed physics step, seconds; recorded frames are steps of this length.
constexpr double kRecordedStep = 0.02;
}  // namespace

PlayScript ScriptFromSolution(const Kavro::Solution& solution, float frame_time) {
  PlayScript script;
  ScriptEvent play;
  play.frame = kAutoplayPlayFrame;
  play.kind = ScriptEvent::Kind::Play;
  script.events.push_back(play);

  int frame = kAutoplayFirstDigFrame;
  for (const auto& section : solution.sectionList) {
    const double wait = static_cast<double>(section.playbackFrames.size()) * kRecordedStep /
                        static_cast<double>(frame_time);
    // Rounds the wait up to whole frames: 5 recorded steps are 0.1 s, which is 6 frames at 1/60 s.
    frame += static_cast<int>(std::ceil(wait - 1e-9));
    // A section without a drag has still moved `frame` on, so its wait delays the next dig.
    if (section.dragList.empty()) continue;
    std::vector<engine::Vec2> path;
    path.reserve(section.dragList.size());
    for (const auto& d : section.dragList) path.push_back(d.ToVector2());
    // The next dig starts on the frame after this finger lifted.
    frame = script.AddDrag(frame, 0, path, 1, ScriptSpace::World) + 1;
  }
  script.Sort();
  return script;
}

std::optional<PlayScript> BuildRunScript(const GameOptions& options, engine::Engine& eng) {
  std::optional<PlayScript> script;
  if (!options.script.empty()) script = PlayScript::Load(options.script);
  if (options.autoplay) {
    PlayScript dig = ScriptFromSolution(LoadReferenceDig(eng.resources(), eng.activeScene().name),
                                        options.frame_time);
    if (script) {
      // The dig's own play tap goes even if the script has none; when to tap is then the script's
      // choice.
      std::erase_if(dig.events,
                    [](const ScriptEvent& e) { return e.kind == ScriptEvent::Kind::Play; });
      dig.events.insert(dig.events.end(), script->events.begin(), script->events.end());
      dig.source = script->source;
      // The appended events may be due before the dig's, so the merged list is put in order again.
      dig.Sort();
    }
    script = std::move(dig);
  }
  return script;
}

void TapPlayOverlay() {
  auto* gm = Kavro::GameManager::Current();
  if (!gm) {
    engine::Log::Warning("play: this scene has no game manager");
    return;
  }
  if (gm->playTaps > 0) return;
  // A missing canvas also fails the cast, so the tap then goes straight to the manager.
  if (auto* hud = dynamic_cast<Kavro::PlayHud*>(gm->canvas.get()))
    hud->FadeTapped();
  else
    gm->PlayButtonTapped();
}

}  // namespace kavro_app
