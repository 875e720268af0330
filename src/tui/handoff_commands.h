#pragma once

// The handoff preview's background work: copying the Markdown to the clipboard and saving it
// under .tavrin/handoffs/. Each command owns the text it was given and reports with one message.

#include <string>

#include "platform/clipboard.h"
#include "term/cmd.h"

namespace tui {

// Puts text on the clipboard (a clipboard program, else OSC 52 through the terminal) and
// delivers HandoffCopiedMsg with the clipboard's error or none.
term::Cmd copyHandoffCmd(std::string text, platform::ClipboardEnv env);

// Creates path (and its missing directories) exclusively holding text, and delivers
// HandoffSavedMsg. An existing file is never replaced: that fails with "handoff file already
// exists: <name>.md"; other failures are passed on as they are.
term::Cmd saveHandoffCmd(std::string path, std::string name, std::string text);

}  // namespace tui
