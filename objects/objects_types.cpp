#include "objects/objects_types.h"

#include "engine/core/type_registry.h"
#include "objects/camera_follow.h"
#include "objects/truck.h"

void RegisterObjectsTypes(engine::TypeRegistry& types) {
  types.Register<Kavro::TRUCk>();
  types.Register<Kavro::MYCAMFOLLOW>();
}
