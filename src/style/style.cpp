#include "style/style.h"

#include <algorithm>
#include <vector>

#include "base/strings.h"
#include "base/text_width.h"
#include "style/ansi.h"
#include "style/color.h"
#include "style/wrap.h"

namespace style {

namespace {

// SGR 1 bold, 2 faint, 7 reverse video.
constexpr std::string_view kBold = "\x1b[1m";
constexpr std::string_view kFaint = "\x1b[2m";
constexpr std::string_view kReverse = "\x1b[7m";

std::string Repeat(std::string_view piece, int times) {
  std::string out;
  out.reserve(piece.size() * static_cast<size_t>(std::max(times, 0)));
  for (int i = 0; i < times; ++i) {
    out.append(piece);
  }
  return out;
}

// Appends line wrapped in prefix ... reset. A reset inside the line (from text styled earlier)
// would end this style early, so the prefix is written again after each one.
void Paint(std::string& out, std::string_view prefix, std::string_view line) {
  if (prefix.empty() || line.empty()) {
    out.append(line);
    return;
  }
  out.append(prefix);
  ForEachSegment(
      line,
      [&](std::string_view escape) {
        out.append(escape);
        if (IsSgrReset(escape)) {
          out.append(prefix);
        }
      },
      [&](std::string_view run) { out.append(run); });
  out.append(kReset);
}

std::string Painted(std::string_view prefix, std::string_view line) {
  std::string out;
  Paint(out, prefix, line);
  return out;
}

}  // namespace

std::string Style::TextPrefix(ColorProfile profile) const {
  std::string prefix;
  if (profile == ColorProfile::kNoColor) {
    return prefix;
  }
  if (bold_) {
    prefix += kBold;
  }
  if (faint_) {
    prefix += kFaint;
  }
  if (reverse_) {
    prefix += kReverse;
  }
  if (foreground_) {
    prefix += ForegroundSequence(*foreground_, profile);
  }
  if (background_) {
    prefix += BackgroundSequence(*background_, profile);
  }
  return prefix;
}

std::vector<std::string> Style::Layout(std::string_view text) const {
  const std::string normalised =
      base::ReplaceAll(base::ReplaceAll(text, "\r\n", "\n"), "\t", "    ");
  const int wrap_width = width_ > 0 ? std::max(width_ - 2 * padding_horizontal_, 1) : 0;
  std::vector<std::string> lines;
  for (const std::string_view line : base::Split(normalised, "\n")) {
    if (wrap_width > 0 && base::DisplayWidth(line) > wrap_width) {
      for (std::string& wrapped : WordWrap(line, wrap_width)) {
        lines.push_back(std::move(wrapped));
      }
    } else {
      lines.emplace_back(line);
    }
  }
  std::vector<int> widths;
  widths.reserve(lines.size());
  for (const std::string& line : lines) {
    widths.push_back(base::DisplayWidth(line));
  }
  const int content_width = std::max(*std::max_element(widths.begin(), widths.end()), wrap_width);
  // A single line without a fixed width is the block's width already.
  const bool fill = lines.size() > 1 || width_ > 0;
  const std::string side(static_cast<size_t>(padding_horizontal_), ' ');
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string line = side + lines[i];
    if (fill) {
      line.append(static_cast<size_t>(content_width - widths[i]), ' ');
    }
    lines[i] = line + side;
  }
  const std::string blank(static_cast<size_t>(content_width + 2 * padding_horizontal_), ' ');
  lines.insert(lines.begin(), static_cast<size_t>(padding_vertical_), blank);
  lines.insert(lines.end(), static_cast<size_t>(padding_vertical_), blank);
  return lines;
}

std::string Style::Render(std::string_view text, ColorProfile profile) const {
  std::string out;
  RenderTo(out, text, profile);
  return out;
}

void Style::RenderTo(std::string& out, std::string_view text, ColorProfile profile) const {
  const bool boxed = frame_ || padding_vertical_ > 0 || padding_horizontal_ > 0 || width_ > 0;
  if (text.empty() && !boxed) {
    return;
  }
  const std::string prefix = TextPrefix(profile);
  // One line in no box is its own layout: the common case of a styled word or value. Compared
  // character by character: find_first_of calls memchr once per character, and a command's
  // output renders every field of every line through here.
  if (!boxed && std::none_of(text.begin(), text.end(),
                             [](char c) { return c == '\r' || c == '\n' || c == '\t'; })) {
    Paint(out, prefix, text);
    return;
  }
  const std::vector<std::string> lines = Layout(text);
  if (!frame_) {
    for (size_t i = 0; i < lines.size(); ++i) {
      if (i > 0) {
        out += '\n';
      }
      // Each line carries its own escapes and reset, so a line shown on its own (or after the
      // terminal moved on) keeps its style, and nothing leaks past the newline.
      Paint(out, prefix, lines[i]);
    }
    return;
  }

  const std::string frame_prefix = frame_foreground_ && profile != ColorProfile::kNoColor
                                       ? ForegroundSequence(*frame_foreground_, profile)
                                       : std::string();
  const Border& b = *frame_;
  const int inner_width = base::DisplayWidth(lines.front());
  const std::string left = Painted(frame_prefix, b.left);
  const std::string right = Painted(frame_prefix, b.right);
  Paint(out, frame_prefix,
        std::string(b.top_left) + Repeat(b.top, inner_width) + std::string(b.top_right));
  for (const std::string& line : lines) {
    out += '\n';
    out += left;
    Paint(out, prefix, line);
    out += right;
  }
  out += '\n';
  Paint(out, frame_prefix,
        std::string(b.bottom_left) + Repeat(b.bottom, inner_width) + std::string(b.bottom_right));
}

}  // namespace style
