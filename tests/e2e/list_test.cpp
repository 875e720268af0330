// `tavrin list` through the real binary on repositories whose session files the tests write, so
// every start and stop time is known.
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

// At 72 characters this is too long for a listing, which keeps the first 63 and adds an ellipsis.
const std::string kLongTitle =
    "Rework the authentication flow so that tokens refresh before they expire";
// 77 characters, so the branch line is cut by the same rule as the title.
const std::string kLongBranch = "bugfix/" + std::string(70, 'x');

// Four sessions, newest first: one open, one closed after 2h 5m, one closed within the minute it
// was opened (its stop heading is earlier than its start), one closed after 26h 10m.
void WriteFourSessions(const TempRepo& repo) {
  StoredSession open;
  open.id = "2025-03-16T080000Z";
  open.started = "2025-03-16T08:00:00Z";
  open.branch = "feat/auth";
  open.start_message = kLongTitle;
  open.events = Event("Note", "2025-03-16 08:10", "started");
  WriteSession(repo, open);

  StoredSession hours;
  hours.id = "2025-03-15T090000Z";
  hours.started = "2025-03-15T09:00:00Z";
  hours.branch = "Feature-X";
  // Only the first line of this message should appear as the title.
  hours.start_message = "Ship feature X\nwith its docs";
  hours.events = Event("Stop", "2025-03-15 11:05", "Session closed.");
  WriteSession(repo, hours);

  StoredSession quick;
  quick.id = "2025-03-14T100030Z";
  quick.started = "2025-03-14T10:00:30Z";
  quick.start_message = "Quick look";
  // Headings carry no seconds, so a stop at 10:00 reads as 30 seconds before the 10:00:30 start.
  // The listing shows "-" for it instead of a negative duration.
  quick.events = Event("Stop", "2025-03-14 10:00", "Session closed.");
  WriteSession(repo, quick);

  StoredSession days;
  days.id = "2025-03-12T080000Z";
  days.started = "2025-03-12T08:00:00Z";
  days.branch = kLongBranch;
  days.start_message = "Long branch";
  // Two stops show that the last one counts: from 08:00 to 10:10 the next day is 26h 10m, listed
  // as "1d 2h", whereas the first stop would give one hour.
  days.events = Event("Stop", "2025-03-12 09:00", "Session closed.") +
                Event("Stop", "2025-03-13 10:10", "Session closed.");
  WriteSession(repo, days);
}

// The title lines of a listing: the lines that name a session ID.
std::vector<std::string> Titles(const std::string& out) {
  std::vector<std::string> titles;
  for (const std::string& line : Lines(out)) {
    // Title lines end with the ID in parentheses, and IDs end in Z. Branch lines also end in a
    // parenthesis, but after "active" or "closed", so they do not match.
    if (line.ends_with("Z)")) {
      titles.push_back(line);
    }
  }
  return titles;
}

// Proves the order of the checks by leaving a later problem in place while an earlier one is
// reported. The cases share one home and one repository and build on each other, so they must run
// in the order given.
TEST(ListCommand, ChecksGitThenTheSessionsThenConfiguration) {
  Tavrin tavrin;
  TempDir outside;
  TempRepo repo;
  const std::string config_path = tavrin.home() + "/.config/tavrin/config.yml";
  struct Case {
    std::string name;
    std::string dir;
    std::function<void()> prepare;
    std::string message;
  };
  const Case cases[] = {
      {"outside a repository", outside.path(), [] {},
       "you are not inside a git repository. Run tavrin from the root of a git repo to use "
       ".tavrin/sessions/."},
      {"unreadable session file", repo.root(),
       [&] {
         // The bad configuration is written together with the broken session file, so getting the
         // session error shows that sessions are read before the configuration.
         WriteConfig(tavrin.home(), "display:\n  clock_format: 13h\n");
         // The front matter is opened but never closed, which is what the expected message
         // complains about.
         repo.WriteFile(".tavrin/sessions/broken.md", "---\nid: broken\n");
       },
       "ListSessions: read broken: parseSessionFile: missing closing front-matter delimiter"},
      {"broken configuration", repo.root(),
       [&] { std::filesystem::remove(repo.Join(".tavrin/sessions/broken.md")); },
       "config: parse " + config_path +
           ": display.clock_format \"13h\" must be \"12h\" or \"24h\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Must come before the run, as it puts the files in the state this case expects.
    c.prepare();
    const RunResult run = tavrin.Run({"list"}, c.dir);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "Error\n  " + c.message + "\n");
  }
}

TEST(ListCommand, ShowsEverySessionNewestFirstWithItsDuration) {
  Tavrin tavrin;
  TempRepo repo;
  WriteFourSessions(repo);

  const RunResult run = tavrin.Run({"list"}, repo.root());
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  // The open session's duration grows with the current time, so it is masked; the closed ones have
  // fixed times and are compared exactly, for example 09:00 to 11:05 as "2h 5m".
  EXPECT_EQ(MaskValue(run.out, "  duration: ", kDurationPattern),
            "Sessions\n"
            "  " +
                kLongTitle.substr(0, 63) +
                "… (2025-03-16T080000Z)\n"
                "  branch: feat/auth (active)\n"
                "  started: 2025-03-16T08:00:00Z\n"
                "  duration: <masked>\n"
                "\n"
                "  Ship feature X (2025-03-15T090000Z)\n"
                "  branch: Feature-X (closed)\n"
                "  started: 2025-03-15T09:00:00Z\n"
                "  duration: 2h 5m\n"
                "\n"
                "  Quick look (2025-03-14T100030Z)\n"
                "  branch: main (closed)\n"
                "  started: 2025-03-14T10:00:30Z\n"
                "  duration: -\n"
                "\n"
                "  Long branch (2025-03-12T080000Z)\n"
                "  branch: " +
                kLongBranch.substr(0, 63) +
                "… (closed)\n"
                "  started: 2025-03-12T08:00:00Z\n"
                "  duration: 1d 2h\n");
}

// Branch matching ignores case and accepts any part of the name: "feat" finds both "feat/auth" and
// "Feature-X". Filters combine, so "ure-x" with --active gives nothing, because the only branch
// containing it belongs to a closed session.
TEST(ListCommand, FiltersByStateAndBranchSubstring) {
  Tavrin tavrin;
  TempRepo repo;
  WriteFourSessions(repo);
  const std::string open_title = "  " + kLongTitle.substr(0, 63) + "… (2025-03-16T080000Z)";
  const struct {
    std::vector<std::string> args;
    std::vector<std::string> titles;
  } cases[] = {
      {{"list", "--branch", "feat"}, {open_title, "  Ship feature X (2025-03-15T090000Z)"}},
      {{"list", "--branch=FEAT"}, {open_title, "  Ship feature X (2025-03-15T090000Z)"}},
      {{"list", "--active"}, {open_title}},
      {{"list", "--active", "--branch", "ure-x"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const RunResult run = tavrin.Run(c.args, repo.root());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Titles(run.out), c.titles);
    // Blank lines separate sessions, so none may be left at the end when a filter drops the later
    // ones.
    EXPECT_FALSE(run.out.ends_with("\n\n"));
  }
}

TEST(ListCommand, SaysNoSessionsFoundWhenNoneExistOrNonePass) {
  Tavrin tavrin;
  TempRepo repo;
  // At this point the repository has no session files at all, and that is a normal result with
  // status 0, not an error.
  RunResult run = tavrin.Run({"list"}, repo.root());
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "Sessions\n  No sessions found.\n");

  StoredSession closed;
  // One closed session is enough here: it exists, but --active rejects it, and the output must
  // match that of the empty repository.
  closed.events = Event("Stop", "2025-03-14 10:00", "Session closed.");
  WriteSession(repo, closed);
  run = tavrin.Run({"list", "--active"}, repo.root());
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "Sessions\n  No sessions found.\n");
  EXPECT_EQ(run.err, "");
}

}  // namespace
}  // namespace e2e
