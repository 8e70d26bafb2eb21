// The audio behaviour types that scene and template files may name.
#pragma once

#include "engine/core/type_registry.h"

namespace engine {

void RegisterAudioTypes(TypeRegistry& types);

}  // namespace engine
