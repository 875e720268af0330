/*
 * Checks which configurations are accepted, what the first reported fault says, and which author
 * identity a configuration yields. The Parse tests go through YAML text and compare one string,
 * "ok" or the error message. The identity tests build a Config in memory instead, so its values
 * reach ResolveAuthorIdentity without having passed through Parse. That call validates first, then
 * answers from the selected profile or asks the resolver passed in.
 */
#include <gtest/gtest.h>

#include <string>

#include "config/config.h"

namespace config {
namespace {

// Folds success and failure into one string, so that tables can compare both with a single
// EXPECT_EQ and a failing case prints the actual message.
std::string ParseMessage(const std::string& text) {
  base::Result<Config> config = Parse(text);
  return config ? "ok" : config.error().message();
}

// The ID stands in double quotes so that an empty one or one with a leading space still reaches
// the parser as a key. It is not escaped, so an ID holding a quote or backslash would change the
// YAML. The display name is filled in to leave the ID as the sole possible fault.
std::string ProfileText(const std::string& id) {
  return "author:\n  profiles:\n    \"" + id + "\":\n      display: Someone\n";
}

TEST(ConfigValidate, ProfileIDsMustBeKebabCase) {
  for (const char* id : {"alex", "alex-2", "a", "2", "a1-b2-c3"}) {
    EXPECT_EQ(ParseMessage(ProfileText(id)), "ok") << id;
  }
  // IDs are judged and quoted exactly as written: trimming " alex" first would make it valid.
  // Hyphens must stand singly between letters or digits, which rules out "-alex", "alex-",
  // "alex--b" and a lone "-".
  for (const char* id :
       {"Alex", "-alex", "alex-", "alex--b", "alex_b", "al ex", " alex", "", "-", "caf\xc3\xa9"}) {
    EXPECT_EQ(ParseMessage(ProfileText(id)),
              "author profile ID \"" + std::string(id) + "\" must be kebab-case")
        << id;
  }
}

struct ValidationCase {
  const char* name;
  const char* text;
  const char* message;
};

TEST(ConfigValidate, ReportsEachFaultWithItsMessage) {
  // Messages must match in full, including how the value is quoted: " Mars/Base " is reported
  // trimmed, but " 13h " keeps its spaces. The last two cases hold two faults each and pin which
  // one wins. Both write the losing key first in the YAML, so the order comes from validation and
  // not from the position in the text.
  const ValidationCase cases[] = {
      {"git profile", "author:\n  profiles:\n    git:\n      display: Me\n",
       "author.profiles.git is reserved for the built-in git profile"},
      {"profile without display", "author:\n  profiles:\n    alex:\n      email: a@x.org\n",
       "author.profiles.alex.display is required"},
      {"profile with blank display", "author:\n  profiles:\n    alex:\n      display: \"  \"\n",
       "author.profiles.alex.display is required"},
      {"null profile", "author:\n  profiles:\n    alex:\n",
       "author.profiles.alex.display is required"},
      {"default profile not configured", "author:\n  default_profile: alex\n",
       "author.default_profile \"alex\" must be \"git\" or a configured author profile"},
      {"default profile compared trimmed",
       "author:\n  default_profile: \" bo \"\n  profiles:\n    alex:\n      display: A\n",
       "author.default_profile \"bo\" must be \"git\" or a configured author profile"},
      {"unknown timezone", "display:\n  timezone: Mars/Olympus_Mons\n",
       "display.timezone \"Mars/Olympus_Mons\" must be \"UTC\", \"local\", or a valid IANA "
       "timezone"},
      {"timezone quoted trimmed", "display:\n  timezone: \" Mars/Base \"\n",
       "display.timezone \"Mars/Base\" must be \"UTC\", \"local\", or a valid IANA timezone"},
      {"UTC is case-sensitive", "display:\n  timezone: utc\n",
       "display.timezone \"utc\" must be \"UTC\", \"local\", or a valid IANA timezone"},
      {"local is case-sensitive", "display:\n  timezone: Local\n",
       "display.timezone \"Local\" must be \"UTC\", \"local\", or a valid IANA timezone"},
      {"bad clock format", "display:\n  clock_format: 13h\n",
       "display.clock_format \"13h\" must be \"12h\" or \"24h\""},
      {"clock format quoted as written", "display:\n  clock_format: \" 13h \"\n",
       "display.clock_format \" 13h \" must be \"12h\" or \"24h\""},
      {"negative context lines", "handoff:\n  diff_context_lines: -1\n",
       "handoff.diff_context_lines must be 0 or greater"},
      {"negative preview limit", "tui:\n  handoff_preview:\n    diff_line_limit: -5\n",
       "tui.handoff_preview.diff_line_limit must be 0 or greater"},
      {"author checked before display",
       "display:\n  timezone: Nowhere\nauthor:\n  default_profile: alex\n",
       "author.default_profile \"alex\" must be \"git\" or a configured author profile"},
      {"timezone checked before clock format", "display:\n  clock_format: 1h\n  timezone: X\n",
       "display.timezone \"X\" must be \"UTC\", \"local\", or a valid IANA timezone"},
  };
  for (const ValidationCase& c : cases) {
    EXPECT_EQ(ParseMessage(c.text), c.message) << c.name;
  }
}

TEST(ConfigValidate, AcceptsTheNamedZonesAndClockFormats) {
  // Surrounding blanks are accepted around a zone name, as in " America/New_York ". A default
  // profile of blanks alone passes even though no profile is configured, because it counts as
  // unset and selects git.
  for (const char* text :
       {"display:\n  timezone: UTC\n", "display:\n  timezone: local\n",
        "display:\n  timezone: Europe/Berlin\n", "display:\n  timezone: \" America/New_York \"\n",
        "display:\n  clock_format: 12h\n", "display:\n  clock_format: 24h\n",
        "author:\n  default_profile: \"   \"\n"}) {
    EXPECT_EQ(ParseMessage(text), "ok") << text;
  }
}

// Starts from Default() so that the remaining settings are valid, and files the profile under the
// fixed key "work". A default_profile other than "work", "git" or blank therefore names a profile
// that does not exist.
Config WithProfile(std::string default_profile, AuthorProfile profile) {
  Config config = Default();
  config.Author.DefaultProfile = std::move(default_profile);
  config.Author.Profiles["work"] = std::move(profile);
  return config;
}

TEST(ConfigResolveAuthorIdentity, ReturnsTheConfiguredProfileTrimmed) {
  // Both the lookup key and the returned fields carry blanks, so trimming must happen during
  // resolution. The null resolver shows that a configured profile can be resolved without one.
  const Config config = WithProfile(" work ", {"  Ada Lovelace \t", " ada@example.com "});
  base::Result<Identity> identity = config.ResolveAuthorIdentity(nullptr);
  ASSERT_TRUE(identity) << identity.error().message();
  EXPECT_EQ(*identity, (Identity{"Ada Lovelace", "ada@example.com"}));
}

TEST(ConfigResolveAuthorIdentity, AsksTheResolverForTheGitProfile) {
  int calls = 0;
  const IdentityResolver resolver = [&calls]() -> base::Result<Identity> {
    ++calls;
    return Identity{"Git User", "git@example.com"};
  };
  // An empty or blank default profile means the same as "git". The "work" profile is present in
  // each configuration, but its name Ada must not be picked up just because it is the one
  // configured.
  for (const char* profile : {"git", "", "  "}) {
    base::Result<Identity> identity =
        WithProfile(profile, {"Ada", ""}).ResolveAuthorIdentity(resolver);
    ASSERT_TRUE(identity) << identity.error().message();
    EXPECT_EQ(*identity, (Identity{"Git User", "git@example.com"})) << profile;
  }
  // The count runs across the whole loop: three configurations, each answered by the resolver,
  // make exactly one call apiece.
  EXPECT_EQ(calls, 3);
}

TEST(ConfigResolveAuthorIdentity, ReturnsTheResolversErrorUnchanged) {
  const base::Error failure("git is not installed");
  // Default() selects the git identity, so the call reaches the resolver and its failure is passed
  // on without added context.
  base::Result<Identity> identity =
      Default().ResolveAuthorIdentity([&failure]() -> base::Result<Identity> { return failure; });
  ASSERT_FALSE(identity);
  EXPECT_TRUE(identity.error().SameAs(failure));
}

TEST(ConfigResolveAuthorIdentity, NeedsAResolverForTheGitProfile) {
  // A null resolver must give an ordinary error result once the git identity is needed, not be
  // invoked.
  base::Result<Identity> identity = Default().ResolveAuthorIdentity(nullptr);
  ASSERT_FALSE(identity);
  EXPECT_EQ(identity.error().message(),
            "author.default_profile \"git\" requires a git identity resolver");
}

TEST(ConfigResolveAuthorIdentity, FailsWithTheValidationError) {
  bool called = false;
  const IdentityResolver resolver = [&called]() -> base::Result<Identity> {
    called = true;
    return Identity{"Git User", ""};
  };
  Config config = Default();
  // Set directly on the Config, so the bad value is first noticed by ResolveAuthorIdentity. A
  // display setting has no bearing on the author, yet it still blocks the result because the whole
  // configuration is validated.
  config.Display.ClockFormat = "13h";
  base::Result<Identity> identity = config.ResolveAuthorIdentity(resolver);
  ASSERT_FALSE(identity);
  EXPECT_EQ(identity.error().message(), "display.clock_format \"13h\" must be \"12h\" or \"24h\"");
  // Validation has to finish before the resolver runs, so an invalid configuration causes no
  // identity lookup.
  EXPECT_FALSE(called);

  // Only "work" is configured here, so "home" is an error and does not fall back to the git
  // identity that the resolver could supply.
  base::Result<Identity> missing = WithProfile("home", {"Ada", ""}).ResolveAuthorIdentity(resolver);
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().message(),
            "author.default_profile \"home\" must be \"git\" or a configured author profile");
}

}  // namespace
}  // namespace config
