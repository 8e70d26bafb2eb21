// NQNotificationManager: the game's side of the platform's notification service.
//
// Registering and scheduling do nothing in this game; the platform registration that would store
// the preference "device_token_hex" is not part of it. What callers rely on is the acceptance
// test: the all-levels prompt and the stage pages offer the notification request only while it
// is false. The operations are static so a caller needs no live manager; `instance` is the
// manager of the current scene, set when it wakes and cleared when it goes.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/single_instance.h"

namespace Kavro {

class NQNotificationManager : public engine::Component {
  KAVRO_COMPONENT(NQNotificationManager)
 public:
  static constexpr engine::SingleInstance<NQNotificationManager> instance{};
  // Preference that holds the device's notification token once it has registered.
  static constexpr const char* kDeviceTokenKey = "device_token_hex";

  // Whether the game runs inside a level editor rather than on a device. This engine has no
  // editor of its own: it stays false unless an editing tool sets it.
  static inline bool runningInEditor = false;

  void Awake() override;
  void OnDestroy() override;

  // Called by the OK of the all-levels prompt and the stage pages' notification button.
  static void RegisterForNotifications() {}
  static void ScheduleLocalNotifications() {}
  // False in an editor; otherwise true exactly when "device_token_hex" exists, whatever it holds
  // (an empty token included).
  static bool NotificationsAccepted();
};

}  // namespace Kavro
