/*
 * Turns file text into JSON and checks its header, reporting the failures it detects as a
 * LoadError that starts with the file name. Parse scans the bytes as UTF-8 before the parser sees
 * them, and the same scan makes the parser's own messages printable. RequireHeader is a separate
 * step for the caller, run on the parsed document.
 */
#include "engine/core/json_file.h"

#include <fmt/format.h>

namespace engine {

// Returns the offset where a bad sequence begins, not that of the byte that broke it. For C3 A9
// the lead gives 3, the next byte makes it 0xE9, and that is at least 0x80, so it passes; C0 80
// decodes to 0 and fails.
std::optional<size_t> JsonFile::FirstInvalidUtf8(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    int extra = 0;
    char32_t cp = 0;
    char32_t least = 0;
    if ((lead & 0xE0) == 0xC0) {
      extra = 1, cp = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      extra = 2, cp = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      extra = 3, cp = lead & 0x07, least = 0x10000;
    } else {
      return i;
    }
    if (i + static_cast<size_t>(extra) >= text.size()) return i;  // cut short
    for (int k = 1; k <= extra; ++k) {
      const unsigned char next = byte(i + static_cast<size_t>(k));
      if ((next & 0xC0) != 0x80) return i;
      cp = (cp << 6) | (next & 0x3F);
    }
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return i;
    i += static_cast<size_t>(extra) + 1;
  }
  return std::nullopt;
}

namespace {

// The parser's message quotes the bytes it stopped at, which may be the first byte of a multi-byte
// character cut in two: such bytes are written as \xNN so the message stays UTF-8.
std::string Utf8Safe(std::string_view message) {
  std::string out;
  while (!message.empty()) {
    const auto bad = JsonFile::FirstInvalidUtf8(message);
    out += message.substr(0, bad.value_or(message.size()));
    if (!bad) break;
    out += fmt::format("\\x{:02x}", static_cast<unsigned char>(message[*bad]));
    // Skips one byte only, so the rest is scanned afresh: a cut-off E2 82 comes out as \xe2\x82.
    message.remove_prefix(*bad + 1);
  }
  return out;
}

}  // namespace

Json JsonFile::Parse(std::string_view text, const std::string& file) {
  if (const auto bad = FirstInvalidUtf8(text)) {
    throw LoadError(file + ": not UTF-8 text: invalid byte 0x" +
                    fmt::format("{:02x}", static_cast<unsigned char>(text[*bad])) + " at offset " +
                    std::to_string(*bad));
  }
  // out_of_range derives from exception, so its handler has to come first.
  try {
    return Json::parse(text.begin(), text.end());
  } catch (const Json::out_of_range& e) {
    throw LoadError(file + ": a number beyond the range of numbers: " + Utf8Safe(e.what()));
  } catch (const Json::exception& e) {
    throw LoadError(file + ": not valid JSON: " + Utf8Safe(e.what()));
  }
}

void JsonFile::RequireHeader(const Json& doc, const std::string& file, const char* format,
                             int version) {
  if (!doc.is_object()) throw LoadError(file + ": expected a JSON object at the top");
  const auto f = doc.find("format");
  if (f == doc.end() || !f->is_string() || f->get_ref<const std::string&>() != format)
    throw LoadError(file + ": format: expected \"" + format + "\"");
  const auto v = doc.find("version");
  // An integer is required, so 1.0 fails even for version 1.
  if (v == doc.end() || !v->is_number_integer() || *v != version)
    throw LoadError(file + ": version: expected " + std::to_string(version));
}

}  // namespace engine
