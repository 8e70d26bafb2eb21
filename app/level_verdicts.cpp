/*
 * Answers whether a level may be played from kept audit results, and audits only when no current
 * one is found. Problem starts from a build index and has the engine build the scene for
 * inspection, while CheckLoad receives a scene that a load has built. Both look up through Known
 * and store through Keep under the scene's file path, so a verdict reached by either can serve the
 * other. An empty problem means the level passed, and that is kept too.
 */
#include "app/level_verdicts.h"

#include <string_view>
#include <system_error>
#include <vector>

#include <fmt/format.h>

#include "app/level_audit.h"
#include "engine/core/engine.h"
#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "game/game_manager.h"

namespace kavro_app {

LevelVerdicts::LevelVerdicts(engine::Engine& engine) : engine_(engine) {
  Kavro::LevelGate::Set(this);
  engine_.SetSceneCheck([this](const engine::SceneCandidate& scene) { CheckLoad(scene); });
}

LevelVerdicts::~LevelVerdicts() {
  engine_.SetSceneCheck(nullptr);
  Kavro::LevelGate::Set(nullptr);
}

std::optional<LevelVerdicts::Stamp> LevelVerdicts::StampOf(const std::string& file) {
  std::error_code ec;
  Stamp stamp;
  // The error_code overloads report a missing or unreadable file through ec instead of throwing,
  // and it then has no stamp.
  stamp.written = std::filesystem::last_write_time(file, ec);
  if (ec) return std::nullopt;
  stamp.size = std::filesystem::file_size(file, ec);
  if (ec) return std::nullopt;
  return stamp;
}

const LevelVerdicts::Verdict* LevelVerdicts::Known(const std::string& file) const {
  const auto it = verdicts_.find(file);
  if (it == verdicts_.end()) return nullptr;
  const std::optional<Stamp> now = StampOf(file);
  // The pointer leads into verdicts_, where a later Keep for the same file overwrites the text, so
  // callers copy the problem at once.
  return now && *now == it->second.stamp ? &it->second : nullptr;
}

void LevelVerdicts::Keep(const std::string& file, const std::string& problem) {
  // A file that cannot be looked at is audited again next time rather than trusted.
  if (const std::optional<Stamp> stamp = StampOf(file)) verdicts_[file] = Verdict{*stamp, problem};
}

std::string LevelVerdicts::Problem(int build_index) {
  const auto& list = engine_.buildList();
  if (build_index < 1) return {};
  if (build_index >= static_cast<int>(list.size()))
    return fmt::format("project.json: scenes: no scene with build index {}", build_index);
  const std::string& name = list[static_cast<size_t>(build_index)];
  const std::optional<std::filesystem::path> path =
      engine_.resources().PathFor("scenes/" + name + ".json");
  if (path)
    if (const Verdict* known = Known(path->string())) return known->problem;
  std::string problem;
  std::string file = path ? path->string() : std::string();
  try {
    engine_.InspectScene(name, [&](const engine::SceneCandidate& scene) {
      // Takes the path the engine reports, because CheckLoad looks verdicts up by scene.file.
      file = scene.file;
      problem = FirstProblem(AuditScene(scene, engine_.resources()));
    });
  } catch (const std::exception& e) {
    // A scene that fails to build is a verdict as well: the error text is kept and returned like
    // an audit problem.
    problem = e.what();
  }
  // With no path found and no scene built there is no key to store under.
  if (!file.empty()) Keep(file, problem);
  return problem;
}

bool LevelVerdicts::IsMenu(const engine::SceneCandidate& scene) {
  // A level scene is named for its level or holds the level director; a menu (the home scene)
  // has neither, and has no soil, rules or dig to audit.
  if (std::string_view(scene.name).starts_with("Level")) return false;
  std::vector<Kavro::GameManager*> managers;
  for (engine::GameObject* root : scene.roots) root->GetComponentsInChildren(managers, true);
  return managers.empty();
}

void LevelVerdicts::CheckLoad(const engine::SceneCandidate& scene) {
  if (scene.build_index < 1 || IsMenu(scene)) return;
  std::string problem;
  if (const Verdict* known = Known(scene.file)) {
    problem = known->problem;
  } else {
    problem = FirstProblem(AuditScene(scene, engine_.resources()));
    Keep(scene.file, problem);
  }
  // Throwing is how the check refuses; returning normally lets the load go on.
  if (!problem.empty()) throw engine::LoadError(problem);
}

}  // namespace kavro_app
