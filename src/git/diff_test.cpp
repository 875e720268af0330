/*
 * The working-tree diff runs here against real temporary repositories, and the tests check its
 * text, its errors and what it leaves behind. Commits get fixed dates, so the instant passed to a
 * diff decides which commit becomes its base. Diff is for runs that must succeed and DiffIn for
 * those that may fail; both end in the same check for leftover temporary files. FailingGitTest
 * puts a shell script named git first on PATH to make a chosen step fail and to record the
 * temporary indexes used. Settings reach the git processes through the environment, so ScopedEnv
 * objects have to live until the call they are meant for has returned.
 */
#include "git/diff.h"

#include <errno.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/strings.h"
#include "git/git.h"
#include "platform/dirs.h"
#include "platform/process.h"
#include "testing/temp_dir.h"
#include "testing/temp_repo.h"

namespace git {
namespace {

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
 public:
  // The old value is copied into a string before setenv runs, since setenv may invalidate the
  // pointer getenv returned. The name is kept as a bare pointer and must outlive the object, which
  // string literals do.
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = ::getenv(name)) {
      old_ = old;
    }
    ::setenv(name, value.c_str(), 1);
  }
  // A variable that was not set before is removed rather than set to an empty text, because
  // programs can tell the two apart.
  ~ScopedEnv() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  // A copy would restore the variable a second time, perhaps after another scope had changed it.
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// The parse result is dereferenced unchecked, so the argument must be a valid RFC 3339 time.
base::TimePoint At(std::string_view rfc3339) {
  return *base::ParseRFC3339(rfc3339);
}

// The "diff --git" lines of a diff, in order.
std::vector<std::string> FileStarts(std::string_view diff) {
  std::vector<std::string> starts;
  // Hunk lines carry "+", "-" or a space in front, so content that reads "diff --git" is not
  // picked up here.
  for (std::string_view line : base::Split(diff, "\n")) {
    if (line.starts_with("diff --git ")) {
      starts.emplace_back(line);
    }
  }
  return starts;
}

// Whether this process has no child left, running or unreaped.
bool NoChildLeft() {
  // With WNOHANG, waitpid returns 0 while a child still runs and a process id when it reaps a
  // finished one. Just -1 with ECHILD means there is no child at all, so both a running and an
  // unreaped child make this false.
  return ::waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD;
}

// With the error_code overload, a directory that cannot be opened gives an empty list instead of
// an exception. Names come in the order the file system returns them, unsorted.
std::vector<std::string> Entries(const std::string& dir) {
  std::vector<std::string> names;
  std::error_code code;
  for (const auto& entry : std::filesystem::directory_iterator(dir, code)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

// Every git of these tests ignores the user's configuration, and every temporary directory the
// diff makes lands in scratch_, which must be empty again after each call.
class DiffTest : public ::testing::Test {
 protected:
  void SetUp() override { testsupport::IsolateGitInThisProcess(home_.path()); }

  // Commits everything with both dates set to when.
  void CommitAt(const testsupport::TempRepo& repo, const std::string& message,
                const std::string& when) {
    // git log's --before compares the committer date, so setting the author date alone would leave
    // the commit at the present time and outside the range the tests ask for. Both variables stay
    // set until CommitAll has returned.
    const ScopedEnv author("GIT_AUTHOR_DATE", when);
    const ScopedEnv committer("GIT_COMMITTER_DATE", when);
    repo.CommitAll(message);
  }

  base::Result<std::string> DiffIn(const std::string& dir, base::TimePoint since,
                                   int context_lines = 3) {
    // TMPDIR points at scratch_ just for this call, so other temporary directories of a test do
    // not land there.
    const ScopedEnv tmpdir("TMPDIR", scratch_.path());
    base::Result<DiffText> diff = DiffSinceWithContext(since, context_lines, dir);
    // This comes before the result is looked at, so a failed diff has to clean up as well.
    EXPECT_EQ(Entries(scratch_.path()), std::vector<std::string>{}) << "temporary files left";
    if (!diff) {
      return diff.error();
    }
    // The text is copied because view() refers to diff, which ends with this function.
    return std::string(diff->view());
  }

  std::string Diff(const testsupport::TempRepo& repo, base::TimePoint since,
                   int context_lines = 3) {
    // A failure is recorded with its message and an empty string is returned, so the calling test
    // carries on without dereferencing an error.
    base::Result<std::string> diff = DiffIn(repo.root(), since, context_lines);
    EXPECT_TRUE(diff) << diff.error().message();
    return diff ? *diff : std::string();
  }

  testsupport::TempDir home_;
  // Kept apart from home_ and the repositories, so an entry found here after a diff was left by
  // that diff.
  testsupport::TempDir scratch_;
};

TEST_F(DiffTest, FreshRepositoryShowsUntrackedFilesAsNewAndLeavesOutExcludedOnes) {
  testsupport::TempRepo repo;
  repo.WriteFile("a.txt", "one\ntwo\n");
  repo.WriteFile("README.md", "Notes live in .tavrin/sessions.\n");
  repo.WriteFile(".tavrin/sessions/s.md", "session\n");
  repo.WriteFile(".env.local", "KEY=1\n");
  repo.WriteFile("config/secrets.yml", "k: v\n");
  repo.WriteFile("keys/server.pem", "pem\n");
  repo.WriteFile("docs/Private/notes.md", "private\n");
  // The length is passed explicitly because the text holds NUL bytes, at which a plain C string
  // would end.
  repo.WriteFile("logo.PNG", std::string("\x89PNG\0\0", 6));
  repo.WriteFile("app.exe", std::string("MZ\0\0", 4));
  // Without -w, hash-object computes the blob's id and stores nothing, so the repository stays
  // untouched. The first seven digits are what the "index" lines below show.
  const std::string a_hash = repo.Git({"hash-object", "a.txt"}).substr(0, 7);
  const std::string readme_hash = repo.Git({"hash-object", "README.md"}).substr(0, 7);

  // Two of the nine files remain. README.md comes first because uppercase letters sort before
  // lowercase ones in byte order, and it stays although its content mentions .tavrin. A one-line
  // file gives "+1" with no count, a two-line file "+1,2". The returned text has no final line
  // feed.
  EXPECT_EQ(Diff(repo, At("2024-01-01T00:00:00Z")),
            "diff --git a/README.md b/README.md\n"
            "new file mode 100644\n"
            "index 0000000.." +
                readme_hash +
                "\n"
                "--- /dev/null\n"
                "+++ b/README.md\n"
                "@@ -0,0 +1 @@\n"
                "+Notes live in .tavrin/sessions.\n"
                "diff --git a/a.txt b/a.txt\n"
                "new file mode 100644\n"
                "index 0000000.." +
                a_hash +
                "\n"
                "--- /dev/null\n"
                "+++ b/a.txt\n"
                "@@ -0,0 +1,2 @@\n"
                "+one\n"
                "+two");
  // git creates this file at the first add, so its absence shows that the untracked files were
  // staged in some other index.
  EXPECT_FALSE(std::filesystem::exists(repo.Join(".git/index"))) << "the real index was created";
  EXPECT_EQ(repo.Git({"ls-files", "--stage"}), "");
}

TEST_F(DiffTest, NothingChangedGivesAnEmptyText) {
  testsupport::TempRepo repo;
  // Three ways to have nothing to show, each a success with an empty text: no commits and no
  // files, a clean tree at the base commit, and a change in the data directory alone.
  EXPECT_EQ(Diff(repo, At("2024-01-01T00:00:00Z")), "");
  repo.WriteFile("a.txt", "a\n");
  CommitAt(repo, "first", "2020-01-01T00:00:00Z");
  EXPECT_EQ(Diff(repo, At("2024-01-01T00:00:00Z")), "");
  repo.WriteFile(".tavrin/sessions/s.md", "session\n");
  EXPECT_EQ(Diff(repo, At("2024-01-01T00:00:00Z")), "");
}

TEST_F(DiffTest, TrackedChangesSinceTheLastCommitBeforeTheSessionThenUntrackedFiles) {
  testsupport::TempRepo repo;
  repo.WriteFile("mod.txt", "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13\n14\n15\n");
  repo.WriteFile("del.txt", "gone\n");
  repo.WriteFile("ren_old.txt", "moved unchanged\n");
  repo.WriteFile("bin.dat", std::string("\0\1\2", 3));
  repo.WriteFile("tokens/t.txt", "t\n");
  repo.WriteFile(".tavrin/todos.md", "[]\n");
  repo.WriteFile("README.md", "Readme\n");
  CommitAt(repo, "before the session", "2020-01-01T00:00:00Z");
  // Committed during the session, so still part of the change set.
  repo.WriteFile("mod.txt", "1\nTWO\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13\n14\n15\n");
  // The content stays the same, which is why the diff can report a rename at 100% similarity.
  repo.Git({"mv", "ren_old.txt", "ren_new.txt"});
  CommitAt(repo, "during the session", "2022-01-01T00:00:00Z");
  // Uncommitted edits.
  repo.WriteFile("mod.txt", "1\nTWO\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13\n14\nFIFTEEN\n");
  std::filesystem::remove(repo.Join("del.txt"));
  repo.WriteFile("bin.dat", std::string("\0\1\3", 3));
  // This file is tracked, so its absence from the result shows that the secret filter covers
  // tracked changes too, not just untracked files.
  repo.WriteFile("tokens/t.txt", "changed\n");
  repo.WriteFile(".tavrin/todos.md", "[x]\n");
  repo.WriteFile("README.md", "Readme\nSee .tavrin/ and .gitignore.\n");
  repo.WriteFile("new.txt", "fresh\n");
  // blob.dat and pic.png both hold NUL bytes, but just the one with the image extension is left
  // out; blob.dat is kept and reported with a "Binary files" line.
  repo.WriteFile("blob.dat", std::string("\0\0\0", 3));
  repo.WriteFile("pic.png", std::string("\0\0", 2));
  repo.WriteFile("notes/.env.local", "K=V\n");
  repo.WriteFile(".tavrin/sessions/x.md", "x\n");

  // The instant lies between the two commits, so the 2020 commit is the base, and the committed
  // and uncommitted edits appear together in one diff.
  const std::string diff = Diff(repo, At("2021-01-01T00:00:00Z"));
  // Tracked changes come first and untracked files after them, each part in path order; that is
  // why blob.dat follows ren_new.txt instead of standing next to bin.dat.
  EXPECT_EQ(FileStarts(diff), (std::vector<std::string>{
                                  "diff --git a/README.md b/README.md",
                                  "diff --git a/bin.dat b/bin.dat",
                                  "diff --git a/del.txt b/del.txt",
                                  "diff --git a/mod.txt b/mod.txt",
                                  "diff --git a/ren_old.txt b/ren_new.txt",
                                  "diff --git a/blob.dat b/blob.dat",
                                  "diff --git a/new.txt b/new.txt",
                              }))
      << diff;
  EXPECT_NE(diff.find("Binary files a/bin.dat and b/bin.dat differ\n"), std::string::npos);
  EXPECT_NE(diff.find("deleted file mode 100644\n"), std::string::npos);
  EXPECT_NE(diff.find("@@ -1,5 +1,5 @@\n 1\n-2\n+TWO\n"), std::string::npos) << diff;
  EXPECT_NE(diff.find("@@ -12,4 +12,4 @@\n 12\n 13\n 14\n-15\n+FIFTEEN\n"), std::string::npos);
  EXPECT_NE(diff.find("similarity index 100%\nrename from ren_old.txt\nrename to ren_new.txt\n"),
            std::string::npos);
  EXPECT_NE(diff.find("Binary files /dev/null and b/blob.dat differ\n"), std::string::npos);
  EXPECT_TRUE(diff.ends_with("+++ b/new.txt\n@@ -0,0 +1 @@\n+fresh"));
}

TEST_F(DiffTest, ASessionBeforeTheFirstCommitDiffsAgainstTheEmptyTree) {
  testsupport::TempRepo repo;
  repo.WriteFile("a.txt", "a\n");
  CommitAt(repo, "first", "2022-01-01T00:00:00Z");
  // The one commit is later than this instant, so there is no base commit, and a.txt shows up as
  // new although it is committed and unchanged.
  const std::string diff = Diff(repo, At("2021-06-30T23:59:59Z"));
  EXPECT_EQ(FileStarts(diff), std::vector<std::string>{"diff --git a/a.txt b/a.txt"});
  EXPECT_NE(diff.find("new file mode 100644\n"), std::string::npos);
  // The commit's date equals the instant and still counts as before it, which makes it the base
  // and leaves nothing to show.
  EXPECT_EQ(Diff(repo, At("2022-01-01T00:00:00Z")), "") << "a commit at the instant is the base";
}

TEST_F(DiffTest, ContextLinesAreHonouredAndNegativeOnesRejectedBeforeGitRuns) {
  testsupport::TempRepo repo;
  repo.WriteFile("a.txt", "1\n2\n3\n");
  CommitAt(repo, "first", "2020-01-01T00:00:00Z");
  repo.WriteFile("a.txt", "1\nTWO\n3\n");
  // With no context the hunk holds just the changed line, and git leaves out the counts of one:
  // "@@ -2 +2 @@".
  const std::string diff = Diff(repo, At("2021-01-01T00:00:00Z"), 0);
  EXPECT_TRUE(diff.ends_with("@@ -2 +2 @@\n-2\n+TWO")) << diff;

  // The directory does not exist, so a git run there would fail with a different error; getting
  // the message about context lines proves that the check comes first.
  const base::Result<std::string> negative =
      DiffIn("/nonexistent/tavrin", At("2021-01-01T00:00:00Z"), -1);
  ASSERT_FALSE(negative);
  EXPECT_EQ(negative.error().message(), "DiffSinceWithContext: context lines must be 0 or greater");
}

// Lines whose text reads like a header are content: the file is neither split nor dropped as a
// data-directory or secret section, and its counts match git's own.
TEST_F(DiffTest, ContentLinesThatReadLikeHeadersStayContent) {
  testsupport::TempRepo repo;
  repo.WriteFile("q.sql", "-- first comment\n-- second comment\nselect 1;\n@@ kept\n");
  CommitAt(repo, "first", "2020-01-01T00:00:00Z");
  // In the diff, a removed "-- first comment" becomes "--- first comment" and an added "++
  // counter" becomes "+++ counter". The last two lines name .tavrin/x and .env, which would get
  // the section dropped if they were read as headers.
  repo.WriteFile("q.sql",
                 "select 1;\n@@ kept\n++ counter\ndiff --git a/.tavrin/x b/.tavrin/x\n"
                 "rename to .env\n");
  const std::string diff = Diff(repo, At("2021-01-01T00:00:00Z"));
  EXPECT_EQ(FileStarts(diff), std::vector<std::string>{"diff --git a/q.sql b/q.sql"});
  EXPECT_NE(diff.find("\n--- first comment\n--- second comment\n select 1;\n @@ kept\n+++ counter\n"
                      "+diff --git a/.tavrin/x b/.tavrin/x\n+rename to .env"),
            std::string::npos)
      << diff;
}

TEST_F(DiffTest, MergeConflictsPutTheWarningFirst) {
  testsupport::TempRepo repo;
  repo.WriteFile("f.txt", "a\nb\nc\n");
  CommitAt(repo, "base", "2020-01-01T00:00:00Z");
  repo.Git({"checkout", "-q", "-b", "side"});
  repo.WriteFile("f.txt", "a\nSIDE\nc\n");
  CommitAt(repo, "side", "2020-01-02T00:00:00Z");
  repo.Git({"checkout", "-q", "main"});
  repo.WriteFile("f.txt", "a\nMAIN\nc\n");
  CommitAt(repo, "main", "2020-01-03T00:00:00Z");
  const GitRun merge = runGit({"merge", "-q", "side"}, repo.root());
  ASSERT_FALSE(merge.status) << "the merge should conflict";

  // The instant is later than all the commits, so the base is the tip of main and the conflict
  // markers appear as added lines.
  const std::string diff = Diff(repo, At("2021-01-01T00:00:00Z"));
  EXPECT_TRUE(
      diff.starts_with(std::string(kMergeConflictWarning) + "\ndiff --git a/f.txt b/f.txt\n"))
      << diff;
  EXPECT_NE(diff.find("+<<<<<<< HEAD\n"), std::string::npos);
}

TEST_F(DiffTest, TheRealIndexAndWorkingTreeStayAsTheyWere) {
  testsupport::TempRepo repo;
  repo.WriteFile("a.txt", "a\n");
  repo.WriteFile("b.txt", "b\n");
  CommitAt(repo, "first", "2020-01-01T00:00:00Z");
  // a.txt now differs between commit, index and working tree. The diff has to go from the
  // committed "a" straight to the edited file and must not show the staged text as a step of its
  // own.
  repo.WriteFile("a.txt", "a staged\n");
  repo.Git({"add", "a.txt"});
  repo.WriteFile("a.txt", "a staged and edited\n");
  repo.WriteFile("u1.txt", "untracked\n");
  repo.WriteFile("dir/u2.txt", "untracked too\n");
  const std::string stage = repo.Git({"ls-files", "--stage"});
  const std::string status = repo.Git({"status", "--porcelain"});
  // Read after git status, which may rewrite the index to refresh its cached file times; bytes
  // taken earlier could differ without the diff having touched them.
  const std::string index = testsupport::ReadFileOrFail(repo.Join(".git/index"));

  const std::string diff = Diff(repo, At("2021-01-01T00:00:00Z"));
  // An untracked directory is listed by its files, so dir/u2.txt appears under its full path and
  // sorts before u1.txt.
  EXPECT_EQ(FileStarts(diff), (std::vector<std::string>{"diff --git a/a.txt b/a.txt",
                                                        "diff --git a/dir/u2.txt b/dir/u2.txt",
                                                        "diff --git a/u1.txt b/u1.txt"}));
  EXPECT_NE(diff.find("-a\n+a staged and edited\n"), std::string::npos);
  EXPECT_EQ(repo.Git({"ls-files", "--stage"}), stage);
  EXPECT_EQ(repo.Git({"status", "--porcelain"}), status);
  EXPECT_EQ(testsupport::ReadFileOrFail(repo.Join(".git/index")), index);
}

// Names git would quote (non-ASCII, double quotes) or read as globs reach git add unchanged,
// and a quoted secret name is still recognised.
TEST_F(DiffTest, UnusualNamesAreStagedAndFilteredByTheirRealNames) {
  testsupport::TempRepo repo;
  // The quotes in this name make git write it quoted in the header, so the filter has to undo the
  // quoting before it can recognise the name and drop the section.
  repo.WriteFile("private \"x\".txt", "a\n");
  CommitAt(repo, "first", "2020-01-01T00:00:00Z");
  repo.WriteFile("private \"x\".txt", "b\n");
  repo.WriteFile("caf\xc3\xa9 menu.txt", "soup\n");
  repo.WriteFile("q\"uote.txt", "q\n");
  // Read as a glob, this name would also match the other .txt files, "my password.txt" among them.
  repo.WriteFile("*.txt", "star\n");
  repo.WriteFile("my password.txt", "hunter2\n");
  repo.WriteFile("nested/inner.txt", "x\n");
  // This turns nested into a repository of its own, whose inner.txt must not show up in the outer
  // diff.
  runGit({"init", "-q", "nested"}, repo.root());

  const std::string diff = Diff(repo, At("2021-01-01T00:00:00Z"));
  // The non-ASCII name stands unquoted because core.quotePath is false, but a double quote in a
  // name is still escaped by git whatever that setting says.
  EXPECT_EQ(FileStarts(diff), (std::vector<std::string>{
                                  "diff --git a/*.txt b/*.txt",
                                  "diff --git a/caf\xc3\xa9 menu.txt b/caf\xc3\xa9 menu.txt",
                                  "diff --git \"a/q\\\"uote.txt\" \"b/q\\\"uote.txt\"",
                              }))
      << diff;
  EXPECT_EQ(diff.find("hunter2"), std::string::npos);
}

// A git that fails, saying "boom", when one of its arguments is TAVRIN_FAIL_ON, and that notes
// where its temporary index lies and that directory's mode; otherwise the real git.
class FailingGitTest : public DiffTest {
 protected:
  void SetUp() override {
    DiffTest::SetUp();
    // The real git is looked up while PATH is still unchanged, and its full path goes into the
    // script. Looked up later, the name would lead back to the script, which would then run itself
    // without end.
    const base::Result<platform::ProcessOutput> real_git =
        platform::RunCaptured({"sh", "-c", "command -v git"});
    ASSERT_TRUE(real_git && real_git->exit_code == 0);
    // The index directory is logged before the arguments are compared, so a run that is made to
    // fail counts as well. TAVRIN_FAIL_ON has to equal a whole argument, not a part of one. The
    // final exec replaces the shell, so the real git's output and exit status reach the caller
    // unchanged.
    wrapper_.WriteFile("git",
                       "#!/bin/sh\n"
                       "if [ -n \"$GIT_INDEX_FILE\" ]; then\n"
                       "  d=$(dirname \"$GIT_INDEX_FILE\")\n"
                       "  echo \"$d $(stat -c %a \"$d\")\" >> \"$TAVRIN_INDEX_LOG\"\n"
                       "fi\n"
                       "for arg in \"$@\"; do\n"
                       "  if [ \"$arg\" = \"$TAVRIN_FAIL_ON\" ]; then echo boom >&2; exit 1; fi\n"
                       "done\n"
                       "exec " +
                           std::string(base::TrimSpace(real_git->out)) + " \"$@\"\n");
    // Without the execute permission the search along PATH would pass over the script and find the
    // real git.
    std::filesystem::permissions(wrapper_.Join("git"), std::filesystem::perms::owner_all);
  }

  // The diff with git failing on fail_on; every temporary index it used must have been in a
  // private directory directly under the temp directory.
  base::Result<std::string> DiffFailingOn(const testsupport::TempRepo& repo,
                                          const std::string& fail_on) {
    // The old PATH is kept behind the wrapper because the script itself needs dirname and stat.
    const ScopedEnv path("PATH", wrapper_.path() + ":" + platform::GetEnv("PATH"));
    const ScopedEnv fail("TAVRIN_FAIL_ON", fail_on);
    // Writing the log anew for each call keeps uses from an earlier call out of the count.
    const ScopedEnv log("TAVRIN_INDEX_LOG", wrapper_.WriteFile("index.log", ""));
    base::Result<std::string> diff = DiffIn(repo.root(), At("2021-01-01T00:00:00Z"));
    const std::string index_log = testsupport::ReadFileOrFail(wrapper_.Join("index.log"));
    index_uses_ = 0;
    for (std::string_view line : base::Split(index_log, "\n")) {
      if (line.empty()) {
        continue;
      }
      ++index_uses_;
      // The mode is the last field, so splitting at the last space keeps a directory path with
      // spaces whole. The directory itself is already gone by now; its recorded path and mode are
      // all that is checked.
      const std::filesystem::path dir(std::string(line.substr(0, line.rfind(' '))));
      EXPECT_EQ(dir.parent_path(), scratch_.path()) << line;
      EXPECT_TRUE(dir.filename().string().starts_with("tavrin-index-")) << line;
      EXPECT_EQ(line.substr(line.rfind(' ') + 1), "700") << line;
    }
    return diff;
  }

  testsupport::TempDir wrapper_;
  // How many git runs of the last DiffFailingOn had a temporary index.
  int index_uses_ = 0;
};

TEST_F(FailingGitTest, EveryFailedStepIsReportedAndLeavesNoTemporaryIndex) {
  testsupport::TempRepo repo;
  repo.WriteFile("a.txt", "a\n");
  CommitAt(repo, "first", "2020-01-01T00:00:00Z");
  repo.WriteFile("a.txt", "changed\n");
  repo.WriteFile("u.txt", "untracked\n");
  const std::string stage = repo.Git({"ls-files", "--stage"});

  struct Case {
    // An argument that picks out the step to break, such as "--others" for listing the untracked
    // files.
    std::string fail_on;
    std::string message;
    // Shows how far the untracked steps got: listing uses no temporary index (0), then come
    // read-tree (1), add (2) and diff --cached (3). A failed step counts itself, and a failure of
    // the tracked diff alone still gives 3.
    int index_uses;
  };
  // The message names the base commit by the first eight digits of its id; HEAD is that base, as
  // the one commit is older than the instant used.
  const std::string diff_from =
      "DiffSince: diff from " + repo.Git({"rev-parse", "HEAD"}).substr(0, 8) + ": ";
  // The untracked files' steps run beside the tracked diff, so they go on when it fails; when
  // both fail ("--no-color" is an argument of both diffs), the earlier step's error is the one.
  const Case cases[] = {
      {"--", diff_from + "boom (exit status 1)", 3},
      {"--no-color", diff_from + "boom (exit status 1)", 3},
      {"--others", "DiffSince: list untracked files: boom (exit status 1)", 0},
      {"read-tree", "DiffSince: read-tree for untracked: boom", 1},
      {"--pathspec-file-nul", "DiffSince: add untracked to temp index: boom", 2},
      {"--cached", "DiffSince: git diff --cached: exit status 1\nstderr: boom\n", 3},
  };
  // Taken before the first failing run, so that a pipe or file left open by a failed step shows up
  // as an extra descriptor. The descriptor that reads this directory is listed too, in this list
  // and in the later ones.
  const std::vector<std::string> open_fds = Entries("/proc/self/fd");
  for (const Case& c : cases) {
    const base::Result<std::string> diff = DiffFailingOn(repo, c.fail_on);
    ASSERT_FALSE(diff) << c.fail_on;
    EXPECT_EQ(diff.error().message(), c.message);
    EXPECT_EQ(index_uses_, c.index_uses) << c.fail_on;
    // A step running beside the failed one must have been waited for before the error is returned.
    EXPECT_TRUE(NoChildLeft()) << c.fail_on;
    EXPECT_EQ(Entries("/proc/self/fd"), open_fds) << c.fail_on;
  }
  EXPECT_EQ(repo.Git({"ls-files", "--stage"}), stage);

  // No git argument equals this text, so the script passes every run on; success here shows that
  // the failures above came from the chosen argument and not from the wrapper.
  const base::Result<std::string> ok = DiffFailingOn(repo, "no-such-argument");
  ASSERT_TRUE(ok) << ok.error().message();
  EXPECT_EQ(FileStarts(*ok),
            (std::vector<std::string>{"diff --git a/a.txt b/a.txt", "diff --git a/u.txt b/u.txt"}));
  EXPECT_NE(ok->find("diff --git a/u.txt b/u.txt\nnew file mode 100644\n"), std::string::npos);

  // A log that fails without output means there is no base: the empty tree is used.
  const base::Result<std::string> no_base = DiffFailingOn(repo, "--before=2021-01-01T00:00:00Z");
  ASSERT_TRUE(no_base) << no_base.error().message();
  // a.txt is committed, yet it appears as a new file because the comparison starts from the empty
  // tree.
  EXPECT_TRUE(no_base->starts_with("diff --git a/a.txt b/a.txt\nnew file mode 100644\n"));
}

TEST_F(FailingGitTest, WithoutCommitsTheEmptyIndexIsUsedAndItsFailureReported) {
  testsupport::TempRepo repo;
  repo.WriteFile("u.txt", "untracked\n");
  // With no commit there is no tree to load, so the temporary index starts from read-tree --empty,
  // and making that argument fail reaches this path.
  const base::Result<std::string> diff = DiffFailingOn(repo, "--empty");
  ASSERT_FALSE(diff);
  EXPECT_EQ(diff.error().message(), "DiffSince: read-tree --empty for untracked: boom");
}

TEST_F(DiffTest, WithoutGitTheErrorSaysGitIsUnavailable) {
  testsupport::TempRepo repo;
  // scratch_ is an empty directory, so no git can be found in it. PATH changes after the
  // repository has been set up, and is restored before repo is destroyed.
  const ScopedEnv path("PATH", scratch_.path());
  const base::Result<std::string> diff = DiffIn(repo.root(), At("2021-01-01T00:00:00Z"));
  ASSERT_FALSE(diff);
  // The error must still be recognised as git being unavailable after the context is put in front
  // of it, which works because StepError keeps the original error as a cause.
  EXPECT_TRUE(isGitUnavailable(diff.error()));
  // The context names the search for the base commit, so that is the step whose failure is
  // reported.
  EXPECT_EQ(diff.error().message(), "DiffSince: find commit before 2021-01-01T00:00:00Z: " +
                                        std::string(kGitUnavailableMessage));
}

}  // namespace
}  // namespace git
