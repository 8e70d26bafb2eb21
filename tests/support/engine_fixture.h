// A gtest fixture with an engine on a fixture asset folder and the test behaviours registered.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "tests/support/recorder.h"

namespace testing_support {

inline engine::EngineConfig FixtureConfig(const std::string& folder) {
  engine::EngineConfig c;
  // Joined as paths: GCC 12 misreads the inlined string concatenation here as out of bounds.
  c.assets = std::filesystem::path(KAVRO_TEST_FIXTURES) / folder;
  return c;
}

class EngineTest : public ::testing::Test {
 protected:
  explicit EngineTest(const std::string& folder = "engine")
      : engine_(std::make_unique<engine::Engine>(FixtureConfig(folder))) {
    engine_->types().Register<Recorder>();
    Journal().clear();
  }
  ~EngineTest() override {
    engine_.reset();
    Journal().clear();
  }
  engine::Engine& eng() { return *engine_; }
  void Step(int frames = 1) { engine_->RunFrames(frames, 1.0f / 60.0f); }

  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace testing_support
