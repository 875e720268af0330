/*
 * Checks Execute from the outside, through RunCLI or with a hand-built Env, by comparing the
 * status, the output, the error block and the number of launcher calls.
 */
#include "cli/execute.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "cli/test_run.h"

namespace cli {
namespace {

// Either spelling, given alone, takes Execute's early return before the command tree is built, so
// the counting launcher must stay at zero.
TEST(Execute, VersionPrintsTheConfirmationAndNothingElse) {
  int launches = 0;
  const Launcher count = [&](Env&) {
    ++launches;
    return base::Status();
  };
  for (const std::string flag : {"--version", "-v"}) {
    const CapturedRun run = RunCLI({flag}, style::ColorProfile::kNoColor, count);
    ASSERT_TRUE(run.status.has_value()) << run.error_block;
    EXPECT_EQ(run.out, "tavrin\n  version: 1.0.0\n");
  }
  EXPECT_EQ(launches, 0);
}

TEST(Execute, BareCommandRunsTheLauncher) {
  int launches = 0;
  const CapturedRun run = RunCLI({}, style::ColorProfile::kNoColor, [&](Env&) {
    ++launches;
    return base::Status();
  });
  EXPECT_TRUE(run.status.has_value());
  EXPECT_EQ(launches, 1);
}

TEST(Execute, ParserErrorsBecomePlainErrorBlocksWithoutUsage) {
  const CapturedRun run = RunCLI({"status", "extra"});
  EXPECT_FALSE(run.status.has_value());
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.error_block, "Error\n  unknown command \"extra\" for \"tavrin status\"\n");
  EXPECT_EQ(RunCLI({"skill", "install"}).error_block, "Error\n  accepts 1 arg(s), received 0\n");
}

TEST(Execute, OutputThatCannotBeWrittenIsTheCommandsError) {
  // Opening /dev/full succeeds but writing to it fails with ENOSPC, so the error arises in
  // WriteOut and not while the test is set up.
  const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(full, 0);
  OutputStream out(full);
  OutputStream err;
  InputStream in;
  Env env(out, err, in);
  const base::Status status = Execute({"--version"}, env);
  ::close(full);
  ASSERT_FALSE(status.has_value());
  EXPECT_EQ(status.error().message(), "write output: No space left on device");
}

TEST(Execute, HiddenCommandsRunButStayOutOfHelp) {
  const CapturedRun run = RunCLI({"completion", "bash"});
  ASSERT_TRUE(run.status.has_value());
  EXPECT_NE(run.out.find("complete -o default -F _tavrin tavrin"), std::string::npos);
  // The run above proves that the command exists, so its absence here can only mean that the help
  // page leaves it out.
  EXPECT_EQ(RunCLI({"--help"}).out.find("completion"), std::string::npos);
}

}  // namespace
}  // namespace cli
