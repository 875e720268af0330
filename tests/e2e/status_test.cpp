// `tavrin status` through the real binary on real repositories whose session and todo files the
// tests write, so every time shown is known except the open session's duration.
#include <gtest/gtest.h>

#include "harness.h"
#include "session_file_fixture.h"

namespace e2e {
namespace {

using stored::Event;
using stored::kDurationPattern;
using stored::Lines;
using stored::MaskValue;
using stored::StoredSession;
using stored::WriteConfig;
using stored::WriteSession;
using testsupport::TempDir;
using testsupport::TempRepo;

// These texts leave out the "Error" heading and the indent, which the loop over the cases adds to
// each message.
const char kNotARepository[] =
    "you are not inside a git repository. Run tavrin from the root of a git repo to use "
    ".tavrin/sessions/.";
const char kNoActiveSession[] =
    "no active session is in progress. Run \"tavrin open <message>\" to start one.";

// The lines of one section of the status output: from its heading up to the next empty line.
std::vector<std::string> Section(const std::string& out, const std::string& heading) {
  std::vector<std::string> section;
  bool inside = false;
  for (const std::string& line : Lines(out)) {
    if (line == heading) {
      inside = true;
    } else if (inside && line.empty()) {
      break;
    }
    // This comes after the check for the end, so the heading line is kept and the closing empty
    // line is not.
    if (inside) {
      section.push_back(line);
    }
  }
  return section;
}

// The cases share one home and one repository and build on each other, so their order matters.
// Each leaves in place the fault that the next one must report, or repairs it to uncover a later
// one.
TEST(StatusCommand, ChecksTheLimitThenGitThenTheSessionThenConfigurationThenTodos) {
  Tavrin tavrin;
  TempDir outside;
  TempRepo repo;
  const std::string config_path = tavrin.home() + "/.config/tavrin/config.yml";
  // prepare changes the shared state just before the run, and message is the error text without
  // its heading.
  struct Case {
    std::string name;
    std::vector<std::string> args;
    std::string dir;
    std::function<void()> prepare;
    std::string message;
  };
  const Case cases[] = {
      {"a negative limit fails before git",
       {"status", "-n", "-1"},
       outside.path(),
       [] {},
       "number must be 0 or greater. Run \"tavrin status -n <number>\" with a non-negative "
       "value."},
      {"outside a repository", {"status"}, outside.path(), [] {}, kNotARepository},
      // A broken configuration is not read before the session is found.
      {"no session",
       {"status"},
       repo.root(),
       [&] { WriteConfig(tavrin.home(), "display:\n  timezone: Mars/Base\n"); },
       kNoActiveSession},
      {"broken configuration",
       {"status"},
       repo.root(),
       [&] {
         WriteSession(repo, StoredSession{});
         repo.WriteFile(".tavrin/todos.md", "- id: a\n");
       },
       "config: parse " + config_path +
           ": display.timezone \"Mars/Base\" must be \"UTC\", \"local\", or a valid IANA "
           "timezone"},
      {"broken todo file",
       {"status"},
       repo.root(),
       [&] { WriteConfig(tavrin.home(), "display:\n  timezone: UTC\n"); },
       "todo.Store.Load: item 0: todo \"a\": text is empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // This must run inside the loop: preparing all cases up front would repair the configuration
    // before the case that needs it broken.
    c.prepare();
    const RunResult run = tavrin.Run(c.args, c.dir);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "Error\n  " + c.message + "\n");
  }
}

TEST(StatusCommand, ShowsTheSessionItsCorrectedEventsBlockersAndTodos) {
  Tavrin tavrin;
  TempRepo repo;
  StoredSession session;
  // Seven events are stored and four are listed. The two Edit events are not shown themselves: one
  // replaces the text of the 10:05 note, the other removes the 09:50 note. The list runs from the
  // last event in the file to the first, so the note without a time, appended last, is number 1.
  session.events =
      Event("Note", "2025-03-14 09:35", "Read the tokenizer") +
      Event("Blocker", "2025-03-14 09:40", "CI is red\n\non   main") +
      Event("Note", "2025-03-14 09:50", "Wrong guess") +
      Event("Note", "2025-03-14 10:05", "First try") +
      Event(
          "Edit", "2025-03-14 10:20",
          "Target: Note 10:05\nAction: update\n\nOriginal:\nFirst try\n\nNew:\nSecond try works") +
      Event("Edit", "2025-03-14 10:21",
            "Target: Note 09:50\nAction: delete\n\nOriginal:\nWrong guess") +
      Event("Note", "", "A note without a time");
  WriteSession(repo, session);
  repo.WriteFile(".tavrin/todos.md",
                 "- id: t1\n  text: Open of this session\n  status: open\n"
                 "  created_at: 2025-03-14T09:31:00Z\n  updated_at: 2025-03-14T09:31:00Z\n"
                 "  session_id: 2025-03-14T093015Z\n  branch: main\n"
                 "- id: t2\n  text: Done by nobody\n  status: done\n"
                 "  created_at: 2025-03-14T09:32:00Z\n  updated_at: 2025-03-14T09:40:00Z\n"
                 "  completed_at: 2025-03-14T09:40:00Z\n"
                 "- id: t3\n  text: Open of another session\n  status: open\n"
                 "  created_at: 2025-03-14T09:33:00Z\n  updated_at: 2025-03-14T09:33:00Z\n"
                 "  session_id: 2025-03-13T080000Z\n  branch: main\n"
                 "- id: t4\n  text: |\n    Done here\n    on two lines\n  status: done\n"
                 "  created_at: 2025-03-14T09:34:00Z\n  updated_at: 2025-03-14T09:41:00Z\n"
                 "  completed_at: 2025-03-14T09:41:00Z\n"
                 "  session_id: 2025-03-14T093015Z\n  branch: main\n"
                 "- id: t5\n  text: Open of nobody\n  status: open\n"
                 "  created_at: 2025-03-14T09:35:00Z\n  updated_at: 2025-03-14T09:35:00Z\n");

  const RunResult run = tavrin.Run({"status"}, repo.root());
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  // The duration grows with the real clock, so only its form is checked. All other text must match
  // exactly.
  EXPECT_EQ(MaskValue(run.out, "  duration: ", kDurationPattern),
            "Fix the parser (2025-03-14T093015Z)\n"
            "  branch: main (active)\n"
            "  author: Ada Lovelace <ada@example.com>\n"
            "  started: 2025-03-14T09:30:15Z\n"
            "  duration: <masked>\n"
            "\n"
            "Recent events (last 10)\n"
            "  • [1] Note: A note without a time\n"
            "  • [2] 2025-03-14 10:05 UTC Note: Second try works (modified 2025-03-14 10:20 UTC)\n"
            "  • [3] 2025-03-14 09:40 UTC Blocker: CI is red on main\n"
            "  • [4] 2025-03-14 09:35 UTC Note: Read the tokenizer\n"
            "\n"
            "Blockers\n"
            "  • 2025-03-14 09:40 UTC: CI is red on main\n"
            "\n"
            "Todo List\n"
            "  Completed\n"
            "    [x] Done by nobody\n"
            "    [x] Done here on two lines\n"
            "\n"
            "  Open\n"
            "    [ ] Open of this session\n"
            "    [ ] Open of nobody\n");
}

// The heading time of note i of the limit test: one minute apart from 09:40.
std::string NoteTime(int i) {
  // Minutes are not padded, so 39 + i must stay between 10 and 59. The test uses i from 1 to 15,
  // which gives 09:40 to 09:54.
  return "2025-03-14 09:" + std::to_string(39 + i);
}

// Sixteen events are stored, more than the default limit of ten, so the default, a smaller limit
// and no limit each give a different list.
TEST(StatusCommand, LimitKeepsTheNewestEventsAndZeroShowsAll) {
  Tavrin tavrin;
  TempRepo repo;
  StoredSession session;
  // This is the oldest event, so both limited lists drop it, and it shows whether the limit
  // wrongly reaches the Blockers section.
  session.events = Event("Blocker", "2025-03-14 09:31", "Old blocker");
  for (int i = 1; i <= 15; ++i) {
    session.events += Event("Note", NoteTime(i), "note " + std::to_string(i));
  }
  WriteSession(repo, session);

  // Each call also checks that the old blocker is still under "Blockers", whatever the limit,
  // before it returns the requested section.
  const auto recent = [&](const std::vector<std::string>& args, const std::string& heading) {
    const RunResult run = tavrin.Run(args, repo.root());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Section(run.out, "Blockers"),
              (std::vector<std::string>{"Blockers", "  • 2025-03-14 09:31 UTC: Old blocker"}));
    return Section(run.out, heading);
  };
  // number is the place in the list and note the index of the stored note; they run in opposite
  // directions.
  const auto note_line = [](int number, int note) {
    return "  • [" + std::to_string(number) + "] " + NoteTime(note) + " UTC Note: note " +
           std::to_string(note);
  };

  std::vector<std::string> expected = {"Recent events (last 10)"};
  for (int number = 1; number <= 10; ++number) {
    // The newest note comes first: number 1 is note 15, and number 10 is note 6.
    expected.push_back(note_line(number, 16 - number));
  }
  EXPECT_EQ(recent({"status"}, "Recent events (last 10)"), expected);

  EXPECT_EQ(
      recent({"status", "--number=2"}, "Recent events (last 2)"),
      (std::vector<std::string>{"Recent events (last 2)", note_line(1, 15), note_line(2, 14)}));

  expected = {"Recent events (all)"};
  // All fifteen notes come before the blocker, which is therefore number 16.
  for (int number = 1; number <= 15; ++number) {
    expected.push_back(note_line(number, 16 - number));
  }
  expected.push_back("  • [16] 2025-03-14 09:31 UTC Blocker: Old blocker");
  EXPECT_EQ(recent({"status", "-n", "0"}, "Recent events (all)"), expected);
}

// A limit of 0 still prints the heading with "(all)", and every section without content says
// "None" instead of disappearing.
TEST(StatusCommand, ShowsNoneForEmptySectionsAndTheIDForABlankTitle) {
  Tavrin tavrin;
  TempRepo repo;
  StoredSession session;
  session.author = "";
  // With an empty email the fixture leaves the line out of the front matter, while an empty author
  // still gets its line with no value.
  session.email = "";
  // A message of blanks only counts as no title, so the ID takes the title's place and is repeated
  // in the parentheses.
  session.start_message = "  ";
  // A hidden note is neither listed nor numbered.
  session.events =
      Event("Note", "2025-03-14 09:35", "gone") +
      Event("Edit", "2025-03-14 09:36", "Target: Note 09:35\nAction: delete\n\nOriginal:\ngone");
  WriteSession(repo, session);

  const RunResult run = tavrin.Run({"status", "-n", "0"}, repo.root());
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(MaskValue(run.out, "  duration: ", kDurationPattern),
            "2025-03-14T093015Z (2025-03-14T093015Z)\n"
            "  branch: main (active)\n"
            "  author: (unknown)\n"
            "  started: 2025-03-14T09:30:15Z\n"
            "  duration: <masked>\n"
            "\n"
            "Recent events (all)\n"
            "  None\n"
            "\n"
            "Blockers\n"
            "  None\n"
            "\n"
            "Todo List\n"
            "  None\n");
}

// The stored times are UTC. On this date New York is on daylight time, four hours behind, so 17:05
// becomes 1:05 PM and 09:30:15 becomes 5:30:15 AM.
TEST(StatusCommand, ShowsTimesInTheLocalZoneWithTheTwelveHourClock) {
  Tavrin tavrin;
  // The "local" setting below takes its zone from this variable, so the result does not depend on
  // the machine that runs the test.
  tavrin.SetEnv("TZ=America/New_York");
  WriteConfig(tavrin.home(), "display:\n  timezone: local\n  clock_format: 12h\n");
  TempRepo repo;
  StoredSession session;
  session.events = Event("Blocker", "2025-03-14 17:05", "Waiting on review");
  WriteSession(repo, session);

  const RunResult run = tavrin.Run({"status"}, repo.root());
  EXPECT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_GE(lines.size(), 11u);
  // The session start keeps its seconds, while event times go only to the minute, as their
  // headings do.
  EXPECT_EQ(lines[3], "  started: 2025-03-14 5:30:15 AM EDT");
  EXPECT_EQ(lines[7], "  • [1] 2025-03-14 1:05 PM EDT Blocker: Waiting on review");
  EXPECT_EQ(lines[10], "  • 2025-03-14 1:05 PM EDT: Waiting on review");
}

}  // namespace
}  // namespace e2e
