// Files that ask a loader for more than any real content does: nesting deep enough to exhaust the
// stack, templates that fan out to billions of objects, a million root objects, files of many
// megabytes, and names that lead to a device or a pipe. Each is refused quickly with a message
// that names the file and the limit, and the scene that ran before stays.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/load_limits.h"
#include "engine/core/scene_builder.h"
#include "tests/engine/core/scratch_assets.h"

namespace load_limits_test {
namespace {

using core_test::Scene;
using core_test::ScratchAssets;
using core_test::Template;
using engine::LoadLimits;
namespace fs = std::filesystem;

// An object `levels` deep, each level the only child of the one above it.
std::string Nested(int levels) {
  std::string out;
  for (int i = 0; i < levels; ++i) out += R"({"name": "n", "children": [)";
  out += "{}";
  for (int i = 0; i < levels; ++i) out += "]}";
  return out;
}

// Templates T0 .. T(n-1), each holding `copies` copies of the next; the last one is empty.
void TemplateLadder(ScratchAssets& a, int n, int copies) {
  for (int i = 0; i < n; ++i) {
    std::string children;
    for (int c = 0; i + 1 < n && c < copies; ++c)
      children += std::string(c ? ", " : "") + R"({"template": "T)" + std::to_string(i + 1) + "\"}";
    a.Write("templates/T" + std::to_string(i) + ".json",
            Template(R"({"name": "T", "children": [)" + children + "]}"));
  }
  a.Write("scenes/probe.json", Scene(R"({"name": "X", "template": "T0"})"));
}

std::string Repeated(const std::string& item, int n) {
  std::string out;
  out.reserve(item.size() * static_cast<size_t>(n) + n);
  for (int i = 0; i < n; ++i) out += (i ? "," : "") + item;
  return out;
}

struct LimitCase {
  const char* name;
  std::function<void(ScratchAssets&)> write;
  std::vector<std::string> message_has;  // the file, the limit, what was exceeded
};

void PrintTo(const LimitCase& c, std::ostream* out) {
  *out << c.name;
}

const std::vector<LimitCase>& Cases() {
  static const std::vector<LimitCase> cases = {
      // 20,000 levels of children in one file: stopped while reading, before any object exists.
      {"TwentyThousandLevelsOfChildren",
       [](ScratchAssets& a) { a.Write("scenes/probe.json", Scene(Nested(20'000))); },
       {"scenes/probe.json", "nested more than 256 deep", "the limit of nesting"}},
      // Within the JSON limit but deeper than any object hierarchy may be.
      {"ChildrenDeeperThanTheObjectLimit",
       [](ScratchAssets& a) {
         a.Write("scenes/probe.json", Scene(Nested(LoadLimits::kObjectDepth + 1)));
       },
       {"scenes/probe.json", "n/n/n", ".children", "nested more than 64 deep"}},
      // Each template shallow, but included one inside the other they go too deep.
      {"TemplatesIncludedDeeperThanTheObjectLimit",
       [](ScratchAssets& a) {
         for (int i = 0; i < 4; ++i) {
           std::string inner = i < 3 ? R"({"template": "D)" + std::to_string(i + 1) + "\"}" : "{}";
           std::string root = Nested(20);
           root.replace(root.find("{}"), 2, inner);
           a.Write("templates/D" + std::to_string(i) + ".json", Template(root));
         }
         a.Write("scenes/probe.json", Scene(R"({"name": "X", "template": "D0"})"));
       },
       {"templates/D", "nested more than 64 deep", "counting the objects a template is included"}},
      {"ChainOfTenThousandTemplates",
       [](ScratchAssets& a) { TemplateLadder(a, 10'000, 1); },
       {"templates/T32.json", "template", "chain of more than 32 templates", "from 'T0'"}},
      // Each template includes the next twice: 2^40 objects if it were built.
      {"FanOutFortyDeep",
       [](ScratchAssets& a) { TemplateLadder(a, 40, 2); },
       {"templates/T", "the limit of template chains"}},
      // Shallow enough for the chain limit, still 2^25 objects: the count stops it.
      {"FanOutTwentyFiveDeep",
       [](ScratchAssets& a) { TemplateLadder(a, 25, 2); },
       {"templates/T", "more than 100000 objects, template copies counted",
        "the limit of objects per file"}},
      {"MillionRootObjects",
       [](ScratchAssets& a) { a.Write("scenes/probe.json", Scene(Repeated("{}", 1'000'000))); },
       {"scenes/probe.json", "objects", "1000000 root objects", "at most 100000 objects"}},
      {"TooManyChildren",
       [](ScratchAssets& a) {
         a.Write("scenes/probe.json", Scene(R"({"name": "Wide", "children": [)" +
                                            Repeated("{}", LoadLimits::kObjectsPerFile) + "]}"));
       },
       {"scenes/probe.json", "Wide/GameObject", "more than 100000 objects"}},
      {"FileTooLarge",
       [](ScratchAssets& a) {
         a.Write("scenes/probe.json",
                 Scene("") + std::string(static_cast<size_t>(LoadLimits::kFileBytes), ' '));
       },
       {"scenes/probe.json", "more than a data file may hold", "at most 8388608 bytes"}},
      {"SceneLinkedToDevZero",
       [](ScratchAssets& a) { fs::create_symlink("/dev/zero", a.dir() / "scenes/probe.json"); },
       {"scenes/probe.json", "not a regular file"}},
      // Opening a pipe for reading would wait for a writer that never comes.
      {"SceneIsAFifo",
       [](ScratchAssets& a) {
         ASSERT_EQ(::mkfifo((a.dir() / "scenes/probe.json").c_str(), 0644), 0);
       },
       {"scenes/probe.json", "not a regular file"}},
      {"TemplateIsAFifo",
       [](ScratchAssets& a) {
         ASSERT_EQ(::mkfifo((a.dir() / "templates/P.json").c_str(), 0644), 0);
         a.Write("scenes/probe.json", Scene(R"({"name": "X", "template": "P"})"));
       },
       {"templates/P.json", "not a regular file"}},
      {"TemplateIsAFolder",
       [](ScratchAssets& a) {
         fs::create_directories(a.dir() / "templates/F.json");
         a.Write("scenes/probe.json", Scene(R"({"name": "X", "template": "F"})"));
       },
       {"templates/F.json", "not a regular file"}},
  };
  return cases;
}

class LoadLimitTest : public ::testing::TestWithParam<LimitCase> {};

TEST_P(LoadLimitTest, IsRefusedQuicklyNamingFileAndLimit) {
  const LimitCase& c = GetParam();
  ScratchAssets assets(std::string("limits-") + c.name);
  c.write(assets);
  if (HasFatalFailure()) return;
  const auto start = std::chrono::steady_clock::now();
  bool calm_kept = false;
  const std::string message = assets.LoadFailure("probe", &calm_kept);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ASSERT_FALSE(message.empty()) << "the file loaded";
  for (const std::string& part : c.message_has)
    EXPECT_NE(message.find(part), std::string::npos)
        << "missing \"" << part << "\" in: " << message.substr(0, 600);
  EXPECT_TRUE(calm_kept);
  // Far more than any of them takes; a loader that does the work first takes minutes or more.
  EXPECT_LT(seconds, 20.0);
}

INSTANTIATE_TEST_SUITE_P(Cases, LoadLimitTest, ::testing::ValuesIn(Cases()),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// Just inside every limit, a file still loads: the limits refuse only what real content never is.
TEST(LoadLimitTest, ContentAtTheLimitsLoads) {
  ScratchAssets assets("limits-inside");
  // A ladder as long as the chain limit allows, each step one level deeper.
  for (int i = 0; i < LoadLimits::kTemplateChain; ++i) {
    const std::string next = i + 1 < LoadLimits::kTemplateChain
                                 ? R"([{"template": "L)" + std::to_string(i + 1) + "\"}]"
                                 : "[]";
    assets.Write("templates/L" + std::to_string(i) + ".json",
                 Template(R"({"name": "L", "children": )" + next + "}"));
  }
  const std::string deep = Nested(LoadLimits::kObjectDepth - 1);
  assets.Write("scenes/probe.json",
               Scene(R"({"name": "Ladder", "template": "L0"}, )" + deep + ", " +
                     R"({"name": "Wide", "children": [)" +
                     Repeated("{}", LoadLimits::kObjectsPerFile - 200) + "]}"));
  EXPECT_EQ(assets.LoadFailure("probe"), "");
  const engine::GameObject* ladder = assets.eng().Find("Ladder");
  ASSERT_NE(ladder, nullptr);
  EXPECT_EQ(engine::SceneBuilder::ExtentOf(*ladder).depth, LoadLimits::kTemplateChain);
  const engine::GameObject* wide = assets.eng().Find("Wide");
  ASSERT_NE(wide, nullptr);
  EXPECT_EQ(wide->transform().childCount(), LoadLimits::kObjectsPerFile - 200);
}

}  // namespace
}  // namespace load_limits_test
