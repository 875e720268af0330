#include "style/style.h"

#include <algorithm>
#include <vector>

#include "base/strings.h"
#include "base/text_width.h"
#include "style/color.h"

namespace style {

namespace {

constexpr std::string_view kBold = "\x1b[1m";
constexpr std::string_view kReset = "\x1b[0m";

}  // namespace

Style Style::Foreground(std::string_view hex) const {
  Style copy = *this;
  copy.foreground_ = ParseHex(hex);
  return copy;
}

Style Style::Bold(bool on) const {
  Style copy = *this;
  copy.bold_ = on;
  return copy;
}

std::string Style::Render(std::string_view text, ColorProfile profile) const {
  if (text.empty()) {
    return {};
  }
  std::string prefix;
  if (profile != ColorProfile::kNoColor) {
    if (bold_) {
      prefix += kBold;
    }
    if (foreground_) {
      prefix += ForegroundSequence(*foreground_, profile);
    }
  }

  const std::string normalised =
      base::ReplaceAll(base::ReplaceAll(text, "\r\n", "\n"), "\t", "    ");
  const std::vector<std::string_view> lines = base::Split(normalised, "\n");
  std::vector<int> widths;
  widths.reserve(lines.size());
  for (const std::string_view line : lines) {
    widths.push_back(base::DisplayWidth(line));
  }
  const int longest = *std::max_element(widths.begin(), widths.end());

  std::string out;
  out.reserve(normalised.size() + lines.size() * (prefix.size() + kReset.size() + 1));
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) {
      out += '\n';
    }
    // Padding sits inside the styling so a block of lines reads as one even-edged shape.
    std::string line(lines[i]);
    if (lines.size() > 1) {
      line.append(static_cast<size_t>(longest - widths[i]), ' ');
    }
    // Each line carries its own escapes and reset, so a line shown on its own (or after the
    // terminal moved on) keeps its style, and nothing leaks past the newline.
    if (prefix.empty() || line.empty()) {
      out += line;
    } else {
      out += prefix;
      out += line;
      out += kReset;
    }
  }
  return out;
}

}  // namespace style
