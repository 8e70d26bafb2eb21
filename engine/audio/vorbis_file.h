// Ogg Vorbis files (the music) decoded whole into an AudioClip through libvorbisfile; channels
// are mixed down to mono like the WAV reader does.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"

namespace engine {

// Null with `error` set ("<file>: <what>") when the file cannot be opened or decoded.
std::shared_ptr<AudioClip> ReadVorbisFile(const std::filesystem::path& path,
                                          const std::string& name, std::string& error);

}  // namespace engine
