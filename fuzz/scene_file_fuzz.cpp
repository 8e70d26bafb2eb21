#include "fuzz/scene_file_fuzz.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/audio_system.h"
#include "engine/audio/audio_types.h"
#include "engine/core/engine.h"
#include "engine/core/json_file.h"
#include "engine/core/log.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/physics_types.h"
#include "engine/render/render_types.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_types.h"

namespace kavro_fuzz {
namespace {

namespace fs = std::filesystem;

constexpr int kFrames = 3;

[[noreturn]] void Broken(const std::string& what) {
  std::fprintf(stderr, "scene file fuzz: %s\n", what.c_str());
  std::abort();
}

// Truncates, so no tail of a longer earlier input survives.
void WriteFile(const fs::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) Broken("cannot write " + file.string());
}

// Puts one part of the input in place: its bytes, or, for a part that is exactly one of the
// names below, something that is not a regular file, which a loader must refuse without reading
// it (a device that never ends, a pipe that would block, a folder).
void PlacePart(const fs::path& file, std::string_view part) {
  std::error_code ec;
  fs::remove_all(file, ec);  // what an earlier input left there, a pipe included
  if (part == "@devzero") {
    fs::create_symlink("/dev/zero", file, ec);
  } else if (part == "@fifo") {
    if (::mkfifo(file.c_str(), 0644) != 0) Broken("cannot make a pipe at " + file.string());
  } else if (part == "@folder") {
    fs::create_directory(file, ec);
  } else {
    WriteFile(file, part);
    return;
  }
  if (ec) Broken("cannot place " + std::string(part) + " at " + file.string());
}

// The scratch asset folder of this process, made once and removed at exit.
const fs::path& Assets() {
  static const fs::path dir = [] {
    // The process id keeps parallel fuzzing processes from overwriting each other's files.
    const fs::path d = fs::temp_directory_path() / ("kavro-scene-fuzz-" + std::to_string(getpid()));
    fs::create_directories(d / "scenes");
    fs::create_directories(d / "templates");
    WriteFile(d / "project.json", R"({"scenes": ["fuzz"], "layers": {"8": "soil"}})");
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(Assets(), ec);
    });
    return d;
  }();
  return dir;
}

// The next part of the input, up to (not including) the next zero byte.
std::string_view NextPart(std::string_view& rest) {
  // Without a zero byte the part is all that remains and later parts are empty: a, 0, b gives "a",
  // "b" and "". A third zero byte ends the third part, and the bytes after it are unused.
  const size_t cut = rest.find('\0');
  const std::string_view part = rest.substr(0, cut);
  rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
  return part;
}

}  // namespace

int RunSceneFileInput(const uint8_t* data, size_t size) {
  engine::Log::SetStderrLevel(engine::LogLevel::Error);
  engine::LogCapture quiet;  // the logs of bad files are expected; only invariants speak
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  const fs::path& assets = Assets();
  PlacePart(assets / "scenes" / "fuzz.json", NextPart(rest));
  PlacePart(assets / "templates" / "A.json", NextPart(rest));
  PlacePart(assets / "templates" / "B.json", NextPart(rest));

  engine::EngineConfig config;
  config.assets = assets;
  config.user_data = assets / "user";
  auto eng = std::make_unique<engine::Engine>(config);
  auto physics = std::make_unique<engine::Physics2D>(*eng);
  auto ui = std::make_unique<engine::UiSystem>(*eng, nullptr);
  auto audio = std::make_unique<engine::AudioSystem>(*eng);
  engine::RegisterPhysicsTypes(eng->types());
  engine::RegisterRenderTypes(eng->types());
  engine::RegisterUiTypes(eng->types());
  engine::RegisterAudioTypes(eng->types());

  bool loaded = false;
  try {
    eng->LoadSceneNow("fuzz");
    loaded = true;
  } catch (const engine::LoadError& e) {
    const std::string_view message = e.what();
    if (engine::JsonFile::FirstInvalidUtf8(message))
      Broken("a load error's message is not UTF-8 text");
    if (message.find(assets.string()) == std::string_view::npos &&
        message.find("scenes/fuzz.json") == std::string_view::npos)
      Broken("a load error does not name its file: " + std::string(message));
  } catch (const std::exception& e) {
    Broken(std::string("loading failed with something other than a load error: ") + e.what());
  }
  if (loaded) eng->RunFrames(kFrames, 1.0f / 60.0f);

  eng->DestroyAllObjects();
  audio.reset();
  ui.reset();
  physics.reset();
  eng.reset();
  return 0;
}

}  // namespace kavro_fuzz
