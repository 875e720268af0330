// Hostile repositories and inputs: text that would drive the terminal, files that are not what
// they seem, failing disks and signals. Each test is one row of the hardening table.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/strings.h"
#include "testing/pty_screen.h"
#include "testing/temp_dir.h"
#include "todo/todo.h"
#include "todo/todo_file.h"
#include "tui_fixture.h"

namespace e2e {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, not an error. Binary mode keeps the bytes as
// they are.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

// A clipboard write, a screen clear, a hyperlink, a carriage return over text, a backspace, a C1
// CSI in UTF-8 and an invalid byte: each would act on the terminal or hide text if printed raw.
const std::string kHostile =
    "clip\x1b]52;c;SE9TVElMRQ==\x07 clear\x1b[2J "
    "link\x1b]8;;http://evil.example\x1b\\here\x1b]8;;\x1b\\ real\rFAKE back\bspace "
    "csi\xc2\x9b"
    "31m bad\xff end";

// The bytes no output of tavrin may hold when its own styling is off, as in these runs: ESC, the
// C1 controls in UTF-8, an invalid byte, BEL, CR and BS. (A bare 0x9b is the last byte of "␛".)
void ExpectTerminalSafe(const std::string& output, const std::string& what) {
  EXPECT_EQ(output.find('\x1b'), std::string::npos) << what << ": " << output;
  for (const std::string bad : {"\xc2\x9b", "\xc2\x9d", "\xff", "\x07", "\r", "\b"}) {
    EXPECT_EQ(output.find(bad), std::string::npos) << what << ": " << output;
  }
}

// Polls cond until it holds or timeout passes; whether it held.
bool WaitUntil(const std::function<bool()>& cond,
               std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!cond()) {
    if (std::chrono::steady_clock::now() >= deadline) {
      // One more check after the deadline, so that a condition met during the last sleep still
      // counts.
      return cond();
    }
    // The short pause matters to the test that has to catch a temporary file while it exists.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// The names in dir holding part.
std::vector<std::string> NamesHolding(const std::string& dir, const std::string& part) {
  std::vector<std::string> names;
  std::error_code code;
  // With the error code, a directory that cannot be opened gives an empty list instead of an
  // exception.
  for (const auto& entry : fs::directory_iterator(dir, code)) {
    if (entry.path().filename().string().find(part) != std::string::npos) {
      names.push_back(entry.path().filename().string());
    }
  }
  return names;
}

class HardeningTest : public TuiTest {
 protected:
  // The binary with args in a pseudo-terminal of its own, with the fixture's HOME, so that a
  // test can signal it while it runs.
  std::unique_ptr<testsupport::PtyScreen> StartCommand(const std::vector<std::string>& args,
                                                       std::vector<std::string> env) {
    testsupport::PtyOptions options;
    options.cwd = repo_.root();
    options.env = testsupport::IsolatedGitEnv();
    options.env.push_back("HOME=" + tavrin_.home());
    // The test's own variables, such as PATH and TMPDIR, are added after the fixture's.
    options.env.insert(options.env.end(), env.begin(), env.end());
    std::vector<std::string> argv = {TAVRIN_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    auto started = testsupport::PtyScreen::Start(argv, options);
    EXPECT_TRUE(started.has_value()) << started.error().message();
    // The failure is already recorded above; the null pointer lets the caller stop with ASSERT_NE.
    return started ? std::move(*started) : nullptr;
  }
};

TEST_F(HardeningTest, ForeignTextReachesTheTerminalOnlyInItsVisibleForm) {
  // Git refuses ASCII control characters in branch names, so the branch uses a C1 control and an
  // invalid byte instead. The literal is split because the 2 is a hex digit and would be read as
  // part of the \x9b escape.
  repo_.Git({"checkout", "-q", "-b",
             "feat\xc2\x9b"
             "2J\xff"});
  std::vector<std::pair<std::string, RunResult>> runs;
  runs.emplace_back("open", Run({"open", kHostile}));
  const std::string id = Sessions().front().ID;
  runs.emplace_back("note", Run({"note", "-m", kHostile}));
  runs.emplace_back("todo add", Run({"todo", "add", "-m", kHostile}));
  runs.emplace_back("status", Run({"status"}));
  runs.emplace_back("show", Run({"show", id}));
  runs.emplace_back("todo list", Run({"todo", "list"}));
  runs.emplace_back("list", Run({"list"}));
  runs.emplace_back("search", Run({"search", "clip"}));
  runs.emplace_back("handoff", Run({"handoff"}));
  // Here the hostile text is the session ID, so the error output is tested with it too.
  runs.emplace_back("show unknown", Run({"show", kHostile}));
  for (const auto& [what, run] : runs) {
    ExpectTerminalSafe(run.out, what);
    ExpectTerminalSafe(run.err, what);
  }
  // Controls are shown by their picture characters: ESC as ␛, BEL as ␇ and backspace as ␈. The
  // two-byte C1 CSI appears as the equivalent "␛[", and an invalid byte as the replacement
  // character.
  EXPECT_THAT(runs[3].second.out, HasSubstr("clip␛]52;c;SE9TVElMRQ==␇ clear␛[2J"));
  EXPECT_THAT(runs[3].second.out, HasSubstr("csi␛[31m bad� end"));
  EXPECT_THAT(runs[3].second.out, HasSubstr("branch: feat␛[2J� (active)"));
  EXPECT_THAT(runs[5].second.out, HasSubstr("back␈space"));

  // The session file keeps every byte.
  EXPECT_THAT(ReadAll(SessionFile(id)), HasSubstr(kHostile));

  auto pty = Start(repo_.root());
  ASSERT_NE(pty, nullptr);
  // The conditions are tested together against one state of the screen, which shows the title and
  // the branch in visible form.
  ASSERT_TRUE(pty->WaitFor([&] {
    return pty->screen().Contains("real␍FAKE") && pty->screen().Contains("SE9TVElMRQ==␇") &&
           pty->screen().Contains("feat␛[2J�");
  })) << pty->screen().Text();
  pty->Send("/todo\r");
  ASSERT_TRUE(pty->WaitFor([&] {
    return pty->screen().Contains("Repo-wide follow-up work") &&
           pty->screen().Contains("1  [ ]  clip␛]52");
  })) << pty->screen().Text();
  pty->Send("q");
  ASSERT_TRUE(pty->WaitFor([&] { return !pty->screen().Contains("Repo-wide follow-up work"); }))
      << pty->screen().Text();
  pty->Send("/handoff\r");
  ASSERT_TRUE(pty->WaitFor([&] {
    return pty->screen().Contains("Handoff Preview") && pty->screen().Contains("back␈space");
  })) << pty->screen().Text();
  pty->Send("q");
  ASSERT_TRUE(pty->WaitForText("q quit")) << pty->screen().Text();
  pty->Send("l");
  ASSERT_TRUE(pty->WaitFor([&] { return pty->screen().Contains("clip␛]52"); }))
      << pty->screen().Text();
  pty->Send("q");
  // The output is searched after the program has ended, so what it prints while leaving is
  // included.
  ASSERT_TRUE(pty->WaitForExit().has_value());
  // tavrin styles its own screen, so ESC is everywhere; what must never appear is the foreign
  // sequences themselves.
  for (const std::string bad : {"\x1b]52", "\x1b]8;", "\xc2\x9b", "\xff", "\x07", "\b"}) {
    // Unlike in the plain runs, CR is not on the list, because a full-screen program uses it to
    // move the cursor.
    EXPECT_EQ(pty->output().find(bad), std::string::npos) << pty->output();
  }
}

TEST_F(HardeningTest, AFullDiskLeavesTheSessionFileAsItWasAndNamesTheCause) {
  const std::string id = Open("Write a long note");
  // The note is 102,400 bytes. The tmpfs has 131,072, of which the fill file takes 98,304; that
  // leaves 32 KiB, and the session file uses one page of 4 KiB.
  scratch_.WriteFile("note.txt", std::string(100 * 1024, 'x'));
  const std::string saved = scratch_.Join("saved");
  // A 128 KiB tmpfs over the sessions directory, in a user and mount namespace of the script's
  // own, filled so that 28 KiB of the 100 KiB note fit.
  const std::string script =
      Script("full-disk.sh",
             "set -u\n"
             "cp -a .tavrin/sessions " +
                 saved +
                 " || exit 0\n"
                 "mount -t tmpfs -o size=128k tmpfs .tavrin/sessions || exit 0\n"
                 "echo mounted\n"
                 "cp " +
                 saved +
                 "/* .tavrin/sessions/\n"
                 "head -c 98304 /dev/zero > .tavrin/sessions/fill\n"
                 "tavrin note -F " +
                 scratch_.Join("note.txt") +
                 "\n"
                 "echo \"note=$?\"\n"
                 "cmp -s .tavrin/sessions/" +
                 id + ".md " + saved + "/" + id +
                 ".md && echo unchanged\n"
                 "tavrin status | grep -c xxxx\n"
                 "rm .tavrin/sessions/fill\n"
                 "tavrin note -F " +
                 scratch_.Join("note.txt") +
                 "\n"
                 "echo \"retry=$?\"\n"
                 "grep -c '^## Note' .tavrin/sessions/" +
                 id + ".md\n");
  // In its own user namespace the script may mount without being root, and the mount disappears
  // with the script's processes. The real sessions directory is merely covered, not changed.
  const RunResult run = tavrin_.RunShell("unshare -Urm sh " + script, repo_.root());
  // The script leaves with status 0 before this word if copying or mounting fails, and it is also
  // absent if unshare itself fails. That is a limit of the machine, so the test is skipped.
  if (run.out.find("mounted") == std::string::npos) {
    GTEST_SKIP() << "no tmpfs can be mounted here: " << run.err;
  }
  // The lines stand for the failed note, the file found equal to its copy, and a status output
  // with no trace of the note's text.
  EXPECT_THAT(run.out, HasSubstr("note=1\nunchanged\n0\n"));
  EXPECT_THAT(run.err, HasSubstr("No space left on device"));
  // Once the space is free again the same note succeeds, and a single Note heading shows that the
  // first attempt left none behind.
  EXPECT_THAT(run.out, HasSubstr("retry=0\n1\n"));
}

TEST_F(HardeningTest, TheUsersGitSettingsChangeNeitherTheDiffNorWhetherHandoffWorks) {
  repo_.WriteFile("a.txt", "1\n2\n3\n4\n5\n6\n7\n8\n9\n");
  // The content is not changed by the move, so the rename is recognised whenever rename detection
  // is on.
  repo_.WriteFile("old.txt", "a line long enough to be recognised after the rename\n");
  repo_.WriteFile(".gitattributes", "*.txt diff=shout\n");
  repo_.CommitAll("base");
  // The text converter creates this file whenever git runs it, and it turns letters into capitals.
  // A diff that used it would show up through the marker and through "FIVE".
  const std::string marker = scratch_.Join("textconv-ran");
  repo_.Git({"config", "diff.shout.textconv", "touch " + marker + "; tr a-z A-Z <"});
  repo_.Git({"config", "diff.renames", "false"});
  repo_.Git({"config", "core.autocrlf", "true"});
  // With core.autocrlf on, this setting makes git add refuse files with bare line feeds, such as
  // untracked.txt. It has to be set after the base commit, whose own add would otherwise fail.
  repo_.Git({"config", "core.safecrlf", "true"});
  Open("Change things");
  repo_.WriteFile("a.txt", "1\n2\n3\n4\nfive\n6\n7\n8\n9\n");
  repo_.Git({"mv", "old.txt", "new.txt"});
  repo_.WriteFile("untracked.txt", "only line feeds\n");
  // This would remove the context lines from a diff, so the check for " 4" and " 6" around the
  // change shows that it has no effect.
  tavrin_.SetEnv("GIT_DIFF_OPTS=--unified=0");
  tavrin_.SetEnv("GIT_ICASE_PATHSPECS=1");
  const RunResult run = Run({"handoff", "--stdout"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_FALSE(fs::exists(marker));
  EXPECT_THAT(run.out, HasSubstr(" 4\n-5\n+five\n 6\n"));
  EXPECT_THAT(run.out, Not(HasSubstr("FIVE")));
  EXPECT_THAT(run.out, HasSubstr("Renamed `old.txt` to `new.txt`"));
  EXPECT_THAT(run.out, HasSubstr("+only line feeds"));
}

// The path of the first program called name on PATH.
std::string FindOnPath(const std::string& name) {
  // The search uses the test's own PATH. The directory with the wrapper is put in front just for
  // the started program, so the wrapper gets the path of the real git.
  for (const std::string_view dir : base::Split(std::getenv("PATH"), ":")) {
    const fs::path candidate = fs::path(dir) / name;
    if (::access(candidate.c_str(), X_OK) == 0) {
      return candidate.string();
    }
  }
  return name;
}

// Whether the process has ended (gone, or a zombie nobody reaped yet).
bool Ended(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) {
    return true;
  }
  // The line reads like "1234 (sleep) Z 1 ...". The program name in parentheses may itself contain
  // blanks and parentheses, so the last ") " is taken and the state letter is two characters
  // further on.
  const size_t state = line.rfind(") ");
  return state != std::string::npos && line[state + 2] == 'Z';
}

TEST_F(HardeningTest, ASignalEndsTheChildrenAndRemovesTheTempDirectories) {
  Open("Interrupted work");
  repo_.WriteFile("untracked.txt", "new\n");
  const std::string bin = scratch_.Join("bin");
  fs::create_directories(bin);
  // The script writes its process ID here before it announces itself, so the file is complete once
  // the text is seen. The exec keeps that ID for sleep. The announcement goes to /dev/tty, as the
  // program may capture the output of its children.
  const std::string pid_file = scratch_.Join("child.pid");
  // A git whose "add" announces itself on the terminal and waits to be ended, and an editor that
  // does the same.
  Script("bin/git", "for a in \"$@\"; do\n  if [ \"$a\" = add ]; then echo $$ > " + pid_file +
                        "; echo CHILD-WAITING > /dev/tty; exec sleep 300; fi\ndone\nexec " +
                        FindOnPath("git") + " \"$@\"\n");
  const std::string editor = Script(
      "editor", "echo $$ > " + pid_file + "; echo CHILD-WAITING > /dev/tty; exec sleep 300\n");
  const std::string tmp = scratch_.Join("tmp");
  fs::create_directories(tmp);
  const std::vector<std::string> env = {"PATH=" + bin + ":" + std::getenv("PATH"), "TMPDIR=" + tmp,
                                        "EDITOR=" + editor};
  // handoff is interrupted while it waits for git, note while it waits for the editor.
  const struct {
    std::vector<std::string> args;
    int sig;
  } cases[] = {
      {{"handoff"}, SIGINT}, {{"handoff"}, SIGTERM}, {{"handoff"}, SIGHUP}, {{"note"}, SIGTERM}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.front() + " " + std::to_string(c.sig));
    auto pty = StartCommand(c.args, env);
    ASSERT_NE(pty, nullptr);
    ASSERT_TRUE(pty->WaitFor([&] {
      return pty->output().find("CHILD-WAITING") != std::string::npos;
    })) << pty->output();
    // Without this check the empty directory at the end would prove nothing, as there might have
    // been no temporary files to remove.
    EXPECT_THAT(NamesHolding(tmp, "tavrin-"), Not(::testing::IsEmpty()));
    const pid_t child = std::stoi(ReadAll(pid_file));
    pty->Kill(c.sig);
    const auto exit = pty->WaitForExit();
    ASSERT_TRUE(exit.has_value());
    // The program has to end by the signal itself, not with an ordinary exit code, so that its
    // parent can see what happened.
    EXPECT_EQ(exit->signal, c.sig) << pty->output();
    // The child may outlast the program by a moment, so its end is polled. It would sleep for 300
    // seconds, far longer than the 20 seconds allowed here, so it cannot pass by ending on its
    // own.
    EXPECT_TRUE(WaitUntil([&] { return Ended(child); }));
    EXPECT_THAT(NamesHolding(tmp, "tavrin-"), ::testing::IsEmpty());
  }
}

TEST_F(HardeningTest, TempFilesOfKilledTodoWritersAreRemovedByTheNextWrite) {
  // A list of about 3.5 MB, so that every rewrite takes a while.
  std::vector<todo::Item> items;
  for (int i = 0; i < 200; ++i) {
    todo::Item item;
    item.ID = "item" + std::to_string(i);
    item.Text = std::string(17'000, 'a' + static_cast<char>(i % 26));
    item.Status = todo::Status::Open();
    item.CreatedAt = item.UpdatedAt = base::TimePoint{std::chrono::seconds(1'741'944'615 + i)};
    items.push_back(std::move(item));
  }
  // The program's own encoder writes the list, so the binary can read it back.
  repo_.WriteFile(".tavrin/todos.md", todo::EncodeTodoFile(items));
  const std::string dir = repo_.Join(".tavrin");
  int left = 0;
  for (int round = 0; round < 20; ++round) {
    auto pty = StartCommand({"todo", "add", "round " + std::to_string(round)}, {});
    ASSERT_NE(pty, nullptr);
    // Waits for a temporary file or for the end of the process, whichever comes first. Both are
    // fine, so the result is ignored.
    WaitUntil([&] { return !NamesHolding(dir, ".tmp-").empty() || Ended(pty->pid()); });
    // SIGKILL cannot be caught, so the program has no chance to clean up after itself.
    pty->Kill(SIGKILL);
    ASSERT_TRUE(pty->WaitForExit().has_value());
    left += NamesHolding(dir, ".tmp-").empty() ? 0 : 1;
  }
  // How many rounds leave a file depends on timing, so the number is recorded and not asserted.
  RecordProperty("rounds that left a temp file", left);
  ASSERT_EQ(Run({"todo", "add", "after the kills"}).status, 0);
  EXPECT_THAT(NamesHolding(dir, ".tmp-"), ::testing::IsEmpty());
  // The list must still be readable after the kills and hold the new item.
  const RunResult list = Run({"todo", "list"});
  EXPECT_EQ(list.status, 0) << list.err;
  EXPECT_THAT(list.out, HasSubstr("after the kills"));
}

TEST_F(HardeningTest, WritesNeverLeaveTheRepository) {
  const std::string id = Open("Stay inside");
  // The copy is a valid session, so the commands are refused because of the link and not because
  // of the content.
  const std::string outside = scratch_.WriteFile("outside.md", ReadAll(SessionFile(id)));
  const std::string outside_before = ReadAll(outside);
  fs::remove(SessionFile(id));
  fs::create_symlink(outside, SessionFile(id));
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"note", "-m", "escape"}, std::vector<std::string>{"close"}}) {
    const RunResult run = Run(args);
    EXPECT_EQ(run.status, 1) << args.front();
    EXPECT_THAT(run.err, HasSubstr(id + ".md: is a symbolic link")) << args.front();
  }
  EXPECT_EQ(ReadAll(outside), outside_before);

  // A repository whose .tavrin is a link to a directory elsewhere.
  testsupport::TempRepo linked;
  const std::string elsewhere = scratch_.Join("elsewhere");
  fs::create_directories(elsewhere);
  fs::create_symlink(elsewhere, linked.Join(".tavrin"));
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"open", "Escape"}, std::vector<std::string>{"todo", "add", "x"}}) {
    // The fixture's Run is not used here, because this command has to run in the second
    // repository.
    const RunResult run = tavrin_.Run(args, linked.root());
    EXPECT_EQ(run.status, 1) << args.front();
    EXPECT_THAT(run.err, HasSubstr(".tavrin leads outside")) << args.front() << run.err;
  }
  // The directory stays empty, so nothing was created through the link before the refusal.
  EXPECT_TRUE(fs::is_empty(elsewhere));
}

TEST_F(HardeningTest, OnlyRegularFilesAreRead) {
  const std::string id = Open("Next to a FIFO");
  // Opening a FIFO for reading blocks until something opens it for writing. The name ends in .md,
  // so it looks like one more session file.
  ASSERT_EQ(::mkfifo(repo_.Join(".tavrin/sessions/zz-fifo.md").c_str(), 0644), 0);
  // None of these may wait for a writer on the FIFO; the listing passes over it.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"status"}, std::vector<std::string>{"list"},
        std::vector<std::string>{"note", "-m", "still here"},
        std::vector<std::string>{"handoff", "--stdout"}}) {
    const RunResult run = Run(args);
    EXPECT_EQ(run.status, 0) << args.front() << ": " << run.err;
  }
  // Asked for by name, the FIFO is an error and is not passed over.
  const RunResult show = Run({"show", "zz-fifo"});
  EXPECT_EQ(show.status, 1);
  EXPECT_THAT(show.err, HasSubstr("zz-fifo.md: not a regular file"));

  ASSERT_EQ(::mkfifo(repo_.Join(".tavrin/todos.md").c_str(), 0644), 0);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"todo", "add", "x"}, std::vector<std::string>{"todo", "list"}}) {
    const RunResult run = Run(args);
    EXPECT_EQ(run.status, 1) << args.front();
    EXPECT_THAT(run.err, HasSubstr("todos.md: not a regular file")) << run.err;
  }
}

TEST_F(HardeningTest, TheFileNameNotTheFrontMatterNamesTheSessionWrittenTo) {
  const std::string id = Open("The real one");
  // The session's file under another name, and a closed session under the name its front matter
  // still gives.
  const std::string renamed = repo_.Join(".tavrin/sessions/renamed.md");
  // renamed.md still carries the old ID in its front matter and is the open session. Writing to
  // the file named by that ID would hit the closed session instead.
  fs::rename(SessionFile(id), renamed);
  const std::string closed =
      repo_.WriteFile(".tavrin/sessions/" + id + ".md",
                      ReadAll(renamed) + "\n## Stop - 2025-03-14 10:00 UTC\n\nSession closed.\n");
  const std::string closed_before = ReadAll(closed);
  const RunResult note = Run({"note", "-m", "goes to the file read"});
  ASSERT_EQ(note.status, 0) << note.err;
  // The closed file must stay the same to the byte, and the note must be in the file that was
  // read.
  EXPECT_EQ(ReadAll(closed), closed_before);
  EXPECT_THAT(ReadAll(renamed), HasSubstr("goes to the file read"));
}

TEST_F(HardeningTest, APruneAnswerIsOneLineOfBoundedLength) {
  // A finished item gives prune something to ask about.
  ASSERT_EQ(Run({"todo", "add", "finished"}).status, 0);
  ASSERT_EQ(Run({"todo", "done", "1"}).status, 0);
  // /dev/zero never ends and has no line break, so a reader that waited for the end of the line
  // would not return.
  const RunResult run = tavrin_.RunShell("tavrin todo prune < /dev/zero", repo_.root());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_THAT(run.out, HasSubstr("Prune cancelled."));
  // An answer that is not a yes cancels the prune, so the finished item is still listed.
  EXPECT_THAT(Run({"todo", "list"}).out, HasSubstr("finished"));
}

}  // namespace
}  // namespace e2e
