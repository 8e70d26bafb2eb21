#include "engine/audio/audio_types.h"

#include "engine/audio/audio_source.h"

namespace engine {

void RegisterAudioTypes(TypeRegistry& types) {
  types.Register<AudioSource>();
}

}  // namespace engine
