// What scripts and coding agents reach for, through the real binary: reading any session,
// the handoff on standard output, texts from files and pipes, and search.
#include <gtest/gtest.h>

#include <filesystem>

#include "journal_fixture.h"
#include "session/store.h"
#include "session_fixture.h"

namespace e2e {
namespace {

// Runs the real binary against a repository holding a journal of known sessions and compares its
// whole output, so the expected texts are exact. WriteJournal lays down the sessions, of which the
// active one can be left out; Run then passes an argument list straight to the program, while
// Shell is used where a pipe or redirection is part of the case. Events reads back what was
// stored, so a test checks both the printed reply and the saved text. A test that skips
// WriteJournal sees a repository without sessions.
class Scripting : public JournalFixture {};

// The events run from newest to oldest and are numbered from 1 at the newest, so the 09:41 note is
// [3]. The duration can be written out because the session is closed and no longer follows the
// clock. The blocker shows twice, once as an event and once in its own section.
const char kClosedSessionPage[] =
    "Fix the parser (2025-03-14T093015Z)\n"
    "  branch: main (closed)\n"
    "  author: Ada Lovelace <ada@example.com>\n"
    "  started: 2025-03-14T09:30:15Z\n"
    "  duration: 30m\n"
    "\n"
    "Recent events (all)\n"
    "  • [1] 2025-03-14 09:44 UTC Blocker: Waiting on review\n"
    "  • [2] 2025-03-14 09:42 UTC Note: Rewrote the tokenizer (modified 2025-03-14 09:50 UTC)\n"
    "  • [3] 2025-03-14 09:41 UTC Note: Parser drops redis keys\n"
    "\n"
    "Blockers\n"
    "  • 2025-03-14 09:44 UTC: Waiting on review\n"
    "\n"
    "Todo List\n"
    "  Completed\n"
    "    [x] Review parser\n"
    "\n"
    "  Open\n"
    "    [ ] Add tests for the tokenizer\n";

TEST_F(Scripting, ShowReadsAClosedSessionLikeStatusReadsTheActiveOne) {
  // With no active session in the journal, "last" has to land on the closed one, so both spellings
  // must print the same page.
  WriteJournal(/*with_active=*/false);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"show", "last"}, {"show", kClosedID}}) {
    const RunResult run = Run(args);
    EXPECT_EQ(run.err, "") << args.back();
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, kClosedSessionPage) << args.back();
  }
}

TEST_F(Scripting, ShowSaysHowToFindASession) {
  // No journal is written first: "show last" gets its error from a repository without any session,
  // and the unknown ID is refused there too.
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"show"},
       "no active session is in progress. Run \"tavrin show last\" for the latest session, or "
       "\"tavrin list\" to find one."},
      {{"show", "last"},
       "no sessions have been recorded yet. Run \"tavrin open <message>\" to start one."},
      {{"show", "2020-01-01T000000Z"},
       "no session \"2020-01-01T000000Z\". Run \"tavrin list\" to see the sessions."},
      {{"show", "a", "b"},
       "too many arguments. Run \"tavrin show\" with no arguments for the active session, "
       "\"tavrin show last\" for the latest one, or \"tavrin show <session-id>\" for a specific "
       "session."},
  };
  for (const auto& c : cases) {
    const RunResult run = Run(c.args);
    EXPECT_EQ(run.status, 1) << c.message;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "Error\n  " + c.message + "\n");
  }
}

TEST_F(Scripting, HandoffToStandardOutputWritesNoFileAndPipesIntoHead) {
  WriteJournal();
  // A large untracked file makes the document outgrow the pipe, so head stops reading first.
  std::string big;
  // The lines add up to about 130 kB, twice the 64 KiB that a Linux pipe holds by default, so the
  // program is still writing when head has its two lines and exits.
  for (int i = 0; i < 4000; ++i) {
    big += "line " + std::to_string(i) + " of a generated fixture\n";
  }
  repo_.Write("big.txt", big);
  const std::string handoffs = repo_.repo.Join(".tavrin/handoffs");

  const RunResult head = Shell("tavrin handoff --stdout | head -n 2");
  EXPECT_EQ(head.status, 0);
  // A shell pipeline reports the status of its last command by default, here head. It is the empty
  // error output that shows tavrin staying quiet once its reader has gone.
  EXPECT_EQ(head.err, "");
  EXPECT_EQ(head.out, std::string("# Handoff: feat/cache \u2014 ") + kActiveID +
                          " (Ada Lovelace) [active]\n\n");
  EXPECT_FALSE(std::filesystem::exists(handoffs));

  // The whole document is the one the file would hold.
  const RunResult whole = Run({"handoff", "--stdout"});
  ASSERT_EQ(whole.status, 0) << whole.err;
  // This must come before the plain handoff below, which writes the file and with it the
  // directory.
  EXPECT_FALSE(std::filesystem::exists(handoffs));
  ASSERT_EQ(Run({"handoff"}).status, 0);
  EXPECT_EQ(whole.out, repo_.Handoff(kActiveID));

  // The message names the flag without its value: "--output=x" is cut at the equals sign to
  // "--output", while "--json" has none, so find gives npos and substr keeps the whole flag.
  for (const std::string flag : {"--output=x", "--json"}) {
    const RunResult refused = Run({"handoff", "--stdout", flag});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "Error\n  handoff: --stdout and " + flag.substr(0, flag.find('=')) +
                               " cannot be used together\n");
  }
}

TEST_F(Scripting, TextsComeFromAFileOrStandardInput) {
  WriteJournal();
  // Blank lines and spaces surround the text and a line break sits inside it: the ends must be
  // trimmed, and the preview must join the two lines with a space.
  repo_.Write("note.txt", "\n  First line\nsecond line  \n\n");

  const RunResult piped = Shell("echo 'from a pipe' | tavrin note -F -");
  EXPECT_EQ(piped.err, "");
  EXPECT_EQ(piped.out, SessionBlock("Added note → from a pipe", "Cache with Redis", kActiveID,
                                    "feat/cache", false));
  const RunResult file = Run({"block", "--file", "note.txt"});
  EXPECT_EQ(file.err, "");
  EXPECT_TRUE(file.out.starts_with("Logged blocker → First line second line\n")) << file.out;
  // Event 1 is the newest, so this edits the blocker logged just above and must leave the piped
  // note before it alone.
  const RunResult edit = Shell("printf 'corrected from stdin' | tavrin edit 1 -F -");
  EXPECT_EQ(edit.err, "");
  std::vector<session::SessionEvent> events = Events(kActiveID);
  // Stops the test before size() - 2 can wrap around to a huge index.
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(events[events.size() - 2].Body, "from a pipe");
  // Trimmed like -m, line breaks inside kept, and the newest event corrected.
  EXPECT_EQ(events.back().Type, "Blocker");
  EXPECT_EQ(events.back().Body, "corrected from stdin");

  const RunResult todo = Shell("echo 'todo from a pipe' | tavrin todo add -F -");
  EXPECT_EQ(todo.err, "");
  EXPECT_TRUE(todo.out.starts_with("Added todo\n  [ ] todo from a pipe\n")) << todo.out;
}

TEST_F(Scripting, AFileTextKeepsItsLineBreaksAndNamesTheSessionByItsFirstLine) {
  WriteJournal(/*with_active=*/false);
  repo_.Write("task.md", "Add rate limiting\n\nto the login endpoint\n");
  const RunResult open = Run({"open", "-F", "task.md"});
  ASSERT_EQ(open.status, 0) << open.err;
  EXPECT_TRUE(open.out.starts_with("Opened session\n  session: Add rate limiting (")) << open.out;
  ASSERT_EQ(Run({"block", "--file", "task.md"}).status, 0);
  auto store = session::New(repo_.root()).value();
  // The new session's ID depends on the clock, so it is taken from the list, whose first entry is
  // the latest session.
  auto active = store.ListSessions().value().front();
  const std::vector<session::SessionEvent> events = Events(active.ID);
  // The blank line in the middle of the file survives in the stored body, although the reply above
  // names the session by "Add rate limiting" alone. Only the file's final line break is trimmed.
  EXPECT_EQ(events.front().Body, "Add rate limiting\n\nto the login endpoint");
  EXPECT_EQ(events.back().Body, "Add rate limiting\n\nto the login endpoint");
}

TEST_F(Scripting, FileTextErrorsNameWhatWentWrongAndWriteNothing) {
  WriteJournal();
  // Compared again after all the cases, so a command that reports its error but still appends an
  // event is caught.
  const size_t events_before = Events(kActiveID).size();
  // Giving a text both ways is refused under the command's own name. The edit case names the type
  // of the event it would change, a Note, and the missing file is reported by its full path
  // although the command gave a relative one.
  const struct {
    std::string command_line;
    std::string message;
  } cases[] = {
      {"tavrin note -m text -F -", "note: --message and --file cannot be used together"},
      {"tavrin block --message=text --file=x",
       "block: --message and --file cannot be used together"},
      {"tavrin edit 1 -m text -F -", "edit: --message and --file cannot be used together"},
      {"tavrin todo add -m text -F -", "todo add: --message and --file cannot be used together"},
      {"printf '  \\n' | tavrin note -F -", "note body is empty"},
      {"printf '' | tavrin block -F -", "blocker body is empty"},
      {"printf '' | tavrin edit 2 -F -", "edit Note body is empty"},
      {"printf '' | tavrin todo add -F -", "todo text is required"},
      {"tavrin note -F missing.txt",
       "note: read --file: open " + repo_.root() + "/missing.txt: No such file or directory"},
  };
  for (const auto& c : cases) {
    const RunResult run = Shell(c.command_line + " </dev/null");
    EXPECT_EQ(run.status, 1) << c.command_line;
    EXPECT_EQ(run.out, "") << c.command_line;
    EXPECT_EQ(run.err, "Error\n  " + c.message + "\n") << c.command_line;
  }
  EXPECT_EQ(Events(kActiveID).size(), events_before);
}

TEST_F(Scripting, SearchFindsATextInEverySessionIgnoringCase) {
  WriteJournal();
  const RunResult run = Run({"search", "keys"});
  EXPECT_EQ(run.err, "");
  // "Keys" and "keys" both match, the newer session comes first, and each event keeps the number
  // that show gives it: the parser note is [3] here and in kClosedSessionPage.
  EXPECT_EQ(run.out,
            "Matches for \"keys\"\n"
            "  Cache with Redis (2025-03-15T100000Z)\n"
            "    • [1] 2025-03-15 10:07 UTC Note: Keys expire after an hour\n"
            "\n"
            "  Fix the parser (2025-03-14T093015Z)\n"
            "    • [3] 2025-03-14 09:41 UTC Note: Parser drops redis keys\n");

  // On a terminal (256 colours here) the match stands out from the rest of its line.
  repo_.tavrin.SetEnv("CLICOLOR_FORCE=1");
  const RunResult coloured = Run({"search", "keys"});
  // After the match the line's own colour, 253, has to be set again, because the reset that ends
  // the highlight clears it too.
  EXPECT_NE(coloured.out.find("\x1b[1m\x1b[38;5;226mKeys\x1b[0m\x1b[38;5;253m expire"),
            std::string::npos)
      << coloured.out;
  // This match ends its line, so nothing follows the reset but the line break.
  EXPECT_NE(coloured.out.find("drops redis \x1b[0m\x1b[1m\x1b[38;5;226mkeys\x1b[0m\n"),
            std::string::npos)
      << coloured.out;
}

TEST_F(Scripting, SearchNarrowsToASessionOrAStartDate) {
  WriteJournal();
  // The date alone drops the session of 14 March; 10:07:30 also drops the one started at 10:00:00.
  // Separate words are searched as one phrase: "the parser" finds the Start event, which carries
  // no number, but not the note "Rewrote the tokenizer", which holds only "the".
  const struct {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{"search", "keys", "--since", "2025-03-15"},
       "Matches for \"keys\"\n  Cache with Redis (2025-03-15T100000Z)\n"
       "    • [1] 2025-03-15 10:07 UTC Note: Keys expire after an hour\n"},
      {{"search", "keys", "--since", "2025-03-15T10:07:30Z"},
       "Matches for \"keys\"\n  No matches found.\n"},
      {{"search", "keys", "--session", kClosedID},
       "Matches for \"keys\"\n  Fix the parser (2025-03-14T093015Z)\n"
       "    • [3] 2025-03-14 09:41 UTC Note: Parser drops redis keys\n"},
      {{"search", "the", "parser"},
       "Matches for \"the parser\"\n  Fix the parser (2025-03-14T093015Z)\n"
       "    • 2025-03-14 09:30 UTC Start: Fix the parser\n"},
  };
  for (const auto& c : cases) {
    const RunResult run = Run(c.args);
    EXPECT_EQ(run.err, "") << c.out;
    EXPECT_EQ(run.out, c.out);
  }
  // 2025-02-30 has the right shape but is no day of the calendar, so it must be refused and not
  // rolled over into March.
  const struct {
    std::vector<std::string> args;
    std::string message;
  } errors[] = {
      {{"search"},
       "search requires the text to look for. Run \"tavrin search <text>\" to search every "
       "session."},
      {{"search", "x", "--since", "2025-02-30"},
       "search: --since takes a date such as 2025-03-14 or an RFC 3339 time, not "
       "\"2025-02-30\""},
      {{"search", "x", "--session", "2020-01-01T000000Z"},
       "no session \"2020-01-01T000000Z\". Run \"tavrin list\" to see the sessions."},
  };
  for (const auto& e : errors) {
    const RunResult run = Run(e.args);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "Error\n  " + e.message + "\n");
  }
}

}  // namespace
}  // namespace e2e
