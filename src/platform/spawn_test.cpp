#include "platform/spawn.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "testing/temp_dir.h"

extern char** environ;

namespace platform {
namespace {

// The ways a child is started: waiting until its program runs, through clone3 where it can or
// posix_spawn, or without waiting (its program's errno then known when it is reaped).
enum class Way { kStart, kPosixSpawn, kLaunch };

struct Started {
  int err = 0;
  int exit_code = -1;
  std::string out;
};

// Runs argv the way given with setup's standard output going to a pipe read back here.
Started RunWith(Way way, std::vector<std::string> argv, ChildSetup setup) {
  int out[2];
  EXPECT_EQ(::pipe2(out, O_CLOEXEC), 0);
  setup.streams.push_back({out[1], STDOUT_FILENO});
  std::vector<char*> c_argv;
  c_argv.reserve(argv.size() + 1);
  for (std::string& arg : argv) {
    c_argv.push_back(arg.data());
  }
  c_argv.push_back(nullptr);
  pid_t pid = 0;
  LaunchedChild launched;
  Started started;
  switch (way) {
    case Way::kStart:
      started.err = StartChild(c_argv.data(), environ, setup, &pid);
      break;
    case Way::kPosixSpawn:
      started.err = StartChildWithPosixSpawn(c_argv.data(), environ, setup, &pid);
      break;
    case Way::kLaunch:
      started.err = LaunchChild(c_argv.data(), environ, setup, &launched);
      break;
  }
  ::close(out[1]);
  char buffer[4096];
  ssize_t n = 0;
  while ((n = ::read(out[0], buffer, sizeof buffer)) > 0) {
    started.out.append(buffer, static_cast<size_t>(n));
  }
  ::close(out[0]);
  if (started.err != 0) {
    return started;
  }
  int status = 0;
  if (way == Way::kLaunch) {
    status = launched.Reap(&started.err);
  } else {
    ::waitpid(pid, &status, 0);
  }
  if (started.err == 0) {
    started.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  return started;
}

// The mask of one line of /proc/self/status ("SigIgn:\t0000000000001000").
uint64_t StatusMask(const std::string& status, const std::string& field) {
  const size_t at = status.find(field + ":\t");
  return at == std::string::npos
             ? ~uint64_t{0}
             : std::stoull(status.substr(at + field.size() + 2, 16), nullptr, 16);
}

uint64_t Bit(int sig) {
  return uint64_t{1} << (sig - 1);
}

class StartChildTest : public ::testing::TestWithParam<Way> {};

// Every way of starting a child gives it the same setup: the working directory, standard input
// from /dev/null, nothing blocked, the signals asked for back at their defaults and the other
// ignored ones still ignored.
TEST_P(StartChildTest, GivesTheChildItsSetup) {
  testsupport::TempDir dir;
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction old_int {};
  struct sigaction old_usr2 {};
  ::sigaction(SIGINT, &ignore, &old_int);
  ::sigaction(SIGUSR2, &ignore, &old_usr2);
  ChildSetup setup;
  setup.default_signals = {SIGINT};
  setup.cwd = dir.path();
  setup.streams = {{ChildSetup::kDevNull, STDIN_FILENO}};
  const Started started =
      RunWith(GetParam(), {"sh", "-c", "pwd -P; wc -c; cat /proc/self/status"}, setup);
  ::sigaction(SIGINT, &old_int, nullptr);
  ::sigaction(SIGUSR2, &old_usr2, nullptr);
  ASSERT_EQ(started.err, 0);
  EXPECT_EQ(started.exit_code, 0);
  EXPECT_EQ(started.out.substr(0, started.out.find('\n') + 1), dir.path() + "\n");
  EXPECT_NE(started.out.find("\n0\n"), std::string::npos) << started.out;
  EXPECT_EQ(StatusMask(started.out, "SigBlk"), 0u);
  const uint64_t ignored = StatusMask(started.out, "SigIgn");
  EXPECT_EQ(ignored & Bit(SIGINT), 0u);
  EXPECT_NE(ignored & Bit(SIGUSR2), 0u);
}

// A program that cannot run is an error of the start, found on PATH or named by its path; a
// launched child's once it is reaped.
TEST_P(StartChildTest, AProgramThatCannotRunIsItsErrno) {
  testsupport::TempDir dir;
  const std::string plain = dir.WriteFile("plain", "not a program\n");
  EXPECT_EQ(RunWith(GetParam(), {"tavrin-no-such-program"}, {}).err, ENOENT);
  EXPECT_EQ(RunWith(GetParam(), {""}, {}).err, ENOENT);
  EXPECT_EQ(RunWith(GetParam(), {dir.Join("missing")}, {}).err, ENOENT);
  EXPECT_EQ(RunWith(GetParam(), {plain}, {}).err, EACCES);
  ChildSetup elsewhere;
  elsewhere.cwd = dir.Join("missing");
  EXPECT_EQ(RunWith(GetParam(), {"true"}, elsewhere).err, ENOENT);
  EXPECT_EQ(RunWith(GetParam(), {"sh", "-c", "exit 4"}, {}).exit_code, 4);
}

// A launched child runs beside this thread, in its memory: its failed calls must not be seen in
// this thread's errno.
TEST(LaunchChildTest, LeavesThisThreadsErrnoAlone) {
  std::string name = "tavrin-no-such-program";
  char* const argv[] = {name.data(), nullptr};
  const ChildSetup setup;
  LaunchedChild child;
  errno = EDOM;
  ASSERT_EQ(LaunchChild(argv, environ, setup, &child), 0);
  int exec_error = 0;
  child.Reap(&exec_error);
  EXPECT_EQ(exec_error, ENOENT);
  EXPECT_EQ(errno, EDOM);
}

INSTANTIATE_TEST_SUITE_P(EveryWay, StartChildTest,
                         ::testing::Values(Way::kStart, Way::kPosixSpawn, Way::kLaunch));

}  // namespace
}  // namespace platform
