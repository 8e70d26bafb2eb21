/*
 * Adds the game manager and the explosion to the caller's type registry.
 */
#include "game/manager_types.h"

#include "engine/core/type_registry.h"
#include "game/explosion.h"
#include "game/game_manager.h"

void RegisterManagerTypes(engine::TypeRegistry& types) {
  types.Register<Kavro::GameManager>();
  types.Register<Kavro::Explosion>();
}
