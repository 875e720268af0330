/*
 * Rewrites text so that control characters become visible ones. Both public functions walk the
 * text alike: bytes below 0x80 are judged singly, and others are decoded as UTF-8 first.
 * IsTerminalSafe stops at the first thing TerminalSafe would change, so a change to one walk needs
 * the same change in the other.
 */
#include "base/terminal_safe.h"

#include <utf8proc.h>

#include <cstdint>

namespace base {

namespace {

constexpr std::string_view kReplacement = "\uFFFD";
constexpr std::string_view kEscPicture = "\u241B";
constexpr std::string_view kDelPicture = "\u2421";

// The control picture of a C0 control, U+2400 plus its code, in UTF-8.
void AppendControlPicture(std::string& out, unsigned char c) {
  // The code always falls in the three-byte range of UTF-8. ESC, 0x1B, gives 0x241B and so the
  // bytes E2 90 9B.
  const unsigned code = 0x2400U + c;
  out += static_cast<char>(0xE0U | (code >> 12U));
  out += static_cast<char>(0x80U | ((code >> 6U) & 0x3FU));
  out += static_cast<char>(0x80U | (code & 0x3FU));
}

// The byte length of the valid UTF-8 sequence at pos, 0 when there is none, and its code point.
utf8proc_ssize_t NextCharacter(std::string_view text, size_t pos, utf8proc_int32_t& code) {
  const utf8proc_ssize_t length =
      utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data() + pos),
                       static_cast<utf8proc_ssize_t>(text.size() - pos), &code);
  // utf8proc reports a bad sequence as a negative number. Callers pass a pos inside the text, so 0
  // means invalid and never the end.
  return length < 0 ? 0 : length;
}

bool IsControl(unsigned char c) {
  return (c < 0x20 && c != '\n' && c != '\t') || c == 0x7F;
}

bool IsC1Control(utf8proc_int32_t code) {
  return code >= 0x80 && code <= 0x9F;
}

}  // namespace

bool IsTerminalSafe(std::string_view text) {
  for (size_t pos = 0; pos < text.size();) {
    const auto c = static_cast<unsigned char>(text[pos]);
    if (c < 0x80) {
      if (IsControl(c)) {
        return false;
      }
      ++pos;
      continue;
    }
    utf8proc_int32_t code = 0;
    const utf8proc_ssize_t length = NextCharacter(text, pos, code);
    if (length == 0 || IsC1Control(code)) {
      return false;
    }
    pos += static_cast<size_t>(length);
  }
  return true;
}

std::string TerminalSafe(std::string_view text) {
  if (IsTerminalSafe(text)) {
    return std::string(text);
  }
  std::string out;
  out.reserve(text.size() + 8);
  size_t pos = 0;
  while (pos < text.size()) {
    const auto c = static_cast<unsigned char>(text[pos]);
    if (c < 0x80) {
      // DEL must be tested first: IsControl accepts it as well, and the sum 0x2400 + 0x7F would
      // give U+247F instead of its picture.
      if (c == 0x7F) {
        out += kDelPicture;
      } else if (IsControl(c)) {
        AppendControlPicture(out, c);
      } else {
        out += static_cast<char>(c);
      }
      ++pos;
      continue;
    }
    utf8proc_int32_t code = 0;
    const utf8proc_ssize_t length = NextCharacter(text, pos, code);
    if (length == 0) {
      out += kReplacement;
      // Moves on by one byte, so a good character right after a bad byte is still found. A
      // sequence cut off after two bytes gives two replacements.
      ++pos;
      continue;
    }
    if (IsC1Control(code)) {
      out += kEscPicture;
      // U+009B minus 0x40 is 0x5B, "[", the letter that follows ESC in the 7-bit form.
      out += static_cast<char>(code - 0x40);
    } else {
      out.append(text.substr(pos, static_cast<size_t>(length)));
    }
    pos += static_cast<size_t>(length);
  }
  return out;
}

}  // namespace base
