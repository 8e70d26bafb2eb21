// The provider system on its real sinks: naming rules, what each provider makes of the game's
// events, the fan-out's ignore lists, retention across clock changes, and sinks that keep every
// committed record through a kill.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "services/analytics/analytics_facade.h"
#include "services/analytics/analytics_names.h"
#include "services/analytics/provider_sink.h"
#include "services/service_set.h"
#include "tests/services/services_fixture.h"

namespace {

using namespace services_test;
using Kavro::AnalyticsFacade;
using Kavro::ProviderSink;
using Kavro::SinkRecord;

TEST(AnalyticsNamesTest, NamesParameterCountsAndTextsFollowTheCommonRules) {
  namespace names = Kavro::analytics_names;
  struct Case {
    std::string name;
    bool ok;
  };
  // The pairs sit on the edges of the rules: 40 characters pass and 41 fail, a digit or an
  // underscore may not come first, and a hyphen, a space or a letter outside ASCII fails anywhere.
  const Case cases[] = {{"game_level_next", true},
                        {"a", true},
                        {std::string(40, 'x'), true},
                        {std::string(41, 'x'), false},
                        {"", false},
                        {"1st_level", false},
                        {"_hidden", false},
                        {"level-next", false},
                        {"level next", false},
                        {"niveau_é", false}};
  for (const Case& c : cases) EXPECT_EQ(names::NameProblem(c.name).empty(), c.ok) << c.name;
  Kavro::AnalyticsParams many;
  // The keys run from p0 to p25, one more than allowed; erasing p25 leaves 25, which passes.
  // Parameter keys obey the naming rule as well, so the space in "bad key" is a problem even under
  // a good event name.
  for (int i = 0; i < 26; ++i) many["p" + std::to_string(i)] = int64_t{i};
  EXPECT_FALSE(names::EventProblem("ok", many).empty()) << "26 parameters";
  many.erase("p25");
  EXPECT_TRUE(names::EventProblem("ok", many).empty());
  EXPECT_FALSE(names::EventProblem("ok", {{"bad key", int64_t{1}}}).empty());
  EXPECT_EQ(names::ClipText(std::string(150, 'a')).size(), 100u);
  // The text is 101 code points but 103 bytes, as each é takes two bytes in UTF-8. The result
  // keeps 100 code points in 101 bytes, so the limit counts code points, not bytes.
  const std::string wide = std::string(99, 'a') + "éé";  // cut between code points, not in one
  EXPECT_EQ(names::ClipText(wide), std::string(99, 'a') + "é");
  EXPECT_TRUE(AnalyticsFacade::CatalogueProblems(AnalyticsFacade::Catalogue()).empty())
      << "every name the game sends follows the rules";
  // Only "2bad" breaks a rule, so the list holds one entry for each bad name and none for the good
  // ones.
  EXPECT_EQ(AnalyticsFacade::CatalogueProblems({"game_ok", "2bad", "ok"}).size(), 1u);
}

class AnalyticsTest : public ServicesTest {
 protected:
  // Every record a provider committed, after its queue is written.
  std::vector<SinkRecord> Stored(const char* provider) {
    // Writes may still be queued, so every sink is flushed before its file is read; without this a
    // check could miss an event just sent. Without a facade the file is read as it stands.
    if (auto* f = AnalyticsFacade::Singleton())
      for (const auto& p : f->provider()->providers())
        if (p->sink()) p->sink()->Flush();
    return ProviderSink::ReadAll(dir_ / (std::string("analytics_") + provider + ".sqlite"));
  }
  // Matches the whole name and keeps the stored order, which lets tests tell records apart by
  // index.
  static std::vector<SinkRecord> Named(const std::vector<SinkRecord>& all, const std::string& n) {
    std::vector<SinkRecord> out;
    for (const auto& r : all)
      if (r.name == n) out.push_back(r);
    return out;
  }
  // A new process: the facade and its sinks go and come back on the same store.
  void Relaunch() {
    // The preferences and the store's folder are left alone, so the new facade finds the earlier
    // start time, start count and records. A failed ASSERT here leaves only this helper, not the
    // test that called it.
    eng_->DestroyAllObjects();
    Step();
    ASSERT_NE(AnalyticsFacade::SingletonAndCreate(true, true), nullptr);
  }
};

TEST_F(AnalyticsTest, GameEventsReachTheAppAndSocialProvidersTyped) {
  ASSERT_NE(AnalyticsFacade::SingletonAndCreate(true, true), nullptr);
  // The fixture put its recorder in this port. It is taken out because this test reads what the
  // providers stored, not what the recorder heard.
  Kavro::GameServices::Current().analytics = nullptr;
  Kavro::ServiceSet set(clock_, std::nullopt);
  // The game's names are stored with a "game_" prefix, so this one becomes "game_Turn_LuckyTable".
  // The second event carries 2.5 to show that a fraction stays a float while 1 stays an integer.
  EXPECT_TRUE(set.GameEvent("Turn_LuckyTable", {{"Type", "none"}, {"Value", 1}}));
  EXPECT_TRUE(set.GameEvent("Spin", {{"Type", "x"}, {"Value", 2.5}}));
  const auto firebase = Named(Stored("firebase"), "game_Turn_LuckyTable");
  ASSERT_EQ(firebase.size(), 1u);
  EXPECT_EQ(nlohmann::json::parse(firebase[0].params),
            (nlohmann::json{{"Type", "none"}, {"value", 1}}))
      << "Value goes out under the service's own value name, as an integer";
  const auto spin = Named(Stored("firebase"), "game_Spin");
  ASSERT_EQ(spin.size(), 1u);
  EXPECT_TRUE(nlohmann::json::parse(spin[0].params)["value"].is_number_float());
  EXPECT_EQ(Named(Stored("facebook"), "game_Turn_LuckyTable").size(), 1u);
  EXPECT_TRUE(Named(Stored("appsflyer"), "game_Turn_LuckyTable").empty());
}

TEST_F(AnalyticsTest, LevelResultsBecomeEachProvidersLevelEvent) {
  AnalyticsFacade* f = AnalyticsFacade::SingletonAndCreate(true, true);
  ASSERT_NE(f, nullptr);
  // With a result, level 7 is stored by firebase as level_up, its name padded to three digits as
  // "level_007". Level 8 has no result and becomes level_end instead. The other two providers
  // store both calls under one name, so there the order tells them apart.
  f->provider()->LogEvent_GameLevel(7, {{"Result", int64_t{100}}});
  f->provider()->LogEvent_GameLevel(8, {});
  const auto up = Named(Stored("firebase"), "level_up");
  ASSERT_EQ(up.size(), 1u);
  EXPECT_EQ(nlohmann::json::parse(up[0].params),
            (nlohmann::json{{"level", 7}, {"level_name", "level_007"}, {"value", 100}}));
  const auto end = Named(Stored("firebase"), "level_end");
  ASSERT_EQ(end.size(), 1u);
  EXPECT_EQ(nlohmann::json::parse(end[0].params)["value"], -1) << "no result: -1";
  const auto fb = Named(Stored("facebook"), "fb_mobile_level_achieved");
  ASSERT_EQ(fb.size(), 2u);
  EXPECT_EQ(nlohmann::json::parse(fb[0].params)["fb_success"], 100);
  EXPECT_EQ(nlohmann::json::parse(fb[1].params)["fb_success"], -1);
  EXPECT_EQ(Named(Stored("appsflyer"), "af_level_achieved").size(), 2u);
  // The space breaks the naming rule. The call is made twice so that a repeat is shown to be held
  // back like the first.
  f->provider()->LogEvent("bad name", Kavro::AnalyticsParams{}, {});
  f->provider()->LogEvent("bad name", Kavro::AnalyticsParams{}, {});
  EXPECT_TRUE(Named(Stored("firebase"), "bad name").empty()) << "a breaking name is not sent";
}

TEST_F(AnalyticsTest, RetentionEventsGoOutOnceEachAcrossClockChanges) {
  // The store keeps the records of earlier starts, so this list grows over the whole test, and
  // each expectation names everything sent so far.
  auto retention = [&] {
    std::vector<std::string> out;
    for (const auto& r : Stored("firebase"))
      if (r.name.rfind("user_retention_", 0) == 0) out.push_back(r.name);
    return out;
  };
  ASSERT_NE(AnalyticsFacade::SingletonAndCreate(true, true), nullptr);
  EXPECT_EQ(retention(), (std::vector<std::string>{"user_retention_0day", "user_retention_0week"}));
  // The count lives in the preferences and goes up with every start, including the one made with
  // the clock set back: the first start and three relaunches give 4 at the end.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("analytics_provider_app_opened_count"), 1);

  clock_.Shift(std::chrono::hours(2));
  Relaunch();
  EXPECT_EQ(retention().size(), 2u) << "a second start the same day sends nothing";

  clock_.Shift(-std::chrono::hours(24 * 3));  // the clock set back before the first start
  Relaunch();
  EXPECT_EQ(retention().size(), 2u) << "a start before the first one counts no day";
  // The clock now stands 2 - 72 = -70 hours from the first start, about -2.9 days. The negative
  // value is stored as it is, not raised to zero.
  EXPECT_LT(engine::PlayerPrefs::GetFloat("analytics_provider_retention_days"), 0);

  clock_.Shift(std::chrono::hours(24 * 11));  // eight days after the first start
  Relaunch();
  EXPECT_EQ(retention(), (std::vector<std::string>{"user_retention_0day", "user_retention_0week",
                                                   "user_retention_1week"}))
      << "past day 7 no daily event, the week-1 event once";
  // The shifts add up to 2 - 72 + 264 = 194 hours, and 194 / 24 is 8.083 days. That is past one
  // full week but short of two, hence the single week-1 event.
  EXPECT_NEAR(engine::PlayerPrefs::GetFloat("analytics_provider_retention_days"), 8.083, 0.01);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("analytics_provider_app_opened_count"), 4);
}

TEST_F(AnalyticsTest, AnUnreadableFirstStartStartsRetentionAgain) {
  // This has to be in place before the facade is created, as the stored start time is taken up
  // then.
  engine::PlayerPrefs::SetString("analytics_provider_first_app_opened_time", "yesterday-ish");
  AnalyticsFacade* f = AnalyticsFacade::SingletonAndCreate(true, true);
  ASSERT_NE(f, nullptr);
  EXPECT_NEAR(f->provider()->userRetentionDays(), 0, 1e-3);
  // The broken text has to be replaced, or every later start would find it again and retention
  // would never get past day 0.
  EXPECT_NE(engine::PlayerPrefs::GetString("analytics_provider_first_app_opened_time"),
            "yesterday-ish");
}

// With a writer thread, everything flushed before the kill is stored; without one (the browser
// build), every record written.
TEST(ProviderSinkTest, CommittedRecordsSurviveAKillAndEachIsWhole) {
  for (const bool writerThread : {true, false}) {
    SCOPED_TRACE(writerThread ? "writer thread" : "no writer thread");
    // Both rounds use the same file, since the parent's process id does not change. It is removed
    // before and after each round so that records of one are not counted in the other.
    const auto file = std::filesystem::temp_directory_path() /
                      ("kavro_sink_kill_" + std::to_string(::getpid()) + ".sqlite");
    std::filesystem::remove(file);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      {
        ProviderSink sink(file, writerThread);
        for (int i = 0; i < 200; ++i)
          sink.Write({"event", "e" + std::to_string(i), R"({"n":)" + std::to_string(i) + "}", i});
        // With a writer thread this is the line that guarantees the first 200 records: the kill
        // may come while any of the later ones are still queued.
        sink.Flush();
        // More on their way when the process dies.
        for (int i = 200; i < 2000; ++i)
          sink.Write({"event", "e" + std::to_string(i), R"({"n":)" + std::to_string(i) + "}", i});
        // SIGKILL cannot be caught, so the sink's destructor never runs and cannot write out what
        // is left.
        kill(getpid(), SIGKILL);
      }
      // Keeps the child from returning into the test runner and running the remaining tests a
      // second time, should the kill not end it.
      _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    const auto stored = ProviderSink::ReadAll(file);
    // With the thread, any count from 200 to 2000 is right, depending on how far it got. Without
    // it, each Write has stored its record by the time it returns, so all 2000 must be there.
    ASSERT_GE(stored.size(), writerThread ? 200u : 2000u);
    // Record i has to be event i, so a gap or a swap anywhere in the stored part shows at once.
    for (size_t i = 0; i < stored.size(); ++i) {
      EXPECT_EQ(stored[i].name, "e" + std::to_string(i)) << "in order, none missing";
      EXPECT_EQ(nlohmann::json::parse(stored[i].params)["n"], static_cast<int>(i));
    }
    // SQLite in write-ahead mode keeps these two companion files, and a killed process leaves them
    // behind. Removing one that does not exist is no error.
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix);
  }
}

}  // namespace
