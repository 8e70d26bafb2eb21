/*
 * Makes the screen components known to the type registry, so that scenes and templates can name
 * them, and then connects the screen flow.
 */
#include "screens/screens_types.h"

#include "game/server/exponential_backoff.h"

#include "engine/core/type_registry.h"
#include "screens/admin_settings_view.h"
#include "screens/coin_ui_show.h"
#include "screens/localization_manager.h"
#include "screens/message_box.h"
#include "screens/nq_notification_manager.h"
#include "screens/select_level.h"
#include "screens/settings_view.h"
#include "screens/ui_manager.h"
#include "screens/uimanager_canvas.h"
#include "screens/view_script.h"

void RegisterScreensTypes(engine::TypeRegistry& types) {
  types.Register<Kavro::UIManager>();
  // UIManager and UIMANager differ in letter case alone and are separate types, so this line is
  // not a repeat of the one above.
  types.Register<Kavro::UIMANager>();
  types.Register<Kavro::CoinUIShow>();
  types.Register<Kavro::ShowManage>();
  types.Register<Kavro::SS_move>();
  types.Register<Kavro::MainView>();
  types.Register<Kavro::AlertView>();
  types.Register<Kavro::ShopView>();
  types.Register<Kavro::PopupView>();
  types.Register<Kavro::SettingsView>();
  types.Register<Kavro::LocalizationManager>();
  types.Register<Kavro::LocalizedText>();
  types.Register<Kavro::SelectLevel>();
  types.Register<Kavro::SelectSetButton>();
  types.Register<Kavro::AdminSettingsView>();
  types.Register<pqutil::MessageBox>();
  types.Register<Kavro::NQNotificationManager>();
  types.Register<Kavro::ExponentialBackoff>();
  // This needs no live UIManager: the flow looks the instance up on each call and copes with there
  // being none.
  Kavro::UIManager::InstallScreenFlow();
}
