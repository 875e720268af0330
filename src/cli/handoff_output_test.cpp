/*
 * Tests the choice, display and creation of handoff files. The path tests run on made-up absolute
 * paths and touch no files, so they are plain tables of input and expected text. The writing tests
 * work in a temporary directory and check both the returned message and what is left on disk,
 * since a refused or failed write must neither alter an existing file nor leave a partial one.
 */
#include "cli/handoff_output.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>

#include "testing/temp_dir.h"

namespace cli {
namespace {

namespace fs = std::filesystem;

// The accepted names show that blanks around a name are trimmed and that ".md" is added even to a
// name that already ends in it. A single dot inside a name is fine, two in a row are not.
TEST(ResolveHandoffOutputPath, NamesAFileInTheHandoffDirectory) {
  const struct {
    std::string output;
    std::string path;
  } cases[] = {
      {"", "/repo/.tavrin/handoffs/2025-03-14T093015Z.md"},
      {"review", "/repo/.tavrin/handoffs/review.md"},
      {"  review.md\t", "/repo/.tavrin/handoffs/review.md.md"},
      {"v1.2", "/repo/.tavrin/handoffs/v1.2.md"},
  };
  for (const auto& c : cases) {
    base::Result<std::string> path =
        resolveHandoffOutputPath("/repo", "2025-03-14T093015Z", c.output);
    ASSERT_TRUE(path) << path.error().message();
    EXPECT_EQ(*path, c.path);
  }
  const std::string invalid = "handoff: invalid filename: path separators or '..' not allowed";
  const struct {
    std::string output;
    std::string message;
  } refused[] = {
      {" ", "handoff: filename cannot be empty"},
      {"../x", invalid},
      {"a/b", invalid},
      {"a\\b", invalid},
      {"x..y", invalid},
      {"/abs", invalid},
  };
  // The session ID plays no part here, as it is used only for an empty output.
  for (const auto& c : refused) {
    base::Result<std::string> path = resolveHandoffOutputPath("/repo", "id", c.output);
    ASSERT_FALSE(path) << c.output;
    EXPECT_EQ(path.error().message(), c.message);
  }
}

// The cases cover the borders: a trailing slash on root or home changes nothing, "/repository" is
// not below "/repo", and the root itself is not below the root, so with no home it is shown
// unchanged.
TEST(DisplayHandoffPath, RelativeToTheRepositoryThenHome) {
  const struct {
    std::string path;
    std::string root;
    std::string home;
    std::string shown;
  } cases[] = {
      {"/repo/.tavrin/handoffs/x.md", "/repo", "/home/u", ".tavrin/handoffs/x.md"},
      {"/repo/.tavrin/handoffs/x.md", "/repo/", "", ".tavrin/handoffs/x.md"},
      {"/home/u/notes/x.md", "/repo", "/home/u", "~/notes/x.md"},
      {"/home/u", "/repo", "/home/u/", "~"},
      {"/repository/x.md", "/repo", "/home/u", "/repository/x.md"},
      {"/repo", "/repo", "", "/repo"},
      {"/elsewhere/x.md", "/repo", "", "/elsewhere/x.md"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(displayHandoffPath(c.path, c.root, c.home), c.shown) << c.path;
  }
}

TEST(SamePath, ComparesCleanAbsolutePaths) {
  EXPECT_TRUE(samePath("/a/b/../c", "/a/c/"));
  EXPECT_FALSE(samePath("/a/b", "/a/c"));
}

TEST(WriteHandoffFile, CreatesParentsAndNeverReplaces) {
  testsupport::TempDir dir;
  const std::string path = dir.Join("a/b/handoff.md");
  ASSERT_TRUE(writeHandoffFile(path, {"first\n"}));
  EXPECT_EQ(testsupport::ReadFileOrFail(path), "first\n");
  EXPECT_TRUE(fs::is_directory(dir.Join("a/b")));

  // The second text differs from the first, so an overwrite would show up in the content read back
  // below.
  base::Status again = writeHandoffFile(path, {"second\n"});
  ASSERT_FALSE(again);
  EXPECT_EQ(again.error().message(), "handoff: file already exists: " + path);
  EXPECT_EQ(testsupport::ReadFileOrFail(path), "first\n");

  const std::string link = dir.Join("a/b/link.md");
  // The link's target does not exist. A check that followed the link would find nothing in the
  // way, and creating the file could then make the target, which the last expectation rules out.
  fs::create_symlink(dir.Join("missing"), link);
  base::Status through_link = writeHandoffFile(link, {"x"});
  ASSERT_FALSE(through_link);
  EXPECT_EQ(through_link.error().message(), "handoff: file already exists: " + link);
  EXPECT_FALSE(fs::exists(dir.Join("missing")));

  // A regular file stands where a parent directory is needed, so the failure comes from creating
  // directories, before any output file is made.
  dir.WriteFile("file", "");
  base::Status under_file = writeHandoffFile(dir.Join("file/x.md"), {"x"});
  ASSERT_FALSE(under_file);
  EXPECT_TRUE(under_file.error().message().starts_with("handoff: create output directory: "));
}

TEST(WriteHandoffFile, RemovesAFileItCouldNotWriteWhole) {
  testsupport::TempDir dir;
  const std::string path = dir.Join("handoff.md");
  // A file size limit makes the write stop short, as a full disk would.
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Writing past the limit raises SIGXFSZ, which by default ends the process; with the signal
  // ignored, the write fails with an error instead.
  auto* previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // Only the soft limit is lowered, so it can be raised again without privileges. Four of the 23
  // bytes fit, which leaves a partial file to be removed.
  small.rlim_cur = 4;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  base::Status written = writeHandoffFile(path, {"longer than four bytes\n"});
  // The limit and the signal handler apply to the whole process, so both are restored before an
  // assertion can leave the test early.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  ASSERT_FALSE(written);
  EXPECT_TRUE(written.error().message().starts_with("handoff: write output file: "))
      << written.error().message();
  // The one cause is the write error that was wrapped.
  ASSERT_EQ(written.error().causes().size(), 1u);
  EXPECT_FALSE(fs::exists(path));
}

}  // namespace
}  // namespace cli
