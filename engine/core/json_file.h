// JsonFile: the one way a data file's bytes are read and become JSON. The bytes are checked as
// UTF-8 first, so no raw byte of a hostile file reaches a message (and a message can always be
// written out); every failure is a LoadError naming the file and, where there is one, the place
// (a byte offset, a line and column, the path of the key) and what would be accepted. The limits
// applied are those of engine/core/load_limits.h.
#pragma once

#include <filesystem>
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

  // The whole of `file`: a regular file only (a link counts as what it names), of at most
  // LoadLimits::kFileBytes. It is opened without blocking, so a FIFO or a device is refused at
  // once rather than waited on or read without end. Throws LoadError naming the file and why.
  static std::string ReadFile(const std::filesystem::path& file);

  // Parses `text` read from `file`; throws LoadError naming the file: invalid UTF-8 (with its
  // byte offset), a syntax error or a number beyond the double range (with the line, the column
  // and the path of the value), nesting past LoadLimits::kJsonDepth, a key given twice in one
  // object, or a NUL character in a key or a text (with the path).
  static Json Parse(std::string_view text, const std::string& file);

  // Checks a document's header: an object whose "format" is the string `format` and whose
  // "version" is the integer `version`; throws LoadError naming the file and the field.
  static void RequireHeader(const Json& doc, const std::string& file, const char* format,
                            int version);
};

}  // namespace engine
