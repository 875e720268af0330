#include "platform/populate.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

// Backing the pages of a buffer, at any offset into a page and of any size, leaves what it holds
// as it was.
TEST(Populate, LeavesTheBufferAsItWas) {
  std::string buffer(300'000, '\0');
  for (std::size_t i = 0; i < buffer.size(); ++i) {
    buffer[i] = static_cast<char>('a' + i % 26);
  }
  const std::string before = buffer;
  for (const std::size_t offset : {std::size_t{0}, std::size_t{1}, std::size_t{4095}}) {
    for (const std::size_t size : {std::size_t{10}, std::size_t{65536}, std::size_t{200'001}}) {
      PopulateForWriting(buffer.data() + offset, size);
      EXPECT_EQ(buffer, before) << offset << " " << size;
    }
  }
}

}  // namespace
}  // namespace platform
