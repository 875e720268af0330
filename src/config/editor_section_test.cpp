/*
 * Pins how leniently DecodeEditorSection pulls the editor settings out of a config text. One table
 * lists texts that give an EditorConfig, the other lists texts that must give an empty optional.
 * The rest of the text may break the strict parser's rules, but the editor section itself needs
 * the right shape.
 */
#include "config/editor_section.h"

#include <gtest/gtest.h>

#include <string>

namespace config {
namespace {

TEST(DecodeEditorSection, ReadsTheEditorWhateverElseTheFileHolds) {
  const struct {
    std::string text;
    EditorConfig editor;
  } cases[] = {
      {"editor:\n  command: code\n  args: [\"--wait\", -n]\n", {"code", {"--wait", "-n"}}},
      // The rest of the file may be invalid for the strict parser.
      {"author:\n  default_profile: nobody\n  author: twice\neditor:\n  command: \" vim \"\n"
       "  theme: dark\n",
       {" vim ", {}}},
      {"editor:\n  args:\n    - -f\n", {"", {"-f"}}},
      {"editor:\n  command:\n", {"", {}}},
  };
  for (const auto& c : cases) {
    std::optional<EditorConfig> editor = DecodeEditorSection(c.text);
    ASSERT_TRUE(editor.has_value()) << c.text;
    EXPECT_EQ(*editor, c.editor) << c.text;
  }
}

// A missing section counts as unreadable too, and one wrongly shaped field, such as args given as
// a text, also loses the valid command beside it.
TEST(DecodeEditorSection, GivesNothingForAnUnreadableSection) {
  for (const std::string text : {
           "",
           "editor: vim\n",
           "- editor\n",
           "display:\n  timezone: UTC\n",
           "editor:\n  command: [vim]\n",
           "editor:\n  command: vim\n  args: --wait\n",
           "editor:\n  args:\n    - {a: b}\n",
           "editor: {command: vim\n",
       }) {
    EXPECT_FALSE(DecodeEditorSection(text).has_value()) << text;
  }
}

}  // namespace
}  // namespace config
