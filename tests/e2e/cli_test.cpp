// The command line's entry through the real binary: argument rules, help pages, version, colour
// and shell completion.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "harness.h"
#include "platform/process.h"

namespace e2e {
namespace {

using testsupport::TempDir;
using testsupport::TempRepo;

// Each case must end with status 1, nothing on standard output and exactly one block on standard
// error. Only the first line of a message gets the two-space indent, so the padding in the
// suggestion cases is part of the expected text: the first line for "nte" is 34 characters long,
// the one for "blok" 35.
TEST(CommandLine, ArgumentRuleMessagesAreErrorBlocksWithoutUsage) {
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"frobnicate"}, "unknown command \"frobnicate\" for \"tavrin\""},
      // A message of several lines is styled line by line: tabs become four spaces and the
      // shorter lines are padded to the longest, including the empty line after the last break.
      {{"nte"},
       "unknown command \"nte\" for \"tavrin\"\n" + std::string(34, ' ') +
           "\nDid you mean this?                \n    note                          \n" +
           std::string(34, ' ')},
      {{"blok"},
       "unknown command \"blok\" for \"tavrin\"\n" + std::string(35, ' ') +
           "\nDid you mean this?                 \n    block                          \n" +
           std::string(35, ' ')},
      {{"status", "extra"}, "unknown command \"extra\" for \"tavrin status\""},
      {{"close", "now", "please"}, "unknown command \"now\" for \"tavrin close\""},
      {{"todo", "list", "x"}, "unknown command \"x\" for \"tavrin todo list\""},
      {{"config", "path", "x"}, "unknown command \"x\" for \"tavrin config path\""},
      {{"skill", "install"}, "accepts 1 arg(s), received 0"},
      {{"skill", "uninstall", "claude", "cursor"}, "accepts 1 arg(s), received 2"},
  };
  Tavrin tavrin;
  TempDir dir;
  for (const auto& c : cases) {
    const RunResult run = tavrin.Run(c.args, dir.path());
    // The trace lasts until the end of the loop body, so a failed expectation below names the
    // arguments of its case.
    SCOPED_TRACE(testing::PrintToString(c.args));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "Error\n  " + c.message + "\n");
  }
}

TEST(CommandLine, VersionWorksOutsideARepositoryAndWithoutGit) {
  Tavrin tavrin;
  TempDir dir;
  TempDir empty_path;
  for (const char* flag : {"--version", "-v"}) {
    const RunResult run = tavrin.Run({flag}, dir.path());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "tavrin\n  version: 1.0.0\n");
    EXPECT_EQ(run.err, "");
  }
  // With PATH naming only an empty directory, no git can be found through it, and the version must
  // still be printed.
  tavrin.SetEnv("PATH=" + empty_path.path());
  const RunResult run = tavrin.Run({"--version"}, dir.path());
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "tavrin\n  version: 1.0.0\n");
}

// Compared byte for byte, so a new command, a changed description or a different order must be
// entered here too. Names and descriptions are two spaces apart and not aligned in columns. The
// completion command, which tests below run, is not on the page.
const char kRootHelp[] =
    "tavrin\n"
    "  tavrin records structured coding session journals inside a git repository.\n"
    "  Open a session to capture context, add notes and blockers as you work,\n"
    "  check status to see where things stand, and close when done. Sessions are\n"
    "  stored as Markdown files under .tavrin/sessions/.\n"
    "\n"
    "  usage: tavrin [flags]\n"
    "\n"
    "Commands\n"
    "  Session workflow\n"
    "    open  Open a new session.\n"
    "    note  Add a note to the active session.\n"
    "    block  Log a blocker in the active session.\n"
    "    status  Show active session status.\n"
    "    close  Close the active session.\n"
    "  Review\n"
    "    list  List sessions.\n"
    "    handoff  Generate a narrative handoff summary of a session.\n"
    "  Tasks\n"
    "    todo  Manage repo-wide todos.\n"
    "  Agent integration\n"
    "    skill  Manage tavrin agent skills.\n"
    "  Other\n"
    "    config  Inspect tavrin configuration.\n"
    "    edit  Edit an existing note or blocker in the active session.\n"
    "    search  Search the notes, blockers and start messages of sessions.\n"
    "    show  Show any session, open or closed.\n"
    "\n"
    "Flags\n"
    "  -h, --help  help for tavrin\n"
    "  -v, --version  Print the version and exit\n";

const char kTodoHelp[] =
    "tavrin todo\n"
    "  Manage repo-wide todos.\n"
    "\n"
    "  usage: tavrin todo [flags]\n"
    "\n"
    "Commands\n"
    "  add  Add a repo-wide todo.\n"
    "  delete  Delete a todo.\n"
    "  done  Mark a todo done.\n"
    "  edit  Edit an open todo.\n"
    "  list  List repo-wide todos.\n"
    "  prune  Prune completed todos.\n"
    "  reopen  Reopen a done todo.\n"
    "\n"
    "Flags\n"
    "  -h, --help  help for todo\n";

// A command without subcommands has no "Commands" section. A flag without a short form, such as
// --json, starts at the same indent as the short forms and is not lined up with the other long
// names.
const char kStatusHelp[] =
    "tavrin status\n"
    "  Show active session status.\n"
    "\n"
    "  usage: tavrin status [flags]\n"
    "\n"
    "Flags\n"
    "  -h, --help  help for status\n"
    "  --json  Print the status as JSON\n"
    "  -n, --number  Number of recent events to show (0 shows all) (default 10)\n";

TEST(CommandLine, HelpPagesLineForLine) {
  const struct {
    std::vector<std::string> args;
    const char* page;
  } cases[] = {
      {{"--help"}, kRootHelp},
      {{"-h"}, kRootHelp},
      {{"help"}, kRootHelp},
      {{"todo"}, kTodoHelp},
      {{"todo", "--help"}, kTodoHelp},
      {{"help", "todo"}, kTodoHelp},
      {{"status", "--help"}, kStatusHelp},
      {{"help", "status"}, kStatusHelp},
      {{"status", "-h"}, kStatusHelp},
  };
  Tavrin tavrin;
  TempDir dir;
  for (const auto& c : cases) {
    const RunResult run = tavrin.Run(c.args, dir.path());
    SCOPED_TRACE(testing::PrintToString(c.args));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, c.page);
    EXPECT_EQ(run.err, "");
  }
}

TEST(CommandLine, GroupsWithoutASubcommandPrintTheirHelp) {
  Tavrin tavrin;
  TempDir dir;
  for (const char* group : {"config", "skill"}) {
    const RunResult run = tavrin.Run({group}, dir.path());
    EXPECT_EQ(run.status, 0) << group;
    // rfind with position 0 can match only at the start, so this tests a prefix. The line break in
    // the prefix makes the title the whole first line: "tavrin config" followed by more words
    // would fail.
    EXPECT_EQ(run.out.rfind(std::string("tavrin ") + group + "\n", 0), 0u) << run.out;
    EXPECT_NE(run.out.find("\nCommands\n"), std::string::npos) << run.out;
  }
}

TEST(CommandLine, PipedOutputCarriesNoEscapeSequencesUnlessForced) {
  Tavrin tavrin;
  TempDir dir;
  // One run writes to standard output and the other to standard error, so both streams are checked
  // for the escape character, octal 33.
  RunResult help = tavrin.Run({"--help"}, dir.path());
  RunResult error = tavrin.Run({"nte"}, dir.path());
  EXPECT_EQ(help.out.find('\33'), std::string::npos);
  EXPECT_EQ(error.err.find('\33'), std::string::npos);

  // The output is still captured here, so colour can come only from the variable.
  tavrin.SetEnv("CLICOLOR_FORCE=1");
  help = tavrin.Run({"--help"}, dir.path());
  EXPECT_NE(help.out.find("\33["), std::string::npos);
  // The command that has just printed colour must now print none.
  tavrin.SetEnv("NO_COLOR=1");
  help = tavrin.Run({"--help"}, dir.path());
  EXPECT_EQ(help.out.find('\33'), std::string::npos);
}

TEST(CommandLine, BashCompletionCompletesSubcommands) {
  Tavrin tavrin;
  TempDir dir;
  const RunResult script = tavrin.Run({"completion", "bash"}, dir.path());
  ASSERT_EQ(script.status, 0) << script.err;
  const std::string path = dir.WriteFile("tavrin.bash", script.out);
  // Completion functions read COMP_WORDS/COMP_CWORD; drive the one registered for tavrin.
  const std::string probe =
      "source " + path +
      "\nfn=$(complete -p tavrin | sed -E 's/.*-F ([^ ]+).*/\\1/')"
      "\ncomplete_words() { COMP_WORDS=(\"$@\"); COMP_CWORD=$(($# - 1));"
      " COMP_LINE=\"$*\"; COMP_POINT=${#COMP_LINE}; COMPREPLY=();"
      " \"$fn\" tavrin \"${COMP_WORDS[COMP_CWORD]}\" \"${COMP_WORDS[COMP_CWORD-1]}\";"
      " echo \"${COMPREPLY[*]}\"; }"
      "\ncomplete_words tavrin no"
      "\ncomplete_words tavrin todo pr"
      "\ncomplete_words tavrin status --nu\n";
  // Without startup files, completions or settings of the user's own shell cannot change the
  // result.
  auto run = platform::RunCaptured({"bash", "--norc", "--noprofile", "-c", probe});
  ASSERT_TRUE(run);
  // Each call echoes its candidates on one line, joined by spaces, so a second match for any of
  // the three words would fail the comparison.
  EXPECT_EQ(run->out, "note\nprune\n--number\n") << run->err;
}

TEST(CommandLine, ZshAndFishCompletionScriptsParse) {
  Tavrin tavrin;
  TempDir dir;
  for (const std::string shell : {"zsh", "fish"}) {
    const RunResult script = tavrin.Run({"completion", shell}, dir.path());
    ASSERT_EQ(script.status, 0) << script.err;
    const std::string path = dir.WriteFile("tavrin." + shell, script.out);
    // With -n both shells read the script for syntax without running it.
    auto check = platform::RunCaptured({shell, "-n", path});
    // A shell that cannot be started skips the test instead of failing it; by then the script
    // itself has been generated and its status checked.
    if (!check) {
      GTEST_SKIP() << shell << " is not installed";
    }
    EXPECT_EQ(check->exit_code, 0) << shell << ": " << check->err;
    // An empty script would also pass the syntax check, so a known command name has to appear in
    // it.
    EXPECT_NE(script.out.find("note"), std::string::npos);
  }
}

}  // namespace
}  // namespace e2e

namespace e2e {
namespace {

TEST(CommandLine, BareCommandOutsideARepositoryPrintsTheErrorBlock) {
  Tavrin tavrin;
  // A configuration file: not a first run, so no dialogue comes first.
  std::filesystem::create_directories(tavrin.home() + "/.config/tavrin");
  // The temporary stream creates the file and closes it at the end of the statement, before the
  // binary runs. An empty file is enough: its presence keeps the dialogue away. The directory has
  // to exist first, as ofstream does not create one.
  std::ofstream(tavrin.home() + "/.config/tavrin/config.yml") << "";
  testsupport::TempDir dir;
  const RunResult run = tavrin.Run({}, dir.path());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "Error\n  you are not inside a git repository. Run tavrin from the root of a git repo "
            "to use .tavrin/sessions/.\n");
}

TEST(CommandLine, FirstRunAsksForPreferencesBeforeAnythingElse) {
  Tavrin tavrin;
  testsupport::TempDir dir;
  // No configuration is written beforehand, which is what makes this a first run. Answering "n"
  // still leads to a default config file, and the command then goes on to its usual repository
  // check. That is why the welcome is on standard output, the error on standard error and the
  // status 1.
  const RunResult run = tavrin.RunWithInput({}, dir.path(), "n\n\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_THAT(run.out, testing::StartsWith("Welcome to tavrin\n"));
  EXPECT_THAT(run.out, testing::HasSubstr("No problem! A default config has been created."));
  EXPECT_THAT(run.err, testing::HasSubstr("you are not inside a git repository"));
  EXPECT_TRUE(std::filesystem::exists(tavrin.home() + "/.config/tavrin/config.yml"));
  // Once written, the dialogue never comes again.
  const RunResult again = tavrin.Run({}, dir.path());
  // The same home is used again, now with the file in place, so standard output stays empty as in
  // the test above.
  EXPECT_EQ(again.out, "");
}

}  // namespace
}  // namespace e2e
