// The type factory: every behaviour type that scene and template files may name, under the name
// the files use (its data name). The game, its tools, tests, benchmarks and the fuzzer all
// register through RegisterAllTypes; a test may then register a stand-in under a data name.
#pragma once

namespace engine {
class TypeRegistry;
}

namespace kavro_app {

void RegisterAllTypes(engine::TypeRegistry& types);

}  // namespace kavro_app
