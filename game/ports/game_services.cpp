#include "game/ports/game_services.h"

#include "engine/core/engine.h"
#include "game/database/resume_progress.h"
#include "game/ports/ad_service.h"
#include "game/ports/analytics.h"
#include "game/ports/clock.h"
#include "game/ports/level_services.h"
#include "game/ports/url_opener.h"
#include "game/session/session_state.h"

namespace Kavro {

GameServices GameServices::Nulls() {
  // The null services hold no state, so one of each serves every set.
  static SystemClock clock;
  static NullHaptics haptics;
  static NullSoundEffects sounds;
  static NullAdService ads;
  static NullAnalytics analytics;
  static LoggingUrlOpener urls;
  static NullResumeServiceMaker resume;
  static SessionState processState;
  return GameServices{&clock,  &haptics, &sounds, &ads,    &analytics,   &urls,
                      nullptr, nullptr,  &resume, nullptr, &processState};
}

GameServices& GameServices::Current() {
  if (const engine::Engine* eng = engine::Engine::Current())
    if (GameServices* services = eng->Service<GameServices>()) return *services;
  // The set a bare engine runs on: the one mutable static the services keep, since a test or
  // tool without a session has no owner to hold it.
  static GameServices process = Nulls();
  return process;
}

}  // namespace Kavro
