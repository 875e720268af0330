#pragma once

// The first-run dialogue: before the terminal UI first opens on a machine without a
// configuration, in a repository without sessions, a welcome text and either a short wizard or a
// default configuration file.

#include <functional>
#include <iosfwd>
#include <string>

#include "base/error.h"
#include "base/result.h"
#include "cli/env.h"
#include "config/config.h"

namespace cli {

// Ending the input in the middle of the wizard.
extern const base::Error errWizardAborted;

struct onboarder {
  // The configuration file's path; empty when it cannot be determined.
  std::string configPath;
  // The repository root; empty outside a repository.
  std::string repoRoot;
  // git's name and e-mail for the wizard's defaults.
  std::function<base::Result<config::Identity>()> gitProfile;

  // Whether the dialogue is due: no configuration file, and no session file in the repository
  // (outside one, it is due).
  bool shouldRun() const;
  // The dialogue on env's output and input. A cancelled wizard is not an error; reading errors
  // and a configuration that cannot be written are.
  base::Status run(Env& env) const;
};

// The onboarder for the command's environment: its HOME, its directory's repository, git's
// identity with the environment's fallbacks.
onboarder newOnboarder(const Env& env);

// The welcome text, every line ending in a line feed.
std::string welcomeMessage(style::ColorProfile profile);

// The wizard: five questions, then the configuration written. errWizardAborted when the input
// ends during a question.
base::Status runWizard(const onboarder& onboard, Env& env);

// The configuration written as tavrin writes it: "encode config: ...", "create config dir:
// ..." or "write config: ..." on failure.
base::Status writeConfig(const std::string& path, const config::Config& config);

}  // namespace cli
