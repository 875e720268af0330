// Screen composition: the current screen's body above the bottom block on a Width x Height area,
// centred overlays on top.

#include <string_view>

#include "base/strings.h"
#include "base/terminal_safe.h"
#include "style/ansi.h"
#include "style/place.h"
#include "tui/model.h"
#include "tui/overlay.h"
#include "tui/text_fit.h"
#include "tui/text_lines.h"
#include "tui/theme.h"

namespace tui {

namespace {

// Every line cut to width cells: a header or card wider than the screen ends at its edge
// instead of relying on how the terminal clips. Nothing is cut before a size is known.
std::string CutToScreen(std::string_view screen, int width) {
  if (width <= 0) {
    return std::string(screen);
  }
  std::string out;
  out.reserve(screen.size());
  bool first = true;
  for (std::string_view line : base::Split(screen, "\n")) {
    if (!first) {
      out += '\n';
    }
    first = false;
    out += style::Truncate(line, width);
  }
  return out;
}

}  // namespace

namespace {

// rendered's lines, each cut to width, appended to lines.
void addClamped(std::vector<std::string>& lines, const std::string& rendered, int width) {
  for (std::string_view line : base::Split(rendered, "\n")) {
    lines.push_back(clampPreviewLine(line, width));
  }
}

}  // namespace

std::vector<std::string> renderErrorAndNotification(int width, const Shared& shared) {
  std::vector<std::string> lines;
  if (!shared.ErrorMessage.empty()) {
    addClamped(
        lines,
        errorStyle.Render(" ERROR: " + base::TerminalSafe(shared.ErrorMessage), shared.profile),
        width);
  }
  if (!shared.HandoffMsg.empty()) {
    addClamped(lines,
               mutedStyle.Render(" " + base::TerminalSafe(shared.HandoffMsg), shared.profile),
               width);
  }
  return lines;
}

std::vector<std::string> renderTransientMessages(int width, const Shared& shared) {
  if (width < 1) {
    width = 80;
  }
  std::vector<std::string> lines = renderErrorAndNotification(width, shared);
  if (!shared.NoSessionMsg.empty()) {
    addClamped(lines, mutedStyle.Render(base::TerminalSafe(shared.NoSessionMsg), shared.profile),
               width);
  }
  return lines;
}

std::string Model::renderBottomSection() const {
  std::vector<std::string> parts;
  for (const std::unique_ptr<Overlay>& overlay : overlays_.all()) {
    if (overlay->placement() == Overlay::Placement::kBottom) {
      parts.push_back(overlay->View(shared_));
    }
  }
  if (screen().DrawsMessagesAndFooter()) {
    return base::Join(parts, "\n");
  }
  for (std::string& line : renderTransientMessages(shared_.Width, shared_)) {
    parts.push_back(std::move(line));
  }
  parts.push_back(renderFooter());
  return base::Join(parts, "\n");
}

void Model::relayout() {
  frame_.width = shared_.Width;
  frame_.height = shared_.Height;
  for (const std::unique_ptr<Overlay>& overlay : overlays_.all()) {
    overlay->Layout(frame_);
  }
  bottom_ = renderBottomSection();
  frame_.bottom_lines = countLines(bottom_);
  frame_.footer = renderFooter();
  frame_.content_lines = screen().Layout(frame_, shared_);
}

std::string Model::View() const {
  std::string body = screen().View(frame_, shared_);
  // The bottom block sits on the last lines of the screen whenever the body leaves room.
  const int missing = frame_.bodyHeight() - countLines(body);
  if (missing > 0) {
    body.append(static_cast<size_t>(missing), '\n');
  }
  if (!bottom_.empty()) {
    body += "\n" + bottom_;
  }
  std::string screen_text = CutToScreen(
      style::Place(shared_.Width, shared_.Height, style::Align::kStart, style::Align::kStart, body),
      shared_.Width);
  for (const std::unique_ptr<Overlay>& overlay : overlays_.all()) {
    if (overlay->placement() == Overlay::Placement::kCentred) {
      // The background loses its colours so that only the overlay stands out.
      screen_text = overlayBlock(style::Strip(screen_text), overlay->View(shared_), shared_.Width,
                                 shared_.Height, shared_.profile);
    }
  }
  return screen_text;
}

}  // namespace tui
