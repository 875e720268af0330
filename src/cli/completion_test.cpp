/*
 * Runs the generated scripts in real bash, zsh and fish against the tree from newRootCommand and
 * compares what they print. Bash is driven through its COMP_ variables, zsh through words and
 * CURRENT with two replaced functions, and fish through its own complete -C. The expected strings
 * repeat names, descriptions and order from the command tree, so a change there has to be made
 * here too.
 */
#include "cli/completion.h"

#include <gtest/gtest.h>

#include "cli/command_tree.h"
#include "platform/process.h"
#include "testing/temp_dir.h"

namespace cli {
namespace {

// Sources a generated script in a real shell and runs a completion request against it.
class Completion : public ::testing::Test {
 protected:
  std::string Shell(const std::string& shell, const std::string& script, const std::string& body) {
    const std::string path = dir_.WriteFile("tavrin." + shell, script);
    base::Result<platform::ProcessOutput> run =
        platform::RunCaptured({shell, "-c", "source " + path + "\n" + body});
    EXPECT_TRUE(run.has_value()) << shell << " is needed for this test";
    // EXPECT_TRUE records a failure but lets the test go on, so this return is what prevents
    // reading an absent result.
    if (!run.has_value()) {
      return "";
    }
    EXPECT_EQ(run->exit_code, 0) << run->err;
    return run->out;
  }

  // The line is pasted into a bash array, so shell quoting applies and '' makes an empty word. The
  // index cword counts from 0 at the program. Since echo adds a newline, no candidates come back
  // as "\n".
  std::string Bash(const std::string& line, int cword) {
    return Shell("bash", BashCompletion(*root_),
                 "COMP_WORDS=(" + line + "); COMP_CWORD=" + std::to_string(cword) +
                     "; _tavrin; echo \"${COMPREPLY[@]}\"");
  }

  std::unique_ptr<Command> root_ = newRootCommand();
  testsupport::TempDir dir_;
};

TEST_F(Completion, BashCompletesCommandsAndFlagsAtEveryLevel) {
  EXPECT_EQ(Bash("tavrin no", 1), "note\n");
  EXPECT_EQ(Bash("tavrin todo a", 2), "add\n");
  EXPECT_EQ(Bash("tavrin todo re", 2), "reopen\n");
  EXPECT_EQ(Bash("tavrin c", 1), "close config\n");  // the hidden completion is not offered
  EXPECT_EQ(Bash("tavrin status --n", 2), "--number\n");
  EXPECT_EQ(Bash("tavrin --v", 1), "--version\n");
  // Word 4 is the value of -m; were it not skipped, "text" would be read as a positional word.
  EXPECT_EQ(Bash("tavrin todo edit -m text --o", 5), "--open\n");
  // A positional word ends the descent: nothing is offered after it.
  EXPECT_EQ(Bash("tavrin note list ''", 3), "\n");
  EXPECT_EQ(Bash("tavrin completion b", 2), "bash\n");
}

TEST_F(Completion, ZshOffersDescribedCommandsAndFlags) {
  // _describe needs the completion system; a stand-in prints the entries matching the word.
  const std::string stub =
      "_describe() { local name=${@[-1]}; print -rl -- ${(M)${(@P)name}:#${words[CURRENT]}*}; }\n"
      "_files() { print files; }\n";
  // CURRENT counts from 1, so 3 is the word "p".
  EXPECT_EQ(Shell("zsh", ZshCompletion(*root_), stub + "words=(tavrin todo p); CURRENT=3; _tavrin"),
            "prune:Prune completed todos.\n");
  // The help flag appears although the list command does not declare it in the command tree, and
  // both its spellings get an entry.
  EXPECT_EQ(Shell("zsh", ZshCompletion(*root_), stub + "words=(tavrin list -); CURRENT=3; _tavrin"),
            "--active:Show only active sessions\n--branch:Filter sessions by branch name\n"
            "--json:Print the sessions as JSON\n--help:help for list\n-h:help for list\n");
}

TEST_F(Completion, FishCompletesNestedCommandsWithDescriptions) {
  // Fish prints a candidate and its description separated by a tab.
  EXPECT_EQ(Shell("fish", FishCompletion(*root_), "complete -C 'tavrin skill in'"),
            "install\tInstall the tavrin skill into a coding agent's skill directory.\n");
  EXPECT_EQ(Shell("fish", FishCompletion(*root_), "complete -C 'tavrin status --nu'"),
            "--number\tNumber of recent events to show (0 shows all)\n");
}

}  // namespace
}  // namespace cli
