/*
 * Checks the search along a PATH value and the direct use of a name holding a slash, with small
 * script files whose permission bits decide the outcome. Nothing is executed: the result is a path
 * or an error message.
 */
#include "platform/find_program.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "testing/temp_dir.h"

namespace platform {
namespace {

using testsupport::TempDir;

std::string WriteProgram(const TempDir& dir, const std::string& name, int mode) {
  const std::string path = dir.WriteFile(name, "#!/bin/sh\n");
  ::chmod(path.c_str(), static_cast<mode_t>(mode));
  return path;
}

TEST(FindProgram, TakesTheFirstExecutableFileAlongThePath) {
  TempDir first;
  TempDir second;
  TempDir third;
  WriteProgram(first, "ed", 0644);
  const std::string wanted = WriteProgram(second, "ed", 0755);
  WriteProgram(third, "ed", 0755);
  // The first ed lacks execute permission and the "::" holds an empty entry; both are passed over.
  // The third also qualifies, so finding the second shows that order decides.
  auto found = FindProgram("ed", first.path() + "::" + second.path() + ":" + third.path());
  ASSERT_TRUE(found) << found.error().message();
  EXPECT_EQ(*found, wanted);
}

TEST(FindProgram, RefusesDirectoriesMissingNamesAndNonExecutablePaths) {
  TempDir dir;
  std::filesystem::create_directories(dir.Join("sub/ed"));
  const std::string plain = WriteProgram(dir, "notes", 0644);
  // A directory named ed is refused even where it can be searched, as only regular files count. An
  // empty search path finds nothing, and a name with a slash ignores it.
  const struct {
    std::string name;
    std::string search_path;
    std::string message;
  } cases[] = {
      {"ed", dir.Join("sub"), "ed: executable file not found in $PATH"},
      {"missing", dir.path(), "missing: executable file not found in $PATH"},
      {"notes", "", "notes: executable file not found in $PATH"},
      {plain, dir.path(), plain + ": not an executable file"},
      {dir.Join("sub/ed"), "", dir.Join("sub/ed") + ": not an executable file"},
  };
  for (const auto& c : cases) {
    auto found = FindProgram(c.name, c.search_path);
    ASSERT_FALSE(found) << c.name;
    EXPECT_EQ(found.error().message(), c.message);
  }
}

TEST(FindProgram, AcceptsAPathToAnExecutable) {
  TempDir dir;
  const std::string program = WriteProgram(dir, "ed", 0700);
  auto found = FindProgram(program, "");
  ASSERT_TRUE(found) << found.error().message();
  EXPECT_EQ(*found, program);
}

}  // namespace
}  // namespace platform
