// The theme pack resource: the shipped pack and a fixture pack load with every field, and every
// malformed pack is refused with its file and the offending field named.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "game/prefabs/theme_pack.h"

namespace Kavro {
namespace {

using engine::Json;

// Packs are loaded from fixture files or from JSON text written in the test, and the outcome is
// compared as a whole pack or as the start of an error message. Two helpers turn a thrown load
// error into a string, so good and bad input can be checked in tables. File cases cover whole
// packs on disk, and text cases break one field at a time. The last test covers the loader that
// logs instead of throwing.
const std::string kFixtures = std::string(KAVRO_TEST_FIXTURES) + "/game/prefabs";

class ThemePackTest : public ::testing::Test {
 protected:
  engine::Resources resources_{kFixtures, nullptr};

  // The error message of loading `name`, or "" when it loads.
  std::string LoadError(const std::string& name) {
    // Only a LoadError becomes text; an exception of another type leaves the helper and fails the
    // test.
    try {
      ThemePack::Load(resources_, name);
      return "";
    } catch (const engine::LoadError& e) {
      return e.what();
    }
  }
  // The text must itself be valid JSON, as the cases are about its content. "pack.json" is just
  // the name the messages carry, and no such file is opened.
  std::string JsonError(const std::string& text) {
    try {
      ThemePack::FromJson(Json::parse(text), "pack.json", resources_);
      return "";
    } catch (const engine::LoadError& e) {
      return e.what();
    }
  }
};

TEST_F(ThemePackTest, FixturePackLoadsEveryField) {
  const ThemePack pack = ThemePack::Load(resources_);
  EXPECT_EQ(pack.title, "Fixture themes");
  ASSERT_EQ(pack.themeList.size(), 2u);
  const Theme& desert = pack.themeList[0];
  EXPECT_EQ(desert.title, "Desert");
  EXPECT_EQ(desert.index, 0);
  // Compared exactly, which works as long as the loader rounds each number to the same float as
  // the literal here.
  EXPECT_EQ(desert.sandColor, (engine::Color{0.87f, 0.74f, 0.49f, 1}));
  EXPECT_EQ(desert.backgroundColor1, (engine::Color{0.98f, 0.86f, 0.62f, 1}));
  EXPECT_EQ(desert.backgroundColor2, (engine::Color{0.93f, 0.62f, 0.36f, 0.5f}));
  EXPECT_EQ(desert.lightColor, engine::Color::White());
  EXPECT_EQ(desert.texture, "SandColor/2");
  EXPECT_EQ(desert.illustration, "sprites/desert_illustration.png");
  EXPECT_EQ(desert.background, "sprites/desert_background.png");
  EXPECT_EQ(desert.frameColor, (engine::Color{0.55f, 0.38f, 0.2f, 1}));

  // Fields left out keep their defaults.
  const Theme& painted = pack.themeList[1];
  // The second theme has index 4, so index and list position differ. That is why FindTheme(4)
  // finds it while FindTheme(1) gives null, although there is a theme at position 1. The result
  // points into the pack's own list, hence the comparison of addresses.
  EXPECT_EQ(painted.index, 4);
  EXPECT_EQ(painted.sandColor, engine::Color::White());
  EXPECT_EQ(painted.illustration, "");
  EXPECT_EQ(pack.FindTheme(4), &painted);
  EXPECT_EQ(pack.FindTheme(1), nullptr);

  // Written back out, the pack reads the same.
  EXPECT_EQ(ThemePack::FromJson(pack.ToJson(), "copy.json", resources_), pack);
}

TEST_F(ThemePackTest, ShippedPackLoads) {
  const engine::Resources assets(std::string(KAVRO_TEST_FIXTURES) + "/../../assets", nullptr);
  // TryLoad gives an empty optional on failure, so the next check has to stop the test before the
  // pack is used.
  const auto pack = ThemePack::TryLoad(assets);
  ASSERT_TRUE(pack.has_value());
  ASSERT_FALSE(pack->themeList.empty());
  for (size_t i = 0; i < pack->themeList.size(); ++i) {
    const Theme& t = pack->themeList[i];
    EXPECT_FALSE(t.title.empty()) << "theme " << i;
    // Stricter than the loader, which accepts gaps such as the 0 and 4 of the fixture pack.
    EXPECT_EQ(t.index, static_cast<int>(i)) << "indexes run in order";
  }
}

TEST_F(ThemePackTest, MalformedFilesNameTheFileAndField) {
  struct Case {
    const char* name;
    const char* message;  // what the error starts with, after the fixture folder
  };
  // Each message is a beginning, not the full text, so a case can stop once the file and field are
  // named. List positions count from 0: themeList[1] is the second theme.
  const Case cases[] = {
      {"Truncated", "/themes/Truncated.json: not valid JSON"},
      {"OldVersion", "/themes/OldVersion.json: version: expected 1"},
      {"BadColor", "/themes/BadColor.json: ThemePack.themeList[1].sandColor: expected colour"},
      {"MissingTexture",
       "/themes/MissingTexture.json: ThemePack.themeList[0].texture: no asset file 'SandColor/9'"},
      {"Nowhere", "/themes/Nowhere.json: no such theme pack"},
      {"EmptyList",
       "/themes/EmptyList.json: ThemePack.themeList: no theme in the list (accepted: at least one "
       "theme)"},
      {"HugeColor",
       "/themes/HugeColor.json: ThemePack.themeList[0].lightColor: expected colour "
       "channels from 0 to 1, found 1e+30"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The second load runs only when the check fails, to print the message that was found.
    EXPECT_TRUE(LoadError(c.name).starts_with(kFixtures + c.message)) << LoadError(c.name);
  }
  // Searched for anywhere in the message, since a name refused as such need not be reported with a
  // file path in front.
  EXPECT_TRUE(LoadError("../prefabs/themes/ThemePack").find("not a resource name") !=
              std::string::npos);
}

TEST_F(ThemePackTest, MalformedFieldsAreRefused) {
  // Left open on purpose: it ends with a comma, and each body adds one field and the closing
  // brace. The format and version are valid, so the error has to come from the field under test.
  const std::string head = R"({"format": "kavro-theme-pack", "version": 1, )";
  struct Case {
    std::string body;
    const char* where;
  };
  // Indexes run from 0 to 1000, so 1001 is the first one too high, and the lowest int checks the
  // other end. For a repeated index the error names the later entry and points back to the earlier
  // one.
  const Case cases[] = {
      {R"("title": 5})", "pack.json: ThemePack.title: expected a string"},
      {R"("themeList": {"title": "x"}})", "pack.json: ThemePack.themeList: expected a list"},
      {R"("themeList": ["Desert"]})", "pack.json: ThemePack.themeList[0]: expected an object"},
      {R"("themeList": [{"index": "one"}]})", "pack.json: ThemePack.themeList[0].index:"},
      {R"("themeList": [{"index": -2147483648}]})",
       "pack.json: ThemePack.themeList[0].index: -2147483648 is outside the range 0 to 1000"},
      {R"("themeList": [{"index": 1001}]})", "pack.json: ThemePack.themeList[0].index:"},
      {R"("themeList": [{"index": 3}, {"index": 3}]})",
       "pack.json: ThemePack.themeList[1].index: 3 is already the index of themeList[0]"},
      {R"("themeList": [{"lightColor": [1, 1]}]})",
       "pack.json: ThemePack.themeList[0].lightColor:"},
      {R"("themeList": [{"frameColor": [0, 0, -0.1]}]})",
       "pack.json: ThemePack.themeList[0].frameColor: expected colour channels"},
      {R"("themeList": [{"texture": 3}]})", "pack.json: ThemePack.themeList[0].texture:"},
      {R"("themeList": [{"illustration": "SandColor/2"}]})",
       "pack.json: ThemePack.themeList[0].illustration: no asset file"},
      {R"("themeList": [{"background": "../../../../etc/passwd"}]})",
       "pack.json: ThemePack.themeList[0].background: '../../../../etc/passwd' is not a name"},
      {R"("themeList": [{"background": "sprites"}]})",
       "pack.json: ThemePack.themeList[0].background: no asset file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    const std::string error = JsonError(head + c.body);
    EXPECT_TRUE(error.starts_with(c.where)) << error;
  }
  // These skip the shared head because the outermost layer is what is wrong: a list in place of
  // the object, then a format that is absent, a number or a list.
  EXPECT_TRUE(JsonError(R"([])").starts_with("pack.json: expected a JSON object"));
  EXPECT_TRUE(JsonError(R"({"version": 1})").starts_with("pack.json: format:"));
  EXPECT_TRUE(JsonError(R"({"format": 5, "version": 1})").starts_with("pack.json: format:"));
  EXPECT_TRUE(JsonError(R"({"format": ["kavro-theme-pack"], "version": 1})")
                  .starts_with("pack.json: format:"));
}

TEST_F(ThemePackTest, TryLoadLogsAndCarriesOn) {
  // Must exist before the load, so that it is there to catch what the load logs.
  engine::LogCapture log;
  EXPECT_FALSE(ThemePack::TryLoad(resources_, "BadColor").has_value());
  EXPECT_TRUE(log.Contains("[ThemePack]"));
  EXPECT_TRUE(log.Contains("BadColor.json: ThemePack.themeList[1].sandColor"));
  // The same resources still load the good pack after the failed attempt.
  EXPECT_TRUE(ThemePack::TryLoad(resources_).has_value());
}

}  // namespace
}  // namespace Kavro
