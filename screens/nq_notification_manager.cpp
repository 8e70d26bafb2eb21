/*
 * Keeps the current scene's manager in a shared reference and judges acceptance by whether a
 * preference exists, not by its value.
 */
#include "screens/nq_notification_manager.h"

#include "engine/prefs/player_prefs.h"

namespace Kavro {

void NQNotificationManager::Awake() {
  instance = this;
}

void NQNotificationManager::OnDestroy() {
  if (instance.get() == this) instance.reset();
}

bool NQNotificationManager::NotificationsAccepted() {
  if (runningInEditor) return false;
  return engine::PlayerPrefs::HasKey(kDeviceTokenKey);
}

}  // namespace Kavro
