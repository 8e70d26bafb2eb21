// The physics behaviours in the type factory, so scene and template JSON can name them.
#pragma once

#include "engine/core/type_registry.h"

namespace engine {

void RegisterPhysicsTypes(TypeRegistry& types);

}  // namespace engine
