// `tavrin edit` through the real binary: the corrections it appends, how status then numbers the
// events, and its errors in the order it checks them.
#include <gtest/gtest.h>

#include <regex>

#include "harness.h"
#include "session_file_fixture.h"

namespace e2e {
namespace {

using stored::Event;
using stored::Lines;
using stored::SessionPath;
using stored::StoredSession;
using stored::WriteSession;
using testsupport::ReadFileOrFail;
using testsupport::TempDir;
using testsupport::TempRepo;

// Follows the result line after a successful edit. The title and id are those of a default
// StoredSession, of which SetUp changes only the events.
const char kSessionLines[] =
    "  session: Fix the parser (2025-03-14T093015Z)\n"
    "  branch: main (active)\n";

// Numbered 3, 2 and 1 by status and edit.
const std::string kThreeEvents = Event("Note", "2025-03-14 09:35", "Read the tokenizer") +
                                 Event("Blocker", "2025-03-14 09:40", "CI is red") +
                                 Event("Note", "2025-03-14 09:45", "Try the fast path");

class EditCommand : public testing::Test {
 protected:
  // Writes the session file directly instead of running the binary, which gives the events fixed
  // times that the expected lines can spell out.
  void SetUp() override {
    StoredSession session;
    session.events = kThreeEvents;
    WriteSession(repo_, session);
  }

  // Finds the file by the default id, so it works only while the tests store their sessions under
  // that id. It reads from disk on each call, which lets a test compare the content before and
  // after a run.
  std::string File() const { return ReadFileOrFail(SessionPath(repo_, StoredSession{}.id)); }

  // The appended Edit event, whose heading carries the current minute: the body after it, and
  // the minute as status shows it in "(modified ...)".
  std::string AppendedEdit(std::string& minute) const {
    // Relies on the three stored events still standing in the file byte for byte, which holds
    // because a correction is added after them and does not change them. What follows them is the
    // new event.
    const std::string file = File();
    const std::string before = kThreeEvents;
    const std::string appended = file.substr(file.find(before) + before.size());
    std::smatch match;
    const std::regex heading("\n## Edit - ([0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}) UTC\n\n");
    EXPECT_TRUE(std::regex_search(appended, match, heading)) << appended;
    // The search accepts a heading at any position, so this check makes sure that nothing stands
    // between the old events and the new one.
    EXPECT_EQ(match.position(0), 0);
    minute = match[1].str() + " UTC";
    // The match refers into appended, which must stay alive until here; str() makes the copy that
    // is returned.
    return match.suffix().str();
  }

  std::vector<std::string> RecentEvents() const {
    const RunResult run = tavrin_.Run({"status", "-n", "0"}, repo_.root());
    EXPECT_EQ(run.status, 0) << run.err;
    std::vector<std::string> events;
    for (const std::string& line : Lines(run.out)) {
      // Keeps the numbered event lines and drops the rest of the status output. They stay in
      // printed order, newest first, so element 0 is the event numbered 1.
      if (line.starts_with("  • [")) {
        events.push_back(line);
      }
    }
    return events;
  }

  // An executable shell script in the scratch directory.
  std::string Script(const std::string& body) const {
    // The file name is fixed, so a test has one script at a time.
    std::string path = scratch_.WriteFile("editor.sh", "#!/bin/sh\n" + body);
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return path;
  }

  Tavrin tavrin_;
  TempRepo repo_;
  TempDir scratch_;
};

TEST_F(EditCommand, ChecksTheNumberThenGitThenTheSessionThenTheRangeThenTheText) {
  TempDir outside;
  TempRepo no_session;
  struct Case {
    std::vector<std::string> args;
    std::string dir;
    std::string message;
  };
  // Each case passes the checks before its own and often breaks a later one too, which pins the
  // order. For example, "edit 0 text" outside a repository reports the number, not the missing
  // repository. With three events stored, 4 is the smallest number out of range.
  const Case cases[] = {
      {{"edit"}, outside.path(), "event index is required"},
      {{"edit", "0", "text"}, outside.path(), "event index must be a positive integer"},
      {{"edit", "two"}, outside.path(), "event index must be a positive integer"},
      {{"edit", "1.5"}, outside.path(), "event index must be a positive integer"},
      // A bare "-2" is read as a flag by the parser; after "--" it reaches the command.
      {{"edit", "--", "-2"}, outside.path(), "event index must be a positive integer"},
      {{"edit", "1", "text"},
       outside.path(),
       "you are not inside a git repository. Run tavrin from the root of a git repo to use "
       ".tavrin/sessions/."},
      {{"edit", "1", "text"},
       no_session.root(),
       "no active session is in progress. Run \"tavrin open <message>\" to start one."},
      {{"edit", "4", "text"},
       repo_.root(),
       "event index 4 out of range (session has 3 editable events)"},
      // The range is checked before any editor is looked for.
      {{"edit", "9"}, repo_.root(), "event index 9 out of range (session has 3 editable events)"},
      {{"edit", "1"},
       repo_.root(),
       "no message provided and no editor is configured. Use -m <message> to provide text, set "
       "editor.command in the config, or set $EDITOR to launch an editor."},
  };
  const std::string before = File();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const RunResult run = tavrin_.Run(c.args, c.dir);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "Error\n  " + c.message + "\n");
  }
  // Compared once after the loop, so it covers every case: no refused command may have written to
  // the session.
  EXPECT_EQ(File(), before);
}

TEST_F(EditCommand, RefusesABlankNewTextNamingTheTargetTypeAndAppendsNothing) {
  // A blank flag and blank words fall through to the editor, whose file stays empty.
  tavrin_.SetEnv("EDITOR=" + Script(": > \"$1\"\n"));
  const std::string before = File();
  // Number 2 is the blocker, and the message names that type. The script only empties its file and
  // succeeds, so the error comes from the blank text and not from a failed editor.
  const RunResult run = tavrin_.Run({"edit", "2", "-m", "  ", " ", "\t"}, repo_.root());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "Error\n  edit Blocker body is empty\n");
  EXPECT_EQ(File(), before);
}

TEST_F(EditCommand, RefusesAnEventWithoutTextWhichNoCorrectionCouldName) {
  StoredSession session;
  // The added event is the newest and so takes number 1, moving the other three to 2, 3 and 4.
  // Writing under the same id replaces the session from SetUp.
  session.events = kThreeEvents + Event("Note", "2025-03-14 09:50", "");
  WriteSession(repo_, session);
  const std::string before = File();
  // Deleting is refused as well as updating, because both kinds of correction quote the original
  // text to identify their target.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"edit", "1", "text"},
                                               std::vector<std::string>{"edit", "1", "--delete"}}) {
    const RunResult run = tavrin_.Run(args, repo_.root());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "Error\n  event 1 has an empty body and cannot be edited or deleted\n");
  }
  EXPECT_EQ(File(), before);
}

TEST_F(EditCommand, UpdateAppendsACorrectionThatStatusShowsUnderTheSameNumber) {
  const RunResult run = tavrin_.Run({"edit", "1", "now", "the", "slow", "path"}, repo_.root());
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  // The preview of the correction body is cut at 80 cells.
  EXPECT_EQ(run.out,
            "Edited event 1 → Target: Note 09:45 Action: update Original: Try the fast path New: "
            "now the slow…\n" +
                std::string(kSessionLines));
  std::string minute;
  EXPECT_EQ(AppendedEdit(minute),
            "Target: Note 09:45\nAction: update\n\nOriginal:\nTry the fast path\n\nNew:\n"
            "now the slow path\n");
  // The correction gets no number of its own. The event keeps its number and original time and
  // shows the new text, with the minute that AppendedEdit filled in just before.
  EXPECT_EQ(RecentEvents(),
            (std::vector<std::string>{
                "  • [1] 2025-03-14 09:45 UTC Note: now the slow path (modified " + minute + ")",
                "  • [2] 2025-03-14 09:40 UTC Blocker: CI is red",
                "  • [3] 2025-03-14 09:35 UTC Note: Read the tokenizer"}));
}

TEST_F(EditCommand, DeleteHidesTheEventAndRenumbersTheOlderOnes) {
  // With --delete, both the flag text and the words are dropped: the stored body below has no
  // "New:" part.
  const RunResult run =
      tavrin_.Run({"edit", "2", "--delete", "-m", "ignored", "words"}, repo_.root());
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out,
            "Deleted event 2 → Target: Blocker 09:40 Action: delete Original: CI is red\n" +
                std::string(kSessionLines));
  std::string minute;
  EXPECT_EQ(AppendedEdit(minute),
            "Target: Blocker 09:40\nAction: delete\n\nOriginal:\nCI is red\n");
  // The tokenizer note moves from 3 to 2, so a number noted before a delete may name another event
  // afterwards.
  EXPECT_EQ(RecentEvents(),
            (std::vector<std::string>{"  • [1] 2025-03-14 09:45 UTC Note: Try the fast path",
                                      "  • [2] 2025-03-14 09:35 UTC Note: Read the tokenizer"}));
}

TEST_F(EditCommand, TakesTheFlagOverWordsAndTheEditorWithoutEither) {
  // Exits with 7 unless "--wait" comes first, so losing the argument from EDITOR would fail the
  // run. The blank lines written around the text are expected to be trimmed before it is stored.
  const std::string editor =
      Script("[ \"$1\" = --wait ] || exit 7\nprintf '\\nfrom the editor\\n\\n' > \"$2\"\n");
  tavrin_.SetEnv("EDITOR=" + editor + " --wait");
  const struct {
    std::vector<std::string> args;
    std::string new_text;
  } cases[] = {
      {{"edit", "3", "-m", "flag text", "words"}, "flag text"},
      {{"edit", "2"}, "from the editor"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const RunResult run = tavrin_.Run(c.args, repo_.root());
    EXPECT_EQ(run.status, 0) << run.err;
    // Both runs append to the same file, so the end has to be checked inside the loop, while this
    // run's correction is still the last one.
    EXPECT_TRUE(File().ends_with("\nNew:\n" + c.new_text + "\n"));
  }
  const std::vector<std::string> events = RecentEvents();
  // Stops the test on a wrong count, because the checks below index into the list.
  ASSERT_EQ(events.size(), 3u);
  EXPECT_TRUE(
      events[1].starts_with("  • [2] 2025-03-14 09:40 UTC Blocker: from the editor (modified "));
  EXPECT_TRUE(events[2].starts_with("  • [3] 2025-03-14 09:35 UTC Note: flag text (modified "));
}

}  // namespace
}  // namespace e2e
