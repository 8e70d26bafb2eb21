// The browser build's entry point. The page's address chooses the run:
//   (nothing)                       the game, resuming at the saved level, saves in IndexedDB
//   ?level=N                        start at level N
//   ?measure&level=N[&frames=F]     play level N's reference dig at a fixed frame time and keep
//                                   the wall time of each frame; nothing is saved
// main() returns once the game runs; the browser then calls a frame per animation frame.
#include <emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/game_options.h"
#include "app/web/measured_play.h"
#include "app/web/sqlite_sync_counter.h"
#include "app/web/web_game.h"
#include "engine/core/log.h"

namespace {

std::unique_ptr<kavro_web::WebGame> g_game;
std::unique_ptr<kavro_web::MeasuredPlay> g_measure;
std::string g_text;  // what the last exported call returned, kept until the next one

// The value of `name` in the page's query string, if present ("" for a bare name).
std::optional<std::string> QueryValue(const char* name) {
  char* found = reinterpret_cast<char*>(static_cast<intptr_t>(EM_ASM_INT(
      {
        const params = new URLSearchParams(location.search);
        const name = UTF8ToString($0);
        if (!params.has(name)) return 0;
        const value = params.get(name);
        const size = lengthBytesUTF8(value) + 1;
        const ptr = _malloc(size);
        stringToUTF8(value, ptr, size);
        return ptr;
      },
      name)));
  if (!found) return std::nullopt;
  std::string value(found);
  std::free(found);
  return value;
}

std::optional<int> QueryInt(const char* name, int lowest, int highest) {
  const auto text = QueryValue(name);
  if (!text || text->empty()) return std::nullopt;
  char* end = nullptr;
  const long v = std::strtol(text->c_str(), &end, 10);
  if (*end != '\0' || v < lowest || v > highest) {
    engine::Log::Warning("[WebMain] ?{}={} is not a number from {} to {}; ignored", name, *text,
                         lowest, highest);
    return std::nullopt;
  }
  return static_cast<int>(v);
}

void GameFrame(void*) {
  g_game->Frame();
}

void MeasureFrame(void*) {
  if (!g_measure->Step()) emscripten_cancel_main_loop();
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* kavro_web_state() {
  if (g_measure) {
    const kavro_web::FrameTimes& t = g_measure->times();
    nlohmann::ordered_json j = {{"measure", true},
                                {"done", g_measure->done()},
                                {"result", g_measure->result()},
                                {"error", g_measure->error()},
                                {"frames", t.count()},
                                {"frame_ms_median", t.Median()},
                                {"frame_ms_p99", t.Percentile(99)},
                                {"renderer", g_measure->renderer()}};
    g_text = j.dump();
  } else {
    g_text = g_game ? g_game->StateJson() : "{}";
  }
  return g_text.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* kavro_web_reference_dig(int index) {
  g_text = g_game ? g_game->ReferenceDigJson(index) : "{}";
  return g_text.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* kavro_web_control_rect(const char* path) {
  g_text = g_game && path ? g_game->ControlRectJson(path) : "{}";
  return g_text.c_str();
}

EMSCRIPTEN_KEEPALIVE void kavro_web_visibility(int hidden) {
  if (g_game) g_game->SetHidden(hidden != 0);
}

EMSCRIPTEN_KEEPALIVE void kavro_web_notice(const char* text) {
  if (g_game && text) g_game->Notice(text);
}

}  // extern "C"

namespace {

// Says on the page why the game cannot start.
void ReportStartFailure(const std::string& error) {
  engine::Log::Error("[WebMain] the game cannot start: {}", error);
  EM_ASM(
      {
        if (Module['kavroFailed']) Module['kavroFailed'](UTF8ToString($0));
      },
      error.c_str());
}

int StartGame() {
  kavro_app::GameOptions options;
  options.level = QueryInt("level", 0, 100000);
  if (QueryValue("measure")) {
    options.autoplay = true;
    options.frames = QueryInt("frames", 1, 100000).value_or(1100);
    options.userdir = "/measure";
    g_measure = std::make_unique<kavro_web::MeasuredPlay>(options);
    if (!g_measure->error().empty())
      engine::Log::Error("[WebMain] the measuring run cannot start: {}", g_measure->error());
    emscripten_set_main_loop_arg(MeasureFrame, nullptr, 0, 0);
    return 0;
  }
  // Before the store opens, so every commit it makes is counted and then stored.
  kavro_web::SqliteSyncCounter::Install();
  options.userdir = "/save";
  g_game = std::make_unique<kavro_web::WebGame>(options);
  std::string error;
  if (!g_game->Start(error)) {
    ReportStartFailure(error);
    return 1;
  }
  emscripten_set_main_loop_arg(GameFrame, nullptr, 0, 0);
  return 0;
}

}  // namespace

int main() {
  engine::Log::SetStderrLevel(engine::LogLevel::Info);
  // A fault while the game is set up (a missing asset, a store that cannot open) would otherwise
  // reach the page as a bare number.
  try {
    return StartGame();
  } catch (const std::exception& e) {
    g_game.reset();
    g_measure.reset();
    ReportStartFailure(e.what());
    return 1;
  }
}
