/*
 * Picks the editor for the configuration file, announces it and runs it on that file. The choice
 * goes from the file's own editor section to the environment and then to the default. Launching
 * goes through the runner passed in; if the editor named by the file fails, one more attempt is
 * made with the next choice. Failures travel back as a base::Status, and output that cannot be
 * written ends the sequence before the editor it announces is started.
 */
#include "cli/config_editor.h"

#include "base/strings.h"
#include "cli/cli_error.h"
#include "cli/output.h"
#include "cli/palette.h"
#include "config/editor_section.h"
#include "platform/files.h"

namespace cli {

namespace {

// Compares against six fixed characters, so the answer depends neither on the locale nor on the
// signedness of char, and bytes of UTF-8 letters stay part of a word.
bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

base::Error LaunchFailed(const ConfigEditor& editor, const std::string& path,
                         const base::Error& cause) {
  return MakeStructuredError({"Editor launch failed",
                              {{"editor", editor.CommandLine()}, {"path", path}},
                              cause.message(),
                              "Set editor.command in the config or set VISUAL/EDITOR"},
                             {cause});
}

// The file's own editor failed: the user is told so and gets the environment's or the default
// editor, unless that is the very command that just failed.
base::Status launchConfigEditorFallback(Env& env, const std::string& path,
                                        const ConfigEditor& failed, const base::Error& cause,
                                        const EditorRunner& run) {
  // An editor from the environment or the default has nothing left to fall back to. This check
  // also limits the whole run to two launches.
  if (!failed.from_file) {
    return LaunchFailed(failed, path, cause);
  }
  const ConfigEditor fallback = configEditEditorFromEnv(env).value_or(
      ConfigEditor{std::string(kDefaultConfigEditor), {}, false});
  // With "vi" in the file and no editor in the environment, the fallback would be vi again, so the
  // first failure is reported without a second try.
  if (fallback.CommandLine() == failed.CommandLine()) {
    return LaunchFailed(failed, path, cause);
  }
  const Palette palette(env.out_profile);
  std::string notice = palette.cliErrorTitleStyle("Editor launch failed") + "\n";
  writeCLIFields(notice, palette, {{"editor", failed.CommandLine()}, {"error", cause.message()}});
  notice += palette.cliWarningStyle("Falling back to editor") + "\n";
  writeCLIFields(notice, palette, {{"editor", fallback.CommandLine()}, {"path", path}});
  // The notice goes out before the second launch, so the user learns of the change of editor
  // first.
  if (base::Status written = WriteOut(env, notice); !written) {
    return written;
  }
  if (base::Status ran = run(env, fallback.program, fallback.args, path); !ran) {
    // Names the fallback and its cause; the first editor's failure was already shown in the
    // notice.
    return LaunchFailed(fallback, path, ran.error());
  }
  return {};
}

}  // namespace

// For display and comparison only: the runner gets program and args separately, so arguments
// containing blanks reach it intact.
std::string ConfigEditor::CommandLine() const {
  std::string line = program;
  for (const std::string& arg : args) {
    line += " " + arg;
  }
  return line;
}

std::optional<ConfigEditor> parseConfigEditor(std::string_view value) {
  std::vector<std::string> words;
  // The position advances only inside the body, over one blank or one whole word. For "code  -w"
  // the words are taken from positions 0 to 3 and 6 to 7, giving "code" and "-w". Quotes are
  // ordinary characters here.
  for (size_t pos = 0; pos < value.size();) {
    if (IsSpace(value[pos])) {
      ++pos;
      continue;
    }
    const size_t start = pos;
    while (pos < value.size() && !IsSpace(value[pos])) {
      ++pos;
    }
    words.emplace_back(value.substr(start, pos - start));
  }
  if (words.empty()) {
    return std::nullopt;
  }
  ConfigEditor editor;
  editor.program = words.front();
  editor.args.assign(words.begin() + 1, words.end());
  return editor;
}

std::optional<ConfigEditor> configEditEditorFromFile(const std::string& path) {
  base::Result<std::string> text = platform::ReadFile(path);
  if (!text) {
    return std::nullopt;
  }
  std::optional<config::EditorConfig> section = config::DecodeEditorSection(*text);
  if (!section || base::IsBlank(section->Command)) {
    return std::nullopt;
  }
  // Unlike an environment value, the command is not split at blanks: the whole trimmed text is the
  // program, and arguments come from the section's own list.
  return ConfigEditor{std::string(base::TrimSpace(section->Command)), section->Args, true};
}

std::optional<ConfigEditor> configEditEditorFromEnv(const Env& env) {
  // A blank VISUAL parses to nothing, so the loop moves on to EDITOR instead of stopping.
  for (const char* name : {"VISUAL", "EDITOR"}) {
    if (std::optional<ConfigEditor> editor = parseConfigEditor(env.getenv(name))) {
      return editor;
    }
  }
  return std::nullopt;
}

ConfigEditor configEditEditor(const std::string& path, const Env& env) {
  if (std::optional<ConfigEditor> editor = configEditEditorFromFile(path)) {
    return *editor;
  }
  if (std::optional<ConfigEditor> editor = configEditEditorFromEnv(env)) {
    return *editor;
  }
  return ConfigEditor{std::string(kDefaultConfigEditor), {}, false};
}

base::Status runConfigEditEditor(Env& env, const std::string& path, const EditorRunner& run) {
  const ConfigEditor editor = configEditEditor(path, env);
  const Palette palette(env.out_profile);
  base::Status announced =
      WriteOut(env, renderCLIConfirmation(palette, "Opening editor",
                                          {{"editor", editor.CommandLine()}, {"path", path}}));
  if (!announced) {
    return announced;
  }
  // Only a failure reported by the runner leads to the fallback, which receives the editor that
  // failed so that it can avoid repeating it.
  if (base::Status ran = run(env, editor.program, editor.args, path); !ran) {
    return launchConfigEditorFallback(env, path, editor, ran.error(), run);
  }
  return {};
}

}  // namespace cli
