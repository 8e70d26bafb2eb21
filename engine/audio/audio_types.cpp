/*
 * Adds both audio component types to the registry the caller passes in.
 */
#include "engine/audio/audio_types.h"

#include "engine/audio/audio_source.h"
#include "engine/audio/held_loop.h"

namespace engine {

void RegisterAudioTypes(TypeRegistry& types) {
  types.Register<AudioSource>();
  types.Register<HeldLoop>();
}

}  // namespace engine
