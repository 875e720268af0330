#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace base {

// Surrounding white space (space, tab, CR, LF, VT, FF) removed.
// The value of a hexadecimal digit in either case; -1 for any other character.
constexpr int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  return -1;
}

std::string_view TrimSpace(std::string_view text);
bool IsBlank(std::string_view text);
// Splits on every occurrence of sep; an empty text gives one empty piece.
std::vector<std::string_view> Split(std::string_view text, std::string_view sep);
// The parts with sep between each two.
std::string Join(const std::vector<std::string>& parts, std::string_view sep);
// The lines of a block of text once its leading and trailing "\n" are removed; one empty line
// when nothing is left.
std::vector<std::string> BlockLines(std::string_view text);
// Every occurrence of from replaced by to.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);
// Text with every trailing "\n" removed.
std::string_view TrimTrailingNewlines(std::string_view text);
// text in double quotes with backslash escapes, as a %q format shows it.
std::string Quote(std::string_view text);

}  // namespace base
