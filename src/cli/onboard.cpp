/*
 * Decides whether the first-run dialogue is due and carries it out. newOnboarder gathers the paths
 * and a way to ask git for an identity, shouldRun looks at the disk without changing it, and run
 * asks the questions and reports the outcome. Both the paths and the identity lookup live in the
 * onboarder, so a caller can fill it by hand. A configuration file reaches the disk through
 * writeConfig, after which shouldRun no longer holds.
 */
#include "cli/onboard.h"

#include <filesystem>
#include <system_error>

#include "base/strings.h"
#include "cli/palette.h"
#include "cli/runtime.h"
#include "config/starter.h"
#include "git/git.h"
#include "platform/files.h"

namespace cli {

// Recognised by run through base::Is, which tells a cancelled wizard from a real failure.
const base::Error errWizardAborted("wizard aborted");

namespace {

// One line of input; the end of the input ends the line. Other read errors are returned.
base::Result<std::string> ReadAnswer(InputStream& in) {
  base::Result<AnswerLine> line = ReadAnswerLine(in);
  if (!line) {
    return base::Error("read input: the standard input could not be read");
  }
  return std::move(line->text);
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    // std::tolower is undefined for negative values other than EOF, which a plain char above ASCII
    // may be; hence the cast to unsigned char.
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return lower;
}

}  // namespace

onboarder newOnboarder(const Env& env) {
  onboarder onboard;
  // Failing to find the home or the path is not reported: configPath stays empty, and shouldRun
  // then answers false.
  if (base::Result<std::string> home = HomeDir(env)) {
    if (base::Result<std::string> path = config::PathFromHome(*home)) {
      onboard.configPath = *path;
    }
  }
  if (base::Result<std::string> root = git::RepoRoot(env.cwd)) {
    onboard.repoRoot = *root;
  }
  // Holds its own copies of the directory and getenv, so it does not depend on env staying alive,
  // and git is asked only when the function is called.
  onboard.gitProfile = [dir = env.cwd, getenv = env.getenv]() -> base::Result<config::Identity> {
    base::Result<git::Identity> identity =
        git::AuthorIdentity(dir, [&getenv](const char* name) { return getenv(name); });
    if (!identity) {
      return identity.error();
    }
    return config::Identity{identity->name, identity->email};
  };
  return onboard;
}

bool onboarder::shouldRun() const {
  if (configPath.empty()) {
    return false;
  }
  std::error_code code;
  // The file exists, or it cannot be told whether it does: not a first run.
  if (std::filesystem::status(configPath, code).type() != std::filesystem::file_type::not_found) {
    return false;
  }
  if (repoRoot.empty()) {
    return true;
  }
  // The error code form does not throw. A directory that is missing or cannot be opened counts as
  // holding no sessions.
  std::filesystem::directory_iterator entries(
      std::filesystem::path(repoRoot) / ".tavrin" / "sessions", code);
  if (code) {
    return true;
  }
  for (const std::filesystem::directory_entry& entry : entries) {
    std::error_code is_dir_code;
    // A directory named "old.md" is no session. When the type cannot be told, is_directory gives
    // false and the name alone decides.
    const bool is_dir = entry.is_directory(is_dir_code);
    if (!is_dir && entry.path().filename().string().ends_with(".md")) {
      return false;
    }
  }
  return true;
}

std::string welcomeMessage(style::ColorProfile profile) {
  const Palette p(profile);
  return p.cliTitleStyle("Welcome to tavrin") + "\n\n  " +
         p.cliValueStyle("Record structured coding session journals right inside your git repo.") +
         "\n\n  " + p.cliLabelStyle("Quick start:") + "\n    " +
         p.cliValueStyle("tavrin open \"Implement auth middleware\"") + "\n    " +
         p.cliValueStyle("tavrin note \"Refactored JWT package\"") + "\n    " +
         p.cliValueStyle("tavrin block \"Waiting on design decision\"") + "\n\n  " +
         p.cliMutedStyle("Run 'tavrin config edit' to configure your preferences.") + "\n";
}

// A cancelled wizard still ends in success, so the caller goes on to the terminal UI. As no file
// was written, the dialogue can come up again at the next start.
base::Status onboarder::run(Env& env) const {
  const Palette p(env.out_profile);
  if (base::Status shown = WriteOut(env, welcomeMessage(env.out_profile) + "\n  " +
                                             p.cliLabelStyle("Would you like to configure your "
                                                             "preferences?") +
                                             " " + p.cliMutedStyle("[Y/n]: "));
      !shown) {
    return shown;
  }
  base::Result<std::string> answer = ReadAnswer(env.in);
  if (!answer) {
    return answer.error();
  }
  const std::string choice = Lower(base::TrimSpace(*answer));
  std::string outcome;
  // Enter alone means yes, as the capital Y in the prompt shows, and " YES " matches after
  // trimming and lowering. Any other text, not just "n", takes the branch that writes the
  // defaults.
  if (choice.empty() || choice == "y" || choice == "yes") {
    base::Status wizard = runWizard(*this, env);
    if (!wizard && !base::Is(wizard.error(), errWizardAborted)) {
      return wizard;
    }
    // A failed wizard that gets here was cancelled, since other errors have returned above.
    outcome = wizard ? "\n  " + p.cliTitleStyle("Configuration saved") + "\n  " +
                           p.cliValueStyle(configPath) + "\n"
                     : "\n  " +
                           p.cliValueStyle(
                               "Setup cancelled. Nothing was saved. Run 'tavrin "
                               "config edit' to configure later.") +
                           "\n";
  } else {
    if (base::Status written = writeConfig(configPath, config::Default()); !written) {
      return written;
    }
    outcome = "\n  " +
              p.cliValueStyle(
                  "No problem! A default config has been created. Run 'tavrin config "
                  "edit' to customize later.") +
              "\n";
  }
  if (base::Status shown =
          WriteOut(env, outcome + "\n  " + p.cliMutedStyle("Press Enter to continue...") + "\n");
      !shown) {
    return shown;
  }
  // Waits so that the outcome can be read before the screen is switched. What was typed is
  // dropped; only a read error matters.
  base::Result<std::string> enter = ReadAnswer(env.in);
  return enter ? base::Status() : base::Status(enter.error());
}

base::Status writeConfig(const std::string& path, const config::Config& config) {
  // Encoded before the disk is touched, so a failure here leaves no directory or file behind.
  base::Result<std::string> text = config::renderConfigYAML(config);
  if (!text) {
    return base::Wrap(text.error(), "encode config");
  }
  const std::string dir = std::filesystem::path(path).parent_path().string();
  // Comes before the write, as a new machine may lack the directory that is to hold the file.
  if (base::Status made = platform::CreateDirectories(dir, 0755); !made) {
    return base::Wrap(made.error(), "create config dir");
  }
  if (base::Status written = platform::AtomicReplace(path, *text, 0644); !written) {
    return base::Wrap(written.error(), "write config");
  }
  return {};
}

}  // namespace cli
