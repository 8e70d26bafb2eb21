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
  struct NullSet {
    SystemClock clock;
    NullHaptics haptics;
    NullSoundEffects sounds;
    NullAdService ads;
    NullAnalytics analytics;
    LoggingUrlOpener urls;
    NullResumeServiceMaker resume;
    SessionState processState;
  };
  // Mutable static: the process's one null set. The null services hold no state; the session
  // state is the process's own, for a bare engine (a test or tool without a session).
  static NullSet nulls;
  return GameServices{
      &nulls.clock, &nulls.haptics, &nulls.sounds, &nulls.ads, &nulls.analytics,   &nulls.urls,
      nullptr,      nullptr,        &nulls.resume, nullptr,    &nulls.processState};
}

GameServices& GameServices::Current() {
  if (const engine::Engine* eng = engine::Engine::Current())
    if (GameServices* services = eng->Service<GameServices>()) return *services;
  // Mutable static: the set a bare engine runs on, since a test or tool without a session has no
  // owner to hold it (tests fill it with their doubles).
  static GameServices process = Nulls();
  return process;
}

}  // namespace Kavro
