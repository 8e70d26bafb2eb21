/*
 * Registers two behaviour types on the caller's registry and keeps no state itself.
 */
#include "game/game_types.h"

#include "game/prefabs/editor_view_script.h"
#include "game/prefabs/prefab_manager.h"

void RegisterGameTypes(engine::TypeRegistry& types) {
  types.Register<Kavro::PrefabManager>();
  types.Register<Kavro::EditorViewScript>();
}
