#include "platform/util/debug_util.h"

#include <cxxabi.h>

#ifndef KAVRO_HAVE_LIBBACKTRACE
#define KAVRO_HAVE_LIBBACKTRACE 0
#endif
#if KAVRO_HAVE_LIBBACKTRACE
#include <backtrace.h>
#else
#include <dlfcn.h>
#include <execinfo.h>
#endif

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "engine/core/log.h"

namespace pqutil::common {

namespace {

// Deep stacks are cut here; the innermost frames are the useful ones.
constexpr int kMaxFrames = 64;

struct Frames {
  std::vector<std::string> lines;
  // Still inside DebugUtil's own frames (its functions and their template forms, inlined or not),
  // which are left out so that frame 0 is always the caller.
  bool leading = true;
};

std::string Demangle(const char* name) {
  if (!name) return "??";
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> plain(
      abi::__cxa_demangle(name, nullptr, nullptr, &status), &std::free);
  return status == 0 && plain ? std::string(plain.get()) : std::string(name);
}

bool IsOwnFrame(const std::string& function) {
  return function.find("pqutil::common::DebugUtil::") != std::string::npos;
}

#if KAVRO_HAVE_LIBBACKTRACE

int OnFrame(void* data, uintptr_t pc, const char* file, int line, const char* function) {
  auto* frames = static_cast<Frames*>(data);
  // libbacktrace ends some stacks with a frame at address -1 that stands for nothing.
  if (pc == static_cast<uintptr_t>(-1)) return 1;
  std::string name = Demangle(function);
  if (frames->leading && IsOwnFrame(name)) return 0;
  frames->leading = false;
  frames->lines.push_back(fmt::format("   [{}] <{}> File:{} (line:{})", frames->lines.size(), name,
                                      file ? file : "??", file ? line : 0));
  return frames->lines.size() >= kMaxFrames ? 1 : 0;
}

void OnError(void*, const char* message, int code) {
  // -1 means no debug information, which is normal in a stripped build.
  if (code != -1) engine::Log::Debug("[DebugUtil] stack: {} ({})", message, code);
}

backtrace_state* State() {
  // Made once and never freed, as libbacktrace requires; safe from any thread.
  static backtrace_state* state = backtrace_create_state(nullptr, 1, OnError, nullptr);
  return state;
}

// Collect's own frame is skipped by count (it is never inlined); DebugUtil's frames are told apart
// by name, because the template forms of printStack may or may not be inlined. Without debug
// information names are unknown and those frames stay in.
__attribute__((noinline)) std::vector<std::string> Collect() {
  Frames frames;
  if (backtrace_state* state = State()) backtrace_full(state, 1, OnFrame, OnError, &frames);
  return frames.lines;
}

#else

// Without libbacktrace: the frame addresses of the C library and the exported symbol names of the
// dynamic linker, so the file is the binary holding the frame and the line is 0.
__attribute__((noinline)) std::vector<std::string> Collect() {
  void* addresses[kMaxFrames + 8];
  const int count = backtrace(addresses, static_cast<int>(std::size(addresses)));
  Frames frames;
  // Frame 0 is Collect itself.
  for (int i = 1; i < count && frames.lines.size() < kMaxFrames; ++i) {
    Dl_info info{};
    const bool known = dladdr(addresses[i], &info) != 0;
    std::string name = Demangle(known ? info.dli_sname : nullptr);
    if (frames.leading && IsOwnFrame(name)) continue;
    frames.leading = false;
    frames.lines.push_back(fmt::format("   [{}] <{}> File:{} (line:0)", frames.lines.size(), name,
                                       known && info.dli_fname ? info.dli_fname : "??"));
  }
  return frames.lines;
}

#endif

}  // namespace

void DebugUtil::print(std::string_view text) {
  engine::Log::Info("{}", text);
}

__attribute__((noinline)) void DebugUtil::printStack(std::string_view text) {
  std::vector<std::string> frames = Collect();
  engine::Log::Info("{}", text);
  engine::Log::Info("{}", kStackStart);
  for (const std::string& line : frames) engine::Log::Info("{}", line);
  engine::Log::Info("{}", kStackEnd);
}

__attribute__((noinline)) std::vector<std::string> DebugUtil::StackLines() {
  std::vector<std::string> lines = Collect();
  asm volatile("" ::: "memory");
  return lines;
}

bool DebugUtil::ReadsSourceLines() {
  return KAVRO_HAVE_LIBBACKTRACE;
}

}  // namespace pqutil::common
