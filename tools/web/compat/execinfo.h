// <execinfo.h> for the browser build: WebAssembly code cannot walk its own call stack, and
// Emscripten has no such header. A stack dump in the browser lists no frames (the browser's
// console shows the JavaScript stack of a crash instead).
#pragma once

static inline int backtrace(void**, int) {
  return 0;
}
