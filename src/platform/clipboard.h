#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "base/result.h"

namespace platform {

// Looks up an environment variable (empty when unset); an empty function means this process's
// environment.
using ClipboardEnv = std::function<std::string(std::string_view)>;

// How a clipboard write went: a clipboard program took the text, or, with none at hand, the
// caller is to write an OSC 52 sequence to the terminal (platform code never prints).
struct ClipboardWrite {
  // The program that took the text ("wl-copy", "xclip", "xsel", "pbcopy"); empty with osc52.
  std::string tool;
  // The escape sequence asking the terminal to put the text on its clipboard; empty with tool.
  std::string osc52;
};

// Puts text on the system clipboard through the first program available: wl-copy when
// WAYLAND_DISPLAY is set, xclip or xsel when DISPLAY is set, pbcopy; programs are looked up on
// PATH. With none, the OSC 52 sequence to send instead. Fails when the program cannot be started
// or exits with a non-zero status.
base::Result<ClipboardWrite> WriteClipboard(std::string_view text, const ClipboardEnv& env = {});

// The clipboard's text from wl-paste, xclip, xsel or pbpaste, chosen as WriteClipboard chooses.
// Fails when no such program is available (the message names what to install), when it cannot be
// started, or when it exits with a non-zero status.
base::Result<std::string> ReadClipboard(const ClipboardEnv& env = {});

}  // namespace platform
