/*
 * Turns Markdown into styled terminal text. Render has cmark-gfm build a node tree, and a Renderer
 * walks it into a list of lines that Render then joins behind the document margin. Blocks and
 * Block call each other down the tree; quotes and lists render their children into a list of their
 * own at a smaller width, then put a bar or marker before those lines. Block and inline nesting
 * share one depth count, and going past its limit travels up as false until Render returns an
 * error.
 */
#include "markdown/render.h"

#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm-extension_api.h>

#include <memory>

#include "base/strings.h"
#include "base/text_width.h"
#include "markdown/renderer.h"
#include "markdown/sgr.h"
#include "style/ansi.h"
#include "style/wrap.h"

namespace markdown {

namespace {

// These let unique_ptr release cmark objects through cmark's own functions, also on the early
// error returns of Render.
struct ParserFree {
  void operator()(cmark_parser* parser) const { cmark_parser_free(parser); }
};
struct NodeFree {
  void operator()(cmark_node* node) const { cmark_node_free(node); }
};

// Render fails if one of these cannot be found or attached, so a name added here must be one that
// the core extensions register.
constexpr const char* kExtensions[] = {"table", "strikethrough", "tasklist", "autolink"};

std::string_view TypeName(cmark_node* node) {
  const char* name = cmark_node_get_type_string(node);
  return name == nullptr ? std::string_view() : std::string_view(name);
}

std::string Spaces(int count) {
  // A negative count cast straight to size_t would ask for an enormous string.
  return std::string(static_cast<size_t>(std::max(count, 0)), ' ');
}

}  // namespace

std::vector<std::string> FrameLines(std::string_view text) {
  // Only line feeds at the two ends go; those inside stay as empty lines. "\na\n\nb\n" gives "a",
  // "" and "b", and text of line feeds alone gives no lines.
  while (!text.empty() && text.front() == '\n') {
    text.remove_prefix(1);
  }
  while (!text.empty() && text.back() == '\n') {
    text.remove_suffix(1);
  }
  std::vector<std::string> lines;
  if (text.empty()) {
    return lines;
  }
  for (std::string_view line : base::Split(text, "\n")) {
    lines.emplace_back(line);
  }
  return lines;
}

std::string Renderer::Sgr(const TextStyle& text) const {
  // The namespace is spelled out because the member of the same name hides the free function.
  return markdown::Sgr(text, options_.colour);
}

std::string_view Renderer::Reset() const {
  return markdown::Reset(options_.colour);
}

std::string Renderer::Closed(std::string styled) const {
  // Text without an escape gets no reset, so unstyled output stays plain.
  if (styled.find('\x1b') != std::string::npos) {
    styled += Reset();
  }
  return styled;
}

void Renderer::Wrapped(cmark_node* node, const TextStyle& text, std::string_view prefix,
                       std::string_view suffix, int width, std::vector<std::string>& out) {
  const std::string open = Sgr(text);
  const std::string styled =
      Closed(open + std::string(prefix) + Inlines(node, open) + std::string(suffix));
  // Hard breaks end a line; the style in force there goes on at the start of the next.
  style::SgrState state;
  for (std::string_view piece : base::Split(styled, "\n")) {
    // The line is opened with the state left by the earlier pieces, so this has to come before the
    // piece's own escapes are applied. For strong text across a hard break, the first line ends in
    // a reset and the second starts with the strong style again.
    std::string line = state.open() + std::string(piece);
    style::ForEachSegment(
        piece, [&](std::string_view escape) { state.Apply(escape); }, [](std::string_view) {});
    // Only a style still open at the end of the piece needs closing, so that it does not run into
    // a margin or bar on the next line.
    if (state.active()) {
      line += Reset();
    }
    for (std::string& wrapped : style::WordWrap(line, width)) {
      out.push_back(std::move(wrapped));
    }
  }
}

bool Renderer::Blocks(cmark_node* parent, int width, bool tight, std::vector<std::string>& out) {
  // The limit bounds the recursion between Blocks and Block, and with it the stack that deep input
  // can use.
  if (depth_ >= kMaxNesting) {
    too_deep_ = true;
    return false;
  }
  ++depth_;
  bool first = true;
  for (cmark_node* child = cmark_node_first_child(parent); child != nullptr;
       child = cmark_node_next(child)) {
    if (!first && !tight) {
      // Loose siblings are parted by one empty line, with none before the first or after the last.
      out.emplace_back();
    }
    first = false;
    if (!Block(child, width, out)) {
      return false;
    }
  }
  --depth_;
  // Wrapped returns nothing, so inline text that went too deep is noticed here through the flag.
  return !too_deep_;
}

bool Renderer::Block(cmark_node* node, int width, std::vector<std::string>& out) {
  const StyleSheet& sheet = options_.sheet;
  switch (cmark_node_get_type(node)) {
    case CMARK_NODE_PARAGRAPH:
      Wrapped(node, sheet.paragraph.text, sheet.paragraph.prefix, sheet.paragraph.suffix, width,
              out);
      return true;
    case CMARK_NODE_HEADING: {
      // Keeps the index below within 0 to 5.
      const int level = std::clamp(cmark_node_get_heading_level(node), 1, 6);
      const BlockStyle& heading = sheet.headings[static_cast<size_t>(level - 1)];
      for (std::string& line : FrameLines(heading.before)) {
        out.push_back(std::move(line));
      }
      Wrapped(node, heading.text, heading.prefix, heading.suffix, width, out);
      for (std::string& line : FrameLines(heading.after)) {
        out.push_back(std::move(line));
      }
      return true;
    }
    case CMARK_NODE_BLOCK_QUOTE: {
      // The bar closes its own style, so the quoted line after it begins unstyled.
      const std::string bar = Closed(Sgr(sheet.block_quote.text) + sheet.block_quote.prefix);
      std::vector<std::string> inner;
      // Measured in columns, not bytes: at width 80 a bar two columns wide leaves 78 for the text.
      const int inner_width = std::max(width - base::DisplayWidth(sheet.block_quote.prefix), 1);
      if (!Blocks(node, inner_width, false, inner)) {
        return false;
      }
      for (const std::string& line : inner) {
        // Empty lines between the quoted blocks get the bar too, which keeps it unbroken.
        out.push_back(bar + line);
      }
      return true;
    }
    case CMARK_NODE_LIST:
      return List(node, width, out);
    case CMARK_NODE_CODE_BLOCK:
      CodeBlock(node, width, out);
      return true;
    case CMARK_NODE_HTML_BLOCK:
      for (std::string& line : FrameLines(cmark_node_get_literal(node))) {
        out.push_back(Closed(Sgr(sheet.html) + line));
      }
      return true;
    case CMARK_NODE_THEMATIC_BREAK: {
      std::string rule;
      for (int i = 0; i < width; ++i) {
        // The character takes several bytes in UTF-8, so it is appended once per column; the fill
        // constructor of std::string repeats only a single char.
        rule += "─";
      }
      out.push_back(Closed(Sgr(sheet.thematic_break) + rule));
      return true;
    }
    default:
      if (TypeName(node) == "table") {
        Table(node, width, out);
        return true;
      }
      // Containers of other kinds (footnote definitions and the like) show their blocks.
      return Blocks(node, width, false, out);
  }
}

bool Renderer::List(cmark_node* list, int width, std::vector<std::string>& out) {
  const bool ordered = cmark_node_get_list_type(list) == CMARK_ORDERED_LIST;
  const bool tight = cmark_node_get_list_tight(list) != 0;
  const std::string delim = cmark_node_get_list_delim(list) == CMARK_PAREN_DELIM ? ")" : ".";
  int number = cmark_node_get_list_start(list);
  bool first = true;
  for (cmark_node* item = cmark_node_first_child(list); item != nullptr;
       item = cmark_node_next(item), ++number) {
    if (!first && !tight) {
      out.emplace_back();
    }
    first = false;
    // The number also advances for bullet lists, where it is not used.
    std::string marker = ordered ? std::to_string(number) + delim + " " : options_.sheet.bullet;
    if (TypeName(item) == "tasklist") {
      // The box follows the bullet or number and becomes part of the marker, so the indent below
      // covers both.
      marker += cmark_gfm_extensions_get_tasklist_item_checked(item) ? options_.sheet.task_done
                                                                     : options_.sheet.task_open;
    }
    // Taken per item: "9. " indents by 3 and "10. " by 4, so the later lines of an item line up
    // under its own first line.
    const int indent = base::DisplayWidth(marker);
    std::vector<std::string> inner;
    if (!Blocks(item, std::max(width - indent, 1), tight, inner)) {
      return false;
    }
    // An item without content still needs one line to show its marker on.
    if (inner.empty()) {
      inner.emplace_back();
    }
    for (size_t i = 0; i < inner.size(); ++i) {
      out.push_back((i == 0 ? marker : Spaces(indent)) + inner[i]);
    }
  }
  return true;
}

base::Result<std::string> Render(std::string_view markdown, const Options& options) {
  // Has to run before the lookups below, which find only registered extensions.
  cmark_gfm_core_extensions_ensure_registered();
  const std::unique_ptr<cmark_parser, ParserFree> parser(cmark_parser_new(CMARK_OPT_DEFAULT));
  if (!parser) {
    return base::Error("markdown.Render: cannot create the parser");
  }
  for (const char* name : kExtensions) {
    cmark_syntax_extension* extension = cmark_find_syntax_extension(name);
    if (extension == nullptr ||
        cmark_parser_attach_syntax_extension(parser.get(), extension) == 0) {
      return base::Error(std::string("markdown.Render: extension ") + name + " is missing");
    }
  }
  cmark_parser_feed(parser.get(), markdown.data(), markdown.size());
  const std::unique_ptr<cmark_node, NodeFree> document(cmark_parser_finish(parser.get()));
  if (!document) {
    return base::Error("markdown.Render: the document cannot be parsed");
  }
  const int width = std::max(options.width, 1);
  const BlockStyle& frame = options.sheet.document;
  // The frame's lines go into the same list as the content, so the margin is put before them as
  // well.
  std::vector<std::string> lines = FrameLines(frame.before);
  Renderer renderer(options);
  // The margin is added only when the lines are joined, so its columns are taken off here: width
  // 80 and margin 2 leave 78.
  if (!renderer.Blocks(document.get(), std::max(width - frame.margin, 1), false, lines)) {
    return base::Error("markdown.Render: the document is nested deeper than " +
                       std::to_string(kMaxNesting) + " levels");
  }
  for (std::string& line : FrameLines(frame.after)) {
    lines.push_back(std::move(line));
  }
  const std::string margin = Spaces(frame.margin);
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) {
      out += '\n';
    }
    // An empty line gets no margin, which avoids trailing blanks. Line feeds go between lines
    // only, so this function adds none after the last.
    out += lines[i].empty() ? std::string() : margin + lines[i];
  }
  return out;
}

}  // namespace markdown
