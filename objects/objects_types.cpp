/*
 * Gives the type registry the behaviour classes of the level objects, with one Register call for
 * each class. The calls are grouped by what the classes serve: the ball run, camera and effects,
 * and the path-finder. The function keeps no state and does not hold on to the registry after it
 * returns.
 */
#include "objects/objects_types.h"

#include "engine/core/type_registry.h"
#include "objects/ball_bag.h"
#include "objects/camera_follow.h"
#include "objects/find_path.h"
#include "objects/gates.h"
#include "objects/gradient_sprite.h"
#include "objects/label_text.h"
#include "objects/path_grid.h"
#include "objects/portal.h"
#include "objects/run_helpers.h"
#include "objects/sand_ball_color.h"
#include "objects/sand_bomb.h"
#include "objects/splitter.h"
#include "objects/star_party.h"
#include "objects/truck.h"

// A class missing from this list is not made known here, so a new behaviour needs its header
// included above and its own Register line.
void RegisterObjectsTypes(engine::TypeRegistry& types) {
  // The sand-ball run.
  types.Register<Kavro::BALLcolor>();
  types.Register<Kavro::TRUCk>();
  types.Register<Kavro::BOMB>();
  types.Register<Kavro::gaTES>();
  types.Register<Kavro::PORTS>();
  types.Register<Kavro::largeball>();
  types.Register<Kavro::colorsman>();
  types.Register<Kavro::lmf006>();
  types.Register<Kavro::CheckMyState>();
  types.Register<Kavro::DeleteSome>();
  types.Register<Kavro::LabelText>();
  // Camera and effects.
  types.Register<Kavro::MYCAMFOLLOW>();
  types.Register<Kavro::GradientSprite>();
  types.Register<Kavro::StarParty>();
  types.Register<Kavro::StarParticle>();
  types.Register<Kavro::SplitterScript>();
  types.Register<Kavro::SplitterPart>();
  // The grid path-finder.
  types.Register<Kavro::Grid>();
  types.Register<Kavro::FindPath>();
  types.Register<Kavro::FallowBall>();
  types.Register<Kavro::FuritPos>();
}
