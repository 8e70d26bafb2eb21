// DebugUtil: diagnostic lines of the utility library, and a call-stack dump for the places where
// "how did we get here" matters more than the message.
//
// Lines go to the engine log at info level. printStack writes, one log line each: the text,
// "-------------------- stack list start ------------------", one line per frame of the caller's
// stack, innermost first, as
//   "   [<index>] <<function>> File:<file> (line:<line>)"
// and "-------------------- stack list end  ------------------". Functions and files come from the
// program's debug information; without it they read "??" and the line 0.
#pragma once

#include <fmt/format.h>

#include <string>
#include <string_view>
#include <vector>

namespace pqutil::common {

class DebugUtil {
 public:
  static constexpr std::string_view kStackStart =
      "-------------------- stack list start ------------------";
  static constexpr std::string_view kStackEnd =
      "-------------------- stack list end  ------------------";

  static void print(std::string_view text);
  template <class T>
  static void print(const T& value) {
    print(std::string_view(fmt::format("{}", value)));
  }

  static void printStack(std::string_view text);
  template <class T>
  static void printStack(const T& value) {
    printStack(std::string_view(fmt::format("{}", value)));
  }

  // The frame lines printStack writes, from the caller of this function outwards.
  static std::vector<std::string> StackLines();
  // Whether frames carry source files and lines (GCC builds, with libbacktrace); otherwise they
  // name the binary and line 0, and the dump's own frames may lead the list.
  static bool ReadsSourceLines();
};

}  // namespace pqutil::common
