// Solution text: the stored form round-trips exactly, and a damaged text is refused with the
// source and the field that is wrong.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>

#include "engine/core/load_limits.h"
#include "game/solution/solution.h"

namespace {

using Kavro::DragPos;
using Kavro::PlaybackAction;
using Kavro::PlaybackItem;
using Kavro::Solution;
using Kavro::SolutionPlayback;

// The text has no spaces and keeps the writer's own key order, because the round-trip test
// compares it with ToJson() as a plain string. Positions and angles are whole hundredths: x 1250
// stands for 12.5 units and angle 9000 for 90 degrees.
constexpr const char* kStored =
    R"({"sectionList":[{"playbackFrames":[{"pList":[{"item":0,"i":0,"x":1250,"y":-310,"angle":9000,"action":0}]}],"dragList":[{"x":1000,"y":2000},{"x":1040,"y":1980}]}]})";

TEST(SolutionText, StoredFormReadsAndWritesBackByteForByte) {
  const Solution s = Solution::Parse(kStored, "stored");
  ASSERT_EQ(s.sectionList.size(), 1u);
  const auto& section = s.sectionList[0];
  ASSERT_EQ(section.playbackFrames.size(), 1u);
  const SolutionPlayback& p = section.playbackFrames[0].pList.at(0);
  EXPECT_EQ(p.item, PlaybackItem::ball);
  EXPECT_EQ(p.x, 1250);
  EXPECT_EQ(p.y, -310);
  EXPECT_EQ(p.ToEulerAngle().z, 90.0f);
  EXPECT_EQ(section.dragList, (std::vector<DragPos>{{1000, 2000}, {1040, 1980}}));
  EXPECT_EQ(s.ToJson(), kStored);
}

TEST(SolutionText, ConversionsTruncateTowardZero) {
  // -3.1f is stored slightly nearer zero than -3.1, so -310 comes out only if the product with 100
  // is rounded to float before it is cut; the same product in double would truncate to -309.
  EXPECT_EQ(DragPos(engine::Vec2{10.257f, -3.1f}), (DragPos{1025, -310}));
  const SolutionPlayback p(PlaybackItem::obstacle, 3, {-0.019f, 2.5f}, -45.678f,
                           PlaybackAction::Explode);
  EXPECT_EQ(p.x, -1);
  EXPECT_EQ(p.y, 250);
  EXPECT_EQ(p.angle, -4567);
  EXPECT_FLOAT_EQ(DragPos(1025, -310).ToVector2().x, 10.25f);
}

// Only the inner lists may be left out. A text without sectionList itself is refused, as the
// damaged-text table below checks.
TEST(SolutionText, MissingListsReadEmptyAndExtraKeysAreIgnored) {
  const Solution s = Solution::Parse(
      R"({"note":"designer's words","sectionList":[{"dragList":[{"x":1,"y":2}]},{}]})", "dig");
  ASSERT_EQ(s.sectionList.size(), 2u);
  EXPECT_TRUE(s.sectionList[0].playbackFrames.empty());
  EXPECT_TRUE(s.sectionList[1].dragList.empty());
  // The empty second section keeps its place in sectionList, yet it is not counted as a dig, so
  // the two sizes differ.
  EXPECT_EQ(s.Digs().size(), 1u);
  EXPECT_EQ(s.DragPointCount(), 1u);
}

TEST(SolutionText, DigLengthSumsEveryDigButNotTheGapsBetweenThem) {
  const Solution s = Solution::Parse(
      R"({"sectionList":[{"dragList":[{"x":0,"y":0},{"x":300,"y":400}]},
                          {"dragList":[{"x":5000,"y":0},{"x":5000,"y":-1000}]}]})",
      "dig");
  // The first dig is a 3-4-5 triangle, 500 hundredths or 5 units, and the second runs 1000
  // hundredths or 10 units. Joining them would add about 47 units for the jump from (300, 400) to
  // (5000, 0).
  EXPECT_DOUBLE_EQ(s.DigLength(), 15.0);
}

// Each expected text is searched for anywhere in the message, so it may be just the telling part.
// The entries that begin with the file name also check that the source stands directly before the
// field.
TEST(SolutionText, DamagedTextNamesTheSourceAndTheField) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // Two range checks show up here with different messages: 4000000000 does not fit an int at all,
  // while -2147483648 fits but lies outside the allowed positions. The bad UTF-8 entry is an
  // ordinary literal because a raw string would keep \xff as four plain characters.
  const Case cases[] = {
      {R"({"sectionList":[{"dragList":[{"x":1,"y":"2"}]}]})",
       "Level07.json: sectionList[0].dragList[0].y: expected an integer, found string"},
      {R"({"sectionList":[{"dragList":[{"x":1.5,"y":2}]}]})",
       "sectionList[0].dragList[0].x: expected an integer, found a fraction"},
      {R"({"sectionList":[{"dragList":[{"y":2}]}]})", "sectionList[0].dragList[0].x: missing"},
      {R"({"sectionList":[{"dragList":[{"x":4000000000,"y":2}]}]})",
       "sectionList[0].dragList[0].x: value out of range"},
      {R"({"sectionList":[{"dragList":{"x":1}}]})",
       "sectionList[0].dragList: expected a list, found object"},
      {R"({"sectionList":[{"playbackFrames":[{"pList":[{"item":2,"i":0,"x":0,"y":0,"angle":0,"action":0}]}]}]})",
       "sectionList[0].playbackFrames[0].pList[0].item: value 2 outside 0..1"},
      {R"({"sectionList":[{"playbackFrames":[{"pList":[{"item":0,"i":0,"x":0,"y":0,"angle":0,"action":-1}]}]}]})",
       "pList[0].action: value -1 outside 0..3"},
      {R"({"sections":[]})", "Level07.json: sectionList: missing"},
      {R"([1,2])", "Level07.json: (top): expected an object, found array"},
      {R"({"sectionList":[)", "Level07.json: not valid JSON"},
      {R"({"sectionList":[3]})", "sectionList[0]: expected an object, found number"},
      {"{\"sectionList\":[{\"dragList\":[{\"x\":1,\"y\":\"\xff\xfe\"}]}]}",
       "Level07.json: not UTF-8 text: invalid byte 0xff"},
      {R"({"sectionList":[{"dragList":[{"x":1e999,"y":2}]}]})",
       "Level07.json: sectionList[0].dragList[0].x: the number 1e999 at line 1"},
      // Hundredths of a world unit: beyond the world's span is no position (and INT_MIN minus
      // anything overflows).
      {R"({"sectionList":[{"dragList":[{"x":-2147483648,"y":2}]}]})",
       "sectionList[0].dragList[0].x: value -2147483648 outside -10000000..10000000"},
      {R"({"sectionList":[{"playbackFrames":[{"pList":[{"item":0,"i":0,"x":0,"y":2147483647,"angle":0,"action":0}]}]}]})",
       "pList[0].y: value 2147483647 outside -10000000..10000000"},
      {R"({"sectionList":[{"dragList":[{"x":1,"x":2,"y":2}]}]})",
       "Level07.json: sectionList[0].dragList[0].x: the key \"x\" is given twice"},
  };
  for (const auto& c : cases) {
    try {
      Solution::Parse(c.text, "Level07.json");
      // ADD_FAILURE records the miss and lets the loop go on, so one run reports every damaged
      // text that was accepted.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const engine::LoadError& e) {
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos)
          << "message: " << e.what() << "\nexpected: " << c.expected;
    }
  }
}

// A solution longer than any recording could be is refused by its counts, before its entries
// are read, whichever list holds the excess.
TEST(SolutionText, TooLongASolutionIsRefusedNamingTheListAndTheLimit) {
  using engine::LoadLimits;
  // Joins n copies with commas between them and none at the end, so the list stays valid JSON and
  // only its length can be at fault: three copies of {} give {},{},{}.
  const auto repeated = [](const std::string& item, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += (i ? "," : "") + item;
    return out;
  };
  // Half the limit plus one is 100001 steps, which is allowed for one section. Two such sections
  // hold 200002, so the refusal proves that steps are summed over the whole solution, and it names
  // the second section, where the sum passes the limit.
  const std::string half_steps = repeated("{}", LoadLimits::kSolutionSteps / 2 + 1);
  const struct {
    std::string text;
    const char* expected;
  } cases[] = {
      {R"({"sectionList":[{"playbackFrames":[)" + half_steps + "]},{\"playbackFrames\":[" +
           half_steps + "]}]}",
       "Level07.json: sectionList[1].playbackFrames: more than 200000 physics steps in one "
       "solution (accepted: at most 200000 physics steps)"},
      {R"({"sectionList":[{"dragList":[)" +
           repeated(R"({"x":0,"y":0})", LoadLimits::kSolutionDragPoints + 1) + "]}]}",
       "sectionList[0].dragList: more than 200000 drag points"},
  };
  for (const auto& c : cases) {
    try {
      Solution::Parse(c.text, "Level07.json");
      ADD_FAILURE() << "accepted";
    } catch (const engine::LoadError& e) {
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
    }
  }
}

// Solutions made in code are not range-checked: the length of a dig between the far corners of
// the int range is computed without overflow (the sanitizer build would stop on one).
TEST(SolutionText, DigLengthOfExtremePointsDoesNotOverflow) {
  Solution s;
  s.sectionList.resize(1);
  // Set directly on the struct because Parse would refuse both points as outside the world.
  s.sectionList[0].dragList = {DragPos(INT_MAX, 0), DragPos(INT_MIN, 0)};
  // INT_MAX is widened before the subtraction, since the difference of 4294967295 does not fit an
  // int. In units the expected length is 42949672.95.
  EXPECT_DOUBLE_EQ(s.DigLength(), (static_cast<double>(INT_MAX) - INT_MIN) * 0.01);
}

TEST(SolutionText, LoadNamesAFileThatIsMissing) {
  const auto missing = std::filesystem::temp_directory_path() / "kavro-no-such-solution.json";
  // Clears away a file that an earlier run or another program may have left under this name.
  // Removing a path that does not exist is no error, so this works either way.
  std::filesystem::remove(missing);
  try {
    Solution::Load(missing);
    // FAIL leaves the test at once, which is enough here as there is only one case to try.
    FAIL() << "a missing file loaded";
  } catch (const engine::LoadError& e) {
    EXPECT_NE(std::string(e.what()).find(missing.string()), std::string::npos) << e.what();
  }
}

}  // namespace
