#include "app/type_factory.h"

#include "app/demo/demo_behaviours.h"
#include "economy/economy_types.h"
#include "engine/core/type_registry.h"
#include "engine/audio/audio_types.h"
#include "engine/physics/physics_types.h"
#include "engine/render/render_types.h"
#include "engine/ui/ui_types.h"
#include "game/game_types.h"
#include "game/manager_types.h"
#include "game/soil/soil_types.h"
#include "objects/objects_types.h"
#include "platform/platform_types.h"
#include "screens/screens_types.h"

namespace kavro_app {

// Every behaviour type that scene and template files may name, layer by layer.
void RegisterAllTypes(engine::TypeRegistry& types) {
  engine::RegisterPhysicsTypes(types);
  engine::RegisterRenderTypes(types);
  engine::RegisterUiTypes(types);
  engine::RegisterAudioTypes(types);
  RegisterPlatformTypes(types);
  RegisterGameTypes(types);
  RegisterSoilTypes(types);
  RegisterManagerTypes(types);
  RegisterObjectsTypes(types);
  RegisterScreensTypes(types);
  RegisterEconomyTypes(types);
  RegisterDemoTypes(types);
}

}  // namespace kavro_app
