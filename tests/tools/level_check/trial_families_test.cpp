// The digs the level check builds itself: the reference dig kept out of a piece's chamber, and
// the list of levels held to the cheap-dig families.
#include "tools/level_check/trial_families.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "tools/level_check/level_rules.h"

namespace {

using kavro_tools::PieceZone;

Kavro::SolutionSection Line(engine::Vec2 a, engine::Vec2 b, int wait = 0) {
  Kavro::SolutionSection s;
  s.playbackFrames.resize(static_cast<size_t>(wait));
  for (int k = 0; k <= 20; ++k) {
    const float t = static_cast<float>(k) / 20.0f;
    s.dragList.emplace_back(engine::Vec2{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
  }
  return s;
}

float Distance(engine::Vec2 a, engine::Vec2 b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

// Whether every point keeps out of the zone (up to rounding to hundredths) and none jumps.
void ExpectAround(const Kavro::SolutionSection& s, const PieceZone& z) {
  for (size_t k = 0; k < s.dragList.size(); ++k) {
    EXPECT_GE(Distance(s.dragList[k].ToVector2(), z.centre), z.radius - 0.05f) << "point " << k;
    if (k > 0) {
      EXPECT_LE(Distance(s.dragList[k].ToVector2(), s.dragList[k - 1].ToVector2()), 1.3f)
          << "gap before point " << k;
    }
  }
}

TEST(AvoidZone, AStrokeThroughTheChamberGoesRoundItOnEitherSideAndKeepsItsEnds) {
  const PieceZone z{"gate", "Gate1", {20, 30}, 6};
  Kavro::Solution dig;
  dig.sectionList.push_back(Line({20, 50}, {20, 10}, 7));
  for (bool long_way : {false, true}) {
    const auto out = kavro_tools::AvoidZone(dig, z, long_way);
    ASSERT_EQ(out.sectionList.size(), 1u);
    const auto& s = out.sectionList[0];
    ExpectAround(s, z);
    EXPECT_EQ(s.playbackFrames.size(), 7u);
    EXPECT_LT(Distance(s.dragList.front().ToVector2(), {20, 50}), 0.05f);
    EXPECT_LT(Distance(s.dragList.back().ToVector2(), {20, 10}), 0.05f);
  }
  // Straight down through the middle, both ways round are half the rim: one passes left of the
  // piece, the other right.
  float min_x[2] = {1e9f, 1e9f};
  for (int w = 0; w < 2; ++w) {
    const auto out = kavro_tools::AvoidZone(dig, z, w == 1);
    for (const auto& d : out.sectionList[0].dragList)
      min_x[w] = std::min(min_x[w], d.ToVector2().x);
  }
  EXPECT_NE(min_x[0] < 19, min_x[1] < 19);
}

TEST(AvoidZone, AStrokeEndingInTheChamberGoesOnToTheNextStrokeAsOne) {
  // A portal's way: the first stroke ends on the portal, the second leaves from its exit.
  const PieceZone z{"portal", "Portal1", {20, 30}, 5};
  Kavro::Solution dig;
  dig.sectionList.push_back(Line({20, 50}, {20, 30}));
  dig.sectionList.push_back(Line({40, 30}, {40, 10}, 25));
  dig.sectionList.push_back(Line({0, 50}, {0, 40}, 5));  // far from the chamber: left alone
  const auto out = kavro_tools::AvoidZone(dig, z, false);
  ASSERT_EQ(out.sectionList.size(), 2u);
  ExpectAround(out.sectionList[0], z);
  EXPECT_EQ(out.sectionList[0].playbackFrames.size(), 25u);
  EXPECT_LT(Distance(out.sectionList[0].dragList.back().ToVector2(), {40, 10}), 0.05f);
  EXPECT_EQ(out.sectionList[1].dragList.size(), 21u);
  EXPECT_EQ(out.sectionList[1].playbackFrames.size(), 5u);
}

TEST(LoadPlannedLevels, ReadsTheListAndNamesTheFieldOfABadEntry) {
  const auto dir = std::filesystem::temp_directory_path() / "kavro-level-rules-test";
  std::filesystem::create_directories(dir);
  struct Case {
    const char* text;
    bool ok;
    const char* names;  // part of the error text
  };
  for (const Case c : {Case{R"({"planned": [11, 25, 11]})", true, ""},
                       Case{R"({"planned": [11, "25"]})", false, "planned[1]"},
                       Case{R"({"planned": [0]})", false, "planned[0]"},
                       Case{R"({"levels": [1]})", false, "planned"},
                       Case{R"([1, 2])", false, "not a JSON object"}}) {
    std::ofstream(dir / "rules.json") << c.text;
    const auto r = kavro_tools::LoadPlannedLevels(dir / "rules.json");
    ASSERT_EQ(r.ok(), c.ok) << c.text;
    if (c.ok)
      EXPECT_EQ(*r, (std::set<int>{11, 25}));
    else
      EXPECT_NE(r.error().Text().find(c.names), std::string::npos) << r.error().Text();
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
