#pragma once

// The command palette's fixed list of slash commands.

#include <array>
#include <string_view>

#include "tui/keymap.h"

namespace tui {

// One command of the command palette.
struct CommandEntry {
  std::string_view Command;      // with the leading "/"
  std::string_view Description;  // shown beside the command in the palette list
  bool NoArg;                    // takes no argument, so choosing it runs it at once
};

// In display order. The palette says "Close the session" where the help table says "Close the
// active session"; each place shows its own text.
inline constexpr std::array<CommandEntry, 7> paletteCommands{{
    {"/exit", "Exit the TUI", true},
    {"/close", "Close the session", true},
    {"/list", "Go to session list", true},
    {"/todo", "Open todo list", true},
    {"/handoff", "Generate handoff summary", true},
    {"/block", "Log a blocker", false},
    {"/note", "Add a note", false},
}};

// The slash commands as the help card lists them.
inline constexpr std::array<keyEntry, 7> slashCommandEntries{{
    {"/exit", "Exit the TUI"},
    {"/close", "Close the active session"},
    {"/list", "Go to session list"},
    {"/todo", "Open todo list"},
    {"/handoff", "Generate handoff summary"},
    {"/block", "<text>  Log a blocker"},
    {"/note", "<text>  Add a note to the session"},
}};

}  // namespace tui
