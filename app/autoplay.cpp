#include "app/autoplay.h"

#include <cmath>

#include "engine/core/resources.h"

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
    frame += static_cast<int>(std::ceil(wait - 1e-9));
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

}  // namespace kavro_app
