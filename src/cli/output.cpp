/*
 * Builds the text blocks of command output: a title or action line followed by indented "label:
 * value" lines. The write and append functions add to a caller's string, and the render functions
 * start a string and chain them, so the session and branch lines look alike in both blocks that
 * hold them. Colour comes from the Paint roles of the palette, which also make the text
 * terminal-safe. A body shown on an action line takes a longer path: cliActionLine calls
 * cliPreview, which flattens the text through cliOneLine and then cuts it to a fixed width.
 */
#include "cli/output.h"

#include "base/terminal_safe.h"
#include "base/text_width.h"

namespace cli {

namespace {

// Counted in terminal cells, not bytes or characters, with the ellipsis included.
constexpr int kPreviewCells = 80;
constexpr std::string_view kEllipsis = "…";

// Byte length of the white-space character at text[i], or 0. Besides ASCII white space this
// knows the Unicode spaces (no-break, en/em, ideographic, line and paragraph separators) that a
// pasted note may carry.
size_t SpaceLength(std::string_view text, size_t i) {
  // In UTF-8 these are two or three bytes long and begin with a lead byte, so a comparison that
  // starts at a continuation byte finds nothing in well-formed text. cliOneLine relies on this
  // when it steps through a word byte by byte.
  static constexpr std::string_view kWide[] = {"\u0085", "\u00a0", "\u1680", "\u2000", "\u2001",
                                               "\u2002", "\u2003", "\u2004", "\u2005", "\u2006",
                                               "\u2007", "\u2008", "\u2009", "\u200a", "\u2028",
                                               "\u2029", "\u202f", "\u205f", "\u3000"};
  // The byte is read unchecked, so i must be below text.size().
  const char c = text[i];
  if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f') {
    return 1;
  }
  // Every other space is a multi-byte sequence; plain ASCII, most of any text, needs no search.
  if (static_cast<unsigned char>(c) < 0x80) {
    return 0;
  }
  for (const std::string_view space : kWide) {
    if (text.substr(i).starts_with(space)) {
      return space.size();
    }
  }
  return 0;
}

}  // namespace

std::string renderCLIConfirmation(const Palette& palette, std::string_view title,
                                  const std::vector<cliField>& fields) {
  return renderCLIConfirmationWithTitle(palette, palette.cliTitleStyle(title), fields);
}

std::string renderCLIConfirmationWithTitle(const Palette& palette, std::string_view styled_title,
                                           const std::vector<cliField>& fields) {
  // The title is copied as it stands, so a caller passes text that has already been through a
  // Paint, as renderCLIConfirmation does. With no fields the result is the title line alone.
  std::string output(styled_title);
  output += "\n";
  writeCLIFields(output, palette, fields);
  return output;
}

void writeCLIField(std::string& output, const Palette& palette, std::string_view label,
                   std::string_view value) {
  output += "  ";
  // The colon is joined on before styling so that it falls inside the label's colour; the indent
  // and the space after it stay unstyled.
  palette.cliLabelStyle.AppendTo(output, std::string(label) + ":");
  output += " ";
  palette.cliValueStyle.AppendTo(output, value);
  output += "\n";
}

void writeCLIFields(std::string& output, const Palette& palette,
                    const std::vector<cliField>& fields) {
  for (const cliField& field : fields) {
    writeCLIField(output, palette, field.Label, field.Value);
  }
}

std::string renderCLISessionConfirmation(const Palette& palette, std::string_view action,
                                         std::string_view body, bool is_blocker,
                                         std::string_view session_title,
                                         std::string_view session_id, std::string_view branch,
                                         bool closed) {
  // cliActionLine ends without a newline, so one is added here; the metadata lines below bring
  // their own.
  std::string output = cliActionLine(palette, action, body, is_blocker);
  output += "\n";
  writeCLISessionMetadata(output, palette, session_title, session_id, branch, closed);
  return output;
}

void writeCLISessionMetadata(std::string& output, const Palette& palette,
                             std::string_view session_title, std::string_view session_id,
                             std::string_view branch, bool closed) {
  writeCLISessionField(output, palette, "session", session_title, session_id);
  writeCLIBranchField(output, palette, branch, closed);
}

void writeCLISessionField(std::string& output, const Palette& palette, std::string_view label,
                          std::string_view session_title, std::string_view session_id) {
  output += "  ";
  palette.cliLabelStyle.AppendTo(output, std::string(label) + ":");
  output += " ";
  // Shares its text with cliSessionRef, which goes through the same function, so the two cannot
  // drift apart.
  appendCLISessionRef(output, palette, session_title, session_id);
  output += "\n";
}

void writeCLIBranchField(std::string& output, const Palette& palette, std::string_view branch,
                         bool closed) {
  output += "  ";
  palette.cliLabelStyle.AppendTo(output, "branch:");
  output += " ";
  palette.cliValueStyle.AppendTo(output, branch);
  output += " ";
  output += cliStateText(palette, closed);
  output += "\n";
}

std::string renderCLIHandoffConfirmation(const Palette& palette, std::string_view path,
                                         std::string_view session_title,
                                         std::string_view session_id, std::string_view branch,
                                         bool closed) {
  std::string output = palette.cliTitleStyle("Handoff written");
  output += "\n";
  // The session lines are the ones renderCLISessionConfirmation uses; a change to them shows in
  // both outputs.
  writeCLISessionMetadata(output, palette, session_title, session_id, branch, closed);
  writeCLIField(output, palette, "path", path);
  return output;
}

std::string cliStateText(const Palette& palette, bool closed) {
  // One flag picks both the word and the colour, so the two cannot disagree.
  return cliStatusText(palette, closed ? "(closed)" : "(active)", closed);
}

std::string cliStatusText(const Palette& palette, std::string_view text, bool closed) {
  // Here closed picks the colour alone; the wording is the caller's and is not compared with the
  // flag.
  return closed ? palette.cliClosedStyle(text) : palette.cliActiveStyle(text);
}

std::string cliEventText(const Palette& palette, std::string_view event_type,
                         std::string_view body) {
  // Case matters: an event type of "blocker" gets the value style.
  return event_type == "Blocker" ? palette.cliBlockerStyle(body) : palette.cliValueStyle(body);
}

std::string cliSessionTitleWithID(const Palette& palette, std::string_view session_title,
                                  std::string_view session_id) {
  // Differs from cliSessionRef in the title's role alone: the bold title style here, the plain
  // value style there.
  return palette.cliTitleStyle(session_title) + " " +
         palette.cliMutedStyle("(" + std::string(session_id) + ")");
}

std::string cliSessionRef(const Palette& palette, std::string_view session_title,
                          std::string_view session_id) {
  std::string ref;
  appendCLISessionRef(ref, palette, session_title, session_id);
  return ref;
}

void appendCLISessionRef(std::string& output, const Palette& palette,
                         std::string_view session_title, std::string_view session_id) {
  palette.cliValueStyle.AppendTo(output, session_title);
  output += " ";
  palette.cliMutedStyle.AppendTo(output, "(" + std::string(session_id) + ")");
}

std::string cliActionLine(const Palette& palette, std::string_view action, std::string_view body,
                          bool is_blocker) {
  // The body is cut before it is styled, so the cut cannot fall inside a colour sequence.
  const std::string preview = cliPreview(body);
  const Paint& action_style = is_blocker ? palette.cliBlockerStyle : palette.cliTitleStyle;
  const Paint& preview_style = is_blocker ? palette.cliBlockerTextStyle : palette.cliValueStyle;
  std::string line = action_style(action);
  // The test is on the preview, not the body, so a body such as " \n " also leaves out the arrow.
  if (!preview.empty()) {
    line += " " + palette.cliMutedStyle("→") + " " + preview_style(preview);
  }
  return line;
}

std::string cliPreview(std::string_view text) {
  // Flattened and made terminal-safe first, so the width is measured on the text that is returned.
  std::string joined = cliOneLine(text);
  if (base::DisplayWidth(joined) <= kPreviewCells) {
    return joined;
  }
  // The ellipsis takes its room from the 80 cells: 200 letters "a" become 79 and "…". A two-cell
  // character is not split, so 50 of "界" become 39 of them (78 cells) and the ellipsis, 79 cells
  // in all.
  std::string cut(base::CutToWidth(joined, kPreviewCells - base::DisplayWidth(kEllipsis)));
  cut += kEllipsis;
  return cut;
}

std::string cliOneLine(std::string_view text) {
  std::string joined;
  size_t i = 0;
  while (i < text.size()) {
    // White space is passed over without output. The separator is added when a further word turns
    // up, so " a\n\nb " gives "a b" with no space at either end.
    if (const size_t space = SpaceLength(text, i); space > 0) {
      i += space;
      continue;
    }
    const size_t start = i;
    // The check above found no space at start, so this loop moves on by at least one byte and the
    // outer loop is sure to end.
    while (i < text.size() && SpaceLength(text, i) == 0) {
      ++i;
    }
    if (!joined.empty()) {
      joined += ' ';
    }
    joined.append(text.substr(start, i - start));
  }
  // Done after the joining, so tabs and line breaks are already single spaces when TerminalSafe
  // sees the text.
  return base::TerminalSafe(joined);
}

}  // namespace cli
