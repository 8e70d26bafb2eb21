// The behaviour types of the game core, by class name, for scene and template files. The front
// end, tools and tests call it once on an engine's type registry before loading scenes.
#pragma once

#include "engine/core/type_registry.h"

void RegisterGameTypes(engine::TypeRegistry& types);
