/*
 * Pins the help pages down to the last space. Most of the tests run a real command line through
 * RunCLI and compare its output, so they cover the parser, the command tree and the rendering
 * together. The last two call the rendering functions directly with hand-made commands and flags,
 * for cases the real tree does not offer. Pages are compared without colour, so a changed summary,
 * flag or group in the command tree has to be changed here as well.
 */
#include "cli/help.h"

#include <gtest/gtest.h>

#include "cli/command_tree.h"
#include "cli/test_run.h"

namespace cli {
namespace {

// The full root page, shared by the test of the root help and the one for an unknown topic.
// Grouped commands stand in the order of the group table; those under "Other" are sorted by name.
const std::string kRootHelp =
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

// Four ways to ask for the same page. The last one shows that help wins over the version flag;
// with two arguments it also bypasses Execute's shortcut for a lone "-v".
TEST(Help, RootPageListsCommandsByWorkflowGroup) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--help"}, {"-h"}, {"help"}, {"-v", "--help"}}) {
    const CapturedRun run = RunCLI(args);
    ASSERT_TRUE(run.status.has_value()) << run.error_block;
    EXPECT_EQ(run.out, kRootHelp) << args.front();
  }
}

// The command has subcommands but no action of its own, so naming it alone prints its page and
// succeeds. Its subcommands form one sorted list, since groups exist only for the root.
TEST(Help, TodoRunsItsOwnHelpWithSortedSubcommands) {
  const CapturedRun run = RunCLI({"todo"});
  ASSERT_TRUE(run.status.has_value());
  EXPECT_EQ(run.out,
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
            "  -h, --help  help for todo\n");
}

// The number flag shows "(default 10)", while --json and --branch show no default. Flags are
// ordered by long name, which puts "-h, --help" between "--branch" and "--json".
TEST(Help, ShowsIntegerDefaultsButNotEmptyOrFalseOnes) {
  EXPECT_EQ(RunCLI({"status", "--help"}).out,
            "tavrin status\n"
            "  Show active session status.\n"
            "\n"
            "  usage: tavrin status [flags]\n"
            "\n"
            "Flags\n"
            "  -h, --help  help for status\n"
            "  --json  Print the status as JSON\n"
            "  -n, --number  Number of recent events to show (0 shows all) (default 10)\n");
  // The "help list" form must give the page of the named command, just as a --help flag after it
  // would.
  EXPECT_EQ(RunCLI({"help", "list"}).out,
            "tavrin list\n"
            "  List sessions.\n"
            "\n"
            "  usage: tavrin list [flags]\n"
            "\n"
            "Flags\n"
            "  --active  Show only active sessions\n"
            "  --branch  Filter sessions by branch name\n"
            "  -h, --help  help for list\n"
            "  --json  Print the sessions as JSON\n");
}

// At the second level the title and the usage line both carry the whole path from the root. Only
// these fragments are searched for, so other flags may change freely.
TEST(Help, UsageLineNamesTheParentPath) {
  const std::string page = RunCLI({"todo", "add", "-h"}).out;
  EXPECT_NE(page.find("tavrin todo add\n"), std::string::npos);
  EXPECT_NE(page.find("  usage: tavrin todo add [text] [flags]\n"), std::string::npos);
  EXPECT_NE(page.find("  -m, --message  Todo text\n"), std::string::npos);
}

// The page must start with the group's own path, which tells it apart from the root page, and must
// list its subcommands.
TEST(Help, GroupsWithoutActionPrintTheirHelpAndSucceed) {
  for (const std::string group : {"config", "skill"}) {
    const CapturedRun run = RunCLI({group});
    ASSERT_TRUE(run.status.has_value()) << group;
    EXPECT_TRUE(run.out.starts_with("tavrin " + group + "\n")) << run.out;
    EXPECT_NE(run.out.find("\nCommands\n"), std::string::npos);
  }
  EXPECT_NE(RunCLI({"skill"}).out.find(
                "  install  Install the tavrin skill into a coding agent's skill directory.\n"),
            std::string::npos);
}

// An unknown topic is no error: the run succeeds, and the notice comes first on the same output as
// the page.
TEST(Help, UnknownTopicNamesItAndShowsTheRootPage) {
  const CapturedRun run = RunCLI({"help", "nope"});
  ASSERT_TRUE(run.status.has_value());
  EXPECT_EQ(run.out, "Unknown help topic [`nope`]\n" + kRootHelp);
}

// A tree unlike tavrin's: a missing grouped command, an inherited flag, a hidden flag.
TEST(Help, RendersGroupsThatNameMissingCommandsAndGlobalFlags) {
  Command root;
  root.name = root.usage = "tool";
  FlagSpec verbose;
  verbose.name = "verbose";
  verbose.description = "Say more";
  verbose.default_value = "false";
  // A persistent flag is local to the command that declares it and inherited by the commands
  // below: it appears under "Flags" on the root page and under "Global flags" on the child's.
  verbose.persistent = true;
  root.flags = {verbose};
  auto child = std::make_unique<Command>();
  child->name = child->usage = "list";
  child->short_desc = "List things.";
  child->handler = [](const Invocation&, Env&) { return base::Status(); };
  FlagSpec secret;
  secret.name = "secret";
  secret.hidden = true;
  child->flags = {secret};
  // Add takes over the child and returns a reference to it inside the tree; the moved-from pointer
  // must not be used any more.
  const Command& list = root.Add(std::move(child));

  const Palette palette(style::ColorProfile::kNoColor);
  // Of the group table only "list" exists here, so "Review" appears without "handoff" and the
  // other groups and "Other" print no heading. With no description set, the blank line follows the
  // title directly.
  EXPECT_EQ(renderCLIHelp(palette, root),
            "tool\n"
            "\n"
            "  usage: tool [flags]\n"
            "\n"
            "Commands\n"
            "  Review\n"
            "    list  List things.\n"
            "\n"
            "Flags\n"
            "  -h, --help  help for tool\n"
            "  --verbose  Say more\n");
  // The hidden flag is missing from the page, and the help flag is listed although the test never
  // declared it.
  EXPECT_EQ(renderCLIHelp(palette, list),
            "tool list\n"
            "  List things.\n"
            "\n"
            "  usage: tool list [flags]\n"
            "\n"
            "Flags\n"
            "  -h, --help  help for list\n"
            "\n"
            "Global flags\n"
            "  --verbose  Say more\n");
}

// The result must be entirely empty, as renderCLIHelp relies on that to leave out the heading.
TEST(Help, FlagSetOfOnlyHiddenFlagsRendersNothing) {
  FlagSpec hidden;
  hidden.name = "internal";
  hidden.hidden = true;
  EXPECT_EQ(renderCLIFlags(Palette(style::ColorProfile::kNoColor), {hidden}), "");
}

}  // namespace
}  // namespace cli
