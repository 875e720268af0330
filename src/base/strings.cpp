/*
 * Small text helpers that work on bytes. The trimming functions and Split return views into the
 * caller's text, which must outlive them, while the others return strings of their own.
 */
#include "base/strings.h"

namespace base {

namespace {
constexpr std::string_view kSpace = " \t\r\n\v\f";
}

std::string_view TrimSpace(std::string_view text) {
  const size_t first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) {
    return {};
  }
  const size_t last = text.find_last_not_of(kSpace);
  return text.substr(first, last - first + 1);
}

bool IsBlank(std::string_view text) {
  return TrimSpace(text).empty();
}

std::string Join(const std::vector<std::string>& parts, std::string_view sep) {
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) {
      out += sep;
    }
    out += parts[i];
  }
  return out;
}

std::vector<std::string> BlockLines(std::string_view text) {
  const size_t first = text.find_first_not_of('\n');
  if (first == std::string_view::npos) {
    return {std::string()};
  }
  // At least one other character exists here, so the second search cannot fail. For "\nab\n" first
  // is 1 and the last match is 2, giving a length of 2. Newlines inside the block stay, so
  // "a\n\nb" gives three lines.
  const std::string_view trimmed = text.substr(first, text.find_last_not_of('\n') + 1 - first);
  std::vector<std::string> lines;
  for (const std::string_view line : Split(trimmed, "\n")) {
    lines.emplace_back(line);
  }
  return lines;
}

std::vector<std::string_view> Split(std::string_view text, std::string_view sep) {
  std::vector<std::string_view> pieces;
  size_t start = 0;
  while (true) {
    const size_t at = text.find(sep, start);
    // An empty sep would match at start forever without moving on, so the text is returned whole.
    // Neighbouring separators give empty pieces: "a,,b" split at "," gives "a", "" and "b".
    if (at == std::string_view::npos || sep.empty()) {
      pieces.push_back(text.substr(start));
      return pieces;
    }
    pieces.push_back(text.substr(start, at - start));
    start = at + sep.size();
  }
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  std::string out;
  out.reserve(text.size());
  size_t start = 0;
  // An empty from skips the loop for the same reason and leaves the text unchanged. Inserted text
  // is not searched again: replacing "aa" by "a" in "aaa" gives "aa".
  while (!from.empty()) {
    const size_t at = text.find(from, start);
    if (at == std::string_view::npos) {
      break;
    }
    out.append(text.substr(start, at - start));
    out.append(to);
    start = at + from.size();
  }
  out.append(text.substr(start));
  return out;
}

std::string_view TrimTrailingNewlines(std::string_view text) {
  while (!text.empty() && text.back() == '\n') {
    text.remove_suffix(1);
  }
  return text;
}

std::string Quote(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = "\"";
  for (const char c : text) {
    // Where char is signed, a byte of 0x80 or more is negative and would pass the test for being
    // below 0x20. As unsigned it is copied as it stands, which keeps UTF-8 intact.
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        if (byte < 0x20 || byte == 0x7f) {
          out += "\\x";
          // The high half comes first: byte 0x1b gives "1" and then "b".
          out += kHex[byte >> 4];
          out += kHex[byte & 0xf];
        } else {
          out += c;
        }
    }
  }
  out += '"';
  return out;
}

}  // namespace base
