#include "platform/platform_types.h"

#include "platform/core/application_manager.h"

// Only concrete behaviours: the bases (BehaviourSync, the singleton templates, UIBehaviour) are
// never placed on their own.
void RegisterPlatformTypes(engine::TypeRegistry& types) {
  types.Register<pqutil::ApplicationManager>();
}
