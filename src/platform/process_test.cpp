/*
 * Runs real shell commands and small programs through RunCaptured and RunAttached and checks what
 * comes back: output, exit status or a start error.
 */
#include "platform/process.h"

#include <gtest/gtest.h>

#include "testing/temp_dir.h"

namespace platform {
namespace {

TEST(Process, CapturesBothStreamsAndTheExitCode) {
  // A nonzero exit still counts as a successful run, so the code 3 arrives in the result.
  auto run = RunCaptured({"sh", "-c", "printf out; printf err >&2; exit 3"});
  ASSERT_TRUE(run);
  EXPECT_EQ(run->out, "out");
  EXPECT_EQ(run->err, "err");
  EXPECT_EQ(run->exit_code, 3);
}

TEST(Process, LargeOutputOnBothStreamsDoesNotDeadlock) {
  // 300000 bytes overfill a default Linux pipe (64 KiB), so the child stalls unless both streams
  // are drained while it runs.
  auto run = RunCaptured({"sh", "-c", "head -c 300000 /dev/zero; head -c 300000 /dev/zero >&2"});
  ASSERT_TRUE(run);
  EXPECT_EQ(run->out.size(), 300000u);
  EXPECT_EQ(run->err.size(), 300000u);
}

TEST(Process, FeedsInputAndOverridesTheEnvironment) {
  ProcessOptions options;
  options.input = "typed\n";
  options.extra_env = {"TAVRIN_PROBE=yes", "HOME=/nowhere"};
  auto run = RunCaptured({"sh", "-c", "read line; echo \"$line $TAVRIN_PROBE $HOME\""}, options);
  ASSERT_TRUE(run);
  EXPECT_EQ(run->out, "typed yes /nowhere\n");
}

TEST(Process, StandardInputIsEmptyWithoutInput) {
  // cat ends only at end of file, so inherited input could leave it waiting.
  auto run = RunCaptured({"cat"});
  ASSERT_TRUE(run);
  EXPECT_EQ(run->out, "");
}

TEST(Process, RunsInTheGivenDirectory) {
  testsupport::TempDir dir;
  ProcessOptions options;
  options.cwd = dir.path();
  auto run = RunCaptured({"pwd", "-P"}, options);
  ASSERT_TRUE(run);
  EXPECT_EQ(run->out, dir.path() + "\n");
}

TEST(Process, AMissingProgramIsAStartFailure) {
  // The first name is searched for on PATH; the second holds a slash and is used as it stands.
  for (const char* program : {"tavrin-no-such-program", "/no/such/dir/program"}) {
    auto run = RunCaptured({program});
    ASSERT_FALSE(run) << program;
    ASSERT_NE(base::As<StartFailure>(run.error()), nullptr);
    EXPECT_EQ(base::As<StartFailure>(run.error())->program, program);
    EXPECT_TRUE(base::HasCode(run.error(), std::errc::no_such_file_or_directory));
    EXPECT_FALSE(RunAttached({program}));
  }
}

TEST(Process, RunAttachedReturnsTheExitStatus) {
  auto run = RunAttached({"sh", "-c", "exit 7"});
  ASSERT_TRUE(run);
  EXPECT_EQ(*run, 7);
}

}  // namespace
}  // namespace platform
