// JSBridge: calls into the page's script on web builds. Other builds have no page, so every call
// answers with the caller's default and runs nothing; callers must treat the default as "no
// answer".
#pragma once

#include <string>
#include <string_view>

namespace pqutil::common {

class JSBridge {
 public:
  static void CallJS(std::string_view /*jsCode*/) {}
  static bool CallJS(std::string_view /*jsCode*/, bool fallback) { return fallback; }
  static float CallJS(std::string_view /*jsCode*/, float fallback) { return fallback; }
  static std::string CallJS(std::string_view /*jsCode*/, std::string fallback) { return fallback; }
};

}  // namespace pqutil::common
