/*
 * Holds renderConfigYAML and quoteYAMLString to their exact output and to the round trip through
 * Parse. The default text is compared byte for byte with kDefaultStarter, which is also parsed on
 * its own. A config with awkward values is rendered, searched for fragments and parsed back, and a
 * table covers the quoting rules.
 */
#include "config/starter.h"

#include <gtest/gtest.h>

#include <string>

#include "config/config.h"

namespace config {
namespace {

// The starter file of a machine without a configuration, as the user first sees it.
constexpr std::string_view kDefaultStarter =
    "# tavrin global config. Run `tavrin config edit` to reopen this file.\n"
    "# Lines beginning with # are comments and can be left in place.\n"
    "\n"
    "author:\n"
    "  # Use \"git\" to read user.name/user.email from git config, or use a profile ID below.\n"
    "  default_profile: \"git\"\n"
    "  # Add profiles by ID. Each profile supports display and optional email; \"git\" is "
    "reserved.\n"
    "  profiles:\n"
    "    # work:\n"
    "    #   display: \"Your Name\"\n"
    "    #   email: \"you@example.com\"\n"
    "\n"
    "editor:\n"
    "  # Leave command empty to use $VISUAL, $EDITOR, then the platform default editor.\n"
    "  command: \"\"\n"
    "  # Extra arguments passed before the file path, for example [\"--wait\"].\n"
    "  args: []\n"
    "\n"
    "display:\n"
    "  # Use \"UTC\", \"local\", or an IANA timezone such as \"America/New_York\".\n"
    "  timezone: \"UTC\"\n"
    "  # Use \"24h\" for ISO-like times or \"12h\" for AM/PM times.\n"
    "  clock_format: \"24h\"\n"
    "\n"
    "handoff:\n"
    "  # Number of unchanged context lines included around handoff diffs.\n"
    "  diff_context_lines: 3\n"
    "\n"
    "tui:\n"
    "  handoff_preview:\n"
    "    # Maximum raw diff lines shown in the TUI handoff preview; 0 disables truncation.\n"
    "    diff_line_limit: 100\n";

TEST(RenderConfigYAML, WritesTheDefaultsInTheCommentedLayout) {
  base::Result<std::string> text = renderConfigYAML(Default());
  ASSERT_TRUE(text) << text.error().message();
  EXPECT_EQ(*text, kDefaultStarter);
}

TEST(RenderConfigYAML, DefaultsReadBackStrictlyAsExactlyTheDefaults) {
  // Parses the constant and not fresh output, so the pinned text itself is shown to be valid. Its
  // commented-out profile leaves profiles null, which reads as no profiles.
  base::Result<Config> parsed = Parse(kDefaultStarter);
  ASSERT_TRUE(parsed) << parsed.error().message();
  EXPECT_EQ(*parsed, Default());
}

// Every setting away from its default, with the texts a careless quoting would break.
TEST(RenderConfigYAML, EverySettingRoundTripsThroughTheStrictParser) {
  Config config = Default();
  config.Author.DefaultProfile = "work";
  config.Author.Profiles["work"] = {"Alex \"AJ\" Doe", "alex@example.com"};
  config.Author.Profiles["home-2"] = {"Back\\slash # not a comment: yes", ""};
  // The ID "yes" passes the kebab-case rule, but a YAML reader may take the plain word for a
  // boolean, so the key has to be quoted.
  config.Author.Profiles["yes"] = {"true", "null"};
  // The line break must be written as \n, because YAML folds a raw one inside double quotes into a
  // space.
  config.Author.Profiles["123"] = {"\xe5\xbc\xa0\xe4\xbc\x9f", "line\nbreak\ttab"};
  config.Editor.Command = "code";
  // The empty argument needs its quotes, since an empty list item is a YAML null and not a text.
  config.Editor.Args = {"--wait", "-n", "", "a \"quoted\" arg"};
  config.Display.Timezone = "local";
  config.Display.ClockFormat = "12h";
  config.Handoff.DiffContextLines = 0;
  // Needs more than 32 bits, so narrowing it while rendering or parsing would change it.
  config.TUI.HandoffPreview.DiffLineLimit = 9000000000;

  base::Result<std::string> text = renderConfigYAML(config);
  ASSERT_TRUE(text) << text.error().message();
  EXPECT_NE(text->find("      display: \"Alex \\\"AJ\\\" Doe\"\n"), std::string::npos) << *text;
  EXPECT_NE(text->find("\n    home-2:\n"), std::string::npos) << *text;
  EXPECT_NE(text->find("\n    \"yes\":\n"), std::string::npos) << *text;
  EXPECT_NE(text->find("  args:\n    - \"--wait\"\n    - \"-n\"\n    - \"\"\n"), std::string::npos)
      << *text;
  // Profiles come in ascending byte order of their IDs.
  EXPECT_LT(text->find("\"123\":"), text->find("home-2:"));
  EXPECT_LT(text->find("home-2:"), text->find("work:"));
  // The order follows the IDs and not the written keys: a double quote sorts below the letters, so
  // sorting the written form would put "yes" ahead of home-2.
  EXPECT_LT(text->find("work:"), text->find("\"yes\":"));

  base::Result<Config> parsed = Parse(*text);
  ASSERT_TRUE(parsed) << parsed.error().message();
  EXPECT_EQ(*parsed, config);
}

TEST(RenderConfigYAML, RefusesAConfigurationThatDoesNotValidate) {
  Config config = Default();
  // The rendered text is well-formed YAML; it fails when Parse runs Validate on it, as this ID is
  // neither git nor a key of Profiles.
  config.Author.DefaultProfile = "nobody";
  base::Result<std::string> text = renderConfigYAML(config);
  ASSERT_FALSE(text);
  EXPECT_EQ(text.error().message(),
            "generated config did not validate: author.default_profile \"nobody\" must be "
            "\"git\" or a configured author profile");
  ASSERT_EQ(text.error().causes().size(), 1u);
}

TEST(QuoteYAMLString, EscapesQuotesBackslashesAndInvisibleCharacters) {
  const struct {
    std::string_view text;
    std::string_view quoted;
  } cases[] = {
      {"", "\"\""},
      {"plain text", "\"plain text\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"C:\\tools", "\"C:\\\\tools\""},
      {"a\nb\tc\rd", "\"a\\nb\\tc\\rd\""},
      {"\x1b[1m", "\"\\x1b[1m\""},
      {std::string_view("nul\0", 4), "\"nul\\x00\""},
      {"non\xc2\xa0"
       "breaking",
       "\"non\\u00a0breaking\""},
      {"zero\xe2\x80\x8bwidth", "\"zero\\u200bwidth\""},
      {"caf\xc3\xa9 \xe2\x80\x94 \xf0\x9f\x99\x82",
       "\"caf\xc3\xa9 \xe2\x80\x94 \xf0\x9f\x99\x82\""},
      {"bad\xff byte", "\"bad\xff byte\""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(quoteYAMLString(c.text), c.quoted) << c.text;
  }
}

}  // namespace
}  // namespace config
