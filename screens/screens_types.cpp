#include "screens/screens_types.h"

#include "engine/core/type_registry.h"
#include "screens/ui_manager.h"
#include "screens/uimanager_canvas.h"

void RegisterScreensTypes(engine::TypeRegistry& types) {
  types.Register<Kavro::UIManager>();
  types.Register<Kavro::UIMANager>();
  Kavro::UIManager::InstallScreenFlow();
}
