#pragma once

// Markdown to styled terminal text, over cmark-gfm with the GitHub extensions for tables,
// strikethrough, task lists and autolinks. Paragraphs, headings, list items and quotes are
// word-wrapped at a width in display cells; code blocks are framed and shaded and not wrapped
// (a line wider than the block is cut); code in the "diff" language is coloured by line kind.

#include <string>
#include <string_view>

#include "base/result.h"
#include "markdown/style_sheet.h"

namespace markdown {

struct Options {
  StyleSheet sheet = DarkStyleSheet();
  // Cells per line; below 1 counts as 1.
  int width = 80;
  // Whether colours and attributes are written (always as 256-colour sequences); without, the
  // layout alone.
  bool colour = true;
};

// Blocks deeper than this (quotes in lists in quotes...) make the document unrenderable.
inline constexpr int kMaxNesting = 64;

// The rendered lines joined with "\n": blocks separated by one empty line, no empty line at
// either end. Fails for a document nested deeper than kMaxNesting or when the parser cannot be
// set up.
base::Result<std::string> Render(std::string_view markdown, const Options& options);

}  // namespace markdown
