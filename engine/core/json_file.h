// JsonFile: the one way text from a data file becomes JSON. The bytes are checked as UTF-8 first,
// so no raw byte of a hostile file reaches a message (and a message can always be written out);
// every failure is a LoadError naming the file, and for bad bytes their offset.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/fields.h"

namespace engine {

class JsonFile {
 public:
  // The offset of the first byte that is not part of valid UTF-8 (overlong forms, surrogates and
  // code points above U+10FFFF count as invalid), or nothing when the text is valid.
  static std::optional<size_t> FirstInvalidUtf8(std::string_view text);

  // Parses `text` read from `file`; throws LoadError naming the file (invalid UTF-8 with its
  // byte offset, a syntax error with where reading stopped, a number beyond the double range).
  static Json Parse(std::string_view text, const std::string& file);

  // Checks a document's header: an object whose "format" is the string `format` and whose
  // "version" is the integer `version`; throws LoadError naming the file and the field.
  static void RequireHeader(const Json& doc, const std::string& file, const char* format,
                            int version);
};

}  // namespace engine
