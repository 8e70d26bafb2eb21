/*
 * Checks how the server class takes its secret from an environment variable, splits addresses and
 * handles a post. The secret is static state: changing the variable has no effect on it until
 * Initialize runs, so the tests set or unset the variable, call Initialize and then look at
 * secret() and the captured log. The fixture restores both the variable and the static state,
 * which keeps one test's setting from reaching the next.
 */
#include "game/server/nq_post_server.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "game/server/www_form_with_checksum.h"

namespace {

using Kavro::NQPostServer;
using Kavro::WWWFormWithChecksum;

// Sets KAVRO_SERVER_SECRET for one test and puts back what was there before.
class SecretSetting : public ::testing::Test {
 protected:
  void SetUp() override {
    // The text is copied into a string because a later setenv may invalidate the pointer from
    // getenv. An empty optional means the variable was unset, which differs from set but empty.
    if (const char* old = std::getenv(NQPostServer::kSecretVariable)) saved_ = old;
  }
  void TearDown() override {
    if (saved_) {
      setenv(NQPostServer::kSecretVariable, saved_->c_str(), 1);
    } else {
      unsetenv(NQPostServer::kSecretVariable);
    }
    // Reads the restored variable again; without this the class would go on holding the secret of
    // the test that just ended.
    NQPostServer::Initialize();
  }
  static void Set(const std::string& value) {
    setenv(NQPostServer::kSecretVariable, value.c_str(), 1);
  }
  std::optional<std::string> saved_;
};

// Any log line that holds `value` whole or a long piece of it.
bool LogShows(const engine::LogCapture& log, const std::string& value) {
  if (value.empty()) return false;
  // The first 12 characters alone count as a leak, so a message that shortens the value is caught
  // too.
  const std::string piece = value.substr(0, std::min<std::size_t>(value.size(), 12));
  return log.Contains(value) || log.Contains(piece);
}

// The accepted form: exactly 32 characters, digits and lower-case a to f.
constexpr const char* kValid = "0123456789abcdef0123456789abcdef";

TEST_F(SecretSetting, ValidSecretIsTakenAndNeverLogged) {
  engine::LogCapture log;
  Set(kValid);
  NQPostServer::Initialize();
  EXPECT_EQ(NQPostServer::secret(), kValid);
  EXPECT_TRUE(NQPostServer::initialized());
  NQPostServer::Post("https://api.kavro.invalid/levels/sync.php", WWWFormWithChecksum("sync", ""));
  EXPECT_FALSE(LogShows(log, kValid));
}

TEST_F(SecretSetting, MalformedSecretIsRefusedWithAWarningThatHidesIt) {
  const std::vector<std::string> malformed = {
      "0123456789ABCDEF0123456789ABCDEF",   // upper case
      "0123456789abcdef0123456789abcde",    // 31 characters
      "0123456789abcdef0123456789abcdef0",  // 33 characters
      "0123456789abcdefg123456789abcdef",   // not hexadecimal
      " 123456789abcdef0123456789abcdef",   // padded
      "0123456789abcdef\n123456789abcdef",  // a line break
  };
  for (const auto& value : malformed) {
    // The trace gives the position in the list, found by pointer difference in the vector's
    // contiguous storage, and so keeps the value itself out of it.
    SCOPED_TRACE(testing::Message() << "value #" << (&value - malformed.data()));
    // A valid secret is loaded first, so the empty result below shows that it was cleared and not
    // merely never set.
    Set(kValid);
    NQPostServer::Initialize();
    // Capturing starts after the valid load, so the single entry expected below belongs to the
    // refused value.
    engine::LogCapture log;
    Set(value);
    NQPostServer::Initialize();
    EXPECT_EQ(NQPostServer::secret(), "") << "a refused setting must clear the earlier secret";
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].level, engine::LogLevel::Warning);
    EXPECT_TRUE(log.Contains(NQPostServer::kSecretVariable));
    EXPECT_FALSE(LogShows(log, value));
  }
}

TEST_F(SecretSetting, AbsentOrEmptySettingLeavesNoSecretQuietly) {
  for (bool present_but_empty : {false, true}) {
    Set(kValid);
    NQPostServer::Initialize();
    engine::LogCapture log;
    if (present_but_empty) {
      Set("");
    } else {
      unsetenv(NQPostServer::kSecretVariable);
    }
    NQPostServer::Initialize();
    EXPECT_EQ(NQPostServer::secret(), "");
    EXPECT_TRUE(log.entries().empty());
  }
}

TEST_F(SecretSetting, DebugFollowsTheBuild) {
  NQPostServer::Initialize();
#ifndef NDEBUG
  EXPECT_TRUE(NQPostServer::debug());
#else
  EXPECT_FALSE(NQPostServer::debug());
#endif
}

TEST(NQPostServerAddress, SplitsAtEverySlash) {
  struct Case {
    std::string url;
    std::vector<std::string> parts;
  };
  // An address with n slashes gives n + 1 parts, and empty parts are kept: "a//b/" has three
  // slashes and four parts. The empty address still gives one empty part.
  const std::vector<Case> cases = {
      {"https://api.kavro.invalid/levels/sync.php",
       {"https:", "", "api.kavro.invalid", "levels", "sync.php"}},
      {"sync.php", {"sync.php"}},
      {"", {""}},
      {"/", {"", ""}},
      {"a//b/", {"a", "", "b", ""}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NQPostServer::SplitAddress(c.url), c.parts) << c.url;
  }
}

TEST(NQPostServerAddress, PostSendsNothingAndLeavesTheFormAlone) {
  engine::LogCapture log;
  const WWWFormWithChecksum form("upload_solution", "level_id=3&user_id=7");
  // Besides a normal address, these have no slash, no text or nothing but slashes, and none of
  // them may cause a log entry.
  for (const std::string url :
       {"https://api.kavro.invalid/levels/sync.php", "no-slash-at-all", "", "///"}) {
    NQPostServer::Post(url, form);
  }
  EXPECT_EQ(form.action, "upload_solution");
  EXPECT_EQ(form.urlParams, "level_id=3&user_id=7");
  EXPECT_TRUE(log.entries().empty());
}

TEST(WWWFormWithChecksumTest, EmptyFormHasNoActionOrParameters) {
  const WWWFormWithChecksum form;
  EXPECT_EQ(form.action, "");
  EXPECT_EQ(form.urlParams, "");
}

}  // namespace
