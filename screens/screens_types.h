// The screen layer's behaviour types, by class name, for scene and template files. Registering
// them also installs the screen flow the game core talks to.
#pragma once

namespace engine {
class TypeRegistry;
}

void RegisterScreensTypes(engine::TypeRegistry& types);
