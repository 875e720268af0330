#pragma once

// Copying a text to the system clipboard off the update loop, through a clipboard program or,
// where there is none, an OSC 52 sequence for the terminal.

#include <functional>
#include <optional>
#include <string>

#include "base/error.h"
#include "platform/clipboard.h"
#include "term/cmd.h"

namespace tui {

// Writes text to the clipboard, then delivers report's message with the write's error or none.
// The report follows the OSC 52 sequence, so a "copied" notice never shows before the terminal
// has the text.
term::Cmd copyToClipboardCmd(std::string text, platform::ClipboardEnv env,
                             std::function<term::Msg(std::optional<base::Error>)> report);

}  // namespace tui
