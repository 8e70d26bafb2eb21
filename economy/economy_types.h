// The economy layer's behaviour types, by class name, for scene and template files.
#pragma once

namespace engine {
class TypeRegistry;
}

void RegisterEconomyTypes(engine::TypeRegistry& types);
