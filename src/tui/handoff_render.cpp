#include "tui/handoff_render.h"

#include <array>

#include "base/strings.h"
#include "base/terminal_safe.h"
#include "markdown/render.h"
#include "style/ansi.h"
#include "tui/text_fit.h"
#include "tui/text_lines.h"
#include "tui/theme.h"

namespace tui {

namespace {

markdown::TextStyle boldIndex(int index) {
  markdown::TextStyle text;
  text.foreground = markdown::Colour::Index(index);
  text.bold = true;
  return text;
}

// The name of a rendered level-1 or level-2 heading: the text after "▌ ", or empty.
std::string_view renderedHeadingName(std::string_view text) {
  constexpr std::string_view kBar = "▌ ";
  if (!text.starts_with(kBar)) {
    return {};
  }
  return base::TrimSpace(text.substr(kBar.size()));
}

// Whether clampPreviewLine would leave line as it is, told without measuring: no tab or
// carriage return, and no more bytes outside escape sequences than width (a character never
// takes more cells than bytes).
bool fitsAsItIs(std::string_view line, int width) {
  if (line.find_first_of("\t\r") != std::string_view::npos) {
    return false;
  }
  // Counting bytes errs only towards extra work: "☐ ab" is 6 bytes but 4 cells, so at width 5 it
  // goes to clampPreviewLine although it fits.
  size_t visible = 0;
  style::ForEachSegment(
      line, [](std::string_view) {}, [&](std::string_view text) { visible += text.size(); });
  return visible <= static_cast<size_t>(std::max(width, 1));
}

std::vector<std::string> clampedLines(std::vector<std::string> lines, int lineWidth) {
  for (std::string& line : lines) {
    if (!fitsAsItIs(line, lineWidth)) {
      line = clampPreviewLine(line, lineWidth);
    }
  }
  return lines;
}

}  // namespace

markdown::StyleSheet handoffMarkdownStyle() {
  markdown::StyleSheet sheet = markdown::DarkStyleSheet();
  sheet.document = {};
  constexpr std::array<std::string_view, 6> kPrefixes = {"▌ ", "▌ ", "┃ ", "", "##### ", "###### "};
  constexpr std::array<int, 4> kColours = {228, 81, 116, 244};
  // The first four levels are reset entirely, while levels 5 and 6 below change only their text
  // style and keep the rest of the dark sheet. Level 4 has no prefix, so a "#### src/a.txt"
  // heading shows just the path.
  for (size_t level = 0; level < 4; ++level) {
    sheet.headings[level] = {};
    sheet.headings[level].text = boldIndex(kColours[level]);
    sheet.headings[level].prefix = kPrefixes[level];
  }
  sheet.headings[4].text = boldIndex(75);
  sheet.headings[5].text = boldIndex(75);
  markdown::CodeBlockStyle& code = sheet.code_block;
  code.block.before = "\n╭─ code ─\n";
  code.block.after = "\n╰────────\n";
  code.block.margin = 0;
  const markdown::Colour shade = markdown::Colour::Hex("#1F2430");
  code.block.text.foreground = markdown::Colour::Hex("#D7D7D7");
  // Added, deleted and hunk lines get the same background as the block's text, so a diff reads as
  // one shaded area.
  for (markdown::TextStyle* token : {&code.block.text, &code.deleted, &code.inserted, &code.hunk}) {
    token->background = shade;
  }
  return sheet;
}

std::string styleTodoListRendered(std::string_view rendered, style::ColorProfile profile) {
  std::vector<std::string> out;
  bool todo = false;
  bool done = false;
  for (std::string_view line : base::Split(rendered, "\n")) {
    const std::string stripped = style::Strip(line);
    const std::string_view trimmed = base::TrimSpace(stripped);
    const std::string_view heading = renderedHeadingName(trimmed);
    if (heading == "Changes") {
      out.push_back(changesHeadingStyle.Render(trimmed, profile));
      todo = done = false;
    } else if (heading == "Todo List") {
      out.push_back(todoListHeadingStyle.Render(trimmed, profile));
      todo = true;
      done = false;
    } else if (!heading.empty()) {
      out.emplace_back(line);
      todo = done = false;
    } else if (!todo) {
      out.emplace_back(line);
    } else if (trimmed.empty()) {
      out.emplace_back(line);
      done = false;
    } else if (trimmed == "Completed" || trimmed == "Open") {
      out.push_back("  " + todoGroupHeadingStyle.Render(trimmed, profile));
      done = false;
    } else if (trimmed.starts_with("DONE_CHK")) {
      // 8 is the length of the marker: "DONE_CHK Fix it" becomes four blanks, the ticked box, a
      // blank and "Fix it".
      out.push_back("    " + todoDoneCheckStyle.Render("☑", profile) + " " +
                    todoDoneTextStyle.Render(base::TrimSpace(trimmed.substr(8)), profile));
      // Stays set so that the wrapped lines of the item get the done style too; a blank line, a
      // group name or an open item clears it.
      done = true;
    } else if (trimmed.starts_with("OPEN_CHK")) {
      out.push_back("    " + todoOpenCheckStyle.Render("☐", profile) + " " +
                    std::string(base::TrimSpace(trimmed.substr(8))));
      done = false;
    } else {
      // A wrapped line of an item: six blanks put it under the item's text, after four blanks, the
      // box and one blank.
      out.push_back("      " +
                    (done ? todoDoneTextStyle.Render(trimmed, profile) : std::string(trimmed)));
    }
  }
  return base::Join(out, "\n");
}

base::Result<std::vector<std::string>> renderHandoffLines(std::string_view markdown, int lineWidth,
                                                          style::ColorProfile profile,
                                                          bool restyleTodos) {
  static const markdown::StyleSheet sheet = handoffMarkdownStyle();
  // Text wraps two cells short of the column, so a column of 36 wraps at 34.
  const markdown::Options options{sheet, std::max(1, lineWidth - 2),
                                  profile != style::ColorProfile::kNoColor};
  // The document quotes notes, file names and diffs as they are; the terminal sees them only in
  // their safe form. Saving and copying take the document itself.
  base::Result<std::string> rendered = markdown::Render(base::TerminalSafe(markdown), options);
  if (!rendered.has_value()) {
    return rendered.error();
  }
  const std::string text = restyleTodos ? styleTodoListRendered(*rendered, profile) : *rendered;
  // A result of nothing but newlines counts as no lines at all, not as blank rows.
  if (text.find_first_not_of('\n') == std::string::npos) {
    return std::vector<std::string>();
  }
  return clampedLines(splitRenderedLines(text), lineWidth);
}

// Shows the Markdown source line by line with its marks; long lines are clamped to the column, not
// wrapped, and blank lines are kept.
std::vector<std::string> plainHandoffLines(std::string_view markdown, int lineWidth) {
  const std::string safe = base::TerminalSafe(markdown);
  std::vector<std::string> lines;
  for (std::string_view line : base::Split(safe, "\n")) {
    lines.emplace_back(line);
  }
  return clampedLines(std::move(lines), lineWidth);
}

}  // namespace tui
