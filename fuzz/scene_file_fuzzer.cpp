// libFuzzer entry for scene and template files (see scene_file_fuzz.h).
#include <cstddef>
#include <cstdint>

#include "fuzz/scene_file_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return kavro_fuzz::RunSceneFileInput(data, size);
}
