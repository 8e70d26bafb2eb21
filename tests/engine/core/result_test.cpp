/*
 * Checks the value-or-error type that engine calls return. An error's parts are joined into one
 * line of text, a result yields either its value or that error, and a status carries success or an
 * error without a value. The last test covers a failed precondition, which is logged and turned
 * into a return value instead of stopping the program.
 */
#include "engine/core/result.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/check.h"
#include "engine/core/log.h"

namespace engine {
namespace {

TEST(ResultTest, ErrorTextLeavesOutTheEmptyParts) {
  struct Case {
    Error error;
    const char* text;
  };
  const Case cases[] = {
      {{"a.json", "Root/Child", "radius", "is -1", "0 to 50"},
       "a.json: Root/Child.radius: is -1 (accepted: 0 to 50)"},
      {{"a.json", "", "version", "is 3", ""}, "a.json: version: is 3"},
      {{"a.json", "Root", "", "unknown type 'X'", ""}, "a.json: Root: unknown type 'X'"},
      {Error::InFile("prefs.sqlite", "is read-only"), "prefs.sqlite: is read-only"},
      {Error::Text("no video is ready"), "no video is ready"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.error.Text(), c.text);
}

TEST(ResultTest, CarriesAValueOrAnErrorAndMovesOnlyValues) {
  Result<std::unique_ptr<int>> good = std::make_unique<int>(4);
  ASSERT_TRUE(good);
  // The unique_ptr cannot be copied, so the result must be an rvalue here for its value to be
  // moved out.
  std::unique_ptr<int> taken = std::move(good).value();
  EXPECT_EQ(*taken, 4);

  Result<int> bad = Error::InFile("x.json", "empty");
  EXPECT_FALSE(bad);
  EXPECT_EQ(bad.value_or(7), 7);
  EXPECT_EQ(bad.error().Text(), "x.json: empty");

  Status fine;
  EXPECT_TRUE(fine);
  Status failed = Error::Text("disk full");
  EXPECT_EQ(failed.error().what, "disk full");
}

int Halve(int n) {
  // On failure the macro returns its second argument from Halve: 3 gives -1, not 3 / 2 = 1.
  KAVRO_CHECK(n % 2 == 0, -1, "Halve takes an even number: round it first");
  return n / 2;
}

TEST(ResultTest, ABrokenPreconditionLogsHowToFixTheCallAndReturns) {
  LogCapture log;
  EXPECT_EQ(Halve(8), 4);
  EXPECT_TRUE(log.entries().empty());
  EXPECT_EQ(Halve(3), -1);
  EXPECT_TRUE(log.Contains("[Halve] precondition 'n % 2 == 0' failed: Halve takes an even number"));
}

}  // namespace
}  // namespace engine
