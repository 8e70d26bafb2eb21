// How the level check plans a level for its trials: which x ranges count as places where balls
// wait, so that straight digs meeting none of them are not played.
#include "tools/level_check/dig_checks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

// A level folder with one scene: a ball group at (12, 36) in a pocket clearing, and further
// clearings given as (x, y, width, height).
class PlannedLevel : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ =
        std::filesystem::temp_directory_path() /
        ("kavro-dig-checks-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "scenes");
    std::filesystem::create_directories(dir_ / "solutions");
    std::ofstream(dir_ / "project.json") << json{{"scenes", {"Demo", "LevelT"}}}.dump();
    std::ofstream(dir_ / "solutions" / "LevelT.json")
        << R"({"sectionList":[{"playbackFrames":[],"dragList":[{"x":1200,"y":3000}]}]})";
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  kavro_tools::LevelPlan Plan(const std::vector<std::array<float, 4>>& clearings) {
    std::vector<std::array<float, 4>> all = {{12, 37, 6, 6}};  // the pocket round the balls
    all.insert(all.end(), clearings.begin(), clearings.end());
    json boxes = json::array(), widths = json::array(), heights = json::array(),
         angles = json::array(), places = json::array();
    for (size_t k = 0; k < all.size(); ++k) {
      const std::string name = "Clearing" + std::to_string(k + 1);
      boxes.push_back("Clearings/" + name);
      widths.push_back(all[k][2]);
      heights.push_back(all[k][3]);
      angles.push_back(0.0);
      places.push_back({{"name", name}, {"position", {all[k][0], all[k][1], 0}}});
    }
    json balls = json::array();
    for (int k = 0; k < 4; ++k)
      balls.push_back({{"name", "s" + std::to_string(k)},
                       {"layer", "ball"},
                       {"position", {k - 1.5, 0, 0}},
                       {"scale", {0.9, 0.9, 0.9}},
                       {"components", {{{"type", "CircleCollider2D"}, {"radius", 0.5}}}}});
    const json scene = {
        {"objects",
         {{{"name", "GameLevel"},
           {"children",
            {{{"name", "Soil"}},
             {{"name", "Balls"},
              {"children",
               {{{"name", "MyBall"}, {"position", {12, 36, 0}}, {"children", balls}}}}}}}},
          {{"name", "Clearings"}, {"children", places}},
          {{"name", "TRUCK"}, {"position", {40, -9, 0}}},
          {{"name", "GameManager"},
           {"components",
            {{{"type", "GameManager"},
              {"Rowno", 12},
              {"Colno", 12},
              {"boxes", boxes},
              {"width", widths},
              {"height", heights},
              {"boxesangle", angles}}}}}}}};
    std::ofstream(dir_ / "scenes" / "LevelT.json") << scene.dump();
    return kavro_tools::PlanLevel(dir_, 1);
  }

  static bool Covers(const std::vector<std::pair<float, float>>& ranges, float x) {
    for (auto [lo, hi] : ranges)
      if (x >= lo && x <= hi) return true;
    return false;
  }

  std::filesystem::path dir_;
};

TEST_F(PlannedLevel, ClearingsJoinTheBallsPlacesOnlyThroughOverlaps) {
  // A cave from the pocket's side to x 30, a chamber overlapping the cave's far end, a chamber
  // just past that one, and one under the pocket's column with soil between them.
  const auto plan = Plan({{22, 37, 16, 2}, {34, 37, 6, 2}, {45, 37, 4, 4}, {30, 20, 12, 4}});
  ASSERT_TRUE(plan.problem.empty()) << plan.problem;
  struct Case {
    float x;
    bool ball_place;
  };
  for (const Case c : {Case{12, true}, Case{28, true}, Case{36, true}, Case{45, false},
                       Case{26, true}, Case{43.5f, false}}) {
    EXPECT_EQ(Covers(plan.ball_places, c.x), c.ball_place) << "x " << c.x;
    EXPECT_TRUE(Covers(plan.features, c.x)) << "x " << c.x;
  }
  // The chamber under the pocket shares x with the cave but not y: its far end is no ball place.
  const auto alone = Plan({{30, 20, 12, 4}});
  EXPECT_FALSE(Covers(alone.ball_places, 35));
  EXPECT_TRUE(Covers(alone.features, 35));
}

}  // namespace
