// The six sand textures "SandColor/2" .. "SandColor/7", made procedurally until painted ones ship.
//
// Each is sand-like noise (broad mottling, finer clumps, per-pixel grain and a sprinkle of darker
// and lighter grains) over its own earthy base colour. Generation uses a fixed integer hash, never
// the engine's random source, so a texture is the same on every run and every platform and does
// not disturb a replay's random sequence. The textures tile (the noise wraps at the edges).
#pragma once

#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/render/texture2d.h"

namespace engine {

inline constexpr int kFirstSandTexture = 2;
inline constexpr int kLastSandTexture = 7;
// World units one repeat of a sand texture spans where the front end lays it on the soil's face.
inline constexpr float kSandTextureWorldSize = 16.0f;

// "SandColor/<number>".
std::string SandTextureName(int number);
// The number of a sand texture name ("SandColor/4" -> 4), or 0 for any other name.
int SandTextureNumber(const std::string& name);
// The base colour of sand texture `number` (2..7; white for any other number).
Color SandBaseColor(int number);
// A size x size sand texture (size clamped to 16..1024); null, with a logged error, for a number
// outside 2..7.
std::shared_ptr<Texture2D> GenerateSandTexture(int number, int size = 128);

}  // namespace engine
