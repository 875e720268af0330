/*
 * Builds the default sheet from a few helpers that each start from an empty style and fill in only
 * what they are given. Whatever is not assigned keeps its default: no colour, no attribute, empty
 * text, margin 0.
 */
#include "markdown/style_sheet.h"

namespace markdown {

namespace {

TextStyle Fg(int index) {
  TextStyle text;
  text.foreground = Colour::Index(index);
  return text;
}

TextStyle BoldFg(int index) {
  TextStyle text = Fg(index);
  text.bold = true;
  return text;
}

TextStyle FgOn(int foreground, int background) {
  TextStyle text = Fg(foreground);
  text.background = Colour::Index(background);
  return text;
}

BlockStyle Heading(std::string prefix, TextStyle text) {
  BlockStyle heading;
  heading.text = text;
  heading.prefix = std::move(prefix);
  return heading;
}

}  // namespace

StyleSheet DarkStyleSheet() {
  StyleSheet sheet;
  sheet.paragraph.text = Fg(252);
  // Level n sits at index n - 1, so the order of the entries matters.
  sheet.headings = {
      Heading("# ", BoldFg(228)),   Heading("## ", BoldFg(75)),    Heading("### ", BoldFg(75)),
      Heading("#### ", BoldFg(75)), Heading("##### ", BoldFg(75)), Heading("###### ", BoldFg(246)),
  };
  sheet.block_quote.text = Fg(245);
  sheet.block_quote.prefix = "│ ";
  // All four code styles share background 236, which keeps the shading even across lines of
  // different kinds.
  sheet.code_block.block.text = FgOn(252, 236);
  sheet.code_block.deleted = FgOn(203, 236);
  sheet.code_block.inserted = FgOn(114, 236);
  sheet.code_block.hunk = FgOn(141, 236);
  sheet.table.header = BoldFg(252);
  sheet.table.cell = Fg(252);
  sheet.table.border = Fg(240);
  sheet.thematic_break = Fg(240);
  sheet.bullet = "• ";
  sheet.task_done = "[✓] ";
  sheet.task_open = "[ ] ";
  // An attribute without a colour: strong text in a paragraph keeps the paragraph's 252 and adds
  // bold.
  sheet.emphasis.italic = true;
  sheet.strong.bold = true;
  sheet.strikethrough.strikethrough = true;
  sheet.inline_code = FgOn(203, 236);
  sheet.link = Fg(30);
  sheet.link.underline = true;
  sheet.link_text = BoldFg(35);
  sheet.html = Fg(244);
  return sheet;
}

}  // namespace markdown
