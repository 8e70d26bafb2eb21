#include "screens/screens_types.h"

#include "engine/core/type_registry.h"
#include "screens/coin_ui_show.h"
#include "screens/ui_manager.h"
#include "screens/uimanager_canvas.h"

void RegisterScreensTypes(engine::TypeRegistry& types) {
  types.Register<Kavro::UIManager>();
  types.Register<Kavro::UIMANager>();
  types.Register<Kavro::CoinUIShow>();
  types.Register<Kavro::ShowManage>();
  types.Register<Kavro::SS_move>();
  Kavro::UIManager::InstallScreenFlow();
}
