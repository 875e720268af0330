/*
 * Runs Parse against the real command tree from newRootCommand and checks both sides of its
 * result: the exact error text of rejected lines, and the command, arguments, flags and help
 * switch of accepted ones. The first two tests walk tables of command lines; the others each pin
 * one or two lines whose outcome needs a closer look. Every test builds its own tree and holds it
 * in a local until its last check. Expected texts carry the tree's own names, order and defaults,
 * so renaming a command, attaching it elsewhere or changing a default shows up here.
 */
#include "cli/parser.h"

#include <gtest/gtest.h>

#include "cli/command_tree.h"
#include "cli/test_run.h"

namespace cli {
namespace {

// args leaves out the program name, as Parse expects, and must hold at least one word because the
// failure output reads its front. message is compared whole, down to the tab and the closing line
// feed of a suggestion list.
struct RejectedLine {
  std::vector<std::string> args;
  std::string message;
};

// Suggestions come in the order of attachment, not of closeness: "lose" is one edit from close but
// two from note and list, yet note is listed first. "sta" is three edits from status and is
// matched only as its beginning. A command that takes no arguments calls the first extra word an
// unknown command, so "close a b" names "a". In "-yq" the y is already consumed, hence "in -q".
// The twenty-digit number is made of digits but exceeds 64 bits, which gives a range error instead
// of "not an integer".
TEST(Parser, RejectsBadCommandLinesWithExactMessages) {
  const std::vector<RejectedLine> cases = {
      {{"frobnicate"}, "unknown command \"frobnicate\" for \"tavrin\""},
      {{"sta"}, "unknown command \"sta\" for \"tavrin\"\n\nDid you mean this?\n\tstatus\n"},
      {{"nte"}, "unknown command \"nte\" for \"tavrin\"\n\nDid you mean this?\n\tnote\n"},
      {{"lose"},
       "unknown command \"lose\" for \"tavrin\"\n\nDid you mean this?\n\tnote\n\tclose\n\tlist\n"},
      // A prefix matches every command it begins, in table order.
      {{"c"}, "unknown command \"c\" for \"tavrin\"\n\nDid you mean this?\n\tclose\n\tconfig\n"},
      // Hidden commands are never suggested.
      {{"completio"}, "unknown command \"completio\" for \"tavrin\""},
      {{"STATU"}, "unknown command \"STATU\" for \"tavrin\"\n\nDid you mean this?\n\tstatus\n"},
      {{"status", "extra"}, "unknown command \"extra\" for \"tavrin status\""},
      {{"close", "a", "b"}, "unknown command \"a\" for \"tavrin close\""},
      {{"todo", "prune", "now"}, "unknown command \"now\" for \"tavrin todo prune\""},
      {{"config", "pth"},
       "unknown command \"pth\" for \"tavrin config\"\n\nDid you mean this?\n\tpath\n"},
      {{"skill", "remove"}, "unknown command \"remove\" for \"tavrin skill\""},
      {{"todo", "ad"}, "unknown command \"ad\" for \"tavrin todo\"\n\nDid you mean this?\n\tadd\n"},
      {{"skill", "install"}, "accepts 1 arg(s), received 0"},
      {{"skill", "uninstall", "claude", "cursor"}, "accepts 1 arg(s), received 2"},
      {{"--foo"}, "unknown flag: --foo"},
      {{"status", "--version"}, "unknown flag: --version"},
      {{"status", "-x"}, "unknown shorthand flag: 'x' in -x"},
      {{"todo", "prune", "-yq"}, "unknown shorthand flag: 'q' in -q"},
      {{"note", "--message"}, "flag needs an argument: --message"},
      {{"note", "-m"}, "flag needs an argument: 'm' in -m"},
      {{"status", "-n", "abc"},
       "invalid argument \"abc\" for \"-n, --number\" flag: not an integer"},
      {{"status", "--number=1.5"},
       "invalid argument \"1.5\" for \"-n, --number\" flag: not an integer"},
      {{"status", "-n", "99999999999999999999"},
       "invalid argument \"99999999999999999999\" for \"-n, --number\" flag: value out of range"},
      {{"list", "--active=maybe"},
       "invalid argument \"maybe\" for \"--active\" flag: not a boolean"},
      {{"---x"}, "bad flag syntax: ---x"},
  };
  const std::unique_ptr<Command> root = newRootCommand();
  for (const RejectedLine& line : cases) {
    const base::Result<ParseResult> parsed = Parse(*root, line.args);
    // Stops the test at the first accepted line, since there would be no error to read below; a
    // merely different message lets the remaining rows run.
    ASSERT_FALSE(parsed.has_value()) << line.args.front();
    EXPECT_EQ(parsed.error().message(), line.message);
  }
}

TEST(Parser, ReadsInterspersedFlagsInEveryForm) {
  const std::unique_ptr<Command> root = newRootCommand();
  // path is the full command path including the program name. An empty message stands for a line
  // that does not set that flag.
  struct Accepted {
    std::vector<std::string> args;
    std::string path;
    std::vector<std::string> positional;
    std::string message;
  };
  const std::vector<Accepted> cases = {
      {{"note", "-m", "hi"}, "tavrin note", {}, "hi"},
      {{"note", "-mhi"}, "tavrin note", {}, "hi"},
      {{"note", "-m=hi"}, "tavrin note", {}, "hi"},
      {{"note", "--message", "hi"}, "tavrin note", {}, "hi"},
      {{"note", "--message=a=b"}, "tavrin note", {}, "a=b"},
      {{"note", "word", "-m", "x", "more"}, "tavrin note", {"word", "more"}, "x"},
      // A value flag takes the next word even when it looks like a flag.
      {{"note", "-m", "--", "rest"}, "tavrin note", {"rest"}, "--"},
      {{"note", "--", "-m", "x"}, "tavrin note", {"-m", "x"}, ""},
      {{"note", "-"}, "tavrin note", {"-"}, ""},
      // Flags before the subcommand word belong to the subcommand found after them.
      {{"todo", "--branch", "main", "done", "3"}, "tavrin todo done", {"3"}, ""},
      {{"todo", "add", "list"}, "tavrin todo add", {"list"}, ""},
  };
  for (const Accepted& line : cases) {
    const base::Result<ParseResult> parsed = Parse(*root, line.args);
    // The streamed text is evaluated only when the assertion fails, so error() is not called on a
    // successful result.
    ASSERT_TRUE(parsed.has_value()) << parsed.error().message();
    const Invocation& invocation = parsed->invocation;
    EXPECT_EQ(invocation.command().Path(), line.path);
    EXPECT_EQ(invocation.args(), line.positional);
    EXPECT_EQ(invocation.String("message"), line.message);
  }
}

// The word after -n is its value even with a leading dash; read as a flag, "-1" would be an
// unknown shorthand.
TEST(Parser, AcceptsANegativeNumberAsTheValueOfAnIntegerFlag) {
  const std::unique_ptr<Command> root = newRootCommand();
  const base::Result<ParseResult> parsed = Parse(*root, {"status", "-n", "-1"});
  ASSERT_TRUE(parsed.has_value()) << parsed.error().message();
  EXPECT_EQ(parsed->invocation.Int("number"), -1);
  EXPECT_TRUE(parsed->invocation.Changed("number"));
}

TEST(Parser, KeepsDefaultsOfFlagsNotGiven) {
  const std::unique_ptr<Command> root = newRootCommand();
  const base::Result<ParseResult> parsed = Parse(*root, {"status"});
  ASSERT_TRUE(parsed.has_value());
  EXPECT_EQ(parsed->invocation.Int("number"), 10);
  // Changed separates a default of 10 from a 10 typed by the user, which Int alone cannot do.
  EXPECT_FALSE(parsed->invocation.Changed("number"));
  EXPECT_FALSE(parsed->show_help);
}

TEST(Parser, ReadsGroupedAndExplicitBooleans) {
  const std::unique_ptr<Command> root = newRootCommand();
  const base::Result<ParseResult> grouped = Parse(*root, {"todo", "prune", "-yh"});
  ASSERT_TRUE(grouped.has_value());
  EXPECT_TRUE(grouped->invocation.Bool("yes"));
  EXPECT_TRUE(grouped->show_help);

  const base::Result<ParseResult> off = Parse(*root, {"list", "--active=false", "--branch=x"});
  ASSERT_TRUE(off.has_value());
  EXPECT_FALSE(off->invocation.Bool("active"));
  // Changed reports that the flag was given, not that it is true, so an explicit false still
  // counts.
  EXPECT_TRUE(off->invocation.Changed("active"));
  EXPECT_EQ(off->invocation.String("branch"), "x");
}

// Without --help the same line fails with "accepts 1 arg(s), received 0", so help has to be
// settled before the argument rule is checked.
TEST(Parser, HelpFlagWinsOverAWrongArgumentCount) {
  const std::unique_ptr<Command> root = newRootCommand();
  const base::Result<ParseResult> parsed = Parse(*root, {"skill", "install", "--help"});
  ASSERT_TRUE(parsed.has_value());
  EXPECT_TRUE(parsed->show_help);
  EXPECT_EQ(parsed->invocation.command().Path(), "tavrin skill install");
}

// No help flag is given here: show_help comes from the command having nothing to run.
TEST(Parser, GroupWithoutActionAsksForItsHelp) {
  const std::unique_ptr<Command> root = newRootCommand();
  const base::Result<ParseResult> parsed = Parse(*root, {"config"});
  ASSERT_TRUE(parsed.has_value());
  EXPECT_TRUE(parsed->show_help);
}

}  // namespace
}  // namespace cli
