// The terminal input decoder fed the input in reads whose sizes and gaps come from the input.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "term/decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  term::Decoder decoder;
  term::TimePoint now{};
  size_t pos = 0;
  // Each read: one byte for its length (1 to 16) and the gap before it in milliseconds, then
  // the bytes.
  while (pos < size) {
    const uint8_t control = data[pos++];
    const size_t length = std::min<size_t>((control & 0x0FU) + 1U, size - pos);
    now += std::chrono::milliseconds((control >> 4U) * 5U);
    (void)decoder.Feed(std::string_view(reinterpret_cast<const char*>(data + pos), length), now);
    pos += length;
  }
  (void)decoder.Expire(now + term::Decoder::kEscTimeout);
  return 0;
}
