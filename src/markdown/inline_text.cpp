// Inline elements: text, code spans, emphasis, links and breaks, as one styled text.

#include "markdown/renderer.h"

namespace markdown {

namespace {

std::string_view Literal(cmark_node* node) {
  // The literal is null for nodes that hold no text, and building a string_view from a null
  // pointer is undefined.
  const char* literal = cmark_node_get_literal(node);
  return literal == nullptr ? std::string_view() : std::string_view(literal);
}

// The plain text of node's inline children, styles left out: how a link shows when its text is
// its address.
std::string PlainText(cmark_node* node) {
  std::string text;
  for (cmark_node* child = cmark_node_first_child(node); child != nullptr;
       child = cmark_node_next(child)) {
    // Container nodes add nothing by themselves and text nodes have no children, so both steps can
    // run for each child.
    text += Literal(child);
    text += PlainText(child);
  }
  return text;
}

}  // namespace

std::string Renderer::Inlines(cmark_node* parent, const std::string& open) {
  std::string out;
  // The depth is shared with Blocks. A string cannot report failure, so too_deep_ carries it to
  // Blocks, which returns false once the flag is set.
  if (depth_ >= kMaxNesting) {
    too_deep_ = true;
    return out;
  }
  ++depth_;
  for (cmark_node* child = cmark_node_first_child(parent); child != nullptr;
       child = cmark_node_next(child)) {
    Inline(child, open, out);
  }
  --depth_;
  return out;
}

void Renderer::Span(cmark_node* node, const TextStyle& text, const std::string& open,
                    std::string& out) {
  // A reset ends the outer styles too, so open is written again after it. For strong text inside
  // emphasis, open is the emphasis escape: the children get emphasis plus strong as their own
  // open, and after the reset emphasis alone resumes.
  const std::string on = Sgr(text);
  out += on;
  out += Inlines(node, open + on);
  if (!on.empty()) {
    out += Reset();
    out += open;
  }
}

void Renderer::Inline(cmark_node* node, const std::string& open, std::string& out) {
  const StyleSheet& sheet = options_.sheet;
  switch (cmark_node_get_type(node)) {
    case CMARK_NODE_TEXT:
      out += Literal(node);
      return;
    case CMARK_NODE_SOFTBREAK:
      // A line end in the source is no break in the output; as a blank it lets the paragraph be
      // wrapped to the width.
      out += ' ';
      return;
    case CMARK_NODE_LINEBREAK:
      // Wrapped splits its text at line feeds, which is how a hard break reaches the output.
      out += '\n';
      return;
    case CMARK_NODE_CODE:
    case CMARK_NODE_HTML_INLINE: {
      // These nodes carry their text as a literal and not as children, so Span would show nothing
      // for them.
      const std::string on =
          Sgr(cmark_node_get_type(node) == CMARK_NODE_CODE ? sheet.inline_code : sheet.html);
      out += on;
      out += Literal(node);
      if (!on.empty()) {
        out += Reset();
        out += open;
      }
      return;
    }
    case CMARK_NODE_EMPH:
      Span(node, sheet.emphasis, open, out);
      return;
    case CMARK_NODE_STRONG:
      Span(node, sheet.strong, open, out);
      return;
    case CMARK_NODE_LINK:
    case CMARK_NODE_IMAGE: {
      const char* url_text = cmark_node_get_url(node);
      const std::string url = url_text == nullptr ? std::string() : std::string(url_text);
      const std::string label = PlainText(node);
      if (!label.empty()) {
        Span(node, sheet.link_text, open, out);
      }
      // An autolink's text is its address (a bare e-mail address lacks the "mailto:").
      if (!url.empty() && url != label && url != "mailto:" + label) {
        const std::string on = Sgr(sheet.link);
        // The address follows the label after one blank, or stands alone where there is no label,
        // as for an image without a description.
        out += (label.empty() ? "" : " ") + on + url;
        if (!on.empty()) {
          out += Reset();
          out += open;
        }
      }
      return;
    }
    default: {
      const char* name = cmark_node_get_type_string(node);
      // Extensions get their node types at run time, so they cannot be case labels and are matched
      // by name.
      if (name != nullptr && std::string_view(name) == "strikethrough") {
        Span(node, sheet.strikethrough, open, out);
        return;
      }
      // Other inline kinds show their children in the surrounding style.
      out += Inlines(node, open);
      return;
    }
  }
}

}  // namespace markdown
