/*
 * Puts the resource prefix before a clip name, so "gate" becomes "AudioClip/gate", and hands it to
 * the current context's sound service; without a context both calls return false.
 */
#include "game/level/level_sounds.h"

#include "game/level/level_context.h"

namespace Kavro::level_sounds {

bool Play(const std::string& name, engine::Vec3 at, float volume) {
  LevelContext* context = LevelContext::Current();
  return context && context->sounds().PlayClipAt(kResourcePrefix + name, at, volume);
}

bool PlayContact(const std::string& name, engine::Vec3 at, float volume) {
  LevelContext* context = LevelContext::Current();
  return context && context->sounds().PlayContactAt(kResourcePrefix + name, at, volume);
}

}  // namespace Kavro::level_sounds
