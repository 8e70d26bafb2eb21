/*
 * Carries one level's shared state from the objects that report it to the listeners that react.
 * Deliveries update the tally, and deciding a result copies that tally into the outcome before the
 * listeners hear of it. Installing a context only sets a pointer in the current game services, so
 * the context must outlive its use there or clear the pointer on destruction.
 */
#include "game/level/level_context.h"

#include "game/game_manager.h"
#include "game/ports/game_services.h"

#include <algorithm>

namespace Kavro {

namespace {

Haptics& NoHaptics() {
  return *GameServices::Nulls().haptics;
}

SoundEffects& NoSounds() {
  return *GameServices::Nulls().sounds;
}

}  // namespace

const char* ResultName(LevelResult result) {
  switch (result) {
    case LevelResult::won:
      return "won";
    case LevelResult::lost:
      return "lost";
    case LevelResult::running:
      break;
  }
  return "running";
}

const char* EndedByName(OutcomeReason reason) {
  switch (reason) {
    case OutcomeReason::goalDelivered:
      return "LC";
    case OutcomeReason::stalled:
    case OutcomeReason::noBallCanReach:
      return "OC";
    case OutcomeReason::timeLimit:
      return "time limit";
    case OutcomeReason::none:
      break;
  }
  return "";
}

LevelContext::LevelContext() : LevelContext(NoHaptics(), NoSounds()) {}

LevelContext::LevelContext(Haptics& haptics, SoundEffects& sounds)
    : haptics_(&haptics), sounds_(&sounds) {}

// The comparison keeps a context that was already replaced from uninstalling its successor.
LevelContext::~LevelContext() {
  GameServices& services = GameServices::Current();
  if (services.level == this) services.level = nullptr;
}

// The downcast holds because SetDirector, which accepts only a GameManager, is what fills the
// reference.
GameManager* LevelContext::director() const {
  return static_cast<GameManager*>(director_.get());
}

void LevelContext::SetDirector(GameManager* director) {
  director_ = director;
}

LevelContext* LevelContext::Current() {
  return GameServices::Current().level;
}

void LevelContext::Install() {
  GameServices::Current().level = this;
}

void LevelContext::BeginLevel() {
  tally_ = {};
  camera_ = {};
  // Without this reset, a win on the previous level would make RaiseOutcome refuse every result of
  // the new one.
  outcome_ = {};
  outcomeShown_ = false;
}

void LevelContext::SetDeliveries(int delivered, int bonus) {
  tally_.delivered = delivered;
  tally_.bonus = bonus;
}

void LevelContext::SetCameraTarget(engine::GameObject* object, engine::Vec3 position) {
  camera_.object = object;
  camera_.position = position;
}

// Traced from running: lost is accepted, a second lost is refused as equal, won then replaces it,
// and after that both results are refused.
bool LevelContext::RaiseOutcome(LevelResult result, OutcomeReason reason) {
  if (result == LevelResult::running || result == outcome_.result) return false;
  if (outcome_.result == LevelResult::won) return false;
  // The tally is copied here, so deliveries counted later do not alter the outcome already
  // decided.
  outcome_ = {result, reason, tally_};
  outcomeShown_ = false;
  Tell([this](OutcomeListener& l) { l.OnLevelOutcome(outcome_); });
  return true;
}

void LevelContext::RaiseBonusCoins(int coins) {
  Tell([coins](OutcomeListener& l) { l.OnBonusCoins(coins); });
}

template <class Event>
void LevelContext::Tell(Event event) {
  // A listener may leave (or join) while it hears the event; walk a copy.
  const std::vector<OutcomeListener*> listeners = listeners_;
  // Membership is checked again before each call, so a listener removed by an earlier one is
  // skipped, and one that joins now first hears the next event.
  for (OutcomeListener* l : listeners)
    if (std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end()) event(*l);
}

// Adding a listener twice keeps one entry, so it hears each event once and a single removal is
// enough.
void LevelContext::AddListener(OutcomeListener& listener) {
  if (std::find(listeners_.begin(), listeners_.end(), &listener) == listeners_.end())
    listeners_.push_back(&listener);
}

void LevelContext::RemoveListener(OutcomeListener& listener) {
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), &listener), listeners_.end());
}

}  // namespace Kavro
