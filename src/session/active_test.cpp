/*
 * Tests the one-active-session rule through a real store in a temporary directory, checking both
 * the returned errors and the session files left on disk. The cases cover none, one and several
 * open sessions, an unreadable file and a null store. The last one forks processes that race to
 * open a session, since the lock is meant to work between processes.
 */
#include "session/active.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "session/store_fixture.h"

namespace session {
namespace {

// Spelled out again here, so a change of wording in FindActiveSession fails these tests.
constexpr const char* kMoreThanOne =
    "more than one active session exists. This is unexpected \u2014 check .tavrin/sessions/ for "
    "open sessions.";

using ActiveSession = StoreFixture;

TEST_F(ActiveSession, NoSessionMeansNoActiveSession) {
  base::Result<SessionRecord> active = FindActiveSession(&store_);
  ASSERT_FALSE(active);
  EXPECT_TRUE(base::Is(active.error(), ErrNoActiveSession));
  EXPECT_EQ(active.error().message(),
            "no active session is in progress. Run \"tavrin open <message>\" to start one.");
  // The error keeps its identity when wrapped, while a new error built from the same message is
  // not taken for it.
  EXPECT_TRUE(base::Is(base::Wrap(active.error(), "note"), ErrNoActiveSession));
  EXPECT_FALSE(base::Is(base::Error(ErrNoActiveSession.message()), ErrNoActiveSession));

  // Appending and closing hand back the error of FindActiveSession as it is, so callers can test
  // it the same way.
  for (const base::Status& status :
       {AppendEventToActiveSession(&store_, "Note", "x"), CloseActiveSession(&store_)}) {
    ASSERT_FALSE(status);
    EXPECT_TRUE(base::Is(status.error(), ErrNoActiveSession));
  }
}

// The closed session is written first and is the older one; it must be left out of the count, or
// the lookup would report more than one.
TEST_F(ActiveSession, FindsTheOneOpenSessionAmongClosedOnes) {
  Write("old", "2025-03-13T09:00:00Z");
  ASSERT_TRUE(store_.CloseSession("old"));
  Write("new", "2025-03-14T09:00:00Z");
  base::Result<SessionRecord> active = FindActiveSession(&store_);
  ASSERT_TRUE(active) << active.error().message();
  EXPECT_EQ(active->ID, "new");
}

TEST_F(ActiveSession, TwoOpenSessionsBlockEveryOperationOfTheRule) {
  Write("a", "2025-03-13T09:00:00Z");
  Write("b", "2025-03-14T09:00:00Z");
  EXPECT_EQ(FindActiveSession(&store_).error().message(), kMoreThanOne);
  EXPECT_EQ(AppendEventToActiveSession(&store_, "Note", "x").error().message(), kMoreThanOne);
  EXPECT_EQ(CloseActiveSession(&store_).error().message(), kMoreThanOne);
  // Opening is refused with the same message, not "already active", because OpenUnlocked passes on
  // errors other than ErrNoActiveSession.
  EXPECT_EQ(OpenSession(&store_, "go", MakeSession("c", "2025-03-15T09:00:00Z")).error().message(),
            kMoreThanOne);
  EXPECT_FALSE(std::filesystem::exists(SessionPath("c")));
}

TEST_F(ActiveSession, OpenAppendCloseLifecycle) {
  ASSERT_TRUE(OpenSession(&store_, "Start work", MakeSession("s1", "2025-03-14T09:00:00Z")));
  base::Status second = OpenSession(&store_, "More", MakeSession("s2", "2025-03-14T09:10:00Z"));
  ASSERT_FALSE(second);
  EXPECT_EQ(second.error().message(),
            "a session is already active (s1). Run \"tavrin close\" to end it first.");
  // A refused open must leave no file behind, or the next lookup would count two sessions.
  EXPECT_FALSE(std::filesystem::exists(SessionPath("s2")));

  ASSERT_TRUE(AppendEventToActiveSession(&store_, "Blocker", "Waiting on review"));
  ASSERT_TRUE(CloseActiveSession(&store_));
  EXPECT_TRUE(store_.GetSession("s1")->Closed);
  EXPECT_NE(testsupport::ReadFileOrFail(SessionPath("s1"))
                .find("\n## Blocker - 2025-03-14 09:05 UTC\n\nWaiting on review\n"),
            std::string::npos);
  EXPECT_TRUE(base::Is(CloseActiveSession(&store_).error(), ErrNoActiveSession));
  // The s2 that was refused above is accepted now, since closing s1 left no session open.
  EXPECT_TRUE(OpenSession(&store_, "Next", MakeSession("s2", "2025-03-14T09:10:00Z")));
}

// One bad file makes the whole listing fail. OpenSession gives the same text without a prefix of
// its own and writes nothing, because it cannot tell whether a session is open.
TEST_F(ActiveSession, AnUnreadableSessionFileFailsTheRule) {
  dir_.WriteFile(".tavrin/sessions/bad.md", "oops");
  const std::string expected =
      "FindActiveSession: list sessions: ListSessions: read bad: parseSessionFile: missing "
      "opening front-matter delimiter";
  EXPECT_EQ(FindActiveSession(&store_).error().message(), expected);
  EXPECT_EQ(OpenSession(&store_, "go", MakeSession("s1", "2025-03-14T09:00:00Z")).error().message(),
            expected);
  EXPECT_FALSE(std::filesystem::exists(SessionPath("s1")));
}

TEST(ActiveSessionWithoutStore, ReportsTheMissingStore) {
  EXPECT_EQ(FindActiveSession(nullptr).error().message(), "FindActiveSession: store is nil");
  // The message names FindActiveSession even here, as both functions share NilStoreError.
  EXPECT_EQ(OpenSession(nullptr, "go", Session{}).error().message(),
            "FindActiveSession: store is nil");
  EXPECT_EQ(CloseActiveSession(nullptr).error().message(), "FindActiveSession: store is nil");
}

// Eight processes open a session in one repository at the same moment: the lock around the
// check and the create lets exactly one through.
TEST_F(ActiveSession, ConcurrentOpensLetExactlyOneProcessThrough) {
  // These are the children's exit codes, the only result a child passes back to the parent.
  enum Outcome { kOpened = 0, kAlreadyActive = 1, kOther = 2 };
  constexpr int kProcesses = 8;
  int start_gate[2];
  ASSERT_EQ(::pipe(start_gate), 0);
  std::vector<pid_t> children;
  for (int i = 0; i < kProcesses; ++i) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(start_gate[1]);
      // Nothing is ever written to the pipe: read returns 0 once the last write end is closed.
      // That is why each child first closes its own copy; otherwise it would wait for itself
      // forever.
      char byte = 0;
      // Every child waits here until the parent closes the gate, so they race for real.
      while (::read(start_gate[0], &byte, 1) < 0 && errno == EINTR) {
      }
      // Each child uses its own ID, so a refusal comes from the rule and not from two sessions
      // sharing a name.
      const std::string id = "s" + std::to_string(i);
      const base::Status opened =
          OpenSession(&store_, "Race", MakeSession(id, "2025-03-14T09:00:00Z"));
      if (opened) {
        ::_exit(kOpened);
      }
      // Only the start of the message is compared, because the ID in it is that of whichever child
      // won.
      const bool already = opened.error().message().starts_with("a session is already active (");
      ::_exit(already ? kAlreadyActive : kOther);
    }
    children.push_back(pid);
  }
  ::close(start_gate[0]);
  ::close(start_gate[1]);

  int opened = 0;
  int already_active = 0;
  for (const pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    opened += WEXITSTATUS(status) == kOpened ? 1 : 0;
    already_active += WEXITSTATUS(status) == kAlreadyActive ? 1 : 0;
  }
  EXPECT_EQ(opened, 1);
  // One opened plus seven refused accounts for all eight, so no child ended with kOther.
  EXPECT_EQ(already_active, kProcesses - 1);
  // Counts what is on disk too, so a second session written despite its exit code would show up.
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir_.Join(".tavrin/sessions"))) {
    files += entry.path().extension() == ".md" ? 1 : 0;
  }
  EXPECT_EQ(files, 1);
}

}  // namespace
}  // namespace session
