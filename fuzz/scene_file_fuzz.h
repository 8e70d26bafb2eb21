// The scene and template file fuzz entry. One input is any bytes, cut at its first two zero bytes
// into the text of a scene file and of two template files ("A" and "B", which the scene and each
// other may include); each is written to a scratch asset folder and the scene is loaded the way
// the game loads one, with every engine behaviour type (physics, render, interface, audio)
// registered, then run for a few frames. A part that is exactly "@devzero", "@fifo" or "@folder"
// puts a link to /dev/zero, a named pipe or a folder in that file's place instead.
//
// It aborts with a message on stderr when loading fails with anything but a LoadError (every
// failure of a data file must be one, naming the file), when a LoadError's message is not valid
// UTF-8 or does not name the file it came from; crashes, hangs and the sanitizers' findings end
// the run as usual.
//
// Built like the digging entry: the libFuzzer target (clang, KAVRO_FUZZ), and the replay program
// over fuzz/corpus/scene, which is also a CTest test in every build.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kavro_fuzz {

// Runs one input; returns 0. Aborts (with a message on stderr) when an invariant breaks.
int RunSceneFileInput(const uint8_t* data, size_t size);

}  // namespace kavro_fuzz
