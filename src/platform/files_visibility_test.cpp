// Files that readers must see whole: created with their content at once, or appended under a
// lock that shared readers wait for.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "platform/files.h"
#include "testing/temp_dir.h"

namespace platform {
namespace {

using testsupport::ReadFileOrFail;
using testsupport::TempDir;

std::vector<std::string> Names(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    names.push_back(entry.path().filename().string());
  }
  // Sorted, because directory_iterator gives entries in no fixed order.
  std::sort(names.begin(), names.end());
  return names;
}

TEST(FilesVisibility, CreateWithContentMakesTheWholeFileOnceAndLeavesNoTempFile) {
  TempDir dir;
  const std::string path = dir.Join("s.md");
  ASSERT_TRUE(CreateExclusiveWithContent(path, "---\nwhole\n", 0640));
  EXPECT_EQ(ReadFileOrFail(path), "---\nwhole\n");
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  // The umask can be read only by setting it, so it is set to 0 and put back at once. Under 022
  // the expected mode is 0640, under 077 it is 0600.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_EQ(info.st_mode & 0777, 0640u & ~mask);

  const base::Status again = CreateExclusiveWithContent(path, "other");
  ASSERT_FALSE(again);
  EXPECT_TRUE(base::HasCode(again.error(), std::errc::file_exists));
  EXPECT_EQ(again.error().message(), "open " + path + ": File exists");
  EXPECT_EQ(ReadFileOrFail(path), "---\nwhole\n");
  // Neither the creation nor the refused second attempt may leave another entry behind.
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"s.md"});
}

TEST(FilesVisibility, SharedReadsAndLockedWritesExcludeEachOther) {
  TempDir dir;
  const std::string path = dir.WriteFile("s.md", "a\n");
  auto file = OpenAppend(path);
  ASSERT_TRUE(file);
  ASSERT_TRUE(file->Lock());
  // While the writer holds its lock, a shared lock cannot be had: ReadFileShared would wait.
  const int probe = ::open(path.c_str(), O_RDONLY);
  ASSERT_GE(probe, 0);
  // A flock lock belongs to the open file description, so this separate open conflicts with the
  // writer's even within one process. LOCK_NB makes the refusal immediate; a waiting call would
  // hang, as the same thread must release the lock.
  EXPECT_NE(::flock(probe, LOCK_SH | LOCK_NB), 0);
  ASSERT_TRUE(file->WriteOnce("b\n"));
  ASSERT_TRUE(file->Close());
  // Closing the writer's file gives up its lock, so the same attempt now succeeds.
  EXPECT_EQ(::flock(probe, LOCK_SH | LOCK_NB), 0);
  ::close(probe);
  auto content = ReadFileShared(path);
  ASSERT_TRUE(content);
  EXPECT_EQ(*content, "a\nb\n");
  EXPECT_TRUE(base::HasCode(ReadFileShared(dir.Join("none")).error(),
                            std::errc::no_such_file_or_directory));
}

}  // namespace
}  // namespace platform
