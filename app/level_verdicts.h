// LevelVerdicts: the level validator's audit (app/level_audit.h) standing in front of every level
// the game plays. It is the game's LevelGate (the screens ask it before they move the player to a
// level) and the engine's scene check (every load of a level scene passes through it, whoever
// asked for the load), so a level the validator refuses is never played.
//
// A verdict is kept per scene file for the life of the session, with the file's size and time of
// last change: a level is audited once however often it is played or asked about, and a file that
// changed is audited again. A load of a level nobody asked about is audited on the objects the
// load has already built, so starting it builds the scene once; asking about a level before it is
// loaded builds it once more, without waking it (the screens ask at a win, for the next level).
// Scene 0 (the start-up scene) and scenes outside the build list are not levels: they pass.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "game/ports/level_gate.h"

namespace engine {
class Engine;
struct SceneCandidate;
}  // namespace engine

namespace kavro_app {

class LevelVerdicts final : public Kavro::LevelGate {
 public:
  // Installs itself as the level gate and as `engine`'s scene check.
  explicit LevelVerdicts(engine::Engine& engine);
  // Uninstalls both.
  ~LevelVerdicts() override;
  LevelVerdicts(const LevelVerdicts&) = delete;
  LevelVerdicts& operator=(const LevelVerdicts&) = delete;

  std::string Problem(int build_index) override;

 private:
  struct Stamp {
    std::filesystem::file_time_type written;
    uintmax_t size = 0;
    bool operator==(const Stamp&) const = default;
  };
  struct Verdict {
    Stamp stamp;
    std::string problem;
  };
  static std::optional<Stamp> StampOf(const std::string& file);
  const Verdict* Known(const std::string& file) const;
  void Keep(const std::string& file, const std::string& problem);
  // The engine's scene check: refuses a level scene the audit refuses; menus pass.
  void CheckLoad(const engine::SceneCandidate& scene);
  // Neither named "Level..." nor holding a level director: the home scene and its like.
  static bool IsMenu(const engine::SceneCandidate& scene);

  engine::Engine& engine_;
  std::map<std::string, Verdict> verdicts_;  // by scene file path
};

}  // namespace kavro_app
