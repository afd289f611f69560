// Gives the memory the allocator holds free back to the system (glibc's
// malloc_trim; nothing elsewhere), so resident memory falls once pictures of
// a screen or a level are gone. The trim walks the whole heap, so it runs on
// a worker thread (inline where there are none) and the frame never waits
// for it; a call while one is still under way is dropped.
#pragma once

namespace Vandelorp::Engine {

void ReturnFreedMemoryToSystem();
// Blocks until a trim under way has finished (tests and figures).
void WaitForFreedMemoryReturn();

}  // namespace Vandelorp::Engine
