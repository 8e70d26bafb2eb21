// Level records: construction defaults, derived obstacle sizes, the editor's duplicate, and how
// records read from and write to data files (including refused enumeration numbers).
#include <gtest/gtest.h>

#include <string>

#include "engine/core/fields.h"
#include "game/records/ball_color.h"
#include "game/records/ball_item.h"
#include "game/records/level_data.h"
#include "game/records/obstacle.h"
#include "game/records/obstacle_type.h"
#include "game/records/playback_action.h"
#include "game/records/playback_item.h"
#include "game/records/tut_hand.h"

namespace Kavro {
namespace {

using engine::Json;

// Starts from a default-constructed T and lets Fields overwrite what the JSON holds, so a field
// absent from j shows its default in the result. `where` is the start of the path that a LoadError
// message gives for a bad value.
template <class T>
T ReadRecord(const Json& j, const std::string& where = "level.json: level") {
  T record;
  engine::FieldIO io(j, where, nullptr);
  record.Fields(io);
  return record;
}

// Uses the same Fields method as ReadRecord; the FieldIO constructor chosen here makes it write
// into `out` instead of read. The record is taken by value, so Fields works on a copy and the
// caller's record stays as it was.
template <class T>
Json WriteRecord(T record) {
  Json out = Json::object();
  engine::FieldIO io(out);
  record.Fields(io);
  return out;
}

TEST(LevelDataTest, NewRecordKeepsItsLevelAndDifficultyAndHasTheDefaultSoilMap) {
  const LevelData level(1001, 3);
  EXPECT_EQ(level.level_id, 1001);
  EXPECT_EQ(level.difficulty, 3);
  EXPECT_FALSE(level.bannerAd);
  EXPECT_TRUE(level.ballItems.empty());
  EXPECT_TRUE(level.obstacles.empty());
  ASSERT_EQ(level.soilItems.size(), 50u);
  // Flags are stored column by column, five to a column, so index = x * 5 + y. The first 40 are
  // soil, which is columns 0 to 7: (7, 4) is index 39 and set, (8, 0) is index 40 and clear.
  for (size_t i = 0; i < level.soilItems.size(); ++i)
    EXPECT_EQ(level.soilItems[i], i < 40) << "soil flag " << i;
  EXPECT_TRUE(level.SoilAt(7, 4));
  EXPECT_FALSE(level.SoilAt(8, 0));
}

TEST(LevelDataTest, ResetReplacesEveryList) {
  LevelData level;
  level.ballItems.push_back({});
  level.obstacles.push_back({});
  // Three false flags differ from the default list in both length and values, so a Reset that only
  // resized or only refilled the list would fail the comparison below.
  level.soilItems.assign(3, false);
  level.level_id = 12;
  level.Reset();
  EXPECT_TRUE(level.ballItems.empty());
  EXPECT_TRUE(level.obstacles.empty());
  EXPECT_EQ(level.soilItems, LevelData().soilItems);
  EXPECT_EQ(level.level_id, 12) << "Reset only rebuilds the lists";
}

TEST(LevelDataTest, SoilAtStaysInsideTheMapAndTheStoredList) {
  LevelData level;
  level.soilItems.assign(7, true);  // a short list from a damaged file
  EXPECT_TRUE(level.SoilAt(1, 1));  // index 6
  // Index 7, one past the seven stored flags: a position on the map but beyond the list reads as
  // no soil.
  EXPECT_FALSE(level.SoilAt(1, 2));
  EXPECT_FALSE(level.SoilAt(-1, 0));
  // The plain formula would give index 5, which is stored and true, so this passes only if y is
  // checked against the column height before the list is indexed.
  EXPECT_FALSE(level.SoilAt(0, 5));
  EXPECT_FALSE(level.SoilAt(10, 0));
}

TEST(ObstacleTest, DefaultsMatchTheEditor) {
  const Obstacle o;
  EXPECT_EQ(o.pos, engine::Vec2(20, 20));
  EXPECT_FLOAT_EQ(o.length, 6);
  EXPECT_FLOAT_EQ(o.radius, 3);
  EXPECT_EQ(o.type, ObstacleType::Wall);
  EXPECT_FLOAT_EQ(o.rotation, 0);
  EXPECT_FLOAT_EQ(o.offset, 0);
}

// A stored value of 0 means "derive it", and any other stored value in these rows wins. With the
// default length of 6 the derived height is 6, except for CutHole, which stays at 0. The derived
// ball radius is 2.1 for IronBall, 2.5 for Bomb and 0 for the other types listed.
TEST(ObstacleTest, DerivedHeightAndBallRadiusFollowTheType) {
  struct Case {
    ObstacleType type;
    float stored_height, stored_ball_radius;
    float height, ball_radius;
  };
  const Case cases[] = {
      {ObstacleType::CutHole, 0, 0, 0, 0},
      {ObstacleType::Box, 0, 0, 6, 0},
      {ObstacleType::CutHole, 4, 0, 4, 0},
      {ObstacleType::IronBall, 0, 0, 6, 2.1f},
      {ObstacleType::IronBall, 0, 1.5f, 6, 1.5f},
      {ObstacleType::Bomb, 0, 0, 6, 2.5f},
      {ObstacleType::Peg, 0, 0, 6, 0},
      {ObstacleType::Peg, 2, 0.7f, 2, 0.7f},
  };
  for (const Case& c : cases) {
    Obstacle o;
    o.type = c.type;
    o.SetHeight(c.stored_height);
    o.SetBallRadius(c.stored_ball_radius);
    SCOPED_TRACE(std::string(ObstacleTypeName(c.type)));
    EXPECT_FLOAT_EQ(o.height(), c.height);
    EXPECT_FLOAT_EQ(o.ballRadius(), c.ball_radius);
  }
}

TEST(ObstacleTest, DuplicateSitsBelowAndFreezesTheDerivedHeight) {
  Obstacle source;
  source.pos = {3, 30};
  source.type = ObstacleType::Board;
  // Length, rotation, radius, offset and ball radius all differ from a new obstacle's values, so
  // the checks on the copy can tell a carried-over field from one left at its default.
  source.length = 9;
  source.rotation = 45;
  source.radius = 7;
  source.offset = 0.25f;
  source._ballRadius = 1;

  const Obstacle copy = Obstacle::DuplicateOf(source);
  // Only y moves, by 8 units down: 30 becomes 22.
  EXPECT_EQ(copy.pos, engine::Vec2(3, 22));
  EXPECT_EQ(copy.type, ObstacleType::Board);
  EXPECT_FLOAT_EQ(copy.length, 9);
  EXPECT_FLOAT_EQ(copy.rotation, 45);
  // The source never had _height set, so its height came from its length of 9. The duplicate
  // stores that 9 as its own.
  EXPECT_FLOAT_EQ(copy._height, 9) << "the derived height is stored";
  EXPECT_FLOAT_EQ(copy.radius, 3);
  EXPECT_FLOAT_EQ(copy.offset, 0);
  EXPECT_FLOAT_EQ(copy._ballRadius, 0);

  // Changing the copy's length no longer changes its height; the source still follows its own.
  Obstacle grown = copy;
  grown.length = 20;
  EXPECT_FLOAT_EQ(grown.height(), 9);
  EXPECT_FLOAT_EQ(Obstacle::DuplicateOf(Obstacle{}).height(), 6);

  // A plain copy is exact: containers copy records without moving them.
  const Obstacle plain = source;
  EXPECT_EQ(plain, source);
}

TEST(RecordFilesTest, LevelRoundTripsThroughJson) {
  LevelData level;
  level.level_id = 42;
  level.difficulty = 2;
  level.bannerAd = true;
  level.ballItems.push_back({BallColor::Basketball, {1.5f, 2}, {-3, 4.25f}, true});
  Obstacle o;
  o.type = ObstacleType::ArcWall;
  o._height = 2;
  level.obstacles.push_back(o);
  // One flag is flipped on each side of the default boundary at index 40, so the equality at the
  // end fails if the stored list is ignored on reading.
  level.soilItems[0] = false;
  level.soilItems[45] = true;

  const Json j = WriteRecord(level);
  // Enumerations are written as their numbers, so renumbering an enumerator would change the
  // meaning of existing files.
  EXPECT_EQ(j["ballItems"][0]["ballColor"], 6);
  EXPECT_EQ(j["obstacles"][0]["type"], 17);
  EXPECT_TRUE(j["obstacles"][0].contains("_height"));
  EXPECT_EQ(ReadRecord<LevelData>(j), level);
}

TEST(RecordFilesTest, MissingFieldsKeepTheirDefaults) {
  const LevelData level = ReadRecord<LevelData>(Json::parse(R"({"level_id": 5})"));
  EXPECT_EQ(level.level_id, 5);
  EXPECT_EQ(level.soilItems.size(), 50u);
  const Obstacle o = ReadRecord<Obstacle>(Json::parse(R"({"type": 2})"));
  EXPECT_EQ(o.type, ObstacleType::IronBall);
  // No ball radius is in the file, so the stored one stays 0 and the value derived from the type
  // that was read applies.
  EXPECT_FLOAT_EQ(o.ballRadius(), 2.1f);
  EXPECT_EQ(o.pos, engine::Vec2(20, 20));
}

TEST(RecordFilesTest, SoilFlagsAcceptBooleansAndZeroOne) {
  const LevelData level =
      ReadRecord<LevelData>(Json::parse(R"({"soilItems": [true, 0, 1, false]})"));
  // The list from the file replaces the 50 default flags altogether; it is not laid over the first
  // four.
  EXPECT_EQ(level.soilItems, (std::vector<bool>{true, false, true, false}));
}

TEST(RecordFilesTest, BadValuesNameTheFileAndField) {
  struct Case {
    const char* json;
    const char* where;
  };
  // Ball colours end at 7 and obstacle types at 17, so 8, -1 and 18 sit just outside the accepted
  // numbers. The other rows give a value of the wrong kind. Indexes in the reported path count
  // from 0, so the second obstacle is obstacles[1].
  const Case cases[] = {
      {R"({"ballItems": [{"ballColor": 8}]})", "level.json: level.ballItems[0].ballColor"},
      {R"({"ballItems": [{"ballColor": -1}]})", "level.json: level.ballItems[0].ballColor"},
      {R"({"ballItems": [{"ballColor": "Blue"}]})", "level.json: level.ballItems[0].ballColor"},
      {R"({"obstacles": [{}, {"type": 18}]})", "level.json: level.obstacles[1].type"},
      {R"({"obstacles": [{"type": 1.5}]})", "level.json: level.obstacles[0].type"},
      {R"({"obstacles": [{"pos": [1]}]})", "level.json: level.obstacles[0].pos"},
      {R"({"soilItems": [true, "yes"]})", "level.json: level.soilItems[1]"},
      {R"({"soilItems": 7})", "level.json: level.soilItems"},
      {R"({"level_id": "12"})", "level.json: level.level_id"},
      {R"({"ballItems": {"ballColor": 1}})", "level.json: level.ballItems"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    try {
      ReadRecord<LevelData>(Json::parse(c.json));
      ADD_FAILURE() << "loaded";
    } catch (const engine::LoadError& e) {
      // The added colon makes the path end exactly there: an error at level.ballItems[0] would not
      // pass for one at level.ballItems.
      EXPECT_TRUE(std::string(e.what()).starts_with(std::string(c.where) + ":")) << e.what();
    }
  }
}

TEST(EnumerationsTest, NamesAndValuesAreTheStoredOnes) {
  EXPECT_EQ(BallColorName(BallColor::Golf), "Golf");
  EXPECT_EQ(static_cast<int>(BallColor::Golf), 7);
  // 8 is one past Golf, the last colour. A number without an enumerator gives an empty name.
  EXPECT_EQ(BallColorName(static_cast<BallColor>(8)), "");
  EXPECT_EQ(ObstacleTypeName(ObstacleType::Logo_kav), "Logo_kav");
  EXPECT_EQ(ObstacleTypeName(ObstacleType::HeavyButton), "HeavyButton");
  EXPECT_EQ(static_cast<int>(ObstacleType::HeavyButton), 9);
  EXPECT_EQ(ObstacleTypeName(ObstacleType::ArcWall), "ArcWall");
  EXPECT_EQ(ObstacleTypeName(static_cast<ObstacleType>(-1)), "");
  EXPECT_EQ(TutHandName(TutHand::off), "off");
  EXPECT_EQ(TutHandName(TutHand::shovel), "shovel");
  EXPECT_EQ(TutHandName(static_cast<TutHand>(4)), "");
  EXPECT_EQ(static_cast<int>(PlaybackAction::Bump), 3);
  EXPECT_EQ(static_cast<int>(PlaybackItem::obstacle), 1);
  // Checked when the test is compiled: the name nested in LevelData has to be the very same type
  // as the namespace's ObstacleType, not a lookalike.
  static_assert(std::is_same_v<LevelData::ObstacleType, ObstacleType>);
}

}  // namespace
}  // namespace Kavro
