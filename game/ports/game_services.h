// GameServices: every service the game reaches outside itself, in one struct. The game session
// owns one, fills it with the real implementations (or the named null ones where the platform
// has none) and provides it to the engine; level objects and screens reach it through the level
// context and the session state, which it holds too. A bare engine (a test or tool without a
// session) runs on the process's null set, which tests may fill with their own doubles.
//
//   services   clock, haptics, sound effects, ads, analytics, URL opening, screen flow, the level
//              gate and the level-resume maker
//   state      the running level's context and what the process keeps across scene loads
//
// The preference store is the engine's (engine/prefs/player_prefs.h): one SQLite file per user
// folder, opened by the session. Main thread only.
#pragma once

namespace Kavro {

class AdService;
class Analytics;
class Clock;
class Haptics;
class LevelContext;
class LevelGate;
class ResumeServiceMaker;
class ScreenFlow;
class SessionState;
class SoundEffects;
class UrlOpener;

struct GameServices {
  Clock* clock;
  Haptics* haptics;
  SoundEffects* sounds;
  AdService* ads;
  Analytics* analytics;
  UrlOpener* urls;
  ScreenFlow* screens;   // null until the screen layer installs its flow
  LevelGate* levelGate;  // null: every level is playable
  ResumeServiceMaker* resume;
  LevelContext* level;  // null until a context is installed
  SessionState* session;

  // Every service a null one; no level context, the process's own session state.
  static GameServices Nulls();

  // The running engine's services (its session's), else the process's null set.
  static GameServices& Current();
};

}  // namespace Kavro
