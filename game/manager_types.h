// The game manager's behaviour types, by class name, for scene and template files.
#pragma once

namespace engine {
class TypeRegistry;
}

void RegisterManagerTypes(engine::TypeRegistry& types);
