#include "term/renderer.h"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>

#include "base/text_width.h"

namespace term {

namespace {

// SGR 0: back to the default colours and attributes. Written after every line that changed
// them, so the next line's erase (which paints with the current background) stays plain.
constexpr std::string_view kResetStyle = "\x1b[0m";

// line cut to width cells with every escape sequence before the cut kept. Lines are measured
// only when their byte count could exceed the width: every character but a tab takes at most
// as many cells as bytes, and views carry no tabs.
void AppendClipped(std::string& out, std::string_view line, int width) {
  if (width <= 0 || line.size() <= static_cast<size_t>(width) ||
      base::DisplayWidth(line) <= width) {
    out += line;
    return;
  }
  int left = width;
  while (!line.empty() && left > 0) {
    if (line[0] == '\x1b') {
      const size_t n = base::EscapeLength(line, 0);
      out += line.substr(0, n);
      line.remove_prefix(n);
      continue;
    }
    const std::string_view text = line.substr(0, line.find('\x1b'));
    const std::string_view kept = base::CutToWidth(text, left);
    out += kept;
    left -= base::DisplayWidth(kept);
    line.remove_prefix(kept.size());
    if (kept.size() < text.size()) {
      break;  // the next character does not fit
    }
  }
}

void AppendLine(std::string& out, std::string_view line, int width) {
  AppendClipped(out, line, width);
  if (line.find('\x1b') != std::string_view::npos) {
    out += kResetStyle;
  }
}

}  // namespace

void Renderer::Resize(int width, int height) {
  if (width != width_ || height != height_) {
    width_ = width;
    height_ = height;
    full_repaint_ = true;
  }
}

std::string Renderer::Render(std::string_view view) {
  if (!full_repaint_ && view == last_view_) {
    return {};
  }
  std::vector<std::string_view> next;
  for (size_t start = 0; start <= view.size();) {
    if (height_ > 0 && next.size() == static_cast<size_t>(height_)) {
      break;
    }
    size_t end = view.find('\n', start);
    if (end == std::string_view::npos) {
      end = view.size();
    }
    std::string_view line = view.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') {
      line.remove_suffix(1);
    }
    next.push_back(line);
    start = end + 1;
  }

  std::string out;
  if (full_repaint_) {
    // Reset attributes, cursor home (CUP with no parameters), erase the whole screen (ED 2).
    out += "\x1b[0m\x1b[H\x1b[2J";
    for (size_t i = 0; i < next.size(); ++i) {
      if (i > 0) {
        // CR LF: output post-processing is off in raw mode, so LF alone would not return to
        // column one. Never written after the last row, where it would scroll.
        out += "\r\n";
      }
      AppendLine(out, next[i], width_);
    }
  } else {
    const size_t rows = std::max(next.size(), lines_.size());
    for (size_t i = 0; i < rows; ++i) {
      if (i < next.size() && i < lines_.size() && next[i] == lines_[i]) {
        continue;
      }
      // CUP to the row, then EL 2 erases the whole line before writing. Erasing first rather
      // than after (EL 0) matters: after a line that fills the last column the cursor sits on
      // that column, and EL 0 would erase the line's last character.
      fmt::format_to(std::back_inserter(out), "\x1b[{}H\x1b[2K", i + 1);
      if (i < next.size()) {
        AppendLine(out, next[i], width_);
      }
    }
  }
  lines_.assign(next.begin(), next.end());
  last_view_.assign(view);
  full_repaint_ = false;
  return out;
}

}  // namespace term
