// The static settings: the compiled values that other parts and stored data depend on, and the
// server URLs as deployment settings with their defaults.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/log.h"
#include "game/records/game_globals.h"

namespace Kavro {
namespace {

// Pins the compiled constants to literal values, so changing one has to be done here as well, and
// then checks how server URLs are chosen. ReadServerUrl looks up an environment variable and
// returns its value or the given fallback, while the two accessors give the URLs used for the run.
TEST(GameGlobalsTest, CompiledValues) {
  EXPECT_EQ(GameGlobals::local_db, "LocalDB006.db");
  EXPECT_EQ(GameGlobals::soilColumns, 5);
  EXPECT_EQ(GameGlobals::soilRows, 10);
  EXPECT_EQ(GameGlobals::soilMultiple, 2);
  EXPECT_FLOAT_EQ(GameGlobals::cutRadius, 3.0f);
  EXPECT_FLOAT_EQ(GameGlobals::bombForce, 300.0f);
  EXPECT_FLOAT_EQ(GameGlobals::tiltForce, 200.0f);
  EXPECT_EQ(GameGlobals::solutionsFromStart, 3);
  EXPECT_EQ(GameGlobals::streaming_db_date, "2019-06-12 15:30:00");
  EXPECT_FLOAT_EQ(GameGlobals::popSkip, 15.0f);
}

TEST(GameGlobalsTest, ServerUrlsComeFromTheEnvironmentWithDefaults) {
  // A variable used only by this test, so setting and unsetting it leaves the real server settings
  // alone.
  constexpr const char* kVar = "KAVRO_TEST_SERVER_URL";
  struct Case {
    const char* value;  // null: unset
    const char* expected;
    bool warns;
  };
  // Unset and empty both mean the fallback, silently. A value without an http or https scheme also
  // gives the fallback, but with a warning.
  const Case cases[] = {
      {nullptr, "https://fallback.invalid/", false},
      {"", "https://fallback.invalid/", false},
      {"https://staging.invalid/kavro/", "https://staging.invalid/kavro/", false},
      {"http://localhost:8080/", "http://localhost:8080/", false},
      {"staging.invalid", "https://fallback.invalid/", true},
      {"file:///etc/passwd", "https://fallback.invalid/", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value ? c.value : "(unset)");
    if (c.value)
      setenv(kVar, c.value, 1);
    else
      unsetenv(kVar);
    engine::LogCapture log;
    EXPECT_EQ(GameGlobals::ReadServerUrl(kVar, "https://fallback.invalid/"), c.expected);
    // The warning must name the variable, so that whoever set it can find it.
    EXPECT_EQ(log.Contains(kVar), c.warns);
  }
  unsetenv(kVar);

  // The accessors are fixed for the run and never empty.
  const std::string& dev = GameGlobals::server_url_development();
  EXPECT_FALSE(dev.empty());
  // Comparing addresses shows that both calls return the same string object, so a reference to it
  // can be kept.
  EXPECT_EQ(&dev, &GameGlobals::server_url_development());
  EXPECT_FALSE(GameGlobals::server_url_release().empty());
  // The default is compared only when the machine running the test has not set its own release
  // URL.
  if (!std::getenv(GameGlobals::kServerUrlReleaseVariable)) {
    EXPECT_EQ(GameGlobals::server_url_release(), GameGlobals::kDefaultServerUrlRelease);
  }
}

}  // namespace
}  // namespace Kavro
