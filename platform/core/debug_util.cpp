/*
 * Writes text to the engine log and can follow it with the call stack: the raw addresses are
 * captured first, then each is resolved to a symbol and a binary as it is logged.
 */
#include "platform/core/debug_util.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/log.h"

namespace pqutil::common {
namespace {

constexpr int kMaxFrames = 64;

std::string Demangle(const char* symbol) {
  if (!symbol) return "?";
  int status = 0;
  // __cxa_demangle allocates its result with malloc, so it must be released with free. A plain C
  // name such as main is not a mangled one, gives a nonzero status and is returned unchanged.
  std::unique_ptr<char, decltype(&std::free)> plain(
      abi::__cxa_demangle(symbol, nullptr, nullptr, &status), &std::free);
  return status == 0 && plain ? std::string(plain.get()) : std::string(symbol);
}

}  // namespace

void DebugUtil::print(std::string_view text) { engine::Log::Info("{}", text); }

// Kept out of line so frame 1 of the capture is always printStack's caller.
__attribute__((noinline)) void DebugUtil::printStack(std::string_view text) {
  engine::Log::Info("{}", text);
  engine::Log::Info("{}", kStackStart);
  void* frames[kMaxFrames];
  // Deeper stacks are cut to the innermost 64 frames, so at most 63 are logged.
  const int count = backtrace(frames, kMaxFrames);
  // Frame 0 is printStack itself.
  for (int i = 1; i < count; ++i) {
    Dl_info info{};
    std::string method = "?";
    std::string file = "?";
    if (dladdr(frames[i], &info) != 0) {
      if (info.dli_sname) method = Demangle(info.dli_sname);
      if (info.dli_fname) file = info.dli_fname;
    }
    engine::Log::Info("   [{}] <{}> File:{} (line:0)", i - 1, method, file);
  }
  engine::Log::Info("{}", kStackEnd);
}

}  // namespace pqutil::common
