// Whether this build can start threads. The browser build is single-threaded (no shared memory
// without cross-origin isolation), so the services that would work on a thread of their own do
// that work when the main thread polls them instead.
#pragma once

namespace engine {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kThreadsAvailable = false;
#else
inline constexpr bool kThreadsAvailable = true;
#endif

}  // namespace engine
