// The level objects' behaviour types, by class name, for scene and template files.
#pragma once

namespace engine {
class TypeRegistry;
}

void RegisterObjectsTypes(engine::TypeRegistry& types);
