/*
 * Rounds the buffer inwards to whole pages and asks the kernel to back them; a failed call is
 * ignored, since the pages then fault in on first touch.
 */
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

#include "platform/populate.h"

namespace platform {

void PopulateForWriting(void* buffer, std::size_t size) {
#if defined(MADV_POPULATE_WRITE)
  constexpr std::size_t kAtLeast = std::size_t{64} * 1024;
  if (size < kAtLeast) {
    return;
  }
  char* const bytes = static_cast<char*>(buffer);
  const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  // With 4096-byte pages, 65536 bytes starting 100 into a page give 15 whole pages: start moves up
  // 3996, end back 100.
  const std::size_t before_start = reinterpret_cast<std::uintptr_t>(bytes) % page;
  char* const start = bytes + (before_start == 0 ? 0 : page - before_start);
  char* const end = bytes + size - reinterpret_cast<std::uintptr_t>(bytes + size) % page;
  if (start < end) {
    ::madvise(start, static_cast<std::size_t>(end - start), MADV_POPULATE_WRITE);
  }
#else
  (void)buffer;
  (void)size;
#endif
}

}  // namespace platform
