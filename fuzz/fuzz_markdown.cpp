// The Markdown renderer: any text at a width taken from its first byte, in 256 colours.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "markdown/render.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) {
    return 0;
  }
  markdown::Options options;
  options.width = data[0] % 100;
  (void)markdown::Render(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1),
                         options);
  return 0;
}
