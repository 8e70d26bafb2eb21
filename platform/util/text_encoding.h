// TextEncoding: the bytes of a text in one of the encodings the hashing and Base64 helpers accept.
//
// Texts inside the game are UTF-8 std::strings. GetBytes decodes the text and writes it again in
// the wanted encoding, so an invalid UTF-8 sequence becomes U+FFFD in every encoding (and "?" in
// ASCII, like every other character above 127).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace pqutil::common {

enum class Encoding {
  UTF8,
  ASCII,
  Unicode,           // UTF-16, little-endian, no byte order mark
  BigEndianUnicode,  // UTF-16, big-endian, no byte order mark
  UTF32,             // little-endian, no byte order mark
  Default,           // the platform's default text encoding: UTF-8 here
};

class TextEncoding {
 public:
  static std::vector<uint8_t> GetBytes(std::string_view text, Encoding encoding);
  // The code points of a UTF-8 text, invalid sequences replaced by U+FFFD one byte at a time.
  static std::vector<char32_t> DecodeUtf8(std::string_view text);
};

}  // namespace pqutil::common
