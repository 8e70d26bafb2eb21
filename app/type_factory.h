// Every behaviour type of every layer, registered by class name for scene and template files.
#pragma once

namespace engine {
class TypeRegistry;
}

namespace kavro_app {

void RegisterAllTypes(engine::TypeRegistry& types);

}  // namespace kavro_app
