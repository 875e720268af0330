/*
 * Checks the git queries by running real git in temporary repositories, and the error helpers on
 * fixed strings. The GitTest fixture first shuts out the machine's own git configuration, so
 * results depend on what each test sets up. Identity tests pass a lookup backed by a map, which
 * spares them from changing real environment variables. The last test has to change PATH, so it
 * forks and the child reports back through its exit status.
 */
#include "git/git.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>

#include "platform/process.h"
#include "testing/temp_dir.h"
#include "testing/temp_repo.h"

namespace git {
namespace {

// Spelled out again because the originals in git.cpp sit in an unnamed namespace; a change of
// wording there must be made here too.
constexpr const char* kNotRepository =
    "you are not inside a git repository. Run tavrin from the root of a git repo to use "
    ".tavrin/sessions/.";
constexpr const char* kNoIdentity =
    "author identity is not configured. Set git config user.name/user.email or set "
    "TAVRIN_AUTHOR_NAME and TAVRIN_AUTHOR_EMAIL.";

// Every git this test process starts ignores the user's and the system's configuration and
// never looks for a repository above the temp directories.
class GitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::IsolateGitInThisProcess(home_.path());
    ::setenv("GIT_CEILING_DIRECTORIES",
             std::filesystem::path(outside_.path()).parent_path().c_str(), 1);
  }

  testsupport::TempDir home_;
  // For an outside_ at /tmp/x the ceiling is /tmp: git looks in /tmp/x itself and stops there, so
  // a repository at /tmp or above cannot give the tests that expect none a root.
  testsupport::TempDir outside_;
};

// An environment lookup that sees only the given variables.
EnvLookup Env(std::map<std::string, std::string> vars) {
  // The map is moved into the lambda, so the returned lookup owns it and outlives this call.
  return [vars = std::move(vars)](const char* name) {
    const auto found = vars.find(name);
    return found == vars.end() ? std::string() : found->second;
  };
}

TEST_F(GitTest, RunGitTrimsBothOutputsAndReportsTheExitStatus) {
  testsupport::TempRepo repo;
  GitRun ok = runGit({"rev-parse", "--show-toplevel"}, repo.root());
  ASSERT_TRUE(ok.status) << ok.status.error().message();
  // git ends the path with a newline, so equality holds only after the trim.
  EXPECT_EQ(ok.out, repo.root());

  GitRun failed = runGit({"rev-parse", "--verify", "no-such-ref"}, repo.root());
  ASSERT_FALSE(failed.status);
  EXPECT_EQ(failed.status.error().message(), "exit status 128");
  EXPECT_EQ(failed.err, "fatal: Needed a single revision");
  EXPECT_FALSE(gitUnavailableError(failed.status.error()));
}

TEST_F(GitTest, RepoRootAndBranchOfAFreshRepositoryWithoutCommits) {
  testsupport::TempRepo repo;
  std::filesystem::create_directories(repo.Join("a/b"));
  base::Result<std::string> root = RepoRoot(repo.Join("a/b"));
  ASSERT_TRUE(root) << root.error().message();
  EXPECT_EQ(*root, repo.root());
  // Without a commit HEAD already names its branch, and git branch --show-current prints that
  // name.
  base::Result<std::string> branch = CurrentBranch(repo.root());
  ASSERT_TRUE(branch) << branch.error().message();
  EXPECT_EQ(*branch, "main");
}

TEST_F(GitTest, DetachedHeadHasNoBranch) {
  testsupport::TempRepo repo;
  repo.WriteFile("f.txt", "x\n");
  repo.CommitAll("first");
  repo.Git({"checkout", "-q", "--detach"});
  base::Result<std::string> branch = CurrentBranch(repo.root());
  ASSERT_FALSE(branch);
  EXPECT_EQ(branch.error().message(),
            "no git branch found. tavrin requires a named git branch (detached HEAD is not "
            "supported). Run \"git checkout -b <branch>\" to create one.");
}

TEST_F(GitTest, OutsideARepositoryBothQueriesSaySo) {
  base::Result<std::string> root = RepoRoot(outside_.path());
  ASSERT_FALSE(root);
  EXPECT_EQ(root.error().message(), kNotRepository);
  base::Result<std::string> branch = CurrentBranch(outside_.path());
  ASSERT_FALSE(branch);
  EXPECT_EQ(branch.error().message(), kNotRepository);
}

TEST(GitErrors, NotARepositoryIsRecognisedInAnyCase) {
  EXPECT_TRUE(isNotRepository("fatal: not a git repository (or any of the parent directories)"));
  EXPECT_TRUE(isNotRepository("FATAL: NOT A GIT REPOSITORY"));
  EXPECT_TRUE(isNotRepository("Fatal: Not A Git Repository: '/x'"));
  // Shares "fatal: not a" with the matching texts, so a shorter search phrase would fail here.
  EXPECT_FALSE(isNotRepository("fatal: not a valid object name"));
  EXPECT_EQ(
      repoCommandError("RepoRoot", "fatal: Not a Git Repository", base::Error("exit status 128"))
          .message(),
      kNotRepository);
}

TEST(GitErrors, CommandFailureAddsTheErrorInParenthesesOnlyAfterStderr) {
  const base::Error exit_status("exit status 1");
  EXPECT_EQ(commandFailure("", exit_status), "exit status 1");
  EXPECT_EQ(commandFailure("fatal: bad", exit_status), "fatal: bad (exit status 1)");
  EXPECT_EQ(repoCommandError("CurrentBranch", "fatal: bad", exit_status).message(),
            "CurrentBranch: git command failed: fatal: bad (exit status 1)");
}

TEST_F(GitTest, ASilentFailureIsDescribedWithoutParentheses) {
  testsupport::TempRepo repo;
  // With --quiet, rev-parse exits 1 without a message, leaving only the exit status to report.
  GitRun run = runGit({"rev-parse", "--verify", "--quiet", "no-such-ref"}, repo.root());
  ASSERT_FALSE(run.status);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(repoCommandError("RepoRoot", run.err, run.status.error()).message(),
            "RepoRoot: git command failed: exit status 1");
}

TEST_F(GitTest, ConfigValueIsEmptyWhenUnsetAndAnErrorWhenGitComplains) {
  testsupport::TempRepo repo;
  EXPECT_EQ(*gitConfigValue("user.name", repo.root()), "Test Author");
  EXPECT_EQ(*gitConfigValue("tavrin.unset", repo.root()), "");
  // git exits 1 here as for an unset key; the text on stderr is what makes it an error.
  base::Result<std::string> invalid = gitConfigValue("nodot", repo.root());
  ASSERT_FALSE(invalid);
  EXPECT_EQ(invalid.error().message(),
            "git config nodot failed: error: key does not contain a section: nodot "
            "(exit status 1)");
}

TEST_F(GitTest, GitIdentityWinsOverTheEnvironment) {
  testsupport::TempRepo repo;
  base::Result<Identity> identity = AuthorIdentity(
      repo.root(), Env({{"TAVRIN_AUTHOR_NAME", "Env"}, {"TAVRIN_AUTHOR_EMAIL", "env@x"}}));
  ASSERT_TRUE(identity) << identity.error().message();
  EXPECT_EQ(identity->name, "Test Author");
  EXPECT_EQ(identity->email, "test@example.com");
}

TEST_F(GitTest, EachIdentityFieldFallsBackOnItsOwnVariable) {
  testsupport::TempRepo repo;
  repo.Git({"config", "--unset", "user.name"});
  base::Result<Identity> name_from_env =
      AuthorIdentity(repo.root(), Env({{"TAVRIN_AUTHOR_NAME", "  Env Name \t"}}));
  ASSERT_TRUE(name_from_env) << name_from_env.error().message();
  EXPECT_EQ(name_from_env->name, "Env Name");
  EXPECT_EQ(name_from_env->email, "test@example.com");

  repo.Git({"config", "--unset", "user.email"});
  base::Result<Identity> only_name =
      AuthorIdentity(repo.root(), Env({{"TAVRIN_AUTHOR_NAME", "  Env Name  "}}));
  ASSERT_TRUE(only_name) << only_name.error().message();
  EXPECT_EQ(only_name->name, "Env Name");
  EXPECT_EQ(only_name->email, "");

  // Three blanks trim to nothing, and both git reads succeed as unset, so the general message is
  // expected and not a read error.
  base::Result<Identity> none = AuthorIdentity(repo.root(), Env({{"TAVRIN_AUTHOR_NAME", "   "}}));
  ASSERT_FALSE(none);
  EXPECT_EQ(none.error().message(), kNoIdentity);
}

TEST_F(GitTest, FailedConfigQueriesAreReportedOnlyWithoutAFallback) {
  testsupport::TempRepo repo;
  // The section header is never closed, so both config reads fail; the name's error is the one
  // reported.
  repo.WriteFile(".git/config", "[broken\n");
  base::Result<Identity> none = AuthorIdentity(repo.root(), Env({}));
  ASSERT_FALSE(none);
  EXPECT_TRUE(none.error().message().starts_with(
      "read git config user.name: git config user.name failed: fatal: bad config line 1"))
      << none.error().message();
  EXPECT_FALSE(isGitUnavailable(none.error()));

  // One field from the environment is enough to hide both failed reads.
  base::Result<Identity> fallback =
      AuthorIdentity(repo.root(), Env({{"TAVRIN_AUTHOR_EMAIL", "env@example.com"}}));
  ASSERT_TRUE(fallback) << fallback.error().message();
  EXPECT_EQ(fallback->name, "");
  EXPECT_EQ(fallback->email, "env@example.com");
}

TEST(GitErrors, OnlyAStartFailureMeansGitIsUnavailable) {
  // A program that does not exist gives a real StartFailure without touching PATH.
  base::Result<platform::ProcessOutput> missing =
      platform::RunCaptured({"tavrin-no-such-program-xyz"});
  ASSERT_FALSE(missing);
  const base::Error wrapped = base::Wrap(missing.error(), "RepoRoot");
  const std::optional<base::Error> unavailable = gitUnavailableError(wrapped);
  ASSERT_TRUE(unavailable);
  EXPECT_EQ(unavailable->message(), kGitUnavailableMessage);
  EXPECT_TRUE(isGitUnavailable(base::Wrap(*unavailable, "open")));
  EXPECT_FALSE(gitUnavailableError(base::Error("exit status 1")));
  // The same text without the GitUnavailable payload does not count: the payload decides, not the
  // message.
  EXPECT_FALSE(isGitUnavailable(base::Error(std::string(kGitUnavailableMessage))));
}

// The search path is emptied in a child process so this process keeps its own.
TEST_F(GitTest, WithoutGitOnThePathEveryQuerySaysGitIsUnavailable) {
  // Set up before the fork, while PATH still leads to git.
  testsupport::TempRepo repo;
  testsupport::TempDir empty_path;
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  // The child must leave through _exit: returning would run the rest of the test program a second
  // time and run destructors on temporary directories the parent still uses.
  if (pid == 0) {
    ::setenv("PATH", empty_path.path().c_str(), 1);
    // A usable name is offered, yet AuthorIdentity must fail before it falls back on it.
    const EnvLookup identity_env = Env({{"TAVRIN_AUTHOR_NAME", "Env"}});
    const base::Result<std::string> root = RepoRoot(repo.root());
    const base::Result<std::string> branch = CurrentBranch(repo.root());
    const base::Result<Identity> identity = AuthorIdentity(repo.root(), identity_env);
    int failures = 0;
    // A null pointer marks a query that succeeded, which counts as a failure here; the exit status
    // is thus the number of wrong queries, 0 to 3.
    for (const base::Error* err :
         {root ? nullptr : &root.error(), branch ? nullptr : &branch.error(),
          identity ? nullptr : &identity.error()}) {
      failures +=
          err == nullptr || !isGitUnavailable(*err) || err->message() != kGitUnavailableMessage ? 1
                                                                                                : 0;
    }
    ::_exit(failures);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  // A child killed by a signal has no exit status to read.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "queries not reporting gitUnavailable";
}

}  // namespace
}  // namespace git
