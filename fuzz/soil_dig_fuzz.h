// The soil digging fuzz entry: one input is a grid size and a sequence of finger drags and round,
// box and star holes, decoded from the bytes. After every operation the soil must hold only
// simple counter-clockwise outlines with positive area whose meshes index real vertices and whose
// collider outlines Box2D would accept; any breach aborts, so libFuzzer and the replay program
// both report it.
//
// Built three ways from this one function: the libFuzzer target (clang, KAVRO_FUZZ), the replay
// program that runs every file of a corpus folder, and the game tests, which replay
// fuzz/corpus/soil in every build.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kavro_fuzz {

// Runs one input; returns 0. Aborts (with a message on stderr) when an invariant breaks.
int RunSoilDigInput(const uint8_t* data, size_t size);

}  // namespace kavro_fuzz
