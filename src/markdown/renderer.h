#pragma once

// The renderer's walk over cmark-gfm's tree, shared by the files that draw each kind of block.

#include <cmark-gfm.h>

#include <string>
#include <vector>

#include "markdown/render.h"

namespace markdown {

class Renderer {
 public:
  explicit Renderer(const Options& options) : options_(options) {}

  // The child blocks of parent at width cells, an empty line between them unless tight. False
  // when the nesting limit was passed.
  bool Blocks(cmark_node* parent, int width, bool tight, std::vector<std::string>& out);

 private:
  bool Block(cmark_node* node, int width, std::vector<std::string>& out);
  bool List(cmark_node* list, int width, std::vector<std::string>& out);
  void CodeBlock(cmark_node* node, int width, std::vector<std::string>& out) const;
  void Table(cmark_node* table, int width, std::vector<std::string>& out);

  // The inline children of parent as one styled text; open is the escape text in force around
  // them, written again after every nested style ends. "\n" stands for a hard line break.
  std::string Inlines(cmark_node* parent, const std::string& open);
  void Inline(cmark_node* node, const std::string& open, std::string& out);
  // A styled span: style on, the children, then back to open.
  void Span(cmark_node* node, const TextStyle& text, const std::string& open, std::string& out);
  // The inline children of node between prefix and suffix, in text style, word-wrapped at
  // width.
  void Wrapped(cmark_node* node, const TextStyle& text, std::string_view prefix,
               std::string_view suffix, int width, std::vector<std::string>& out);
  // styled closed with a reset when it switched anything on.
  std::string Closed(std::string styled) const;

  std::string Sgr(const TextStyle& text) const;
  std::string_view Reset() const;

  const Options& options_;
  // Nesting of blocks and inline spans; passing kMaxNesting sets too_deep_.
  int depth_ = 0;
  bool too_deep_ = false;
};

// The lines of a block's before or after text, without the empty lines at its ends.
std::vector<std::string> FrameLines(std::string_view text);

}  // namespace markdown
