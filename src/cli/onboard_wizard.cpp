// The first-run wizard: five questions with defaults from git, answers checked as they come,
// then the configuration written.

#include <functional>
#include <optional>
#include <string>

#include "base/strings.h"
#include "cli/onboard.h"
#include "cli/palette.h"
#include "cli/runtime.h"
#include "config/display_time.h"
#include "platform/find_program.h"

namespace cli {

namespace {

// An answer's verdict: the message when it is rejected, nothing when it is accepted.
using Validator = std::function<std::optional<std::string>(const std::string&)>;

// Asks until an answer is accepted; a blank answer takes the default. errWizardAborted when the
// input ends (also after part of a line).
base::Result<std::string> promptString(Env& env, std::string_view label,
                                       std::string_view default_value, const Validator& validator) {
  // The loop has three ways out: an accepted answer, a failed read or write, and the end of the
  // input. The validator sees the default as well as typed text, so a default it rejects, such as
  // a git email without a dot, is refused on each blank answer until something acceptable is
  // typed.
  const Palette p(env.out_profile);
  while (true) {
    std::string question = "\n  " + std::string(label);
    question += default_value.empty() ? ": " : " [" + p.cliMutedStyle(default_value) + "]: ";
    if (base::Status shown = WriteOut(env, question); !shown) {
      return shown.error();
    }
    const base::Result<AnswerLine> line = ReadAnswerLine(env.in);
    if (!line) {
      return base::Error("read input: the standard input could not be read");
    }
    // Checked before the text is used, so a half-typed last line is not taken as an answer and a
    // closed input ends the wizard instead of being asked again.
    if (line->ended_input) {
      return errWizardAborted;
    }
    std::string answer(base::TrimSpace(line->text));
    // Trimming comes first, so an answer of spaces alone counts as blank. With an empty default
    // the answer stays empty and the validator decides: RequiredName refuses it, EmailShape and
    // Anything let it pass.
    if (answer.empty()) {
      answer = default_value;
    }
    const std::optional<std::string> rejected = validator(answer);
    if (!rejected) {
      return answer;
    }
    if (base::Status shown = WriteOut(env, "  " + p.cliErrorTitleStyle(*rejected) + "\n"); !shown) {
      return shown.error();
    }
  }
}

std::optional<std::string> Anything(const std::string& /*answer*/) {
  return std::nullopt;
}

std::optional<std::string> RequiredName(const std::string& answer) {
  if (answer.empty()) {
    return "display name is required";
  }
  return std::nullopt;
}

std::optional<std::string> EmailShape(const std::string& answer) {
  // A blank email passes, so the address is optional. Only the presence of both characters counts,
  // not their order: "a.b@c" passes, "a@b" is refused for want of a dot.
  if (!answer.empty() &&
      (answer.find('@') == std::string::npos || answer.find('.') == std::string::npos)) {
    return "email must contain @ and .";
  }
  return std::nullopt;
}

std::optional<std::string> KnownZone(const std::string& answer) {
  // Building a formatter is the check, and the result is thrown away. The clock format is fixed to
  // one that ClockFormat accepts, which leaves the zone as the part under test.
  if (!config::NewDisplayTimeFormatter(answer, "24h")) {
    return base::Quote(answer) + " is not a valid timezone";
  }
  return std::nullopt;
}

std::optional<std::string> ClockFormat(const std::string& answer) {
  // The match is exact, so "24H" and "24" are both asked again.
  if (answer != "12h" && answer != "24h") {
    return "clock format must be 12h or 24h";
  }
  return std::nullopt;
}

}  // namespace

base::Status runWizard(const onboarder& onboard, Env& env) {
  const Palette p(env.out_profile);
  config::Identity git;
  // gitProfile may be unset or may fail. Either way git stays blank, the first two prompts show no
  // default and the display name has to be typed.
  if (onboard.gitProfile) {
    if (base::Result<config::Identity> identity = onboard.gitProfile()) {
      git = *identity;
    }
  }
  const auto feedback = [&env](const std::string& line) {
    return WriteOut(env, "  " + line + "\n");
  };

  base::Result<std::string> name = promptString(env, "Display name", git.name, RequiredName);
  if (!name) {
    return name.error();
  }
  base::Result<std::string> email = promptString(env, "Email", git.email, EmailShape);
  if (!email) {
    return email.error();
  }
  base::Result<std::string> editor = promptString(
      env, "Editor command (e.g., code, vim, nano \u2014 Enter to skip)", "", Anything);
  if (!editor) {
    return editor.error();
  }
  // A default Status counts as success, so an editor that is found prints nothing and passes the
  // check below.
  base::Status said;
  if (editor->empty()) {
    said = feedback(p.cliTitleStyle("Using $EDITOR (not configured)"));
  } else if (!platform::FindProgram(*editor, env.getenv("PATH"))) {
    // A missing program earns a warning and no more; the command is still stored in the
    // configuration below.
    said = feedback(p.cliWarningStyle("Warning:") + " " +
                    p.cliMutedStyle(base::Quote(*editor) + " was not found on your PATH"));
  }
  if (!said) {
    return said;
  }
  base::Result<std::string> zone = promptString(env, "Timezone", "UTC", KnownZone);
  if (!zone) {
    return zone.error();
  }
  said = feedback(p.cliTitleStyle(*zone == "UTC"     ? std::string("Using UTC (default)")
                                  : *zone == "local" ? std::string("Using local timezone")
                                                     : "Using " + *zone));
  if (!said) {
    return said;
  }
  base::Result<std::string> clock =
      promptString(env, "Clock format (12h or 24h)", "24h", ClockFormat);
  if (!clock) {
    return clock.error();
  }
  if (base::Status shown = feedback(p.cliTitleStyle("Using " + *clock)); !shown) {
    return shown;
  }

  // Nothing is saved until all five answers are in, so an abort or a failed read leaves the
  // configuration unwritten. Settings that were not asked for keep the values of
  // config::Default().
  config::Config chosen = config::Default();
  if (!name->empty() || !email->empty()) {
    // Answers equal to git's are not copied into a profile. Changing just one of the two stores
    // both, so the profile is complete in itself.
    if (*name != git.name || *email != git.email) {
      chosen.Author.DefaultProfile = "default";
      chosen.Author.Profiles["default"] = config::AuthorProfile{*name, *email};
    }
  }
  if (!editor->empty()) {
    chosen.Editor.Command = *editor;
  }
  chosen.Display.Timezone = *zone;
  chosen.Display.ClockFormat = *clock;
  return writeConfig(onboard.configPath, chosen);
}

}  // namespace cli
