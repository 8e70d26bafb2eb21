// The heaviest sand-ball level (the level scene with the most balls) played headless: play
// starts by itself, the level's reference dig (assets/solutions/<Level>.json) is cut one drag
// point per frame, all sections one after the other, and 20 game seconds run at 60 frames per
// second. Reported per run: game seconds per wall second,
// the worst frame as a share of the 4 ms budget (a phone's 16.7 ms frame on a core about four
// times slower) and the process's peak resident memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/type_factory.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/physics_types.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/render_types.h"
#include "game/game_manager.h"
#include "game/hooks/app_paths.h"
#include "game/level/level_context.h"
#include "game/records/game_globals.h"
#include "game/session/session_state.h"
#include "objects/truck.h"
#include "screens/play_hud.h"
#include "screens/ui_manager.h"

namespace {

namespace fs = std::filesystem;

// The level scene whose file names the ball behaviour most often.
std::string HeaviestLevel(const fs::path& scenes) {
  std::string best;
  size_t most = 0;
  for (const auto& entry : fs::directory_iterator(scenes)) {
    const std::string name = entry.path().stem().string();
    if (name.rfind("Level", 0) != 0) continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    size_t count = 0;
    for (size_t at = s.find("BALLcolor"); at != std::string::npos; at = s.find("BALLcolor", at + 1))
      ++count;
    if (count > most) {
      most = count;
      best = name;
    }
  }
  return best;
}

long PeakRssKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

void BM_SandRunHeaviestLevel_Ours(benchmark::State& state) {
  engine::Log::SetStderrLevel(engine::LogLevel::Error);
  const fs::path userdir =
      fs::temp_directory_path() / ("kavro_bench_" + std::to_string(::getpid()));
  double game = 0, wall = 0, worst = 0;
  std::string level;
  int delivered = 0, inPlay = 0;
  std::vector<engine::Vec2> dig;  // the reference dig's drag points, world units
  for (auto _ : state) {
    state.PauseTiming();
    engine::PlayerPrefs::Close();
    fs::remove_all(userdir);
    Kavro::AppPaths::SetPersistentDataPath(userdir);
    Kavro::LevelContext context;
    context.Install();
    auto eng = std::make_unique<engine::Engine>();
    auto& t = eng->types();
    kavro_app::RegisterAllTypes(t);
    Kavro::UIManager::InstallScreenFlow();
    if (level.empty()) level = HeaviestLevel(eng->assetsPath() / "scenes");
    if (level.empty()) {
      state.SkipWithError("no level scenes");
      return;
    }
    if (dig.empty()) {
      const auto text = eng->resources().LoadJson("solutions/" + level + ".json");
      for (const auto& section : text.value("sectionList", engine::Json::array()))
        for (const auto& p : section.value("dragList", engine::Json::array()))
          dig.push_back({p.value("x", 0.0f) / 100.0f, p.value("y", 0.0f) / 100.0f});
    }
    Kavro::SessionState::Current().playStarted =
        true;  // play starts by itself, as after the first level
    eng->LoadSceneNow(level);
    state.ResumeTiming();

    constexpr float kDt = 1.0f / 60.0f;
    for (int frame = 0; frame < 60 * 20; ++frame) {
      auto* gm = Kavro::GameManager::instance.get();
      const size_t k = static_cast<size_t>(std::max(frame - 2, 0));
      if (gm && frame >= 2 && k + 1 < dig.size())
        gm->CutRoundedLine(dig[k], dig[k + 1], Kavro::GameGlobals::cutRadius);
      const auto a = std::chrono::steady_clock::now();
      eng->Frame(kDt);
      const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count();
      worst = std::max(worst, s);
      wall += s;
      game += kDt;
    }
    state.PauseTiming();
    if (auto* truck = Kavro::Truck::Instance.get()) {
      delivered = truck->ballcount;
      inPlay = truck->ballsInPlay();
    }
    eng.reset();
    engine::PlayerPrefs::Close();
    fs::remove_all(userdir);
    Kavro::AppPaths::SetPersistentDataPath({});
    state.ResumeTiming();
  }
  state.SetLabel(level + ", goal base " + std::to_string(inPlay) + ", delivered " +
                 std::to_string(delivered));
  state.counters["game_s_per_wall_s"] = wall > 0 ? game / wall : 0;
  state.counters["worst_frame_share_4ms"] = worst / 0.004;
  state.counters["peak_rss_MiB"] = static_cast<double>(PeakRssKiB()) / 1024.0;
}
BENCHMARK(BM_SandRunHeaviestLevel_Ours)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
