#pragma once

// The look of rendered Markdown as one plain value: colours and attributes of every element,
// the texts around blocks, heading prefixes, list bullets and the table's frame. The renderer
// reads nothing else, so a caller changes the look by changing a copy of a sheet.

#include <array>
#include <optional>
#include <string>

#include "style/color.h"

namespace markdown {

// A colour of the 256-colour palette or a 24-bit one (written in the 256-colour palette, the
// highlighter's resolution); none keeps the terminal's colour.
struct Colour {
  std::optional<int> index;
  std::optional<style::RGB> rgb;

  static Colour Index(int n) { return Colour{n, std::nullopt}; }
  // "#RRGGBB"; an unreadable text gives no colour.
  static Colour Hex(std::string_view hex) { return Colour{std::nullopt, style::ParseHex(hex)}; }
  bool set() const { return index.has_value() || rgb.has_value(); }
};

// Colours and attributes of a run of text.
struct TextStyle {
  Colour foreground;
  Colour background;
  bool bold = false;
  bool faint = false;
  bool italic = false;
  bool underline = false;
  bool strikethrough = false;
};

// A block element: the style of its text, the text written before and after the block on lines
// of their own, a prefix before its first line and a suffix after its last, and a margin of
// blank cells left of every line.
struct BlockStyle {
  TextStyle text;
  std::string before;
  std::string after;
  std::string prefix;
  std::string suffix;
  int margin = 0;
};

// A fenced or indented code block; a block in the "diff" language colours its lines by kind.
struct CodeBlockStyle {
  BlockStyle block;
  TextStyle deleted;
  TextStyle inserted;
  TextStyle hunk;
};

struct TableStyle {
  TextStyle header;
  TextStyle cell;
  TextStyle border;
};

struct StyleSheet {
  BlockStyle document;
  BlockStyle paragraph;
  // Levels 1 to 6.
  std::array<BlockStyle, 6> headings;
  BlockStyle block_quote;
  CodeBlockStyle code_block;
  TableStyle table;
  TextStyle thematic_break;
  std::string bullet;
  std::string task_done;
  std::string task_open;
  TextStyle emphasis;
  TextStyle strong;
  TextStyle strikethrough;
  TextStyle inline_code;
  TextStyle link;
  TextStyle link_text;
  TextStyle html;
};

// The standard sheet for dark terminals (documented in docs/markdown-style.md).
StyleSheet DarkStyleSheet();

}  // namespace markdown
