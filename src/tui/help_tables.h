/*
 * Holds rows of key help as compile-time arrays, one per screen or topic, with shorter versions of
 * two of them. A row is only text for display and binds nothing, so changing a key here does not
 * change what it does. Array order is reading order, and inline lets several source files include
 * the tables and share one definition.
 */
#pragma once

// The key-help tables the help overlay lays out, in row order. They are constants: whoever needs
// a list to change makes its own copy.

#include <array>
#include <string_view>

namespace tui {

// One row of a help table: the key as displayed and what it does.
struct keyEntry {
  // The rows below point at string literals, which live as long as the program; a row built from a
  // temporary string would dangle.
  std::string_view key;
  std::string_view desc;
};

// The size is written out: an extra row fails to compile, while a missing one leaves an empty row
// at the end.
inline constexpr std::array<keyEntry, 12> generalEntries{{
    {"/", "Open command palette"},
    {"?", "Opens help screen"},
    {"↓", "Scroll down one line"},
    {"↑", "Scroll up one line"},
    {"pgdn", "Scroll down one page"},
    {"pgup", "Scroll up one page"},
    {"home", "Jump to top"},
    {"end", "Jump to bottom"},
    {"tab", "Select next event"},
    {"shift+tab", "Select previous event"},
    {"e/d", "Edit/hide event"},
    {"q", "Quit"},
}};

inline constexpr std::array<keyEntry, 3> sessionListEntries{{
    {"h", "Generate handoff"},
    {"Enter", "Open selected session"},
    {"/", "Filter sessions"},
}};

inline constexpr std::array<keyEntry, 3> noSessionEntries{{
    {"l", "View session list"},
    {"o", "Open new session"},
    {"q", "Quit"},
}};

inline constexpr std::array<keyEntry, 7> slashCommandEntries{{
    {"/exit", "Exit the TUI"},
    {"/close", "Close the active session"},
    {"/list", "Go to session list"},
    {"/todo", "Open todo list"},
    {"/handoff", "Generate handoff summary"},
    {"/block", "<text>  Log a blocker"},
    {"/note", "<text>  Add a note to the session"},
}};

// Enter stands here twice with different meanings, so a key does not identify a row.
inline constexpr std::array<keyEntry, 17> handoffPreviewEntries{{
    {"y", "Copy to clipboard"},
    {"s", "Save to file"},
    {"/", "Search preview"},
    {"Enter", "Next search match"},
    {"↓", "Scroll down one line"},
    {"↑", "Scroll up one line"},
    {"pgdn", "Scroll down one page"},
    {"pgup", "Scroll up one page"},
    {"home", "Jump to top"},
    {"end", "Jump to bottom"},
    {"]", "Jump next diff"},
    {"[", "Jump prev diff"},
    {"Enter", "Toggle selected diff"},
    {"d", "Toggle all diffs"},
    {"t", "Open todo list"},
    {"click", "Toggle file diff"},
    {"q", "Go back"},
}};

// For small screens.
inline constexpr std::array<keyEntry, 8> compactGeneralEntries{{
    {"/", "Open command palette"},
    {"?", "Opens help screen"},
    {"↑/↓", "Scroll one line"},
    {"pgup/pgdn", "Scroll one page"},
    {"home/end", "Jump to top/bottom"},
    {"tab", "Select event"},
    {"e/d", "Edit or hide selected event"},
    {"q", "Back or quit"},
}};

// The 17 full rows shrink to 8: scrolling, click and the diff toggle on Enter are left out, and ]
// and [ share one row.
inline constexpr std::array<keyEntry, 8> compactHandoffPreviewEntries{{
    {"y", "Copy handoff"},
    {"s", "Save handoff"},
    {"/", "Search preview"},
    {"Enter", "Next match"},
    {"[/]", "Jump diff"},
    {"d", "Toggle all diffs"},
    {"t", "Open todo list"},
    {"q", "Go back"},
}};

}  // namespace tui
