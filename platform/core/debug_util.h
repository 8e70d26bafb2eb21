// DebugUtil: the utility library's diagnostic lines, written to the engine log at info level.
//
// printStack writes the text, then the frames of the calling thread between two marker lines:
//   -------------------- stack list start ------------------
//      [0] <Kavro::GameManager::Update()> File:/path/to/kavro (line:0)
//   -------------------- stack list end  ------------------
// Frame 0 is the caller of printStack. Method names come from the symbol table (demangled; "?"
// when a symbol is not exported), the file is the binary or shared library holding the frame,
// and the line is 0 because the program carries no reader for debug line tables.
#pragma once

#include <string_view>

namespace pqutil::common {

class DebugUtil {
 public:
  static constexpr std::string_view kStackStart =
      "-------------------- stack list start ------------------";
  static constexpr std::string_view kStackEnd =
      "-------------------- stack list end  ------------------";

  static void print(std::string_view text);
  static void printStack(std::string_view text);
};

}  // namespace pqutil::common
