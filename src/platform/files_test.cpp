/*
 * Runs the file calls against a real file system: creating, appending, replacing, reading, listing
 * and locking, and the making and removal of private temporary directories. Every test but the
 * last puts its files in a TempDir of its own, so no test depends on another's files. Failures
 * come back as results, so a result is normally asserted on before its value or error is taken;
 * the error code is then checked and, in places, the exact message.
 */
#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/dirs.h"
#include "testing/temp_dir.h"

namespace platform {
namespace {

using testsupport::ReadFileOrFail;
using testsupport::TempDir;

TEST(Files, CreateExclusiveRefusesAnExistingFileAndKeepsIt) {
  TempDir dir;
  const std::string path = dir.WriteFile("a.md", "first");
  auto again = CreateExclusive(path);
  ASSERT_FALSE(again);
  EXPECT_TRUE(base::HasCode(again.error(), std::errc::file_exists));
  EXPECT_EQ(again.error().message(), "open " + path + ": File exists");
  EXPECT_EQ(ReadFileOrFail(path), "first");
}

// More pieces than one write call takes, empty ones among them, come out as one text in order.
TEST(Files, WritePiecesWritesThemInOrderWhateverTheirNumber) {
  TempDir dir;
  const std::string path = dir.Join("pieces");
  std::vector<std::string> texts;
  std::string expected;
  for (int i = 0; i < 3000; ++i) {
    // Indexes 0, 7, 14 up to 2996 give 429 empty pieces; the other 2571 carry their index, so a
    // lost, repeated or swapped piece shows in the text.
    texts.push_back(i % 7 == 0 ? std::string() : std::to_string(i) + ",");
    expected += texts.back();
  }
  // The views point into texts, so they are made only once it has stopped growing: a reallocation
  // moves the strings, and short ones hold their characters inside themselves.
  const std::vector<std::string_view> pieces(texts.begin(), texts.end());
  auto file = CreateExclusive(path);
  ASSERT_TRUE(file);
  ASSERT_TRUE(file->WritePieces(pieces));
  ASSERT_TRUE(file->Close());
  auto written = ReadFile(path);
  ASSERT_TRUE(written);
  EXPECT_EQ(*written, expected);
}

TEST(Files, AppendNeverCreatesAFile) {
  TempDir dir;
  auto missing = OpenAppend(dir.Join("none.md"));
  ASSERT_FALSE(missing);
  EXPECT_TRUE(base::HasCode(missing.error(), std::errc::no_such_file_or_directory));
  EXPECT_FALSE(std::filesystem::exists(dir.Join("none.md")));
}

TEST(Files, AppendAddsAtTheEnd) {
  TempDir dir;
  const std::string path = dir.WriteFile("s.md", "a\n");
  auto file = OpenAppend(path);
  ASSERT_TRUE(file);
  ASSERT_TRUE(file->WriteOnce("b\n"));
  ASSERT_TRUE(file->Close());
  EXPECT_EQ(ReadFileOrFail(path), "a\nb\n");
}

TEST(Files, CreatedFilesAndDirectoriesGetTheirModes) {
  TempDir dir;
  // A fixed umask makes the modes below the same on every machine: 0777 less 022 is 0755, while
  // 0600 holds no bit that 022 clears. It is process-wide, so the old one is put back.
  const mode_t old_mask = ::umask(022);
  ASSERT_TRUE(CreateDirectories(dir.Join("x/y/z")));
  auto file = CreateExclusive(dir.Join("x/y/z/f"), 0600);
  ::umask(old_mask);
  ASSERT_TRUE(file);
  struct stat info {};
  ASSERT_EQ(::stat(dir.Join("x/y").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0755u);
  ASSERT_EQ(::stat(dir.Join("x/y/z/f").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  // Directories that already exist count as success, so callers need not look first.
  EXPECT_TRUE(CreateDirectories(dir.Join("x/y/z")));
}

TEST(Files, CreateDirectoriesFailsOverAFile) {
  TempDir dir;
  dir.WriteFile("plain", "");
  EXPECT_FALSE(CreateDirectories(dir.Join("plain/sub")));
}

TEST(Files, AtomicReplaceLeavesNoTempFileBehind) {
  TempDir dir;
  const std::string path = dir.WriteFile("todos.md", "old");
  ASSERT_TRUE(AtomicReplace(path, "new"));
  EXPECT_EQ(ReadFileOrFail(path), "new");
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    ++entries;
  }
  EXPECT_EQ(entries, 1);
  EXPECT_FALSE(AtomicReplace(dir.Join("missing-dir/file"), "x"));
}

TEST(Files, ReadFileReportsAMissingFile) {
  TempDir dir;
  auto missing = ReadFile(dir.Join("nope"));
  ASSERT_FALSE(missing);
  EXPECT_TRUE(base::HasCode(missing.error(), std::errc::no_such_file_or_directory));
}

TEST(Files, ReadsWholeFilesOfAnySize) {
  TempDir dir;
  const std::string large(200'000, 'x');
  for (const std::string& content : {std::string(), std::string("short"), large}) {
    const std::string path = dir.WriteFile("f", content);
    EXPECT_EQ(ReadFile(path).value(), content);
    EXPECT_EQ(ReadFileShared(path).value(), content);
  }
  // Opening a FIFO for reading normally blocks until a writer comes, and none does here, so a
  // reader that simply opened it would hang the test instead of failing it.
  ASSERT_EQ(::mkfifo(dir.Join("fifo").c_str(), 0644), 0);
  for (const auto& read : {ReadFile, ReadFileShared}) {
    auto fifo = read(dir.Join("fifo"));
    ASSERT_FALSE(fifo);
    EXPECT_EQ(fifo.error().message(), "open " + dir.Join("fifo") + ": not a regular file");
    auto directory = read(dir.path());
    ASSERT_FALSE(directory);
    EXPECT_TRUE(base::HasCode(directory.error(), std::errc::is_a_directory));
  }
}

TEST(Files, DirectoryListsRegularFilesFollowingLinksAndSkipsEverythingElse) {
  TempDir dir;
  dir.WriteFile("a.md", "");
  dir.WriteFile("b.txt", "");
  // d.md and fifo.md match the suffix but are not regular files, and a link counts as what it
  // points to: link.md is listed, dirlink.md and broken.md are not.
  std::filesystem::create_directories(dir.Join("d.md"));
  std::filesystem::create_symlink(dir.Join("a.md"), dir.Join("link.md"));
  std::filesystem::create_symlink(dir.Join("d.md"), dir.Join("dirlink.md"));
  std::filesystem::create_symlink(dir.Join("gone"), dir.Join("broken.md"));
  ASSERT_EQ(::mkfifo(dir.Join("fifo.md").c_str(), 0644), 0);
  auto opened = Directory::Open(dir.path());
  ASSERT_TRUE(opened) << opened.error().message();
  // Two listings from one open Directory: a directory's read position stays at the end after a
  // full pass, so the second must start over or it would come back empty.
  for (int listing = 0; listing < 2; ++listing) {
    auto names = opened->RegularFileNames(".md");
    ASSERT_TRUE(names) << names.error().message();
    std::sort(names->begin(), names->end());
    EXPECT_EQ(*names, (std::vector<std::string>{"a.md", "link.md"})) << listing;
  }

  auto missing = Directory::Open(dir.Join("none"));
  ASSERT_FALSE(missing);
  EXPECT_TRUE(base::HasCode(missing.error(), std::errc::no_such_file_or_directory));
  EXPECT_EQ(missing.error().message(), "open " + dir.Join("none") + ": No such file or directory");
}

// A listed file is read without a stat when one read settles it; every other case still reads
// whole files only, and refuses what is not one, as ReadFileShared does.
TEST(Files, DirectoryReadsListedFilesWholeAndRefusesAnythingElse) {
  TempDir dir;
  for (const size_t size : {size_t{0}, size_t{5}, size_t{16383}, size_t{16384}, size_t{200'000}}) {
    dir.WriteFile("f" + std::to_string(size), std::string(size, 'x'));
  }
  ASSERT_EQ(::mkfifo(dir.Join("fifo").c_str(), 0644), 0);
  std::filesystem::create_directories(dir.Join("sub"));
  auto opened = Directory::Open(dir.path());
  ASSERT_TRUE(opened) << opened.error().message();
  for (const size_t size : {size_t{0}, size_t{5}, size_t{16383}, size_t{16384}, size_t{200'000}}) {
    auto read = opened->ReadListedFileShared("f" + std::to_string(size));
    ASSERT_TRUE(read) << size << ": " << read.error().message();
    EXPECT_EQ(*read, std::string(size, 'x')) << size;
  }
  auto fifo = opened->ReadListedFileShared("fifo");
  ASSERT_FALSE(fifo);
  // Only the name was passed, yet the message carries the full path, so Directory has to supply
  // the part before it.
  EXPECT_EQ(fifo.error().message(), "open " + dir.Join("fifo") + ": not a regular file");
  auto sub = opened->ReadListedFileShared("sub");
  ASSERT_FALSE(sub);
  EXPECT_TRUE(base::HasCode(sub.error(), std::errc::is_a_directory));
  auto gone = opened->ReadListedFileShared("gone");
  ASSERT_FALSE(gone);
  EXPECT_EQ(gone.error().message(), "open " + dir.Join("gone") + ": No such file or directory");
}

// Children increment a counter file under the lock; without mutual exclusion some increments
// would be lost.
TEST(DirectoryLock, SerialisesProcesses) {
  TempDir dir;
  const std::string counter = dir.WriteFile("counter", "0");
  constexpr int kChildren = 8;
  constexpr int kRounds = 25;
  std::vector<pid_t> children;
  for (int c = 0; c < kChildren; ++c) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // Children leave through _exit, which runs no destructors and no test code after the loop, so
    // dir is left to the parent.
    if (pid == 0) {
      for (int r = 0; r < kRounds; ++r) {
        // The lock lives to the end of the round, so the read and the replace are one step to the
        // other children. Without it two could both read 7 and both write 8.
        auto lock = DirectoryLock::Acquire(dir.path());
        if (!lock) {
          ::_exit(2);
        }
        auto text = ReadFile(counter);
        if (!text || !AtomicReplace(counter, std::to_string(std::stoi(*text) + 1))) {
          ::_exit(3);
        }
      }
      ::_exit(0);
    }
    children.push_back(pid);
  }
  for (const pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // WEXITSTATUS means something only after a normal exit; 2 stands for a failed lock, 3 for a
    // failed read or replace.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  EXPECT_EQ(ReadFileOrFail(counter), std::to_string(kChildren * kRounds));
}

TEST(Dirs, PrivateTempDirIsOwnerOnlyAndRemovable) {
  auto made = MakePrivateTempDir("tavrin-dirs-test-");
  ASSERT_TRUE(made);
  struct stat info {};
  ASSERT_EQ(::stat(made->c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  ASSERT_TRUE(RemoveAll(*made));
  EXPECT_FALSE(std::filesystem::exists(*made));
  // Removing what is already gone succeeds, so cleanup can be repeated.
  EXPECT_TRUE(RemoveAll(*made));
}

}  // namespace
}  // namespace platform
