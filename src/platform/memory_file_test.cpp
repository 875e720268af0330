#include "platform/memory_file.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/process.h"

namespace platform {
namespace {

std::string Text(MemoryFile& file) {
  base::Result<std::span<char>> map = file.Map();
  EXPECT_TRUE(map) << map.error().message();
  return map ? std::string(map->data(), map->size()) : std::string();
}

// A child writes after what was there before it started, the standard error is still captured,
// and what is appended after a truncation follows the kept bytes without a gap.
TEST(MemoryFile, AChildsOutputFollowsWhatWasWrittenAndTruncationKeepsAppendsContiguous) {
  base::Result<MemoryFile> file = MemoryFile::Create("test");
  ASSERT_TRUE(file) << file.error().message();
  EXPECT_EQ(Text(*file), "");
  ASSERT_TRUE(file->Append("room "));
  ProcessOptions options;
  options.stdout_fd = file->fd();
  // More than a pipe holds, so a child that waited for a reader would never end.
  auto run = RunCaptured(
      {"sh", "-c", "printf 'child\\n\\n'; head -c 300000 /dev/zero | tr '\\0' x; printf e >&2"},
      options);
  ASSERT_TRUE(run);
  EXPECT_EQ(run->out, "");
  EXPECT_EQ(run->err, "e");
  const std::string written = Text(*file);
  EXPECT_EQ(written.size(), 5 + 7 + 300000u);
  EXPECT_TRUE(written.starts_with("room child\n\nxxx")) << written.substr(0, 20);

  ASSERT_TRUE(file->Truncate(11));
  ASSERT_TRUE(file->Append("tail"));
  EXPECT_EQ(Text(*file), "room child\ntail");

  // The mapping writes through to the file.
  base::Result<std::span<char>> map = file->Map();
  ASSERT_TRUE(map);
  (*map)[0] = 'R';
  EXPECT_EQ(Text(*file), "Room child\ntail");
}

}  // namespace
}  // namespace platform
