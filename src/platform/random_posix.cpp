#include <sys/random.h>

#include <cerrno>
#include <system_error>

#include "platform/random.h"

namespace platform {

base::Result<std::string> SecureRandomBytes(size_t n) {
  std::string bytes(n, '\0');
  size_t filled = 0;
  while (filled < n) {
    // getrandom(2) draws from the kernel's pool without a file descriptor; a request over 256
    // bytes may return fewer bytes, and a signal may interrupt it, so it is called until full.
    const ssize_t got = ::getrandom(bytes.data() + filled, n - filled, 0);
    if (got < 0) {
      if (errno == EINTR) {
        continue;
      }
      const std::error_code code(errno, std::generic_category());
      return base::Error::FromCode("getrandom: " + code.message(), code);
    }
    filled += static_cast<size_t>(got);
  }
  return bytes;
}

}  // namespace platform
