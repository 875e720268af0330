#include <filesystem>
#include <system_error>

#include "base/strings.h"
#include "cli/cli_error.h"
#include "cli/config_editor.h"
#include "cli/handlers.h"
#include "cli/output.h"
#include "cli/palette.h"
#include "cli/runtime.h"
#include "config/config.h"
#include "config/starter.h"
#include "platform/files.h"
#include "platform/find_program.h"

namespace cli {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kMissingEditorMessage =
    "editor command not found in PATH; verify editor.command or remove it to use $EDITOR";

// Creates the file exclusively, so that a file written by anyone in the meantime is kept as it is.
// Whether the file was created by this call.
base::Result<bool> WriteStarter(const std::string& path, std::string_view text) {
  base::Result<platform::File> file = platform::CreateExclusive(path, 0600);
  if (!file) {
    if (base::HasCode(file.error(), std::errc::file_exists)) {
      return false;
    }
    return base::Wrap(file.error(), "config edit: create " + path);
  }
  base::Status written = file->WriteOnce(text);
  if (written) {
    written = file->Close();
  }
  if (!written) {
    // A half-written starter would keep the next `config edit` from writing a whole one.
    std::error_code ignored;
    fs::remove(path, ignored);
    return base::Wrap(written.error(), "config edit: create " + path);
  }
  return true;
}

// Whether the file at path was created: a commented starter with the defaults when nothing is
// there yet; an existing file is never touched.
base::Result<bool> ensureConfigFile(const std::string& path) {
  std::error_code code;
  const fs::file_status status = fs::status(path, code);
  if (code && code != std::errc::no_such_file_or_directory) {
    const base::Error cause = base::Error::FromCode(code.message(), code);
    return base::Error::WithCauses("config edit: stat " + path + ": " + cause.message(), {cause});
  }
  if (fs::is_directory(status)) {
    return base::Error("config edit: " + path + " is a directory");
  }
  if (fs::exists(status)) {
    return false;
  }
  const std::string dir = fs::path(path).parent_path().string();
  if (base::Status made = platform::CreateDirectories(dir, 0755); !made) {
    return base::Wrap(made.error(), "config edit: create config directory");
  }
  base::Result<std::string> starter = config::renderConfigYAML(config::Default());
  if (!starter) {
    return base::Wrap(starter.error(), "config edit: render starter config");
  }
  return WriteStarter(path, *starter);
}

base::Error ValidationFailed(const std::string& path, std::string cause, std::string hint,
                             const base::Error& err) {
  return MakeStructuredError(
      {"Config validation failed", {{"path", path}}, std::move(cause), std::move(hint)}, {err});
}

// The block that closes a successful edit: validated, or a warning when the file names an editor
// that the next edit could not start.
std::string RenderEditOutcome(const Palette& palette, const config::Config& config,
                              const std::string& path, const Env& env) {
  const std::string command(base::TrimSpace(config.Editor.Command));
  if (!command.empty() && !platform::FindProgram(command, env.getenv("PATH"))) {
    std::string warning = palette.cliWarningStyle("Warning") + "\n";
    writeCLIFields(warning, palette,
                   {{"editor", command}, {"message", std::string(kMissingEditorMessage)}});
    return warning;
  }
  return renderCLIConfirmation(palette, "Config validated", {{"path", path}});
}

}  // namespace

base::Status RunConfigPath(const Invocation&, Env& env) {
  base::Result<std::string> path = config::Path([&env] { return HomeDir(env); });
  if (!path) {
    return path.error();
  }
  return WriteOut(env, *path + "\n");
}

base::Status RunConfigEdit(const Invocation&, Env& env) {
  base::Result<std::string> path = config::Path([&env] { return HomeDir(env); });
  if (!path) {
    return path.error();
  }
  const Palette palette(env.out_profile);
  base::Result<bool> created = ensureConfigFile(*path);
  if (!created) {
    return created.error();
  }
  if (*created) {
    base::Status written =
        WriteOut(env, renderCLIConfirmation(palette, "Config created", {{"path", *path}}));
    if (!written) {
      return written;
    }
  }
  if (base::Status edited = runConfigEditEditor(env, *path); !edited) {
    return edited;
  }
  base::Result<std::string> text = platform::ReadFile(*path);
  if (!text) {
    return ValidationFailed(*path, "read: " + text.error().message(), "", text.error());
  }
  // A file that does not validate stays as the user saved it; the error says which one to fix.
  base::Result<config::Config> parsed = config::Parse(*text);
  if (!parsed) {
    return ValidationFailed(*path, parsed.error().message(),
                            "Run `tavrin config edit` again to fix the file", parsed.error());
  }
  return WriteOut(env, RenderEditOutcome(palette, *parsed, *path, env));
}

}  // namespace cli
