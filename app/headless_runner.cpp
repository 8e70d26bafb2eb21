#include "app/headless_runner.h"

#include <cmath>

#include "app/type_factory.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"

namespace kavro_app {

int RunHeadless(const GameOptions& options, nlohmann::ordered_json& summary) {
  engine::EngineConfig config;
  config.assets = options.assets;
  config.seed = options.seed;
  engine::Engine eng(config);
  RegisterAllTypes(eng.types());

  const auto userdir =
      options.userdir.empty() ? engine::PlayerPrefs::DefaultUserDir() : options.userdir;
  if (!engine::PlayerPrefs::Open(userdir / engine::PlayerPrefs::kFileName))
    engine::Log::Warning("progress cannot be stored in {}; this run keeps it in memory",
                         userdir.string());

  const int level = options.level.value_or(0);
  summary = {{"level", level}, {"scene", ""}, {"result", "running"}, {"frames", 0},
             {"game_seconds", 0.0}};
  try {
    eng.LoadSceneNow(level);
  } catch (const std::exception& e) {
    engine::Log::Error("cannot start level {}: {}", level, e.what());
    summary["result"] = "error";
    summary["error"] = e.what();
    engine::PlayerPrefs::Close();
    return 1;
  }

  eng.RunSeconds(options.seconds, options.frame_time);

  summary["level"] = eng.activeScene().build_index;
  summary["scene"] = eng.activeScene().name;
  summary["frames"] = eng.clock().frame_count;
  summary["game_seconds"] = std::round(eng.clock().time * 1000.0) / 1000.0;
  engine::PlayerPrefs::Close();
  return 0;
}

}  // namespace kavro_app
