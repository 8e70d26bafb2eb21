// Solution text: the stored form round-trips exactly, and a damaged text is refused with the
// source and the field that is wrong.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/solution/solution.h"

namespace {

using Kavro::DragPos;
using Kavro::PlaybackAction;
using Kavro::PlaybackItem;
using Kavro::Solution;
using Kavro::SolutionPlayback;

constexpr const char* kStored =
    R"({"sectionList":[{"playbackFrames":[{"pList":[{"item":0,"i":0,"x":1250,"y":-310,"angle":9000,"action":0}]}],"dragList":[{"x":1000,"y":2000},{"x":1040,"y":1980}]}]})";

TEST(SolutionText, StoredFormReadsAndWritesBackByteForByte) {
  const Solution s = Solution::Parse(kStored, "stored");
  ASSERT_EQ(s.sectionList.size(), 1u);
  const auto& section = s.sectionList[0];
  ASSERT_EQ(section.playbackFrames.size(), 1u);
  // A lost item makes at(0) throw and ends the case here, where operator[] would read past the
  // end.
  const SolutionPlayback& p = section.playbackFrames[0].pList.at(0);
  EXPECT_EQ(p.item, PlaybackItem::ball);
  EXPECT_EQ(p.x, 1250);
  EXPECT_EQ(p.y, -310);
  EXPECT_EQ(p.ToEulerAngle().z, 90.0f);
  EXPECT_EQ(section.dragList, (std::vector<DragPos>{{1000, 2000}, {1040, 1980}}));
  EXPECT_EQ(s.ToJson(), kStored);
}

TEST(SolutionText, ConversionsTruncateTowardZero) {
  // 10.257 becomes 1025.7 and is cut to 1025, not rounded to 1026. The y value needs a product
  // rounded to float: -3.1f lies just short of -3.1, so a double product of about -309.99999 would
  // be cut to -309.
  EXPECT_EQ(DragPos(engine::Vec2{10.257f, -3.1f}), (DragPos{1025, -310}));
  const SolutionPlayback p(PlaybackItem::obstacle, 3, {-0.019f, 2.5f}, -45.678f,
                           PlaybackAction::Explode);
  // -0.019 gives -1.9, which is cut to -1; rounding down would give -2.
  EXPECT_EQ(p.x, -1);
  EXPECT_EQ(p.y, 250);
  EXPECT_EQ(p.angle, -4567);
  EXPECT_FLOAT_EQ(DragPos(1025, -310).ToVector2().x, 10.25f);
}

TEST(SolutionText, MissingListsReadEmptyAndExtraKeysAreIgnored) {
  const Solution s = Solution::Parse(
      R"({"note":"designer's words","sectionList":[{"dragList":[{"x":1,"y":2}]},{}]})", "dig");
  ASSERT_EQ(s.sectionList.size(), 2u);
  EXPECT_TRUE(s.sectionList[0].playbackFrames.empty());
  EXPECT_TRUE(s.sectionList[1].dragList.empty());
  // The second section has no drag points, so two sections yield one dig.
  EXPECT_EQ(s.Digs().size(), 1u);
  EXPECT_EQ(s.DragPointCount(), 1u);
}

TEST(SolutionText, DigLengthSumsEveryDigButNotTheGapsBetweenThem) {
  const Solution s = Solution::Parse(
      R"({"sectionList":[{"dragList":[{"x":0,"y":0},{"x":300,"y":400}]},
                          {"dragList":[{"x":5000,"y":0},{"x":5000,"y":-1000}]}]})",
      "dig");
  // The digs measure 5 units (3 across, 4 up) and 10 units. Joining the first dig's end at (3, 4)
  // to the next start at (50, 0) would add about 47.
  EXPECT_DOUBLE_EQ(s.DigLength(), 15.0);
}

TEST(SolutionText, DamagedTextNamesTheSourceAndTheField) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // Expected texts are matched as substrings, so a row may leave out the source name. A missing
  // sectionList is refused, although a section may lack either of its lists.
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
       "Level07.json: a number beyond the range of numbers"},
  };
  for (const auto& c : cases) {
    try {
      Solution::Parse(c.text, "Level07.json");
      // Reached when Parse returns normally; this failure is not fatal, so the remaining rows
      // still run.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const engine::LoadError& e) {
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos)
          << "message: " << e.what() << "\nexpected: " << c.expected;
    }
  }
}

TEST(SolutionText, LoadNamesAFileThatIsMissing) {
  const auto missing = std::filesystem::temp_directory_path() / "kavro-no-such-solution.json";
  // Clears a leftover from an earlier run; removing a path that does not exist is no error.
  std::filesystem::remove(missing);
  try {
    Solution::Load(missing);
    FAIL() << "a missing file loaded";
  } catch (const engine::LoadError& e) {
    EXPECT_NE(std::string(e.what()).find(missing.string()), std::string::npos) << e.what();
  }
}

}  // namespace
