// Scene and template files as a careless or hostile hand may leave them: bytes that are not
// UTF-8, inclusion cycles, numbers too large, negative or of the wrong kind, a header of the wrong
// type. Each must fail to load with a LoadError that names the file and the field, and leave the
// scene that was running as it was.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/json_file.h"
#include "engine/core/log.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/physics_types.h"
#include "engine/render/render_types.h"

namespace hostile_files_test {
namespace {

namespace fs = std::filesystem;

struct HostileCase {
  // Becomes both the gtest case name and part of the temporary directory name, so it must be
  // unique and hold only letters, digits or underscores.
  const char* name;
  std::string scene;
  // The test writes this to templates/A.json and template_b to templates/B.json; an empty string
  // means that file is not created.
  std::string template_a;
  std::string template_b;
  std::vector<std::string> message_has;  // the file, the field, the reason
};

// gtest finds this by argument-dependent lookup when it prints a parameter. Without it, failures
// and test listings would show the struct as a dump of its raw bytes.
void PrintTo(const HostileCase& c, std::ostream* out) {
  *out << c.name;
}

// The objects text is spliced in unescaped, so a case can carry bytes that no JSON writer would
// produce. The text before it is 52 bytes long. In BadByteInAName, {"name": "B takes offsets 52 to
// 62, which puts 0xff at 63, the offset that case expects. Changing this header moves it.
std::string Scene(const std::string& objects) {
  return R"({"format": "kavro-scene", "version": 1, "objects": [)" + objects + "]}";
}
std::string Template(const std::string& root) {
  return R"({"format": "kavro-template", "version": 1, "root": )" + root + "}";
}
// The radius is text, not a float, so that a case can pass a literal such as 1e999, which no
// double can hold.
std::string Circle(const std::string& radius) {
  return Scene(R"({"name": "Ball", "components": [{"type": "CircleCollider2D", "radius": )" +
               radius + "}]}");
}

const std::vector<HostileCase>& Cases() {
  // The number cases sit just past different limits. 1e999 overflows a double, while 1e300 fits a
  // double but not a float, whose largest value is about 3.4e38. -2147483649 is one below the
  // smallest 32-bit int and would wrap to 2147483647, and 2000000000 fits an int but exceeds the
  // field's own limit of 10000. Being local to the function, the list is built on first use, in
  // time for the suite registration below, which runs during static initialisation.
  static const std::vector<HostileCase> cases = {
      {"BadByteInAName",
       Scene("{\"name\": \"B\xff\"}"),
       "",
       "",
       {"scenes/hostile.json", "not UTF-8", "0xff", "at offset 63"}},
      {"CutShortSequence",
       Scene("{\"name\": \"B\xe2\x82\"}"),
       "",
       "",
       {"scenes/hostile.json", "0xe2", "at offset 63"}},
      {"SurrogateInUtf8",
       Scene("{\"name\": \"\xed\xa0\x80\"}"),
       "",
       "",
       {"scenes/hostile.json", "0xed"}},
      {"BadByteInATemplate",
       Scene(R"({"name": "X", "template": "A"})"),
       Template("{\"name\": \"\xc0\xaf\"}"),
       "",
       {"templates/A.json", "0xc0"}},
      {"TemplateIncludesItself",
       Scene(R"({"name": "X", "template": "A"})"),
       Template(R"({"name": "A", "children": [{"template": "A"}]})"),
       "",
       {"templates/A.json", "template", "includes itself", "(A -> A)"}},
      {"TemplatesIncludeEachOther",
       Scene(R"({"name": "X", "template": "A"})"),
       Template(R"({"name": "A", "children": [{"template": "B"}]})"),
       Template(R"({"name": "B", "children": [{"template": "A"}]})"),
       {"templates/A.json", "(A -> B -> A)"}},
      {"TemplateRefersToItself",
       Scene(R"({"name": "X", "template": "A"})"),
       Template(
           R"({"name": "A", "components": [{"type": "HingeJoint2D", "connectedBody": "template:A"}]})"),
       "",
       {"templates/A.json", "(A -> A)"}},
      {"NumberBeyondDoubles", Circle("1e999"), "", "", {"scenes/hostile.json", "1e999"}},
      {"NumberBeyondFloats",
       Circle("1e300"),
       "",
       "",
       {"scenes/hostile.json", "Ball: CircleCollider2D.radius", "too large"}},
      {"NegativeRadius",
       Circle("-3"),
       "",
       "",
       {"scenes/hostile.json", "Ball: CircleCollider2D.radius", "outside the range 0 to"}},
      {"IntegerThatWouldWrap",
       Scene(
           R"({"name": "P", "components": [{"type": "ParticleSystem", "maxParticles": -2147483649}]})"),
       "",
       "",
       {"scenes/hostile.json", "P: ParticleSystem.maxParticles", "out of range"}},
      {"FractionForAnInteger",
       Scene(R"({"name": "P", "components": [{"type": "ParticleSystem", "maxParticles": 2.5}]})"),
       "",
       "",
       {"P: ParticleSystem.maxParticles", "whole number"}},
      {"TooManyParticles",
       Scene(
           R"({"name": "P", "components": [{"type": "ParticleSystem", "maxParticles": 2000000000}]})"),
       "",
       "",
       {"P: ParticleSystem.maxParticles", "outside the range 0 to 10000"}},
      {"FarAwayPosition",
       Scene(R"({"name": "Ball", "position": [1e30, 0, 0]})"),
       "",
       "",
       {"scenes/hostile.json", "Ball.position.x", "outside the range"}},
      {"FarAwayPolygonPoint",
       Scene(
           R"({"name": "W", "components": [{"type": "PolygonCollider2D", "points": [[0, 0], [1, 0], [0, 1e9]]}]})"),
       "",
       "",
       {"W: PolygonCollider2D.points[2].y"}},
      // The parser's message quotes what it last read, here the first byte of a two-byte letter.
      {"SyntaxErrorInsideALetter",
       "{\xdc\x99ormat\": 7}",
       "",
       "",
       {"scenes/hostile.json", "not valid JSON", "\\xdc"}},
      {"FormatNotAString",
       R"({"format": 7, "version": 1, "objects": []})",
       "",
       "",
       {"scenes/hostile.json", "format: expected \"kavro-scene\""}},
      {"TemplateFormatNotAString",
       Scene(R"({"name": "X", "template": "A"})"),
       R"({"format": ["kavro-template"], "version": 1, "root": {}})",
       "",
       {"templates/A.json", "format"}},
  };
  return cases;
}

class HostileFileTest : public ::testing::TestWithParam<HostileCase> {
 protected:
  // The process id and case name keep the directories of test processes running side by side
  // apart. The folders must exist before Write, because an ofstream does not create them.
  HostileFileTest()
      : dir_(fs::temp_directory_path() /
             ("kavro-hostile-" + std::to_string(getpid()) + "-" + GetParam().name)) {
    fs::create_directories(dir_ / "scenes");
    fs::create_directories(dir_ / "templates");
    Write("project.json", R"({"scenes": ["calm", "hostile"]})");
    Write("scenes/calm.json", Scene(R"({"name": "Calm"})"));
  }
  ~HostileFileTest() override {
    std::error_code ec;
    // The error_code overload reports failure without throwing for it; an exception leaving a
    // destructor would end the whole test run.
    fs::remove_all(dir_, ec);
  }
  void Write(const std::string& relative, const std::string& bytes) {
    // Binary mode keeps the bytes exactly as the case gives them. The stream closes on return, so
    // the file is complete before the engine reads it.
    std::ofstream out(dir_ / relative, std::ios::binary);
    out << bytes;
  }
  fs::path dir_;
};

TEST_P(HostileFileTest, FailsWithALoadErrorNamingFileAndFieldAndChangesNothing) {
  const HostileCase& c = GetParam();
  Write("scenes/hostile.json", c.scene);
  if (!c.template_a.empty()) Write("templates/A.json", c.template_a);
  if (!c.template_b.empty()) Write("templates/B.json", c.template_b);
  engine::EngineConfig config;
  config.assets = dir_;
  engine::Engine eng(config);
  engine::Physics2D physics(eng);
  // The scene files name component types such as CircleCollider2D and ParticleSystem, so
  // registration comes before the loads.
  engine::RegisterPhysicsTypes(eng.types());
  engine::RegisterRenderTypes(eng.types());
  eng.LoadSceneNow("calm");

  // Stays empty unless a LoadError is caught, which is how the assertion below tells that the file
  // loaded. An exception of another type is not caught here and fails the test.
  std::string message;
  try {
    eng.LoadSceneNow("hostile");
  } catch (const engine::LoadError& e) {
    message = e.what();
  }
  ASSERT_FALSE(message.empty()) << "the file loaded";
  EXPECT_FALSE(engine::JsonFile::FirstInvalidUtf8(message)) << "the message quotes a raw byte";
  // Each part is looked for on its own, so their order in the message does not matter.
  for (const std::string& part : c.message_has)
    EXPECT_NE(message.find(part), std::string::npos)
        << "missing \"" << part << "\" in: " << message;
  EXPECT_EQ(eng.activeScene().name, "calm");
  EXPECT_NE(eng.Find("Calm"), nullptr);
  // The template cases name their object X, so this catches one left behind by a load that failed
  // midway.
  EXPECT_EQ(eng.Find("X"), nullptr);
  // Runs while the Physics2D declared after the engine still exists; at scope exit it is destroyed
  // before the engine.
  eng.DestroyAllObjects();
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileFileTest, ::testing::ValuesIn(Cases()),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(JsonFileTest, FindsTheFirstInvalidByte) {
  EXPECT_FALSE(engine::JsonFile::FirstInvalidUtf8("plain, \xc3\xa9t\xc3\xa9, \xf0\x9f\x99\x82"));
  // A continuation byte with no lead byte is reported at its own position. For a malformed
  // sequence the answer is its lead byte: in "x\xf4\x90\x80\x80" that is 1, although 0x90 at 2 is
  // what takes it out of range.
  EXPECT_EQ(engine::JsonFile::FirstInvalidUtf8("ab\x80"), 2u);
  EXPECT_EQ(engine::JsonFile::FirstInvalidUtf8("\xc1\xbf"), 0u);           // overlong
  EXPECT_EQ(engine::JsonFile::FirstInvalidUtf8("x\xf4\x90\x80\x80"), 1u);  // above U+10FFFF
  EXPECT_EQ(engine::JsonFile::FirstInvalidUtf8("x\xf0\x9f"), 1u);          // cut short
}

}  // namespace

namespace {

// The parser stops inside a valid multi-byte character and quotes the part it read: the message
// must still be UTF-8 (the scene fuzzer found "[-5, \xd0\xa2" giving a lone 0xd0).
TEST(JsonFileTest, SyntaxErrorsQuotingPartOfACharacterStayUtf8) {
  // The characters are two, three and four bytes long, each standing outside a string where JSON
  // expects a value, so the parser gives up on its first bytes.
  for (const char* text : {"[[-5, \xd0\xa2, 1]]", "{\"a\": \xe2\x82\xac}", "[\xf0\x9f\x99\x82]"}) {
    SCOPED_TRACE(text);
    try {
      // Parses text directly, with no file on disk; the second argument is the name the message
      // must begin with.
      engine::JsonFile::Parse(text, "s.json");
      ADD_FAILURE() << "accepted";
    } catch (const engine::LoadError& e) {
      const std::string message = e.what();
      EXPECT_TRUE(message.starts_with("s.json: not valid JSON")) << message;
      EXPECT_FALSE(engine::JsonFile::FirstInvalidUtf8(message)) << message;
    }
  }
}

}  // namespace
}  // namespace hostile_files_test
