#pragma once

// Putting text the user or the repository supplied into the handoff document without letting it
// change the document's shape: a note cannot open a heading or a code fence, a path cannot end
// its inline code early, and a diff line cannot close the fence around it.

#include <string>
#include <string_view>

namespace handoff {

// The text as Markdown inline code: between single backquotes, or between a run of backquotes
// one longer than the longest run inside it (padded with blanks where it starts or ends with a
// backquote), so that every character shows literally.
std::string InlineCode(std::string_view text);

// The path with every control character written as git writes it in a quoted name ("\n", "\t",
// "\\", "\"", octal for the rest), in double quotes; any other path is returned unchanged. Keeps
// a file name from breaking the line it is written on.
std::string PrintablePath(std::string_view path);

// The text with each line after the first that could start a Markdown block which changes the
// document's outline (a heading, a code fence, an HTML block that runs on, a setext underline)
// given a backslash before its first non-blank character; such a line renders the same, and no
// line of the result begins, after blanks, with "#" or a fence.
std::string EscapeBlockStarts(std::string_view text);

// Whether a raw diff line would end a code fence of three backquotes: blanks, then three or
// more backquotes and nothing but blanks. Returns the number of backquotes, or 0.
size_t FenceCloserLength(std::string_view line);

// The line with its line breaks (CR, LF) turned into blanks, so it stays one line.
std::string SingleLine(std::string_view text);

}  // namespace handoff
