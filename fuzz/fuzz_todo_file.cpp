// The todo file reader; what it accepts is written back and must read again.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "todo/todo_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto items = todo::DecodeTodoFile(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!items) {
    return 0;
  }
  if (!todo::DecodeTodoFile(todo::EncodeTodoFile(*items))) {
    std::abort();
  }
  return 0;
}
