#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "cli/body_input.h"
#include "cli/env.h"

namespace cli {

// The editor `config edit` runs on the configuration file; the file's path follows the
// arguments.
struct ConfigEditor {
  std::string program;
  std::vector<std::string> args;
  // Taken from the file's own editor.command, the one choice a failure falls back from.
  bool from_file = false;

  // The program and the arguments joined with single blanks, as the user is shown them.
  std::string CommandLine() const;
};

// The default editor when neither the file nor VISUAL nor EDITOR names one: vi, the editor POSIX
// systems are required to have.
inline constexpr std::string_view kDefaultConfigEditor = "vi";

// The words of an editor variable split at white space: the program, then its arguments. Nothing
// for a blank value.
std::optional<ConfigEditor> parseConfigEditor(std::string_view value);

// The trimmed editor.command of the file at path with its args as written, or nothing when the
// file cannot be read, its editor section cannot be decoded, or the command is blank.
std::optional<ConfigEditor> configEditEditorFromFile(const std::string& path);

// VISUAL, else EDITOR (each trimmed and taken only when not blank), split by parseConfigEditor.
std::optional<ConfigEditor> configEditEditorFromEnv(const Env& env);

// The editor for the file at path: from the file, else from the environment, else the default.
ConfigEditor configEditEditor(const std::string& path, const Env& env);

// Announces and runs the chosen editor on path. When the file's own editor fails, tells the user
// and falls back to the environment's or the default editor. Fails with the structured "Editor
// launch failed" error naming the editor that failed last, or with a failure to write output.
// run is the editor runner, runEditorProcess unless a test stands in for it.
base::Status runConfigEditEditor(Env& env, const std::string& path,
                                 const EditorRunner& run = runEditorProcess);

}  // namespace cli
