// A scratch asset folder for tests that write scene, template and project files by hand, and an
// engine over it with the engine's own behaviour types registered.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/physics_types.h"
#include "engine/render/render_types.h"

namespace core_test {

namespace fs = std::filesystem;

inline std::string Scene(const std::string& objects) {
  return R"({"format": "kavro-scene", "version": 1, "objects": [)" + objects + "]}";
}
inline std::string Template(const std::string& root) {
  return R"({"format": "kavro-template", "version": 1, "root": )" + root + "}";
}

class ScratchAssets {
 public:
  explicit ScratchAssets(const std::string& name)
      : dir_(fs::temp_directory_path() /
             ("kavro-" + name + "-" + std::to_string(getpid()) + "-" + std::to_string(++count_))) {
    fs::create_directories(dir_ / "scenes");
    fs::create_directories(dir_ / "templates");
    Write("project.json", R"({"scenes": ["calm", "probe"]})");
    Write("scenes/calm.json", Scene(R"({"name": "Calm"})"));
  }
  ~ScratchAssets() {
    engine_.reset();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  ScratchAssets(const ScratchAssets&) = delete;
  ScratchAssets& operator=(const ScratchAssets&) = delete;

  void Write(const std::string& relative, const std::string& bytes) {
    std::ofstream out(dir_ / relative, std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  const fs::path& dir() const { return dir_; }

  // The engine, made on first use (after the files it reads at start are written).
  engine::Engine& eng() {
    if (!engine_) {
      engine::EngineConfig config;
      config.assets = dir_;
      config.user_data = dir_ / "user";
      engine_ = std::make_unique<Running>(config);
    }
    return engine_->eng;
  }

  // The LoadError message of loading scene `name` ("" when it loaded), with the scene that ran
  // before it ("calm") checked to be still in place.
  std::string LoadFailure(const std::string& name, bool* calm_kept = nullptr) {
    eng().LoadSceneNow("calm");
    std::string message;
    try {
      eng().LoadSceneNow(name);
    } catch (const engine::LoadError& e) {
      message = e.what();
    }
    if (calm_kept) *calm_kept = eng().activeScene().name == "calm" && eng().Find("Calm");
    return message;
  }

 private:
  struct Running {
    explicit Running(const engine::EngineConfig& config) : eng(config), physics(eng) {
      engine::RegisterPhysicsTypes(eng.types());
      engine::RegisterRenderTypes(eng.types());
    }
    ~Running() { eng.DestroyAllObjects(); }
    engine::Engine eng;
    engine::Physics2D physics;
  };
  static inline int count_ = 0;
  fs::path dir_;
  std::unique_ptr<Running> engine_;
};

}  // namespace core_test
