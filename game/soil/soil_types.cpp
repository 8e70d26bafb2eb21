/*
 * Registers Kavro::Poly with the given registry, so scene data can name it.
 */
#include "game/soil/soil_types.h"

#include "game/soil/poly.h"

void RegisterSoilTypes(engine::TypeRegistry& types) {
  types.Register<Kavro::Poly>();
}
