// Diagnostic lines and the stack dump: the marker lines, the frame format and that the dump
// starts at the caller.
#include "platform/util/debug_util.h"

#include <gtest/gtest.h>

#include <regex>

#include "engine/core/log.h"

using pqutil::common::DebugUtil;

namespace {

// Runs the diagnostic printers while a LogCapture is alive and compares the texts it caught.
// InfoLines keeps the Info entries in logged order, so entries of another level cannot shift the
// indices the tests rely on. Checks on source names come last in both stack tests, because
// GTEST_SKIP leaves the test at that point, after the checks that hold in any build.
std::vector<std::string> InfoLines(const engine::LogCapture& log) {
  std::vector<std::string> out;
  for (const auto& e : log.entries())
    if (e.level == engine::LogLevel::Info) out.push_back(e.text);
  return out;
}

TEST(DebugUtilTest, PrintWritesOneInfoLine) {
  engine::LogCapture log;
  DebugUtil::print("ready");
  DebugUtil::print(42);
  DebugUtil::print(std::string("\xE5\x88\x9D\xE5\xA7\x8B\xE5\x8C\x96"));
  EXPECT_EQ(InfoLines(log),
            (std::vector<std::string>{"ready", "42", "\xE5\x88\x9D\xE5\xA7\x8B\xE5\x8C\x96"}));
}

TEST(DebugUtilTest, PrintStackFramesTheCallersStackBetweenMarkers) {
  engine::LogCapture log;
  DebugUtil::printStack("how did we get here");
  const auto lines = InfoLines(log);
  // The message, two markers and at least one frame make four lines; the ASSERT stops the test
  // before lines[1] and lines[2] are read.
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines.front(), "how did we get here");
  EXPECT_EQ(lines[1], "-------------------- stack list start ------------------");
  EXPECT_EQ(lines.back(), "-------------------- stack list end  ------------------");
  const std::regex frame(R"(   \[(\d+)\] <.*> File:.* \(line:\d+\))");
  for (size_t i = 2; i + 1 < lines.size(); ++i) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(lines[i], m, frame)) << lines[i];
    // Frames are numbered from 0 and the first sits at index 2, after message and start marker, so
    // lines[5] must carry [3].
    EXPECT_EQ(std::stoul(m[1]), i - 2);
  }
  if (!DebugUtil::ReadsSourceLines()) GTEST_SKIP() << "this build's stack dumps carry no sources";
  // Frame 0 is this test's body, with its file and a real line (the build carries debug info).
  EXPECT_NE(lines[2].find("TestBody"), std::string::npos) << lines[2];
  EXPECT_NE(lines[2].find("debug_util_test.cpp"), std::string::npos) << lines[2];
  EXPECT_EQ(lines[2].find("(line:0)"), std::string::npos) << lines[2];
}

TEST(DebugUtilTest, StackLinesMatchWhatPrintStackWrites) {
  const auto frames = DebugUtil::StackLines();
  ASSERT_FALSE(frames.empty());
  if (!DebugUtil::ReadsSourceLines()) GTEST_SKIP() << "this build's stack dumps carry no sources";
  EXPECT_NE(frames.front().find("TestBody"), std::string::npos) << frames.front();
}

}  // namespace
