/*
 * Exercises Parse from text to Config or error: the defaults, a full config, blank and null
 * values, the strict rules with their exact messages, the alias limit and signed integers.
 * ParseMessage reduces a result to one string, so the rejection table can compare whole messages,
 * prefix and line number included.
 */
#include <gtest/gtest.h>

#include <string>

#include "config/config.h"

namespace config {
namespace {

// The message of Parse's error, or "ok" when the text parsed.
std::string ParseMessage(const std::string& text) {
  base::Result<Config> config = Parse(text);
  return config ? "ok" : config.error().message();
}

TEST(ConfigDefault, HoldsEveryDocumentedDefault) {
  const Config config = Default();
  EXPECT_EQ(config.Author.DefaultProfile, "git");
  EXPECT_TRUE(config.Author.Profiles.empty());
  EXPECT_EQ(config.Editor, EditorConfig{});
  EXPECT_EQ(config.Display.Timezone, "UTC");
  EXPECT_EQ(config.Display.ClockFormat, "24h");
  EXPECT_EQ(config.Handoff.DiffContextLines, 3);
  EXPECT_EQ(config.TUI.HandoffPreview.DiffLineLimit, 100);
  // Parse returns the defaults for a blank text without validating them, so they have to be valid
  // by themselves.
  EXPECT_TRUE(config.Validate());
}

TEST(ConfigParse, ReadsEverySetting) {
  // Each value differs from its default, so a key the decoder ignored would fail the comparison.
  // The unquoted yes must arrive as the text "yes", not as a boolean.
  const std::string text =
      "# tavrin global config.\n"
      "author:\n"
      "  default_profile: \"work\"\n"
      "  profiles:\n"
      "    work:\n"
      "      display: \"Ada Lovelace\"\n"
      "      email: \"ada@example.com\"\n"
      "    home-2:\n"
      "      display: Ada\n"
      "      email: \"\"\n"
      "editor:\n"
      "  command: \"code\"\n"
      "  args:\n"
      "    - \"--wait\"\n"
      "    - yes\n"
      "display:\n"
      "  timezone: \"America/New_York\"\n"
      "  clock_format: \"12h\"\n"
      "handoff:\n"
      "  diff_context_lines: 0\n"
      "tui:\n"
      "  handoff_preview:\n"
      "    diff_line_limit: 250\n";
  base::Result<Config> config = Parse(text);
  ASSERT_TRUE(config) << config.error().message();
  // Starts from an empty Config, so the expected values owe nothing to Default().
  Config want;
  want.Author.DefaultProfile = "work";
  want.Author.Profiles = {{"work", {"Ada Lovelace", "ada@example.com"}}, {"home-2", {"Ada", ""}}};
  want.Editor = {"code", {"--wait", "yes"}};
  want.Display = {"America/New_York", "12h"};
  // Zero is a real setting and must not turn back into the default 3.
  want.Handoff.DiffContextLines = 0;
  want.TUI.HandoffPreview.DiffLineLimit = 250;
  EXPECT_EQ(*config, want);
}

TEST(ConfigParse, BlankAndEmptyDocumentsGiveTheDefaults) {
  // Two ways lead to the defaults. The empty and the whitespace text return before any YAML
  // parsing, while the comment, the bare --- and the null sections go through all the checks and
  // the decoder.
  for (const std::string text : {"", " \n\t\n", "# only a comment\n", "---\n",
                                 "author:\neditor:\ndisplay:\nhandoff:\ntui:\n"}) {
    base::Result<Config> config = Parse(text);
    ASSERT_TRUE(config) << text << ": " << config.error().message();
    EXPECT_EQ(*config, Default()) << text;
  }
}

TEST(ConfigParse, KeepsDefaultsForAbsentAndNullKeysAndFillsBlankTexts) {
  // The null diff_context_lines keeps the 3 that Default() put in. The blank texts do overwrite
  // their defaults, and applyDefaults puts these back. The explicit 0 counts as a value, so
  // diff_line_limit does not return to 100.
  base::Result<Config> config = Parse(
      "author:\n  default_profile: \"  \"\n  profiles:\n"
      "display:\n  timezone: \"   \"\n  clock_format: \"\"\n"
      "handoff:\n  diff_context_lines:\n"
      "tui:\n  handoff_preview:\n    diff_line_limit: 0\n");
  ASSERT_TRUE(config) << config.error().message();
  Config want = Default();
  want.TUI.HandoffPreview.DiffLineLimit = 0;
  EXPECT_EQ(*config, want);
}

TEST(ConfigParse, AcceptsATrimmableClockFormatAndKeepsItAsWritten) {
  base::Result<Config> config = Parse("display:\n  clock_format: \" 12h \"\n");
  ASSERT_TRUE(config) << config.error().message();
  // Validation tolerates the surrounding spaces and applyDefaults replaces only blank texts, so
  // code that reads ClockFormat has to expect them.
  EXPECT_EQ(config->Display.ClockFormat, " 12h ");
}

// One rejected text with the complete message it must give; name only labels a failing case.
struct StrictCase {
  const char* name;
  const char* text;
  const char* message;
};

// The messages show which stage caught the text. Duplicate keys and extra documents are reported
// without the "decode YAML: " prefix, while syntax and decoding faults carry it together with a
// line number. A malformed second document is a syntax fault, so it gets the prefix too.
TEST(ConfigParse, RejectsWhatTheStrictRulesForbid) {
  // Some texts have two faults, and the order of the checks picks the message: the repeated theme
  // key is also unknown, and {a: 1, a: 2} is also no text for args, yet both report the duplicate.
  // The integer 9223372036854775808 is one above the largest signed 64-bit value, so it must be
  // refused and not wrapped or clamped.
  const StrictCase cases[] = {
      {"unknown top-level key", "theme: dark\n", "decode YAML: line 1: unknown key \"theme\""},
      {"nested unknown key", "display:\n  timezone: UTC\n  theme: dark\n",
       "decode YAML: line 3: unknown key \"theme\" in display"},
      {"unknown key two levels down", "tui:\n  handoff_preview:\n    lines: 3\n",
       "decode YAML: line 3: unknown key \"lines\" in tui.handoff_preview"},
      {"unknown key in a profile", "author:\n  profiles:\n    alex:\n      name: Alex\n",
       "decode YAML: line 4: unknown key \"name\" in author.profiles.alex"},
      {"duplicate author", "author:\n  default_profile: git\nauthor:\n  default_profile: git\n",
       "duplicate config key \"author\""},
      {"duplicate timezone under display", "display:\n  timezone: UTC\n  timezone: local\n",
       "duplicate config key \"timezone\" in display"},
      {"duplicate key inside a profile",
       "author:\n  profiles:\n    alex:\n      display: Alex\n      display: Al\n",
       "duplicate config key \"display\" in author.profiles.alex"},
      {"duplicate in a list element keeps the list's path",
       "editor:\n  args:\n    - {a: 1, a: 2}\n", "duplicate config key \"a\" in editor.args"},
      {"duplicate found before the unknown key", "theme: a\ntheme: b\n",
       "duplicate config key \"theme\""},
      {"quoted and plain spellings of one key", "display:\n  timezone: UTC\n  \"timezone\": UTC\n",
       "duplicate config key \"timezone\" in display"},
      {"two documents", "display:\n  timezone: UTC\n---\ndisplay:\n  timezone: local\n",
       "multiple YAML documents are not supported"},
      {"an empty second document", "display:\n  timezone: UTC\n---\n",
       "multiple YAML documents are not supported"},
      {"malformed second document", "display:\n  timezone: UTC\n---\n[oops\n",
       "decode YAML: line 5, column 1: end of sequence flow not found"},
      {"malformed YAML", "display: [UTC\n",
       "decode YAML: line 2, column 1: end of sequence flow not found"},
      {"text where an integer belongs", "handoff:\n  diff_context_lines: many\n",
       "decode YAML: line 2: handoff.diff_context_lines must be an integer, found \"many\""},
      {"quoted integer", "handoff:\n  diff_context_lines: \"5\"\n",
       "decode YAML: line 2: handoff.diff_context_lines must be an integer, found \"5\""},
      {"integer beyond 64 bits",
       "tui:\n  handoff_preview:\n    diff_line_limit: 9223372036854775808\n",
       "decode YAML: line 3: tui.handoff_preview.diff_line_limit must be an integer, found "
       "\"9223372036854775808\""},
      {"list where a text belongs", "display:\n  timezone: [UTC]\n",
       "decode YAML: line 2: display.timezone must be a text, found a list"},
      {"text where a section belongs", "editor: vim\n",
       "decode YAML: line 1: editor must be a mapping, found \"vim\""},
      {"text where a list belongs", "editor:\n  args: --wait\n",
       "decode YAML: line 2: editor.args must be a list of texts, found \"--wait\""},
      {"top level is a list", "- author\n",
       "decode YAML: line 1: the top level must be a mapping, found a list"},
      {"mapping as a key", "{a: 1}: x\n",
       "decode YAML: line 1: a key must be a text, found a mapping"},
      {"list as a profile ID", "author:\n  profiles:\n    [a]: x\n",
       "decode YAML: line 3: a profile ID in author.profiles must be a text, found a list"},
  };
  for (const StrictCase& c : cases) {
    EXPECT_EQ(ParseMessage(c.text), c.message) << c.name;
  }
}

TEST(ConfigParse, BoundsWhatAliasesExpandTo) {
  std::string text = "editor:\n  args: &a [" + std::string(500, 'x') + "]\nx:\n";
  for (int i = 0; i < 20; ++i) {
    text += "  - *a\n";
  }
  EXPECT_EQ(ParseMessage(text),
            "decode YAML: line 17, column 5: aliases expand to more than 10 times the size of the "
            "text");
}

TEST(ConfigParse, DecodeErrorKeepsTheDecoderMessageReachable) {
  base::Result<Config> config = Parse("display:\n  theme: dark\n");
  ASSERT_FALSE(config);
  ASSERT_EQ(config.error().causes().size(), 1u);
  // The cause lacks the "decode YAML: " prefix, which only the outer error adds.
  EXPECT_EQ(config.error().causes()[0].message(), "line 2: unknown key \"theme\" in display");
}

TEST(ConfigParse, ReadsSignedIntegersInDecimal) {
  base::Result<Config> config = Parse("handoff:\n  diff_context_lines: +7\n");
  ASSERT_TRUE(config) << config.error().message();
  EXPECT_EQ(config->Handoff.DiffContextLines, 7);
  // The decoder reads -1 as a good integer and Validate refuses it, so the message has neither
  // prefix nor line number.
  EXPECT_EQ(ParseMessage("handoff:\n  diff_context_lines: -1\n"),
            "handoff.diff_context_lines must be 0 or greater");
}

}  // namespace
}  // namespace config
