#include <array>
#include <optional>
#include <vector>

#include "base/strings.h"
#include "platform/clipboard.h"
#include "platform/dirs.h"
#include "platform/find_program.h"
#include "platform/process.h"

namespace platform {

namespace {

// One clipboard program family: the variable that must be set for it to reach a display (none
// for the macOS pasteboard), and the command lines that write stdin to the clipboard and print
// the clipboard.
struct ClipboardTool {
  const char* display_variable;
  std::vector<std::string> copy;
  std::vector<std::string> paste;
};

// Wayland first: under XWayland DISPLAY is set too, but the X clipboard is only a mirror there.
const std::array<ClipboardTool, 4>& Tools() {
  static const std::array<ClipboardTool, 4> tools{{
      {"WAYLAND_DISPLAY", {"wl-copy"}, {"wl-paste", "--no-newline"}},
      {"DISPLAY", {"xclip", "-selection", "clipboard"}, {"xclip", "-selection", "clipboard", "-o"}},
      {"DISPLAY", {"xsel", "--clipboard", "--input"}, {"xsel", "--clipboard", "--output"}},
      {nullptr, {"pbcopy"}, {"pbpaste"}},
  }};
  return tools;
}

constexpr std::string_view kNoToolMessage =
    "clipboard: no clipboard program found. Install wl-clipboard (Wayland), xclip or xsel (X11) "
    "to read the clipboard.";

std::string Lookup(const ClipboardEnv& env, const char* name) {
  return env ? env(name) : GetEnv(name);
}

// The command line of the first usable tool (argv[0] resolved to its path), or nullopt.
std::optional<std::vector<std::string>> FindTool(const ClipboardEnv& env,
                                                 std::vector<std::string> ClipboardTool::*command) {
  const std::string path = Lookup(env, "PATH");
  for (const ClipboardTool& tool : Tools()) {
    if (tool.display_variable != nullptr && Lookup(env, tool.display_variable).empty()) {
      continue;
    }
    std::vector<std::string> argv = tool.*command;
    if (auto found = FindProgram(argv[0], path)) {
      argv[0] = *found;
      return argv;
    }
  }
  return std::nullopt;
}

std::string BaseName(const std::string& path) {
  return path.substr(path.rfind('/') + 1);
}

base::Error ExitError(const std::string& program, const ProcessOutput& output) {
  std::string message =
      "clipboard: " + BaseName(program) + " exited with status " + std::to_string(output.exit_code);
  if (const std::string_view detail = base::TrimSpace(output.err); !detail.empty()) {
    message += ": ";
    message += detail;
  }
  return base::Error(message);
}

std::string Base64(std::string_view data) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((data.size() + 2) / 3 * 4);
  for (size_t i = 0; i < data.size(); i += 3) {
    const size_t n = std::min<size_t>(3, data.size() - i);
    uint32_t chunk = 0;
    for (size_t j = 0; j < 3; ++j) {
      chunk = (chunk << 8) | (j < n ? static_cast<unsigned char>(data[i + j]) : 0u);
    }
    for (size_t j = 0; j < 4; ++j) {
      out += j <= n ? kDigits[(chunk >> (18 - 6 * j)) & 0x3F] : '=';
    }
  }
  return out;
}

}  // namespace

base::Result<ClipboardWrite> WriteClipboard(std::string_view text, const ClipboardEnv& env) {
  const auto argv = FindTool(env, &ClipboardTool::copy);
  if (!argv) {
    // OSC 52 "c" (the clipboard selection) with base64 text, ended by BEL, which more terminals
    // accept than ST.
    return ClipboardWrite{"", "\x1b]52;c;" + Base64(text) + "\x07"};
  }
  // wl-copy and xclip stay behind in the background to serve the selection, keeping whatever
  // standard output and error they were given; pointed at pipes, reading them would wait until
  // the selection changes hands. A shell sends both to /dev/null first and then becomes the
  // program, which gets its arguments as arguments, never as script text.
  std::vector<std::string> shell = {"/bin/sh", "-c", "exec \"$0\" \"$@\" >/dev/null 2>&1"};
  shell.insert(shell.end(), argv->begin(), argv->end());
  ProcessOptions options;
  options.input = std::string(text);
  auto run = RunCaptured(shell, options);
  if (!run) {
    return base::Wrap(run.error(), "clipboard");
  }
  if (run->exit_code != 0) {
    return ExitError((*argv)[0], *run);
  }
  return ClipboardWrite{BaseName((*argv)[0]), ""};
}

base::Result<std::string> ReadClipboard(const ClipboardEnv& env) {
  const auto argv = FindTool(env, &ClipboardTool::paste);
  if (!argv) {
    return base::Error(std::string(kNoToolMessage));
  }
  auto run = RunCaptured(*argv);
  if (!run) {
    return base::Wrap(run.error(), "clipboard");
  }
  if (run->exit_code != 0) {
    return ExitError((*argv)[0], *run);
  }
  return std::move(run->out);
}

}  // namespace platform
