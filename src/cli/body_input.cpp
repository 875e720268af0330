/*
 * Finds the text of a message by trying sources in a fixed order: --file (a file or standard
 * input), --message, the remaining words, and last an external editor run on a temporary file.
 * resolveBodyOrFile handles the file flag and passes the rest to resolveBody, which looks for an
 * editor only once the flag and the words are blank. Whichever source wins, its text is trimmed.
 * resolveBodyOrFile does not call checkMessageOrFile and lets --file win when both flags are
 * given, so a command that must reject the pair has to make that check first.
 */
#include "cli/body_input.h"

#include <fmt/format.h>

#include <filesystem>

#include "base/strings.h"
#include "cli/runtime.h"
#include "platform/dirs.h"
#include "platform/files.h"
#include "platform/process.h"

namespace cli {

namespace {

// A test compares this text in full, so the wording has to change in both places.
constexpr std::string_view kNoEditorMessage =
    "no message provided and no editor is configured. Use -m <message> to provide text, set "
    "editor.command in the config, or set $EDITOR to launch an editor.";

// The fixed ASCII list does not depend on the locale and accepts negative char values, for which
// std::isspace is undefined. Bytes of multi-byte UTF-8 characters therefore never split a word.
bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The white-space separated words of text; quotes mean nothing, as EDITOR is conventionally read.
std::vector<std::string> SplitFields(std::string_view text) {
  // "  code   --wait\t-n " gives "code", "--wait" and "-n". A quoted path with a space in it is
  // split in two, with the quote marks left in the pieces.
  std::vector<std::string> fields;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsSpace(text[i])) {
      ++i;
    }
    const size_t start = i;
    while (i < text.size() && !IsSpace(text[i])) {
      ++i;
    }
    // After trailing white space both start and i equal the size, and without this test an empty
    // word would be added.
    if (i > start) {
      fields.emplace_back(text.substr(start, i - start));
    }
  }
  return fields;
}

// The whole of the file called name, relative to env.cwd, or of standard input for "-".
base::Result<std::string> readTextFile(Env& env, const std::string& name) {
  // The name is compared before it becomes a path, so a file that is really called "-" has to be
  // given as "./-".
  if (name == "-") {
    base::Result<std::string> content = env.in.ReadAll();
    if (!content) {
      return base::Error("standard input failed");
    }
    return content;
  }
  // A relative name means the command's working directory, which tests set apart from the
  // process's own.
  std::filesystem::path path(name);
  // An absolute name is used as given; with an empty env.cwd a relative one falls back to the
  // process's own directory.
  if (path.is_relative() && !env.cwd.empty()) {
    path = std::filesystem::path(env.cwd) / path;
  }
  return platform::ReadFile(path.string());
}

}  // namespace

std::string joinWords(const std::vector<std::string>& words) {
  std::string joined;
  for (const std::string& word : words) {
    // Addresses are compared, not values, so a later word equal to the first still gets its space.
    // Empty words keep their separators: {"a", "", "b"} gives "a  b". With no words the loop body
    // never runs, so front() is not called on an empty vector.
    if (&word != &words.front()) {
      joined += ' ';
    }
    joined += word;
  }
  return joined;
}

base::Status runEditorProcess(Env& /*env*/, const std::string& program,
                              const std::vector<std::string>& args, const std::string& path) {
  // The argv goes to the program as it stands: no shell sees the configured text or the path,
  // so neither can change what runs.
  std::vector<std::string> argv = {program};
  argv.insert(argv.end(), args.begin(), args.end());
  argv.push_back(path);
  base::Result<int> status = platform::RunAttached(argv);
  // A program that could not be run and one that ended with a non-zero status share the same
  // prefix; only the text after it tells them apart, such as "exit status 3".
  if (!status) {
    return base::Wrap(status.error(), "editor exited with error");
  }
  if (*status != 0) {
    return base::Wrap(base::Error(fmt::format("exit status {}", *status)),
                      "editor exited with error");
  }
  return {};
}

base::Result<BodyEditor> resolveBodyEditor(const Env& env) {
  // The configuration is loaded before EDITOR is looked at, so a broken one is an error even when
  // EDITOR could have served.
  base::Result<config::Config> config = loadRuntimeConfig(env);
  if (!config) {
    return config.error();
  }
  // The command is not split: "my editor" is one program name, and its arguments come only from
  // Editor.Args. When the command is blank, those arguments are ignored as well.
  if (const std::string_view command = base::TrimSpace(config->Editor.Command); !command.empty()) {
    return BodyEditor{std::string(command), config->Editor.Args};
  }
  std::vector<std::string> fields = SplitFields(env.getenv("EDITOR"));
  if (fields.empty()) {
    return base::Error(std::string(kNoEditorMessage));
  }
  BodyEditor editor{std::move(fields.front()), {}};
  // The first field has been moved from, so the range starts at the second. The empty check above
  // keeps begin() + 1 valid.
  editor.args.assign(std::make_move_iterator(fields.begin() + 1),
                     std::make_move_iterator(fields.end()));
  return editor;
}

base::Result<std::string> openEditor(Env& env, const BodyEditor& editor, std::string_view body_kind,
                                     const EditorRunner& run) {
  base::Result<std::string> dir = platform::MakePrivateTempDir("tavrin-note-");
  if (!dir) {
    return base::Wrap(dir.error(), "create temp directory");
  }
  // Placed straight after the directory is created, so each return below removes the directory,
  // including those for a failed editor or a blank text.
  const platform::TempDirRemover guard(*dir);
  const std::string path = *dir + "/NOTE.md";
  base::Result<platform::File> file = platform::CreateExclusive(path, 0644);
  if (!file) {
    return base::Wrap(file.error(), "create temp file");
  }
  // The file is closed before the editor starts and read again by path afterwards, so the text is
  // found even if the editor saves by replacing the file.
  if (base::Status closed = file->Close(); !closed) {
    return base::Wrap(closed.error(), "create temp file");
  }
  // Passed on without a wrap, since runEditorProcess already adds its own context.
  if (base::Status ran = run(env, editor.program, editor.args, path); !ran) {
    return ran.error();
  }
  base::Result<std::string> content = platform::ReadFile(path);
  if (!content) {
    return base::Wrap(content.error(), "read temp file");
  }
  const std::string_view body = base::TrimSpace(*content);
  if (body.empty()) {
    return base::Error(fmt::format("{} body is empty", body_kind));
  }
  // body is a view into content, so the text is copied out before content goes away.
  return std::string(body);
}

base::Result<std::string> resolveBody(Env& env, std::string_view flag_text,
                                      const std::vector<std::string>& words,
                                      std::string_view body_kind, const EditorRunner& run) {
  if (const std::string_view flag = base::TrimSpace(flag_text); !flag.empty()) {
    return std::string(flag);
  }
  // Kept in a named variable because text below is a view into it.
  const std::string joined = joinWords(words);
  if (const std::string_view text = base::TrimSpace(joined); !text.empty()) {
    return std::string(text);
  }
  base::Result<BodyEditor> editor = resolveBodyEditor(env);
  if (!editor) {
    return editor.error();
  }
  return openEditor(env, *editor, body_kind, run);
}

base::Status checkMessageOrFile(const Invocation& invocation, std::string_view command) {
  if (invocation.Changed("message") && invocation.Changed("file")) {
    return base::Error(fmt::format("{}: --message and --file cannot be used together", command));
  }
  return {};
}

base::Result<std::optional<std::string>> readFileFlag(const Invocation& invocation, Env& env,
                                                      std::string_view command) {
  // Absent and blank must stay distinct: without the flag the optional is empty, while a blank
  // file gives an optional that holds an empty string. resolveBodyOrFile branches on that
  // difference.
  if (!invocation.Changed("file")) {
    return std::optional<std::string>();
  }
  base::Result<std::string> content = readTextFile(env, invocation.String("file"));
  if (!content) {
    return base::Wrap(content.error(), fmt::format("{}: read --file", command));
  }
  return std::optional<std::string>(std::string(base::TrimSpace(*content)));
}

base::Result<std::string> resolveBodyOrFile(Env& env, const Invocation& invocation,
                                            const std::vector<std::string>& words,
                                            std::string_view body_kind, std::string_view command) {
  base::Result<std::optional<std::string>> file = readFileFlag(invocation, env, command);
  if (!file) {
    return file.error();
  }
  if (!*file) {
    return resolveBody(env, invocation.String("message"), words, body_kind);
  }
  // A blank file is an error and does not fall through to the message, the words or the editor.
  if ((*file)->empty()) {
    return base::Error(fmt::format("{} body is empty", body_kind));
  }
  return **file;
}

}  // namespace cli
