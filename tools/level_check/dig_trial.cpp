#include "tools/level_check/dig_trial.h"

#include <cmath>
#include <functional>
#include <memory>

#include "app/autoplay.h"
#include "app/game_options.h"
#include "app/game_session.h"
#include "app/level_result.h"
#include "app/play_script.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/physics/rigidbody2d.h"
#include "game/level/level_context.h"

namespace kavro_tools {

namespace {

constexpr float kFrameTime = 1.0f / 60.0f;
// A ball slower than this, world units per second, counts as resting.
constexpr float kRestSpeed = 0.2f;
// Below this height a ball has left the soil: it is in the truck (and counted) or falling past.
constexpr float kLeftSoilHeight = 0.0f;
// How long the balls must stay too few before the trial calls it: a ball falling from the soil
// into the truck is on neither side of the count for a moment.
constexpr float kTooFewSeconds = 1.0f;
// Looking for panel requests and counting balls walk the whole scene, so they run every few
// frames; a panel request stays pending far longer than that.
constexpr int kSurveyEvery = 6;

struct BallCensus {
  int could_count = 0;  // balls on the soil or still waiting (in a bag)
  bool moving = false;
};

void Visit(const engine::GameObject& o, int ball_layer,
           const std::function<void(const engine::GameObject&)>& f) {
  if (!o.alive()) return;
  f(o);
  for (const auto& child : o.children()) Visit(*child, ball_layer, f);
}

// Balls live under the level's "GameLevel/Balls" (the soil's many cells need not be walked).
BallCensus CountBalls(engine::GameObject& balls) {
  BallCensus c;
  const int ball_layer = engine::Layers::NameToLayer("ball");
  {
    Visit(balls, ball_layer, [&](const engine::GameObject& o) {
      if (o.layer() != ball_layer) return;
      const auto* body = o.GetComponent<engine::Rigidbody2D>();
      if (!body) return;
      if (!o.activeInHierarchy()) {
        c.could_count += 1;
        return;
      }
      if (body->position().y <= kLeftSoilHeight) return;
      c.could_count += 1;
      const engine::Vec2 v = body->velocity();
      if (std::hypot(v.x, v.y) > kRestSpeed) c.moving = true;
    });
  }
  return c;
}

}  // namespace

std::unique_ptr<PreparedLevel> PrepareLevel(int level, const std::filesystem::path& assets,
                                            const std::filesystem::path& userdir) {
  kavro_app::GameOptions options;
  options.headless = true;
  options.level = level;
  options.assets = assets;
  options.userdir = userdir;
  // Trials fork from this session.
  options.threadedServices = false;
  options.frame_time = kFrameTime;
  engine::Log::SetStderrLevel(engine::LogLevel::Error);
  auto prepared = std::make_unique<PreparedLevel>();
  prepared->level = level;
  try {
    prepared->session = std::make_unique<kavro_app::GameSession>(options);
    prepared->session->engine().LoadSceneNow(prepared->session->FirstLevel(options.level));
  } catch (const std::exception& e) {
    prepared->error = e.what();
  }
  return prepared;
}

PreparedLevel::~PreparedLevel() = default;

TrialResult PlayTrial(PreparedLevel& prepared, const TrialSpec& trial) {
  TrialResult result;
  if (!prepared.error.empty() || !prepared.session || trial.level != prepared.level) {
    result.ended_by =
        "error: " + (prepared.error.empty() ? std::string("level not loaded") : prepared.error);
    return result;
  }
  try {
    kavro_app::GameSession& session = *prepared.session;
    engine::Engine& eng = session.engine();
    kavro_app::PlayScript script = kavro_app::ScriptFromSolution(trial.dig, kFrameTime);
    for (auto& event : script.events) event.frame += trial.tap_delay;
    kavro_app::ScriptPlayer player(script, session.input(), kavro_app::TapPlayOverlay);
    kavro_app::LevelResultWatcher watcher(session.level());
    const int last_input = script.lastFrame() + 1;
    const int length = static_cast<int>(std::ceil(trial.seconds / kFrameTime));
    const int rest_frames = static_cast<int>(std::ceil(trial.rest_seconds / kFrameTime));
    const int too_few_frames = static_cast<int>(std::ceil(kTooFewSeconds / kFrameTime));
    int resting = 0, too_few = 0;
    engine::Ref<engine::GameObject> balls = eng.Find("GameLevel/Balls");
    result.ended_by = "time limit";
    for (int frame = 0; frame < length; ++frame) {
      player.Feed(frame);
      eng.Frame(kFrameTime);
      result.seconds = static_cast<float>(frame + 1) * kFrameTime;
      const Kavro::LevelTally& tally = session.level().tally();
      if (result.goal == 0 && tally.goal > 0) result.goal = tally.goal;
      result.delivered = tally.delivered;
      if (result.goal > 0 && result.delivered >= result.goal) {
        result.won = true;
        result.ended_by = "goal";
        break;
      }
      if ((frame + 1) % kSurveyEvery != 0) continue;
      if (watcher.AfterFrame(frame)) {
        result.won = watcher.outcome().result == Kavro::LevelResult::won;
        result.ended_by = result.won ? "goal" : "failed panel";
        break;
      }
      if (frame < last_input || result.goal == 0 || !balls) continue;
      const BallCensus census = CountBalls(*balls);
      resting = census.moving ? 0 : resting + kSurveyEvery;
      too_few = result.delivered + census.could_count < result.goal ? too_few + kSurveyEvery : 0;
      if (resting >= rest_frames) {
        result.ended_by = "at rest";
        break;
      }
      if (too_few >= too_few_frames) {
        result.ended_by = "too few balls";
        break;
      }
    }
  } catch (const std::exception& e) {
    result.won = false;
    result.ended_by = std::string("error: ") + e.what();
  }
  return result;
}

TrialResult RunTrial(const TrialSpec& trial, const std::filesystem::path& assets,
                     const std::filesystem::path& userdir) {
  auto prepared = PrepareLevel(trial.level, assets, userdir);
  return PlayTrial(*prepared, trial);
}

}  // namespace kavro_tools
