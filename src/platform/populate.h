#pragma once

#include <cstddef>

namespace platform {

// Has the system back the whole pages of a large buffer about to be written, in one call: a page
// faulted in on first touch costs about twice as much. Buffers under 64 KB, and systems without
// the call (Linux before 5.14), are left to fault. The buffer's contents are unchanged.
void PopulateForWriting(void* buffer, std::size_t size);

}  // namespace platform
