// The handoff command through the real binary and real git: the whole document for each kind of
// change, the session it describes, its output name rules and its refusal to overwrite.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "handoff_fixture.h"
#include "platform/process.h"

namespace e2e {
namespace {

const std::string kDefaultPath = std::string(".tavrin/handoffs/") + kSessionID + ".md";
const char kNoEntries[] = "## Summary\nNo entries recorded.\n\n";
const char kNoChanges[] = "## Changes\nNo code changes during this session.\n\n";

std::string Lines(int from, int to, const std::string& prefix = "line ") {
  std::string text;
  for (int i = from; i <= to; ++i) {
    text += prefix + std::to_string(i) + "\n";
  }
  return text;
}

TEST(Handoff, FreshSessionWithoutChanges) {
  HandoffRepo r;
  r.Write("a.txt", "a\n");
  r.Commit("base");
  // The session file is itself untracked, yet the expected document reports no changes: files
  // under .tavrin do not count as work of the session.
  r.WriteSession(kSessionID);
  const RunResult run = r.Run({"handoff"});
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, HandoffRepo::Confirmation(kSessionID, kDefaultPath));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(r.Handoff(kSessionID), DocumentHeader() + kNoEntries + kNoChanges);
}

TEST(Handoff, DocumentDescribesEveryKindOfChange) {
  HandoffRepo r;
  r.Write("README.md", "# Demo\n\nRun the tool.\n");
  r.Write("docs/guide.md", "Guide text\n");
  // Forty lines leave room for three separate hunks. The edits at 5-6, 20-21 and 35-36, with three
  // lines of context, cover 2-9, 17-24 and 32-39, so none of them touch and the sentence says 3
  // locations.
  r.Write("lib/long.txt", Lines(1, 40));
  // The length is given because the text holds NUL bytes, at which a plain C string would end.
  // Those bytes also make git treat the file as binary.
  r.Write("logo.png", std::string("\x89PNG\r\n\x1a\n\0\0one", 13));
  r.Write("notes.txt", "keep\n");
  r.Write("old.txt", "one\ntwo\nthree\n");
  for (const char* name : {"a", "b", "c"}) {
    r.Write(std::string("src/") + name + ".go", "package src\n\nfunc X() {}\n");
  }
  r.Write("tokens/api.txt", "abc\n");
  r.Commit("base");

  r.Write("README.md", "# Demo\n\nRun the tool.\nData lives in .tavrin/.\n");
  r.Write("added.txt", "alpha\nbeta\ngamma\n");
  r.Git({"add", "added.txt"});
  // git mv does not create the target directory. The content stays the same, so the rename has no
  // hunks and its expected diff block is empty.
  std::filesystem::create_directory(r.repo.Join("manual"));
  r.Git({"mv", "docs/guide.md", "manual/guide.md"});
  r.Write("lib/long.txt", Lines(1, 4) + "LINE 5\nLINE 6\n" + Lines(7, 19) + "LINE 20\nLINE 21\n" +
                              Lines(22, 34) + "LINE 35\nLINE 36\n" + Lines(37, 40));
  r.Write("logo.png", std::string("\x89PNG\r\n\x1a\n\0\0two", 13));
  // Five blank lines and nothing else are added. The expected document has no sentence for this
  // file, though its diff is still shown.
  r.Write("notes.txt", "keep\n\n\n\n\n\n");
  std::filesystem::remove(r.repo.Join("old.txt"));
  // Three changed files in one directory bring out the grouped "Updated 3 files" entry, while a
  // directory with one changed file gets a plain sentence.
  for (const char* name : {"a", "b", "c"}) {
    r.Write(std::string("src/") + name + ".go", "package src\n\nfunc X() int { return 1 }\n");
  }
  // This file, photo.jpg, .env and config/secrets.yml must leave no trace in the document, neither
  // a sentence nor a diff. The first is tracked and the others are untracked, so both routes are
  // covered.
  r.Write("tokens/api.txt", "def\n");
  r.Write("untracked.txt", "hello\n");
  r.Write("blob.dat", std::string("\0\1\2", 3));
  r.Write("photo.jpg", "not really a picture\n");
  r.Write(".env", "KEY=1\n");
  r.Write("config/secrets.yml", "key: 1\n");
  r.Write(".tavrin/todos.md", "[]\n");
  r.WriteSession(kSessionID,
                 Event("Note", "40", "Parsed the headers") + Event("Blocker", "45", "CI is down"));

  const RunResult run = r.Run({"handoff"});
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.status, 0);
  // The second line is an empty context line: a diff still gives it the leading blank.
  const std::string src_block =
      "```diff\n package src\n \n-func X() {}\n+func X() int { return 1 }\n```\n\n";
  EXPECT_EQ(r.Handoff(kSessionID),
            DocumentHeader() +
                "## Summary\n"
                "Progress: Parsed the headers.\n"
                "Blockers: CI is down.\n"
                "\n"
                "## Changes\n"
                "- Tweaked `README.md` (+1/-0).\n"
                "- Created `added.txt` (+3 lines).\n"
                "- Binary file `logo.png` changed.\n"
                "- Deleted `old.txt` (3 lines).\n"
                "- Binary file `blob.dat` changed.\n"
                "- Created `untracked.txt` (+1 lines).\n"
                "- Modified `lib/long.txt` (+6/-6 in 3 locations).\n"
                "- Renamed `docs/guide.md` to `manual/guide.md`.\n"
                "- Updated 3 files in `src/`\n"
                "  - Tweaked `src/a.go` (+1/-1).\n"
                "  - Tweaked `src/b.go` (+1/-1).\n"
                "  - Tweaked `src/c.go` (+1/-1).\n"
                "\n"
                "#### README.md\n\n"
                "```diff\n # Demo\n \n Run the tool.\n+Data lives in .tavrin/.\n```\n\n"
                "#### added.txt\n\n"
                "```diff\n+alpha\n+beta\n+gamma\n```\n\n"
                "#### lib/long.txt\n\n"
                "```diff\n" +
                Lines(2, 4, " line ") + "-line 5\n-line 6\n+LINE 5\n+LINE 6\n" +
                Lines(7, 9, " line ") + Lines(17, 19, " line ") +
                "-line 20\n-line 21\n+LINE 20\n+LINE 21\n" + Lines(22, 24, " line ") +
                Lines(32, 34, " line ") + "-line 35\n-line 36\n+LINE 35\n+LINE 36\n" +
                Lines(37, 39, " line ") +
                "```\n\n"
                "#### docs/guide.md \u2192 manual/guide.md\n\n"
                "```diff\n```\n\n"
                "#### notes.txt\n\n"
                "```diff\n keep\n+\n+\n+\n+\n+\n```\n\n"
                "#### old.txt\n\n"
                "```diff\n-one\n-two\n-three\n```\n\n"
                "#### src/a.go\n\n" +
                src_block + "#### src/b.go\n\n" + src_block + "#### src/c.go\n\n" + src_block +
                "#### untracked.txt\n\n"
                "```diff\n+hello\n```\n\n");
}

TEST(Handoff, TwelveDirectoriesEndWithTheMoreFilesLine) {
  HandoffRepo r;
  std::vector<std::string> names;
  for (int i = 1; i <= 12; ++i) {
    // The zero padding makes the byte order of the names equal to the order of creation, on which
    // the expected text below relies: d09 comes before d10.
    names.push_back((i < 10 ? "d0" : "d") + std::to_string(i) + "/f.txt");
    r.Write(names.back(), "old\n");
  }
  r.Commit("base");
  for (const std::string& name : names) {
    r.Write(name, "new\n");
  }
  r.WriteSession(kSessionID);
  ASSERT_EQ(r.Run({"handoff"}).status, 0);
  std::string changes = "## Changes\n";
  std::string raw;
  for (size_t i = 0; i < names.size(); ++i) {
    // The limit of ten applies to the sentences alone. The remaining 12 - 10 = 2 files go into the
    // closing line, but their diffs are still written.
    if (i < 10) {
      changes += "- Tweaked `" + names[i] + "` (+1/-1).\n";
    }
    raw += "#### " + names[i] + "\n\n```diff\n-old\n+new\n```\n\n";
  }
  changes += "- +2 more files changed.\n\n";
  EXPECT_EQ(r.Handoff(kSessionID), DocumentHeader() + kNoEntries + changes + raw);
}

TEST(Handoff, MergeConflictPutsTheWarningFirst) {
  HandoffRepo r;
  r.Write("c.txt", "base\n");
  r.Commit("base");
  r.Git({"checkout", "-q", "-b", "other"});
  r.Write("c.txt", "other side\n");
  r.Commit("other");
  r.Git({"checkout", "-q", "main"});
  // Both branches change the same line of the same base, so the merge has to stop with a conflict.
  r.Write("c.txt", "main side\n");
  r.Commit("main");
  platform::ProcessOptions options;
  options.cwd = r.root();
  options.extra_env = testsupport::IsolatedGitEnv();
  // The merge is meant to fail, and r.Git would fail the test on a non-zero exit, so git is run
  // directly. The check below makes sure that the conflict really came about.
  auto merge = platform::RunCaptured({"git", "merge", "other"}, options);
  ASSERT_TRUE(merge && merge->exit_code != 0);
  r.WriteSession(kSessionID);
  ASSERT_EQ(r.Run({"handoff"}).status, 0);
  // The comparison is with the last commit on main, so "main side" is unchanged context. The three
  // marker lines and "other side" make up the 4 added lines.
  EXPECT_EQ(
      r.Handoff(kSessionID),
      DocumentHeader() + "WARNING: Working tree has merge conflicts / unmerged files.\n\n" +
          kNoEntries +
          "## Changes\n- Tweaked `c.txt` (+4/-0).\n\n"
          "#### c.txt\n\n"
          "```diff\n+<<<<<<< HEAD\n main side\n+=======\n+other side\n+>>>>>>> other\n```\n\n");
}

TEST(Handoff, NoDiffEndsAfterTheChangesSection) {
  HandoffRepo r;
  r.Write("a.txt", "a\n");
  r.Commit("base");
  r.Write("a.txt", "b\n");
  r.WriteSession(kSessionID);
  // Here the document ends where the first "####" heading would otherwise begin.
  const RunResult run = r.Run({"handoff", "--no-diff"});
  EXPECT_EQ(run.out, HandoffRepo::Confirmation(kSessionID, kDefaultPath));
  EXPECT_EQ(r.Handoff(kSessionID),
            DocumentHeader() + kNoEntries + "## Changes\n- Tweaked `a.txt` (+1/-1).\n\n");
}

TEST(Handoff, OutputNameStaysInsideTheHandoffDirectory) {
  HandoffRepo r;
  r.Write("a.txt", "a\n");
  r.Commit("base");
  r.WriteSession(kSessionID);
  // One text serves for the three runs that succeed, because handoffs already written are not
  // reported as changes.
  const std::string document = DocumentHeader() + kNoEntries + kNoChanges;
  const struct {
    std::vector<std::string> args;
    // The name is trimmed and ".md" is appended even if it is there already, so " notes.md "
    // becomes notes.md.md. An empty --output= counts as not given. The rows need different
    // results, since an existing file is refused.
    std::string shown;
  } written[] = {
      {{"handoff", "-o", "review"}, ".tavrin/handoffs/review.md"},
      {{"handoff", "--output", " notes.md "}, ".tavrin/handoffs/notes.md.md"},
      {{"handoff", "--output="}, kDefaultPath},
  };
  for (const auto& c : written) {
    const RunResult run = r.Run(c.args);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, HandoffRepo::Confirmation(kSessionID, c.shown));
    EXPECT_EQ(testsupport::ReadFileOrFail(r.repo.Join(c.shown)), document);
  }
  const std::string invalid = "handoff: invalid filename: path separators or '..' not allowed";
  const struct {
    std::vector<std::string> args;
    // The backslash is refused as well, though it is an ordinary character in Linux file names. A
    // name of blanks is an error, unlike the empty one above.
    std::string message;
  } refused[] = {
      {{"handoff", "-o", "../x"}, invalid},
      {{"handoff", "-o", "a/b"}, invalid},
      {{"handoff", "-o", "a\\b"}, invalid},
      {{"handoff", "-o", ".."}, invalid},
      {{"handoff", "-o", "/etc/x"}, invalid},
      {{"handoff", "-o", "  "}, "handoff: filename cannot be empty"},
  };
  for (const auto& c : refused) {
    const RunResult run = r.Run(c.args);
    EXPECT_EQ(run.out, "");
    // The trace prints the refused name; each row must therefore have three arguments.
    EXPECT_EQ(run.err, "Error\n  " + c.message + "\n") << c.args[2];
    EXPECT_EQ(run.status, 1);
  }
  // The listing shows that the refused names created nothing beside the three files written
  // before. It is sorted because directory iteration has no fixed order.
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(r.repo.Join(".tavrin/handoffs"))) {
    files.push_back(entry.path().filename().string());
  }
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{std::string(kSessionID) + ".md", "notes.md.md",
                                             "review.md"}));
}

TEST(Handoff, SecondRunIsRefusedAndKeepsTheFirstFile) {
  HandoffRepo r;
  r.Write("a.txt", "a\n");
  r.Commit("base");
  r.WriteSession(kSessionID);
  ASSERT_EQ(r.Run({"handoff"}).status, 0);
  const std::string path = r.repo.Join(kDefaultPath);
  const std::string first = r.Handoff(kSessionID);
  const auto first_time = std::filesystem::last_write_time(path);
  // With a different working tree a second write would also have different content, so the
  // comparison below can notice it. The modification time catches a rewrite with equal bytes.
  r.Write("a.txt", "changed since\n");
  const RunResult again = r.Run({"handoff"});
  EXPECT_EQ(again.out, "");
  // The message holds the absolute path as git resolves it, which can differ from r.root() when a
  // parent directory is a symbolic link.
  EXPECT_EQ(again.err,
            "Error\n  handoff: file already exists: " + r.Top() + "/" + kDefaultPath + "\n");
  EXPECT_EQ(again.status, 1);
  EXPECT_EQ(r.Handoff(kSessionID), first);
  EXPECT_EQ(std::filesystem::last_write_time(path), first_time);
}

TEST(Handoff, CarriageReturnSessionFileGivesTheSameDocument) {
  HandoffRepo r;
  r.Write("a.txt", "a\n");
  r.Commit("base");
  r.Write("a.txt", "b\n");
  const std::string events =
      Event("Note", "40", "Two lines\nof progress") + Event("Blocker", "41", "Waiting");
  r.WriteSession(kSessionID, events);
  ASSERT_EQ(r.Run({"handoff", kSessionID, "-o", "lf"}).status, 0);
  // This overwrites the same session with the same events, so the line endings are the sole
  // difference between the two runs. Separate output names keep the second from being refused.
  r.WriteSession(kSessionID, events, /*crlf=*/true);
  const RunResult run = r.Run({"handoff", kSessionID, "-o", "crlf"});
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, HandoffRepo::Confirmation(kSessionID, ".tavrin/handoffs/crlf.md"));
  EXPECT_EQ(r.Handoff("crlf"), r.Handoff("lf"));
  // Equality alone would hold if both documents were wrong in the same way, so the text is checked
  // too, including the line break inside the note.
  EXPECT_NE(r.Handoff("crlf").find("Progress: Two lines\nof progress.\nBlockers: Waiting.\n"),
            std::string::npos);
}

TEST(Handoff, SessionArgumentErrorsInOrder) {
  HandoffRepo r;
  r.Write("a.txt", "a\n");
  r.Commit("base");
  const std::string sessions = r.Top() + "/.tavrin/sessions/";
  // No session exists in this repository. Two arguments are refused before either is looked up,
  // and a blank argument is an invalid ID, not a request for the active session.
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"handoff", "a", "b"},
       "too many arguments. Run \"tavrin handoff\" with no arguments for the active session, or "
       "\"tavrin handoff <session-id>\" for a specific session."},
      {{"handoff"},
       "no active session is in progress. Run \"tavrin open <message>\" to start one."},
      {{"handoff", "  "}, "GetSession: session ID is empty"},
      {{"handoff", "../x"}, "GetSession: invalid session ID: ../x"},
      {{"handoff", "nope"}, "GetSession: session file not found: " + sessions + "nope.md"},
  };
  for (const auto& c : cases) {
    const RunResult run = r.Run(c.args);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "Error\n  " + c.message + "\n");
    EXPECT_EQ(run.status, 1);
  }
  // The arguments are checked before the output directory is created.
  EXPECT_FALSE(std::filesystem::exists(r.repo.Join(".tavrin/handoffs")));
}

// Each item tests one rule of selection for session 2025-03-14T093015Z on main. t1 names neither
// session nor branch and is listed, t2 and t5 match both, t3 belongs to another session and t4 to
// another branch, so those two are left out. The text of t5 spans two lines.
const char kTodos[] =
    "- id: t1\n  text: Write docs\n  status: open\n  created_at: 2025-03-14T09:31:00Z\n"
    "  updated_at: 2025-03-14T09:31:00Z\n"
    "- id: t2\n  text: Ship it\n  status: done\n  created_at: 2025-03-14T09:32:00Z\n"
    "  updated_at: 2025-03-14T09:33:00Z\n  completed_at: 2025-03-14T09:33:00Z\n"
    "  session_id: 2025-03-14T093015Z\n  branch: main\n"
    "- id: t3\n  text: Another session's item\n  status: open\n"
    "  created_at: 2025-03-14T09:34:00Z\n  updated_at: 2025-03-14T09:34:00Z\n"
    "  session_id: 2025-01-01T000000Z\n  branch: main\n"
    "- id: t4\n  text: Another branch's item\n  status: open\n"
    "  created_at: 2025-03-14T09:35:00Z\n  updated_at: 2025-03-14T09:35:00Z\n"
    "  branch: release\n"
    "- id: t5\n  text: |-\n    Fix CI\n    then deploy\n  status: open\n"
    "  created_at: 2025-03-14T09:36:00Z\n  updated_at: 2025-03-14T09:36:00Z\n"
    "  session_id: 2025-03-14T093015Z\n  branch: main\n";

TEST(Handoff, ClosedSessionWithJournalAndTodos) {
  HandoffRepo r;
  r.Write("a.txt", "a\n");
  r.Commit("base");
  r.Write(".tavrin/todos.md", kTodos);
  // The store writes a body line that reads as an event heading with one more leading blank.
  r.WriteSession(
      kSessionID,
      Event("Note", "40", "Parsed headers:\n ## Stop\n```") + Event("Note", "41", "first draft") +
          Event("Edit", "42",
                "Target: Note 09:41\nAction: update\n\nOriginal:\nfirst draft\n\nNew:\nfinal") +
          Event("Note", "43", "secret") +
          Event("Edit", "44", "Target: Note 09:43\nAction: delete\n\nOriginal:\nsecret") +
          Event("Blocker", "45", "CI is down") + Event("Stop", "50", "Session closed."));
  // The ID has to be given, because without one the command looks for an active session and this
  // one has a Stop event.
  const RunResult run = r.Run({"handoff", kSessionID});
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, HandoffRepo::Confirmation(kSessionID, kDefaultPath, /*closed=*/true));
  // The edits are applied by the minute they target: the note of 09:41 reads "final", and the one
  // of 09:43 is gone, so "secret" must not appear. The notes left are joined with "; ". The
  // heading and the code fence inside the first note are escaped with a backslash, so they cannot
  // break the structure of the document.
  EXPECT_EQ(r.Handoff(kSessionID),
            DocumentHeader(kSessionID, "closed") +
                "## Summary\n"
                "Progress: Parsed headers:\n\\## Stop\n\\```; final.\n"
                "Blockers: CI is down.\n"
                "\n"
                "## Todo List\n\n**Completed**\n\n- [x] Ship it\n\n**Open**\n\n"
                "- [ ] Write docs\n- [ ] Fix CI\n  then deploy\n\n" +
                kNoChanges);
}

}  // namespace
}  // namespace e2e
