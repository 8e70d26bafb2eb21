// What a broken data file says about itself: every refusal names the file, the place in it (the
// path of the key, a line and column where the reader stopped) and what would have been taken.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/json_file.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "tests/engine/core/scratch_assets.h"

namespace load_messages_test {
namespace {

using core_test::Scene;
using core_test::ScratchAssets;
using core_test::Template;

struct MessageCase {
  const char* name;
  std::string text;
  std::vector<std::string> message_has;
};

void PrintTo(const MessageCase& c, std::ostream* out) {
  *out << c.name;
}

std::string Circle(const std::string& fields) {
  return Scene(R"({"name": "Ball", "components": [{"type": "CircleCollider2D", )" + fields + "}]}");
}

const std::vector<MessageCase>& Cases() {
  static const std::vector<MessageCase> cases = {
      // nlohmann's reader keeps the last of two equal keys; the first would be lost unseen.
      {"DuplicateKey",
       Circle(R"("radius": 1, "radius": 2)"),
       {"scenes/probe.json", "objects[0].components[0].radius", "the key \"radius\" is given twice",
        "each key once"}},
      {"DuplicateKeyAtTheTop",
       R"({"format": "kavro-scene", "version": 1, "objects": [], "objects": []})",
       {"scenes/probe.json: objects: the key \"objects\" is given twice"}},
      {"NumberBeyondDoubles",
       "{\"format\": \"kavro-scene\", \"version\": 1,\n \"objects\": [{\"name\": \"Ball\",\n"
       "  \"position\": [1e999, 0, 0]}]}",
       {"scenes/probe.json", "objects[0].position[0]", "the number 1e999", "line 3",
        "accepted: numbers of magnitude below"}},
      {"SyntaxErrorGivesLineAndColumn",
       "{\"format\": \"kavro-scene\",\n \"version\": 1,\n \"objects\": [{\"name\" \"Ball\"}]}",
       {"scenes/probe.json: not valid JSON at line 3, column", "(in objects[0].name)"}},
      {"NulInAName",
       Scene(R"({"name": "Ba\u0000ll"})"),
       {"scenes/probe.json", "objects[0].name", "NUL character", "accepted: texts without"}},
      {"NulInAKey",
       Scene(R"({"na\u0000me": "Ball"})"),
       {"scenes/probe.json", "NUL character (\\u0000) in a key"}},
      {"TemplateNameWithNul",
       Scene(R"({"name": "X", "template": "A\u0000B"})"),
       {"scenes/probe.json", "objects[0].template", "NUL character"}},
  };
  return cases;
}

class LoadMessageTest : public ::testing::TestWithParam<MessageCase> {};

TEST_P(LoadMessageTest, NamesFilePlaceAndWhatIsAccepted) {
  const MessageCase& c = GetParam();
  ScratchAssets assets(std::string("messages-") + c.name);
  assets.Write("scenes/probe.json", c.text);
  const std::string message = assets.LoadFailure("probe");
  ASSERT_FALSE(message.empty()) << "the file loaded";
  EXPECT_FALSE(engine::JsonFile::FirstInvalidUtf8(message));
  for (const std::string& part : c.message_has)
    EXPECT_NE(message.find(part), std::string::npos)
        << "missing \"" << part << "\" in: " << message;
}

INSTANTIATE_TEST_SUITE_P(Cases, LoadMessageTest, ::testing::ValuesIn(Cases()),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

struct ProjectCase {
  const char* name;
  std::string project;
  std::vector<std::string> message_has;
};

void PrintTo(const ProjectCase& c, std::ostream* out) {
  *out << c.name;
}

class DamagedProjectTest : public ::testing::TestWithParam<ProjectCase> {
 protected:
  ~DamagedProjectTest() override { engine::Layers::ResetToDefaults(); }
};

// A project file that cannot be used leaves no build list; the load by build index that follows
// (the game's first scene) says why, not only that the index is unknown.
TEST_P(DamagedProjectTest, LoadByBuildIndexSaysWhyTheListIsEmpty) {
  const ProjectCase& c = GetParam();
  ScratchAssets assets(std::string("project-") + c.name);
  assets.Write("project.json", c.project);
  engine::LogCapture log;
  std::string message;
  try {
    assets.eng().LoadSceneNow(1);
  } catch (const engine::LoadError& e) {
    message = e.what();
  }
  ASSERT_FALSE(message.empty());
  EXPECT_NE(message.find("no scene with build index 1"), std::string::npos) << message;
  for (const std::string& part : c.message_has) {
    EXPECT_NE(message.find(part), std::string::npos)
        << "missing \"" << part << "\" in: " << message;
    EXPECT_TRUE(log.Contains(part)) << "the start-up log lacks \"" << part << "\"";
  }
  EXPECT_TRUE(log.Contains("[Engine] project file not used"));
}

const std::vector<ProjectCase>& ProjectCases() {
  static const std::vector<ProjectCase> cases = {
      {"NotJson", R"({"scenes": ["calm", "probe"],)", {"project.json", "not valid JSON at line 1"}},
      {"ScenesNotAList",
       R"({"scenes": "calm"})",
       {"project.json: scenes", "a list of scene names"}},
      {"SceneNameNotText",
       R"({"scenes": ["calm", 7]})",
       {"project.json: scenes[1]", "expected a scene name, found 7"}},
      {"LayerNinetyNine",
       R"({"scenes": ["calm", "probe"], "layers": {"99": "far"}})",
       {"project.json: layers.99", "layer numbers 0 to 31"}},
      {"LayerMinusOne",
       R"({"scenes": ["calm", "probe"], "layers": {"-1": "below"}})",
       {"project.json: layers.-1", "layer numbers 0 to 31"}},
      {"LayerNotANumber",
       R"({"scenes": ["calm", "probe"], "layers": {"soil": "8"}})",
       {"project.json: layers.soil", "not a layer number"}},
      {"DuplicateSceneList",
       R"({"scenes": ["calm", "probe"], "scenes": ["calm"]})",
       {"project.json: scenes: the key \"scenes\" is given twice"}},
  };
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedProjectTest, ::testing::ValuesIn(ProjectCases()),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// A part mounted from a template that does not load is logged as an error that names the owner,
// the template and the reason (a HUD that silently is not there was the old outcome).
TEST(TemplateMountMessageTest, ABrokenMountedTemplateIsAnErrorWithItsReason) {
  ScratchAssets assets("messages-mount");
  assets.Write("templates/Hud.json", Template(R"({"name": "Hud", "name": "again"})"));
  assets.Write(
      "scenes/probe.json",
      Scene(R"({"name": "Canvas", "components": [{"type": "TemplateMount", "template": "Hud"}]})"));
  engine::LogCapture log;
  EXPECT_EQ(assets.LoadFailure("probe"), "");
  EXPECT_TRUE(
      log.Contains("[TemplateMount] Canvas: TemplateMount.template: \"Hud\" is not mounted"));
  EXPECT_TRUE(log.Contains("templates/Hud.json: root.name: the key \"name\" is given twice"));
}

}  // namespace
}  // namespace load_messages_test
