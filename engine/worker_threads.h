// Whether this build can start threads. A browser page gets them only when
// built for shared memory (and served cross-origin isolated); otherwise the
// work a desktop build hands to workers runs on the frame thread instead.
#pragma once

namespace Vandelorp::Engine {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool ARE_WORKER_THREADS_AVAILABLE = false;
#else
inline constexpr bool ARE_WORKER_THREADS_AVAILABLE = true;
#endif

}  // namespace Vandelorp::Engine
