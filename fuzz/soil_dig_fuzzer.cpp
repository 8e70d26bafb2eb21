// libFuzzer entry for soil digging (see soil_dig_fuzz.h).
#include <cstddef>
#include <cstdint>

#include "fuzz/soil_dig_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return kavro_fuzz::RunSoilDigInput(data, size);
}
