#pragma once

// Rendering the preview's Markdown: the handoff's style sheet, the restyling of the todo
// section after rendering, and one piece of display Markdown to body lines.

#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "markdown/style_sheet.h"
#include "style/color.h"

namespace tui {

// The dark sheet with the preview's headings ("▌ " for levels 1 and 2, "┃ " for 3, none for 4),
// framed code blocks ("╭─ code ─" / "╰────────") on #1F2430 (the 256-colour background 235).
markdown::StyleSheet handoffMarkdownStyle();

// The "Changes" and "Todo List" headings and the todo items' placeholders restyled in rendered
// lines (joined with "\n").
std::string styleTodoListRendered(std::string_view rendered, style::ColorProfile profile);

// Display Markdown rendered at the preview's line width (wrapped two cells narrower), the todo
// section restyled when restyleTodos (a diff block has none), each line cut to the line width;
// the empty text gives no lines. The renderer's error when it fails.
base::Result<std::vector<std::string>> renderHandoffLines(std::string_view markdown, int lineWidth,
                                                          style::ColorProfile profile,
                                                          bool restyleTodos);

// Display Markdown as the body shows it when the renderer fails: its own lines (every one, the
// empty ones at its ends too), in the form safe for the terminal, each cut to the line width.
std::vector<std::string> plainHandoffLines(std::string_view markdown, int lineWidth);

}  // namespace tui
