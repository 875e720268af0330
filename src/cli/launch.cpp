#include "cli/env.h"
#include "cli/handlers.h"
#include "cli/onboard.h"
#include "cli/runtime.h"
#include "term/run.h"
#include "tui/model.h"

namespace cli {

base::Status defaultLaunchTUI(Env& env) {
  // Repository, store and configuration errors are returned before anything touches the
  // terminal, so they print as ordinary error blocks on the shell's screen.
  base::Result<Repository> repo = OpenRepository(env);
  if (!repo) {
    return repo.error();
  }
  base::Result<config::Config> config = loadRuntimeConfig(env);
  if (!config) {
    return config.error();
  }
  tui::ModelOptions options;
  options.profile = env.out_profile;
  options.wall = env.clock;
  options.getenv = [getenv = env.getenv](const char* name) { return getenv(name); };
  tui::Model model =
      tui::NewModelWithConfig(repo->store, std::move(repo->root), std::move(*config), options);
  term::RunOptions run;
  run.modes.alt_screen = true;
  run.modes.mouse_cell_motion = true;
  return term::Run(model, run);
}

base::Status RunBareCommand(Env& env) {
  // The first run on a machine asks for preferences before the screen is switched.
  if (const onboarder onboard = newOnboarder(env); onboard.shouldRun()) {
    if (base::Status done = onboard.run(env); !done) {
      return done;
    }
  }
  return env.launchTUI(env);
}

}  // namespace cli
