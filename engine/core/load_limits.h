// LoadLimits: how much one data file may ask of a loader, in one place. Every loader that reads
// scenes, templates, data records or recorded solutions refuses a file past one of these with a
// LoadError that names the file and the limit, before the work the file asks for is done.
//
// The numbers are far above what the game's own content uses (noted beside each, measured on
// assets/), so only a damaged or hostile file reaches them. The depths also bound the recursion
// of every walk over a built hierarchy: with them, nothing a file sets up can exhaust the stack,
// in the sanitizer build either.
#pragma once

#include <cstdint>

namespace engine {

struct LoadLimits {
  // Bytes of one data file. The largest file of the game is about 90 KB.
  static constexpr std::uintmax_t kFileBytes = 8u << 20;
  // Arrays and objects open at once inside one JSON text. The game's files nest 17 deep.
  static constexpr int kJsonDepth = 256;
  // Objects nested inside one another, counting the objects a template is included under. The
  // game's deepest hierarchy is 7 objects.
  static constexpr int kObjectDepth = 64;
  // Templates being read at once, each included by the one before (a chain A -> B -> C).
  static constexpr int kTemplateChain = 32;
  // Objects one scene or template file builds, every copy of an included template counted. The
  // largest of the game's files builds a few hundred.
  static constexpr int kObjectsPerFile = 100'000;

  // One recorded solution: physics steps (the longest reference dig has about 2,800 over all its
  // sections, the 50 steps of a second), recorded entries over all steps, and drag points.
  static constexpr int kSolutionSteps = 200'000;
  static constexpr int kSolutionEntries = 2'000'000;
  static constexpr int kSolutionDragPoints = 200'000;
};

}  // namespace engine
