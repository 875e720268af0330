/*
 * Drives the first-run dialogue with typed input and checks its text and the configuration left on
 * disk. The fixture fills an onboarder by hand with a path in a temp home and a fixed git
 * identity, so neither the user's files nor real git settings matter. Run feeds one string as the
 * whole input; each line answers one prompt, and the string's end is the end of the input. Written
 * then loads the file back through the config loader.
 */
#include "cli/onboard.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "config/config.h"
#include "testing/temp_dir.h"

namespace cli {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// A first run: the configuration path in a temp home, git's identity fixed, and the answers
// typed on standard input.
class Onboarding : public ::testing::Test {
 protected:
  Onboarding() {
    onboard_.configPath = home_.Join(".config/tavrin/config.yml");
    // Reads git_ when called, so a test can change the identity after the fixture is built.
    onboard_.gitProfile = [this]() -> base::Result<config::Identity> { return git_; };
  }

  // The dialogue run with input; its output.
  std::string Run(const std::string& input, base::Status* status = nullptr) {
    // Streams are new for each call, but the temp home is not: a file written by one Run is still
    // there for the next.
    OutputStream out;
    OutputStream err;
    InputStream in(input);
    Env env(out, err, in);
    // A PATH that leads nowhere keeps editors installed on the machine from being found, and every
    // other variable, EDITOR among them, reads as empty.
    env.getenv = [](std::string_view name) {
      return name == "PATH" ? std::string("/nonexistent") : std::string();
    };
    base::Status done = onboard_.run(env);
    // A caller that passes status judges the result itself; otherwise the dialogue must succeed.
    if (status != nullptr) {
      *status = done;
    } else {
      EXPECT_TRUE(done.has_value()) << done.error().message();
    }
    return out.text();
  }

  bool ConfigWritten() const { return std::filesystem::exists(onboard_.configPath); }

  config::Config Written() const {
    auto loaded = config::LoadFile(onboard_.configPath);
    EXPECT_TRUE(loaded.has_value()) << loaded.error().message();
    return loaded ? *loaded : config::Config{};
  }

  testsupport::TempDir home_;
  testsupport::TempDir repo_;
  onboarder onboard_;
  config::Identity git_{"Ada Lovelace", "ada@example.com"};
};

TEST_F(Onboarding, RunsOnlyWithoutAConfigurationAndWithoutSessionFiles) {
  EXPECT_TRUE(onboard_.shouldRun()) << "outside a repository";
  onboard_.repoRoot = repo_.path();
  EXPECT_TRUE(onboard_.shouldRun()) << "no sessions directory";
  // Makes old.md itself a directory, so its name ends like a session's but it must not count.
  std::filesystem::create_directories(repo_.Join(".tavrin/sessions/old.md"));
  repo_.WriteFile(".tavrin/sessions/notes.txt", "");
  EXPECT_TRUE(onboard_.shouldRun()) << "a directory and another extension are no sessions";
  repo_.WriteFile(".tavrin/sessions/2025-03-14T090559Z.md", "---\n");
  EXPECT_FALSE(onboard_.shouldRun()) << "an existing user";

  // Without a repository the dialogue was due above, so the configuration file alone now turns the
  // answer to false.
  onboard_.repoRoot.clear();
  home_.WriteFile(".config/tavrin/config.yml", "");
  EXPECT_FALSE(onboard_.shouldRun()) << "a configuration file";
  onboard_.configPath.clear();
  EXPECT_FALSE(onboard_.shouldRun()) << "no configuration path";
}

TEST_F(Onboarding, AnsweringNoWritesTheDefaults) {
  // The first line declines the offer, the second answers "Press Enter to continue".
  const std::string out = Run("n\n\n");
  EXPECT_THAT(out, testing::StartsWith("Welcome to tavrin\n\n  Record structured coding session "
                                       "journals right inside your git repo.\n"));
  EXPECT_THAT(out, HasSubstr("\n    tavrin block \"Waiting on design decision\"\n\n  Run 'tavrin "
                             "config edit' to configure your preferences.\n\n  Would you like to "
                             "configure your preferences? [Y/n]: "));
  EXPECT_THAT(out, HasSubstr("\n  No problem! A default config has been created. Run 'tavrin "
                             "config edit' to customize later.\n\n  Press Enter to continue...\n"));
  EXPECT_EQ(Written(), config::Default());
}

TEST_F(Onboarding, EnterAtEveryQuestionKeepsGitsIdentity) {
  // Seven line feeds: one for the offer, five for the questions and one for the closing prompt.
  const std::string out = Run("\n\n\n\n\n\n\n");
  EXPECT_THAT(out, HasSubstr("\n  Display name [Ada Lovelace]: \n  Email [ada@example.com]: "));
  EXPECT_THAT(out, HasSubstr("\n  Editor command (e.g., code, vim, nano \u2014 Enter to skip): "
                             "  Using $EDITOR (not configured)\n"));
  EXPECT_THAT(out, HasSubstr("\n  Timezone [UTC]:   Using UTC (default)\n"));
  EXPECT_THAT(out, HasSubstr("\n  Clock format (12h or 24h) [24h]:   Using 24h\n"));
  EXPECT_THAT(out, HasSubstr("\n  Configuration saved\n  " + onboard_.configPath + "\n"));
  // Accepting git's name and e-mail stores no profile: the result equals the defaults, so the
  // identity goes on coming from git.
  EXPECT_EQ(Written(), config::Default());
}

TEST_F(Onboarding, WizardChecksEachAnswerAndWritesWhatWasChosen) {
  // With no e-mail from git, the blank line in the answers leaves the e-mail empty instead of
  // taking a default.
  git_ = {"Ada Lovelace", ""};
  // A refused answer is followed by the same question again. "alex" is refused as an e-mail and
  // the blank line then skips it; "Mars/Olympus" gives way to "Europe/Paris" and "13h" to "12h".
  // The last blank line answers the closing prompt.
  const std::string out =
      Run("yes\nAlex\nalex\n\nnotaneditor\nMars/Olympus\nEurope/Paris\n13h\n12h\n\n");
  EXPECT_THAT(out, HasSubstr("  email must contain @ and .\n"));
  // Only a warning: the command is kept, as the check of the written editor below shows.
  EXPECT_THAT(out, HasSubstr("  Warning: \"notaneditor\" was not found on your PATH\n"));
  EXPECT_THAT(out, HasSubstr("  \"Mars/Olympus\" is not a valid timezone\n"));
  EXPECT_THAT(out, HasSubstr("  Using Europe/Paris\n"));
  EXPECT_THAT(out, HasSubstr("  clock format must be 12h or 24h\n"));
  const config::Config written = Written();
  EXPECT_EQ(written.Author.DefaultProfile, "default");
  ASSERT_EQ(written.Author.Profiles.count("default"), 1u);
  EXPECT_EQ(written.Author.Profiles.at("default").Display, "Alex");
  EXPECT_EQ(written.Author.Profiles.at("default").Email, "");
  EXPECT_EQ(written.Editor.Command, "notaneditor");
  EXPECT_EQ(written.Display.Timezone, "Europe/Paris");
  EXPECT_EQ(written.Display.ClockFormat, "12h");
}

TEST_F(Onboarding, EndingTheInputInTheWizardCancelsAndWritesNothing) {
  // The first input ends before the e-mail is begun, the second in the middle of it. A partial
  // line at the end of the input is not taken as an answer, so both cancel.
  for (const char* input : {"\nAda\n", "\nAda\nada@exa"}) {
    const std::string out = Run(input);
    EXPECT_THAT(out, HasSubstr("\n  Setup cancelled. Nothing was saved. Run 'tavrin config edit' "
                               "to configure later.\n"))
        << input;
    EXPECT_THAT(out, Not(HasSubstr("Configuration saved"))) << input;
    EXPECT_FALSE(ConfigWritten()) << input;
  }
  // Without a name from git, a display name must be typed.
  git_ = {"", ""};
  // The first line accepts the offer and the second, a lone space, is refused as a name. The
  // question is shown again before the input runs out.
  EXPECT_THAT(Run("\n \n"),
              HasSubstr("\n  Display name:   display name is required\n\n  Display name: "));
}

TEST_F(Onboarding, AConfigurationThatCannotBeWrittenStopsTheRun) {
  // A plain file at .config makes it impossible to create the directory below it, whatever rights
  // the test runs with.
  home_.WriteFile(".config", "a file where the directory should be");
  base::Status status;
  // Passing status keeps Run from expecting success.
  Run("n\n", &status);
  ASSERT_FALSE(status.has_value());
  // The prefix shows that the failure came from creating the directory, before the file was tried.
  EXPECT_THAT(status.error().message(), testing::StartsWith("create config dir: "));
}

}  // namespace
}  // namespace cli
