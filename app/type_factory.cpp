#include "app/type_factory.h"

#include "app/demo/demo_behaviours.h"
#include "engine/core/type_registry.h"

namespace kavro_app {

void RegisterAllTypes(engine::TypeRegistry& types) {
  RegisterDemoTypes(types);
}

}  // namespace kavro_app
