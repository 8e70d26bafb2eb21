// The level audit asks the scene's mode rules: a shipped level names the sand-ball rules and
// passes, and the same scene without them is refused with the file and what is missing.
#include "app/level_audit.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/game_session.h"
#include "modes/sand_ball/sand_ball_rules.h"

namespace {

TEST(LevelAudit, AsksTheRulesTheSceneNames) {
  kavro_app::GameOptions options;
  options.userdir = std::filesystem::temp_directory_path() / "kavro-level-audit";
  kavro_app::GameSession session(options);
  engine::Engine& eng = session.engine();

  const kavro_app::LevelReport shipped = kavro_app::AuditLevel(session, 1);
  EXPECT_EQ(shipped.mode, "sandball");
  EXPECT_TRUE(shipped.ok()) << kavro_app::FirstProblem(shipped);
  EXPECT_GT(shipped.goal, 0) << "the sand-ball rules measured the goal";

  kavro_app::LevelReport without;
  eng.InspectScene(eng.buildList()[1], [&](const engine::SceneCandidate& scene) {
    for (engine::GameObject* root : scene.roots)
      if (auto* rules = root->GetComponentInChildren<Kavro::SandBallRules>(true))
        eng.DestroyImmediate(rules);
    without = kavro_app::AuditScene(scene, eng.resources());
  });
  EXPECT_TRUE(without.mode.empty());
  EXPECT_EQ(kavro_app::FirstProblem(without).rfind("Level01.json: (mode rules): expected", 0), 0u)
      << kavro_app::FirstProblem(without);
  std::filesystem::remove_all(options.userdir);
}

}  // namespace
