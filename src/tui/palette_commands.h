#pragma once

// The command palette's fixed list of slash commands.

#include <array>
#include <string_view>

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

}  // namespace tui
