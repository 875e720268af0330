#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "cli/command.h"
#include "cli/env.h"

namespace cli {

// Runs an editor program on a file with the terminal attached and waits for it. Replaceable so
// tests can stand in for a real editor.
using EditorRunner =
    std::function<base::Status(Env& env, const std::string& program,
                               const std::vector<std::string>& args, const std::string& path)>;

// An editor to run: the program (looked up on PATH) and the arguments placed before the file.
struct BodyEditor {
  std::string program;
  std::vector<std::string> args;
};

// Starts program with args followed by path as argv (no shell), standard input and outputs those
// of this process, and waits. Fails with "editor exited with error: %w" when it cannot start or
// exits with a status other than 0.
base::Status runEditorProcess(Env& env, const std::string& program,
                              const std::vector<std::string>& args, const std::string& path);

// The words joined with single spaces, untrimmed.
std::string joinWords(const std::vector<std::string>& words);

// The body of a note, blocker or correction: flag_text trimmed when not blank, else the words
// joined with single spaces when not blank, else the text written in the external editor.
// body_kind ("note", "blocker", "edit Note") names the body in the empty-body message. Fails with
// the errors of resolveBodyEditor and openEditor unchanged.
base::Result<std::string> resolveBody(Env& env, std::string_view flag_text,
                                      const std::vector<std::string>& words,
                                      std::string_view body_kind,
                                      const EditorRunner& run = runEditorProcess);

// The configured editor.command (trimmed) with its args, else EDITOR split at white space. Fails
// with the configuration's error or the no-editor message.
base::Result<BodyEditor> resolveBodyEditor(const Env& env);

// Runs the editor on an empty NOTE.md in a fresh private temp directory, removed on every path,
// and returns the file's trimmed text. Fails with "create temp directory: %w", "create temp file:
// %w", the runner's error, "read temp file: %w" or "<body_kind> body is empty".
base::Result<std::string> openEditor(Env& env, const BodyEditor& editor, std::string_view body_kind,
                                     const EditorRunner& run = runEditorProcess);

// Fails with "<command>: --message and --file cannot be used together" when both flags were given
// on the command line, whatever their values.
base::Status checkMessageOrFile(const Invocation& invocation, std::string_view command);

// The trimmed text of the file that --file names, relative to env.cwd, or of standard input for
// "-"; nullopt when the flag was not given. Fails with "<command>: read --file: %w".
base::Result<std::optional<std::string>> readFileFlag(const Invocation& invocation, Env& env,
                                                      std::string_view command);

// The body of note, block and edit: the text of --file when given, which must not be blank
// ("<body_kind> body is empty", as for an editor file left empty), else resolveBody with
// --message and the words.
base::Result<std::string> resolveBodyOrFile(Env& env, const Invocation& invocation,
                                            const std::vector<std::string>& words,
                                            std::string_view body_kind, std::string_view command);

}  // namespace cli
