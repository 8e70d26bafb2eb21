/*
 * Turns UTF-8 text into the bytes of a chosen encoding in two steps: the text is decoded into code
 * points, then each code point is written out by itself. Bad input is caught while decoding, so
 * the writers get only valid characters or the replacement and check nothing themselves. No state
 * is kept between calls, and empty text gives an empty result.
 */
#include "platform/util/text_encoding.h"

namespace pqutil::common {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

void PutUtf8(std::vector<uint8_t>& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<uint8_t>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<uint8_t>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<uint8_t>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<uint8_t>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<uint8_t>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<uint8_t>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<uint8_t>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<uint8_t>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<uint8_t>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<uint8_t>(0x80 | (cp & 0x3F)));
  }
}

// Code points from U+10000 up become a surrogate pair: U+1F600 less 0x10000 is 0xF600, which gives
// D83D and DE00, or the bytes 3D D8 00 DE in little-endian order.
void PutUtf16(std::vector<uint8_t>& out, char32_t cp, bool bigEndian) {
  auto unit = [&](uint16_t u) {
    uint8_t lo = static_cast<uint8_t>(u & 0xFF), hi = static_cast<uint8_t>(u >> 8);
    out.push_back(bigEndian ? hi : lo);
    out.push_back(bigEndian ? lo : hi);
  };
  if (cp < 0x10000) {
    unit(static_cast<uint16_t>(cp));
  } else {
    cp -= 0x10000;
    unit(static_cast<uint16_t>(0xD800 | (cp >> 10)));
    unit(static_cast<uint16_t>(0xDC00 | (cp & 0x3FF)));
  }
}

}  // namespace

// The lead byte tells how many continuation bytes follow and the least value that length may
// carry. Each code point uses up at least one byte, so the reserved size is enough.
std::vector<char32_t> TextEncoding::DecodeUtf8(std::string_view text) {
  std::vector<char32_t> out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
    uint8_t lead = byte(i);
    int extra;
    char32_t cp;
    char32_t least;
    if (lead < 0x80) {
      out.push_back(lead);
      ++i;
      continue;
    } else if ((lead & 0xE0) == 0xC0) {
      extra = 1, cp = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      extra = 2, cp = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      extra = 3, cp = lead & 0x07, least = 0x10000;
    } else {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    // The last continuation byte must lie inside the text, or the loop below would read past its
    // end.
    bool ok = i + extra < text.size();
    for (int k = 1; ok && k <= extra; ++k) {
      uint8_t next = byte(i + k);
      if ((next & 0xC0) != 0x80)
        ok = false;
      else
        cp = (cp << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not characters.
    if (ok && (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
    if (!ok) {
      out.push_back(kReplacement);
      // Only the lead byte is skipped, so a valid character right after a broken one survives. E2
      // 82 at the end of a text gives two U+FFFD, one for each byte.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

std::vector<uint8_t> TextEncoding::GetBytes(std::string_view text, Encoding encoding) {
  std::vector<uint8_t> out;
  for (char32_t cp : DecodeUtf8(text)) {
    switch (encoding) {
      case Encoding::UTF8:
      case Encoding::Default:
        PutUtf8(out, cp);
        break;
      case Encoding::ASCII:
        out.push_back(cp < 0x80 ? static_cast<uint8_t>(cp) : static_cast<uint8_t>('?'));
        break;
      case Encoding::Unicode:
        PutUtf16(out, cp, false);
        break;
      case Encoding::BigEndianUnicode:
        PutUtf16(out, cp, true);
        break;
      case Encoding::UTF32:
        // Lowest byte first: U+20AC is written AC 20 00 00.
        for (int k = 0; k < 4; ++k) out.push_back(static_cast<uint8_t>((cp >> (8 * k)) & 0xFF));
        break;
    }
  }
  return out;
}

}  // namespace pqutil::common
