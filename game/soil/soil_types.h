// The soil's behaviour types, by class name, for scene and template files.
#pragma once

#include "engine/core/type_registry.h"

void RegisterSoilTypes(engine::TypeRegistry& types);
