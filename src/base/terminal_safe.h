#pragma once

#include <string>
#include <string_view>

namespace base {

// text in a form a terminal shows as it stands and never acts on, for text tavrin did not write
// itself (bodies, titles, branches, file names, git output) before it is styled or measured:
// - a C0 control other than line feed and tab shows as its control picture (ESC "␛", CR "␍",
//   BS "␈", BEL "␇", NUL "␀", ...), DEL as "␡";
// - a C1 control (U+0080 to U+009F) shows as "␛" followed by its 7-bit form (CSI "␛[", OSC "␛]");
// - each byte that is not part of a valid UTF-8 sequence shows as U+FFFD "�".
// Everything else is kept, so the filter is idempotent and a safe text is returned unchanged.
// The forms are listed in docs/terminal-text.md.
std::string TerminalSafe(std::string_view text);

// Whether text is its own terminal-safe form, which TerminalSafe returns unchanged.
bool IsTerminalSafe(std::string_view text);

}  // namespace base
