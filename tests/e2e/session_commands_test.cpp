// open, note, block and close through the real binary on real repositories: their output blocks,
// every error in the order the commands check, and appends from many processes at once.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "platform/dirs.h"
#include "session_fixture.h"
#include "todo/store.h"

namespace e2e {
namespace {

using testsupport::ReadFileOrFail;
using testsupport::TempDir;

const std::string kOpenNeedsMessage =
    "open requires a message describing what you will work on. Run \"tavrin open <message>\" to "
    "start a session.";
const std::string kNotRepository =
    "you are not inside a git repository. Run tavrin from the root of a git repo to use "
    ".tavrin/sessions/.";
const std::string kGitMissing =
    "git is not installed or not on your PATH. tavrin requires git to record session context";
const std::string kDetachedHead =
    "no git branch found. tavrin requires a named git branch (detached HEAD is not supported). "
    "Run \"git checkout -b <branch>\" to create one.";
const std::string kNoIdentity =
    "author identity is not configured. Set git config user.name/user.email or set "
    "TAVRIN_AUTHOR_NAME and TAVRIN_AUTHOR_EMAIL.";
const std::string kNoActiveSession =
    "no active session is in progress. Run \"tavrin open <message>\" to start one.";
// Expected only while neither the config nor EDITOR names an editor, so a test that sets EDITOR
// has to make this check first.
const std::string kNoEditor =
    "no message provided and no editor is configured. Use -m <message> to provide text, set "
    "editor.command in the config, or set $EDITOR to launch an editor.";

std::string ErrorBlock(const std::string& message) {
  return "Error\n  " + message + "\n";
}

// Compares the whole error output, so an extra line fails too. A failure is reported at these
// lines and not at the caller's, which is why loops add a SCOPED_TRACE.
void ExpectFailure(const RunResult& run, const std::string& message) {
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, ErrorBlock(message));
}

using SessionCommands = SessionFixture;

TEST_F(SessionCommands, OpenWithoutAMessageFailsBeforeLookingForGit) {
  TempDir outside;
  TempDir no_programs;
  // The PATH holds only an empty directory and the run starts outside any repository, so a git
  // lookup made too early would show up as a different error.
  tavrin_.SetEnv("PATH=" + no_programs.path());
  // Words made of white space alone count as no message.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"open"}, std::vector<std::string>{"open", " ", "\t\n"}}) {
    SCOPED_TRACE(testing::PrintToString(args));
    ExpectFailure(tavrin_.Run(args, outside.path()), kOpenNeedsMessage);
  }
}

TEST_F(SessionCommands, OpenChecksGitThenConfigurationThenIdentityThenTheActiveSession) {
  // Every later check would fail too, so each run shows which check comes first.
  const std::string config_path = tavrin_.home() + "/.config/tavrin/config.yml";
  const std::string bad_config = "handoff:\n  diff_context_lines: -1\n";
  const std::string config_error =
      "config: parse " + config_path + ": handoff.diff_context_lines must be 0 or greater";
  std::filesystem::create_directories(tavrin_.home() + "/.config/tavrin");
  std::ofstream(config_path) << bad_config;
  // HEAD can only be detached below once a commit exists, and the commit is made while the
  // repository still has its identity.
  repo_.WriteFile("README.md", "hello\n");
  repo_.CommitAll("first");
  repo_.Git({"config", "--unset", "user.name"});
  repo_.Git({"config", "--unset", "user.email"});

  TempDir outside;
  ExpectFailure(tavrin_.Run({"open", "task"}, outside.path()), kNotRepository);

  repo_.Git({"checkout", "--quiet", "--detach"});
  ExpectFailure(Run({"open", "task"}), kDetachedHead);
  // Back on a named branch, since the checks after this one are reached only once the branch check
  // passes.
  repo_.Git({"checkout", "--quiet", "main"});

  TempDir no_programs;
  tavrin_.SetEnv("PATH=" + no_programs.path());
  ExpectFailure(Run({"open", "task"}), kGitMissing);
  // Gives the program the test process's own PATH again, so that git is found.
  tavrin_.SetEnv("PATH=" + platform::GetEnv("PATH"));

  ExpectFailure(Run({"open", "task"}), config_error);
  // With the broken config gone, the missing identity is the next error to surface.
  std::filesystem::remove(config_path);
  ExpectFailure(Run({"open", "task"}), kNoIdentity);

  tavrin_.SetEnv("TAVRIN_AUTHOR_NAME=Env Author");
  const std::string id = Open("first task");
  tavrin_.SetEnv("TAVRIN_AUTHOR_NAME=");
  // A session is active by now as well, so this error shows that the identity is checked before
  // the active session.
  ExpectFailure(Run({"open", "second task"}), kNoIdentity);

  tavrin_.SetEnv("TAVRIN_AUTHOR_NAME=Env Author");
  // Kept to show that the refused open leaves the active session's file unchanged, byte for byte.
  const std::string before = ReadFileOrFail(SessionFile(id));
  ExpectFailure(Run({"open", "second", "task"}),
                "a session is already active (" + id + "). Run \"tavrin close\" to end it first.");
  ASSERT_EQ(Sessions().size(), 1u);
  EXPECT_EQ(ReadFileOrFail(SessionFile(id)), before);
  EXPECT_EQ(Sessions().front().Author, "Env Author");
}

TEST_F(SessionCommands, OpenStoresTheJoinedWordsAndPrintsThemWhole) {
  const std::string long_word(150, 'w');
  // The words are joined with single spaces and the outer white space is trimmed. The 150-letter
  // word must come back uncut, unlike in the note preview, which is shortened.
  const RunResult run = Run({"open", " fix", "the", "parser", long_word + "  "});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const std::vector<session::SessionRecord> sessions = Sessions();
  ASSERT_EQ(sessions.size(), 1u);
  const session::SessionRecord& record = sessions.front();
  const std::string message = "fix the parser " + long_word;
  EXPECT_EQ(run.out, SessionBlock("Opened session", message, record.ID, "main", false));

  // The ID is the opening time in UTC to the second.
  EXPECT_TRUE(std::regex_match(record.ID, std::regex(R"(\d{4}-\d\d-\d\dT\d{6}Z)"))) << record.ID;
  // The ID leaves out the colons of the time, so a start at 09:30:15 gives an ID ending in
  // T093015Z.
  EXPECT_EQ(base::FormatUTC(record.Started, "%Y-%m-%dT%H%M%SZ"), record.ID);
  EXPECT_EQ(record.Author, "Test Author");
  EXPECT_EQ(record.Email, "test@example.com");
  EXPECT_EQ(record.Branch, "main");
  EXPECT_FALSE(record.Closed);
  const std::vector<session::SessionEvent> events = Events(record.ID);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].Type, "Start");
  EXPECT_EQ(events[0].Body, message);
}

TEST_F(SessionCommands, NoteAndBlockStoreTheBodyAndPreviewItOnOneLine) {
  // The leading line break is trimmed before the first line is taken, so the session is called
  // "Fix the parser" in each block below.
  const std::string id = Open("\n  Fix the parser\nwith a second line");
  const std::string long_body(200, 'n');
  // A message given by flag wins over the words after it, which are dropped, but a blank one gives
  // way to them. The body keeps its inner white space: "the" and " words " join to "the  words"
  // with two spaces, which the preview shows as one. A preview too long for its line is cut to 79
  // characters and an ellipsis, 80 in all.
  const struct {
    std::vector<std::string> args;
    std::string type;
    std::string body;
    std::string action_line;
  } cases[] = {
      {{"note", "-m", "  first ", "second"}, "Note", "first", "Added note → first"},
      {{"note", "--message", " \t", "from", "the", " words "},
       "Note",
       "from the  words",
       "Added note → from the words"},
      {{"note", "line one\n  line two\n"},
       "Note",
       "line one\n  line two",
       "Added note → line one line two"},
      {{"note", long_body}, "Note", long_body, "Added note → " + std::string(79, 'n') + "…"},
      {{"block", "waiting", "on", "CI"},
       "Blocker",
       "waiting on CI",
       "Logged blocker → waiting on CI"},
      {{"block", "--message=stuck"}, "Blocker", "stuck", "Logged blocker → stuck"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const RunResult run = Run(c.args);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, SessionBlock(c.action_line, "Fix the parser", id, "main", false));
    const std::vector<session::SessionEvent> events = Events(id);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().Type, c.type);
    EXPECT_EQ(events.back().Body, c.body);
  }
  // One event for each case and the Start event from opening, so 6 + 1 = 7 here.
  EXPECT_EQ(Events(id).size(), std::size(cases) + 1);
}

TEST_F(SessionCommands, NoteAndBlockObtainTheBodyBeforeGitThenFindTheActiveSession) {
  TempDir outside;
  // Each run gets one step further: no text, then text but no repository, then a repository
  // without an active session.
  for (const std::string command : {"note", "block"}) {
    SCOPED_TRACE(command);
    ExpectFailure(tavrin_.Run({command}, outside.path()), kNoEditor);
    ExpectFailure(tavrin_.Run({command, "text"}, outside.path()), kNotRepository);
    ExpectFailure(Run({command, "-m", "text"}), kNoActiveSession);
  }
  // The editor runs outside a repository; the repository error comes once the text exists.
  const std::string marker = scratch_.Join("editor-ran");
  // The marker file proves that the editor really ran, as the repository error alone would look
  // the same if it had been skipped.
  tavrin_.SetEnv("EDITOR=" + Script("editor.sh", "echo text > \"$1\"; touch '" + marker + "'\n"));
  ExpectFailure(tavrin_.Run({"note"}, outside.path()), kNotRepository);
  EXPECT_TRUE(std::filesystem::exists(marker));

  TempDir no_programs;
  tavrin_.SetEnv("PATH=" + no_programs.path());
  // The repository has no active session either, so the missing git must be reported first.
  ExpectFailure(Run({"block", "text"}), kGitMissing);
}

TEST_F(SessionCommands, ClosePrintsTheSessionsOwnBranchAndDetachesItsOpenTodos) {
  const std::string id = Open("Ship it\nsecond line");
  auto todos = todo::NewStore(repo_.root()).value();
  const todo::Item mine = todos.Add("mine, open", id, "main").value();
  const todo::Item done = todos.Add("mine, done", id, "main").value();
  ASSERT_TRUE(todos.Complete(done.ID).has_value());
  // Belongs to another session, so closing must leave it as it is, open or not.
  const todo::Item other = todos.Add("another session's", "2020-01-01T000000Z", "old").value();
  // Leaves the current branch different from the one the session was opened on; the block must
  // still say main.
  repo_.Git({"checkout", "--quiet", "-b", "elsewhere"});

  const RunResult run = Run({"close"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, SessionBlock("Closed session", "Ship it", id, "main", true));
  ASSERT_EQ(Sessions().size(), 1u);
  EXPECT_TRUE(Sessions().front().Closed);
  const std::vector<session::SessionEvent> events = Events(id);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1].Type, "Stop");
  EXPECT_EQ(events[1].Body, "Session closed.");

  const std::vector<todo::Item> items = todos.Load().value();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].ID, mine.ID);
  EXPECT_EQ(items[0].SessionID, "");
  EXPECT_EQ(items[0].Branch, "");
  EXPECT_EQ(items[1].SessionID, id);
  EXPECT_EQ(items[1].Branch, "main");
  EXPECT_EQ(items[2], other);

  ExpectFailure(Run({"close"}), kNoActiveSession);
}

TEST_F(SessionCommands, CloseSucceedsWhenTheTodoFileIsDamaged) {
  const std::string id = Open("task");
  const std::string damaged = "- id: [unterminated\n\tnot yaml: at all: :\n";
  const std::string todo_path = repo_.WriteFile(".tavrin/todos.md", damaged);
  const RunResult run = Run({"close"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, SessionBlock("Closed session", "task", id, "main", true));
  EXPECT_TRUE(Sessions().front().Closed);
  EXPECT_EQ(ReadFileOrFail(todo_path), damaged);
}

TEST_F(SessionCommands, CloseChecksGitThenTheActiveSession) {
  TempDir outside;
  ExpectFailure(tavrin_.Run({"close"}, outside.path()), kNotRepository);
  TempDir no_programs;
  tavrin_.SetEnv("PATH=" + no_programs.path());
  // No session has been opened in this repository, so the same command fails on that once git can
  // be found again.
  ExpectFailure(Run({"close"}), kGitMissing);
  tavrin_.SetEnv("PATH=" + platform::GetEnv("PATH"));
  ExpectFailure(Run({"close"}), kNoActiveSession);
}

TEST_F(SessionCommands, ConcurrentNotesFromManyProcessesAreAllKeptWholeAndInOrder) {
  constexpr int kWriters = 8;
  constexpr int kNotes = 100;
  const std::string id = Open("busy session");
  std::vector<std::thread> writers;
  for (int w = 0; w < kWriters; ++w) {
    // The writer's number is captured by value, as the loop changes w while the threads run.
    writers.emplace_back([this, w] {
      for (int n = 0; n < kNotes; ++n) {
        // Several lines per note, so a torn or interleaved write would show in the bodies.
        const std::string body = fmt::format("writer {} note {}\nsecond line {}-{}", w, n, w, n);
        const RunResult run = Run({"note", "-m", body});
        if (run.status != 0) {
          ADD_FAILURE() << run.err;
          return;
        }
      }
    });
  }
  for (std::thread& writer : writers) {
    writer.join();
  }
  const std::vector<session::SessionEvent> events = Events(id);
  // The Start event and 8 × 100 notes make 801; a lost append would leave fewer. All writers are
  // joined by now, so an assertion that returns early leaves no thread running.
  ASSERT_EQ(events.size(), 1u + kWriters * kNotes);
  std::vector<int> next(kWriters, 0);
  // Both numbers stand in each line of a note, so halves from two different notes fail the
  // comparisons below. A single digit is enough for writers 0 to 7; more than ten writers would
  // need a wider pattern.
  const std::regex note_re(R"(writer (\d) note (\d+)\nsecond line (\d)-(\d+))");
  for (size_t i = 1; i < events.size(); ++i) {
    std::smatch m;
    ASSERT_EQ(events[i].Type, "Note");
    ASSERT_TRUE(std::regex_match(events[i].Body, m, note_re)) << events[i].Body;
    const int w = std::stoi(m[1]);
    EXPECT_EQ(m[3], m[1]);
    EXPECT_EQ(m[4], m[2]);
    // Notes of different writers may come in any order, but each writer waits for one command
    // before starting the next, so its own numbers must rise by one: after its note 7, next[w] is
    // 8.
    EXPECT_EQ(std::stoi(m[2]), next[w]) << "writer " << w << " out of order";
    next[w] = std::stoi(m[2]) + 1;
  }
  EXPECT_EQ(next, std::vector<int>(kWriters, kNotes));
}

TEST_F(SessionCommands, StatusNeverShowsAHalfWrittenNote) {
  // Each body is longer than a page, so every append spans pages of the session file: the
  // kernel shows such a write a page at a time to a reader that does not wait for it.
  const std::string filler(5000, 'x');
  const auto body = [&](int n) {
    return fmt::format("note {} begins\n{}\nnote {} ends", n, filler, n);
  };
  constexpr int kNotes = 40;
  Open("watched");
  std::atomic<bool> done = false;
  std::thread writer([&] {
    for (int n = 0; n < kNotes; ++n) {
      const RunResult run = Run({"note", "-m", body(n)});
      // Must not be an ASSERT: that would return from the thread before done is set, and the loop
      // below could keep waiting for it.
      EXPECT_EQ(run.status, 0) << run.err;
    }
    done = true;
  });
  int reads = 0;
  // A failed assertion leaves only the lambda, so the writer is still joined below.
  const auto check_status = [&] {
    const RunResult run = Run({"status", "-n", "0"});
    ASSERT_EQ(run.status, 0) << run.err;
    ++reads;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
      const size_t at = line.find(" UTC Note: ");
      if (at == std::string::npos) {
        continue;
      }
      // Status shows a body on one line, its line breaks as spaces.
      const std::string shown = line.substr(at + 11);
      int n = -1;
      // The number is read from the start of the body and the whole line is then rebuilt from it,
      // so a body cut short at any point, or one with a foreign ending, no longer matches.
      ASSERT_EQ(std::sscanf(shown.c_str(), "note %d begins", &n), 1) << shown.substr(0, 40);
      ASSERT_EQ(shown, fmt::format("note {} begins {} note {} ends", n, filler, n))
          << "status run " << reads << " showed a half-written note";
    }
  };
  // Checks at least once even if the writer has already finished. An ASSERT in the lambda only
  // leaves the lambda, so the loop has to look for the failure itself.
  do {
    check_status();
  } while (!done && !HasFatalFailure());
  // Needed before the count, and before body, filler and done go out of scope, since the thread
  // uses them by reference.
  writer.join();
  EXPECT_EQ(Events(Sessions().front().ID).size(), kNotes + 1u);
}

}  // namespace
}  // namespace e2e
