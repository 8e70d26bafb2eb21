/*
 * Checks when notifications count as accepted and how long the manager's static instance lasts.
 * The acceptance tests need no engine: they set a stored token and a static editor flag, then ask
 * the static query. Only the last test builds an engine, to follow one component from creation to
 * destruction.
 */
#include "screens/nq_notification_manager.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/prefs/player_prefs.h"

namespace {

using engine::PlayerPrefs;
using Kavro::NQNotificationManager;

class NotificationTest : public ::testing::Test {
 protected:
  // The flag is static and the preferences are shared, so both are reset before each test, and
  // again in TearDown so later suites in the process don't inherit them.
  void SetUp() override {
    PlayerPrefs::DeleteAll();
    NQNotificationManager::runningInEditor = false;
  }
  void TearDown() override {
    PlayerPrefs::DeleteAll();
    NQNotificationManager::runningInEditor = false;
  }
};

TEST_F(NotificationTest, AcceptedExactlyWhenTheDeviceTokenExists) {
  EXPECT_FALSE(NQNotificationManager::NotificationsAccepted());
  // Any stored token counts, an empty one too: only its presence is asked.
  for (const std::string token : {"", "a1b2c3", "not even hex"}) {
    PlayerPrefs::SetString(NQNotificationManager::kDeviceTokenKey, token);
    EXPECT_TRUE(NQNotificationManager::NotificationsAccepted()) << '"' << token << '"';
  }
  PlayerPrefs::DeleteKey(NQNotificationManager::kDeviceTokenKey);
  EXPECT_FALSE(NQNotificationManager::NotificationsAccepted());
}

TEST_F(NotificationTest, NeverAcceptedInAnEditor) {
  NQNotificationManager::runningInEditor = true;
  // With a token stored, only the editor flag can account for the refusal.
  PlayerPrefs::SetString(NQNotificationManager::kDeviceTokenKey, "a1b2c3");
  EXPECT_FALSE(NQNotificationManager::NotificationsAccepted());
}

TEST_F(NotificationTest, RegisteringAndSchedulingStoreNothing) {
  NQNotificationManager::RegisterForNotifications();
  NQNotificationManager::ScheduleLocalNotifications();
  EXPECT_FALSE(PlayerPrefs::HasKey(NQNotificationManager::kDeviceTokenKey));
  EXPECT_FALSE(NQNotificationManager::NotificationsAccepted());
}

TEST_F(NotificationTest, InstanceIsTheWokenManagerUntilItGoes) {
  engine::Engine eng;
  EXPECT_EQ(NQNotificationManager::instance.get(), nullptr);
  auto* holder = eng.CreateObject("Notifications");
  auto* manager = holder->AddComponent<NQNotificationManager>();
  eng.RunFrames(1, 0.02f);
  EXPECT_EQ(NQNotificationManager::instance.get(), manager);
  eng.Destroy(holder);
  // The instance is checked after a frame has run, so the test doesn't require Destroy to clear it
  // immediately.
  eng.RunFrames(1, 0.02f);
  EXPECT_EQ(NQNotificationManager::instance.get(), nullptr);
}

}  // namespace
