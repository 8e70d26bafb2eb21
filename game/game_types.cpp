#include "game/game_types.h"

#include "game/prefabs/prefab_manager.h"

void RegisterGameTypes(engine::TypeRegistry& types) {
  types.Register<Kavro::PrefabManager>();
}
