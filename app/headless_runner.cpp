#include "app/headless_runner.h"

#include <cmath>

#include "app/game_session.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace kavro_app {

int RunHeadless(const GameOptions& options, nlohmann::ordered_json& summary) {
  GameSession session(options);
  engine::Engine& eng = session.engine();

  const int level = options.level.value_or(0);
  summary = {
      {"level", level}, {"scene", ""}, {"result", "running"}, {"frames", 0}, {"game_seconds", 0.0}};
  try {
    eng.LoadSceneNow(level);
  } catch (const std::exception& e) {
    engine::Log::Error("cannot start level {}: {}", level, e.what());
    summary["result"] = "error";
    summary["error"] = e.what();
    return 1;
  }

  if (options.frames)
    eng.RunFrames(*options.frames, options.frame_time);
  else
    eng.RunSeconds(options.seconds, options.frame_time);

  summary["level"] = eng.activeScene().build_index;
  summary["scene"] = eng.activeScene().name;
  summary["frames"] = eng.clock().frame_count;
  summary["game_seconds"] = std::round(eng.clock().time * 1000.0) / 1000.0;
  return 0;
}

}  // namespace kavro_app
