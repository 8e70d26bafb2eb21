// Md5Digest: MD5 (RFC 1321) of a byte buffer, in plain C++. The game uses it as a fingerprint
// (the device profile's id), never to protect anything, so it needs no cryptographic library.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace pqutil::common {

std::array<uint8_t, 16> Md5Digest(const uint8_t* data, size_t size);

}  // namespace pqutil::common
