#pragma once

#include <cstddef>
#include <string>

#include "base/result.h"

namespace platform {

// n bytes from the operating system's cryptographically secure random source; the error carries
// the errno as its code, with the message "getrandom: <system text>".
base::Result<std::string> SecureRandomBytes(size_t n);

}  // namespace platform
