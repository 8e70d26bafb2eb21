#include "bench/level_runs.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "app/autoplay.h"
#include "app/game_options.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/ui_system.h"
#include "game/game_manager.h"

namespace bench_support {

namespace fs = std::filesystem;

namespace {

// Enough of each level to see its soil dug and its balls rolling.
constexpr float kSampleSeconds = 6.0f;

kavro_app::GameOptions RunOptions(const std::string& userdir) {
  kavro_app::GameOptions options;
  options.userdir = userdir;
  options.autoplay = true;
  return options;
}

}  // namespace

double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

LevelRun::LevelRun(int build_index) {
  engine::Log::SetStderrLevel(engine::LogLevel::Error);
  static int runs = 0;
  userdir_ = (fs::temp_directory_path() /
              ("kavro-bench-" + std::to_string(::getpid()) + "-" + std::to_string(runs++)))
                 .string();
  fs::remove_all(userdir_);
  const kavro_app::GameOptions options = RunOptions(userdir_);
  session_ = std::make_unique<kavro_app::GameSession>(options);
  engine::Engine& eng = session_->engine();
  eng.SetScreenSize(options.window_width, options.window_height);
  // The run starts from the load request, as the game's level start does: the scene loads at
  // the end of the first frame.
  const std::string& scene = eng.buildList().at(static_cast<size_t>(build_index));
  script_ = kavro_app::ScriptFromSolution(kavro_app::LoadReferenceDig(eng.resources(), scene),
                                          options.frame_time);
  eng.LoadScene(build_index);
  player_ = std::make_unique<kavro_app::ScriptPlayer>(*script_, session_->input(),
                                                      kavro_app::TapPlayOverlay);
}

LevelRun::~LevelRun() {
  drawing_.reset();
  player_.reset();
  session_.reset();
  engine::PlayerPrefs::Close();
  fs::remove_all(userdir_);
}

float LevelRun::frameTime() const {
  return kavro_app::GameOptions{}.frame_time;
}

bool LevelRun::DrawFrames() {
  const kavro_app::GameOptions options;
  drawing_ =
      std::make_unique<kavro_app::OffscreenRenderer>(options.window_width, options.window_height);
  if (!drawing_->ok()) drawing_.reset();
  return drawing_ != nullptr;
}

void LevelRun::Frame() {
  // The script counts frames from the level's first frame, which is the one after the load.
  if (frame_ > 0) player_->Feed(frame_ - 1);
  session_->engine().Frame(frameTime());
  ++frame_;
  if (drawing_) {
    const double t0 = ThreadSeconds();
    drawing_->Render(session_->engine(), engine::UiSystem::Current());
    last_draw_ = ThreadSeconds() - t0;
  }
}

bool LevelRun::playing() const {
  const auto* gm = Kavro::GameManager::Current();
  return gm && gm->playTaps > 0;
}

const HeaviestLevel& MeasuredHeaviestLevel() {
  static const HeaviestLevel heaviest = [] {
    HeaviestLevel best;
    double most = -1;
    const std::vector<std::string> scenes = engine::Engine().buildList();
    // A level named in the environment is taken as is: instruction counts under a profiler, where
    // measuring every level would take hours, compare the same level before and after a change.
    if (const char* named = std::getenv("KAVRO_BENCH_LEVEL")) {
      for (int i = 0; i < static_cast<int>(scenes.size()); ++i)
        if (scenes[static_cast<size_t>(i)] == named) return HeaviestLevel{i, named};
      engine::Log::Error("KAVRO_BENCH_LEVEL: no scene named '{}'", named);
    }
    for (int i = 0; i < static_cast<int>(scenes.size()); ++i) {
      if (scenes[static_cast<size_t>(i)].rfind("Level", 0) != 0) continue;
      LevelRun run(i);
      const int frames = static_cast<int>(kSampleSeconds / run.frameTime());
      const double t0 = ThreadSeconds();
      for (int f = 0; f < frames; ++f) run.Frame();
      const double cost = ThreadSeconds() - t0;
      if (cost > most) {
        most = cost;
        best = {i, scenes[static_cast<size_t>(i)]};
      }
    }
    return best;
  }();
  return heaviest;
}

}  // namespace bench_support
