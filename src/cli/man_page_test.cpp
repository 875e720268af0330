/*
 * Renders manual pages and searches the roff text: one test walks the real command table and looks
 * for each available command and its flags, the other feeds a small hand-made root whose text
 * would be misread as roff if left unescaped.
 */
#include "cli/man_page.h"

#include <gtest/gtest.h>

#include <functional>

#include "cli/command_tree.h"

namespace cli {
namespace {

// Every command a user can run has its entry, and every one of its flags is described there.
TEST(ManPage, DescribesEveryAvailableCommandAndFlagOfTheTable) {
  const std::unique_ptr<Command> root = newRootCommand();
  const std::string page = renderManPage(*root, "1.0.0");
  EXPECT_TRUE(page.starts_with(".TH TAVRIN 1 \"\" \"tavrin 1.0.0\" \"User Commands\"\n")) << page;
  // Puts a backslash before each hyphen as the page does. The step of 2 passes the backslash and
  // its hyphen, so "--all" becomes "\-\-all" and the loop ends.
  const auto hyphens = [](std::string text) {
    for (size_t at = text.find('-'); at != std::string::npos; at = text.find('-', at + 2)) {
      text.insert(at, "\\");
    }
    return text;
  };
  // A std::function because the lambda calls itself by name for the subcommands.
  const std::function<void(const Command&)> check = [&](const Command& command) {
    for (const auto& child : command.children()) {
      if (!IsAvailable(*child)) {
        EXPECT_EQ(page.find(".SS \"" + child->Path()), std::string::npos) << child->Path();
        continue;
      }
      const size_t entry = page.find(".SS \"" + hyphens(child->UseLine()) + "\"\n");
      ASSERT_NE(entry, std::string::npos) << child->Path();
      // After the last command there is no further heading; the length is then larger than what
      // remains, and substr stops at the end of the page.
      const size_t next = page.find(".SS ", entry + 1);
      const std::string text = page.substr(entry, next - entry);
      EXPECT_NE(text.find(child->short_desc), std::string::npos) << child->Path();
      for (const FlagSpec& flag : child->flags) {
        EXPECT_NE(text.find("\\fB" + hyphens("--" + flag.name) + "\\fR"), std::string::npos)
            << child->Path() << " --" << flag.name;
        EXPECT_NE(text.find(flag.description), std::string::npos) << flag.description;
      }
      check(*child);
    }
  };
  check(*root);
}

TEST(ManPage, KeepsTableTextFromBeingReadAsRoffRequests) {
  Command root;
  root.name = "tool";
  root.usage = "tool";
  root.short_desc = "A tool.";
  root.long_desc = "First line.\n.Not a request\n'Nor this \\ one";
  const std::string page = renderManPage(root, "2.0");
  EXPECT_NE(page.find("\n\\&.Not a request\n\\&'Nor this \\e one\n"), std::string::npos) << page;
  // The NAME line drops the summary's full stop and lowers its first letter: "A tool." becomes "a
  // tool".
  EXPECT_NE(page.find(".SH NAME\ntool \\- a tool\n"), std::string::npos) << page;
}

}  // namespace
}  // namespace cli
