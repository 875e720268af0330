#include "base/yaml_scalar.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>

#include "base/strings.h"

namespace base {

namespace {

// Characters that give a plain scalar another meaning when they open it.
constexpr std::string_view kIndicators = "-?:,[]{}#&*!|>'\"%@`";

// Texts some reader resolves to a boolean or null, compared in lower case.
constexpr std::array<std::string_view, 10> kReservedWords = {"y",     "n",  "yes", "no",   "true",
                                                             "false", "on", "off", "null", "~"};
// The length of the longest of them, and of "+.inf".
constexpr size_t kLongestWord = 5;

// One decoded UTF-8 character: its code point and byte length; length 0 for invalid input.
struct Rune {
  char32_t code = 0;
  size_t length = 0;
};

Rune DecodeRune(std::string_view text, size_t pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  size_t length = 0;
  char32_t code = 0;
  if (lead < 0x80) {
    return {lead, 1};
  }
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
    code = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    code = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    code = lead & 0x07;
  } else {
    return {};
  }
  if (pos + length > text.size()) {
    return {};
  }
  for (size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[pos + i]);
    if ((next & 0xC0) != 0x80) {
      return {};
    }
    code = (code << 6) | (next & 0x3F);
  }
  static constexpr std::array<char32_t, 5> kMinimum = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kMinimum[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    return {};
  }
  return {code, length};
}

// Non-ASCII characters a reader takes for a line break or byte-order mark, or refuses as
// unprintable (the C1 controls, U+FFFE, U+FFFF); they are written as escapes.
bool NeedsUnicodeEscape(char32_t code) {
  return (code >= 0x80 && code <= 0x9F) || code == 0x2028 || code == 0x2029 || code == 0xFEFF ||
         code == 0xFFFE || code == 0xFFFF;
}

bool HasOnlyPlainCharacters(std::string_view text) {
  for (size_t pos = 0; pos < text.size();) {
    // Printable ASCII, most of any text, needs no decoding.
    if (text[pos] >= 0x20 && text[pos] < 0x7F) {
      ++pos;
      continue;
    }
    const Rune rune = DecodeRune(text, pos);
    if (rune.length == 0 || rune.code < 0x20 || rune.code == 0x7F ||
        NeedsUnicodeEscape(rune.code)) {
      return false;
    }
    pos += rune.length;
  }
  return true;
}

// Whether every character can stand in a literal block as itself: valid UTF-8 without a control
// character other than line feed and tab, and without a character that needs an escape.
bool HasOnlyLiteralCharacters(std::string_view text) {
  for (size_t pos = 0; pos < text.size();) {
    const Rune rune = DecodeRune(text, pos);
    const bool allowed_control = rune.code == '\n' || rune.code == '\t';
    if (rune.length == 0 || (rune.code < 0x20 && !allowed_control) || rune.code == 0x7F ||
        NeedsUnicodeEscape(rune.code)) {
      return false;
    }
    pos += rune.length;
  }
  return true;
}

bool IsBlankOrTab(char c) {
  return c == ' ' || c == '\t';
}

// Whether a literal block reads back as body, the text without its trailing line feeds.
bool FitsLiteralBlock(std::string_view body) {
  if (body.empty() || !HasOnlyLiteralCharacters(body)) {
    return false;
  }
  bool seen_content = false;
  for (const std::string_view line : Split(body, "\n")) {
    if (line.empty()) {
      continue;
    }
    // A reader takes the block's indentation from its first non-empty line, so leading white
    // space there would be read as indentation and lost.
    if (!seen_content && IsBlankOrTab(line.front())) {
      return false;
    }
    seen_content = true;
    // Trailing white space is content in a literal block, but editors and some emitters strip
    // it, and a line of only blanks can be taken for an empty line.
    if (IsBlankOrTab(line.back())) {
      return false;
    }
  }
  return true;
}

std::string ToLower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return lower;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// A loop of comparisons rather than find_first_not_of, which calls memchr once per character:
// this runs over every value tavrin writes, and over every front-matter value it reads back.
bool OnlyOf(std::string_view text, std::string_view allowed) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [allowed](char c) {
    return std::find(allowed.begin(), allowed.end(), c) != allowed.end();
  });
}

// Whether a YAML 1.1 or 1.2 reader may resolve the plain text to an integer or a float: binary,
// octal and hexadecimal integers with their prefixes; decimal, sexagesimal and float forms made
// of digits, "_", "." and ":"; either with an exponent. A text such as a hexadecimal ID that is
// none of these stays plain.
bool LooksLikeNumber(std::string_view text) {
  if (text.starts_with('+') || text.starts_with('-')) {
    text.remove_prefix(1);
  }
  if (text.size() > 2 && text[0] == '0') {
    const std::string_view digits = text.substr(2);
    if ((text[1] == 'b' && OnlyOf(digits, "01_")) ||
        (text[1] == 'o' && OnlyOf(digits, "01234567_")) ||
        (text[1] == 'x' && OnlyOf(digits, "0123456789abcdefABCDEF_"))) {
      return true;
    }
  }
  const auto e =
      std::find_if(text.begin(), text.end(), [](char c) { return c == 'e' || c == 'E'; });
  const size_t exponent =
      e == text.end() ? std::string_view::npos : static_cast<size_t>(e - text.begin());
  const std::string_view mantissa = text.substr(0, exponent);
  if (!OnlyOf(mantissa, "0123456789_.:") ||
      std::none_of(mantissa.begin(), mantissa.end(), IsDigit)) {
    return false;
  }
  if (exponent == std::string_view::npos) {
    return true;
  }
  std::string_view power = text.substr(exponent + 1);
  if (power.starts_with('+') || power.starts_with('-')) {
    power.remove_prefix(1);
  }
  return OnlyOf(power, "0123456789");
}

// Takes a run of min_count to max_count digits at text[pos...]; false when there are fewer.
bool TakeDigits(std::string_view text, size_t& pos, size_t min_count, size_t max_count) {
  size_t count = 0;
  while (pos < text.size() && count < max_count && IsDigit(text[pos])) {
    ++pos;
    ++count;
  }
  return count >= min_count;
}

// A YAML 1.1 timestamp: a date "YYYY-M-D" alone, or followed by "T", "t" or white space and a
// time of day, which always holds a ":". Text such as "2025-03-14T093015Z" stays a string.
bool LooksLikeTimestamp(std::string_view text) {
  size_t pos = 0;
  if (!TakeDigits(text, pos, 4, 4) || pos >= text.size() || text[pos++] != '-' ||
      !TakeDigits(text, pos, 1, 2) || pos >= text.size() || text[pos++] != '-' ||
      !TakeDigits(text, pos, 1, 2)) {
    return false;
  }
  if (pos == text.size()) {
    return true;
  }
  const char separator = text[pos];
  return (separator == 'T' || separator == 't' || separator == ' ' || separator == '\t') &&
         text.find(':', pos) != std::string_view::npos;
}

// .inf, +.inf and .nan in any case (a leading "-" is already an indicator).
bool IsSpecialFloat(std::string_view text) {
  if (text.size() > std::string_view("+.inf").size()) {
    return false;
  }
  std::string lower = ToLower(text);
  if (!lower.empty() && lower.front() == '+') {
    lower.erase(0, 1);
  }
  return lower == ".inf" || lower == ".nan";
}

// Whether the text holds no ": ", which would start a mapping, and no " #", which would start a
// comment, and only characters a plain scalar may hold; one pass over the printable ASCII that
// makes up most texts.
bool HasOnlyPlainContent(std::string_view text) {
  char previous = '\0';
  for (size_t pos = 0; pos < text.size(); ++pos) {
    const char c = text[pos];
    if (c < 0x20 || c >= 0x7F) {
      return HasOnlyPlainCharacters(text.substr(pos)) &&
             text.find(": ", pos) == std::string_view::npos &&
             text.find(" #", pos) == std::string_view::npos;
    }
    if ((c == ' ' && previous == ':') || (c == '#' && previous == ' ')) {
      return false;
    }
    previous = c;
  }
  return true;
}

bool CanBePlain(std::string_view text) {
  if (!ReadsBackAsPlainText(text)) {
    return false;
  }
  // Every reserved word and special float is five characters or fewer; longer texts, most of
  // what a file holds, need no lower-case copy.
  if (text.size() <= kLongestWord && std::find(kReservedWords.begin(), kReservedWords.end(),
                                               ToLower(text)) != kReservedWords.end()) {
    return false;
  }
  // "=" is YAML 1.1's value key and "<<" its merge key.
  if (text == "=" || text == "<<") {
    return false;
  }
  // A number's digits, or a timestamp's year, come first or after a sign; most texts start
  // with a letter.
  const char first = text.front() == '+' && text.size() > 1 ? text[1] : text.front();
  if (!IsDigit(first) && first != '.' && first != '_' && first != ':') {
    return true;
  }
  return !LooksLikeNumber(text) && !LooksLikeTimestamp(text) &&
         (text.size() > kLongestWord || !IsSpecialFloat(text));
}

}  // namespace

bool ReadsBackAsPlainText(std::string_view text) {
  if (text.empty() || text.front() == ' ' || text.back() == ' ' || text.back() == ':') {
    return false;
  }
  if (kIndicators.find(text.front()) != std::string_view::npos) {
    return false;
  }
  return HasOnlyPlainContent(text);
}

std::string YamlDoubleQuoted(std::string_view text) {
  std::string out = "\"";
  for (size_t pos = 0; pos < text.size();) {
    const Rune rune = DecodeRune(text, pos);
    if (rune.length == 0) {
      // Invalid UTF-8 has no escape that means the same bytes; it is passed through as it is.
      out += text[pos++];
      continue;
    }
    const std::string_view raw = text.substr(pos, rune.length);
    pos += rune.length;
    switch (rune.code) {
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
      case '\0':
        out += "\\0";
        break;
      default:
        if (rune.code < 0x20 || rune.code == 0x7F) {
          out += fmt::format("\\x{:02X}", static_cast<unsigned>(rune.code));
        } else if (NeedsUnicodeEscape(rune.code)) {
          out += fmt::format("\\u{:04X}", static_cast<unsigned>(rune.code));
        } else {
          out += raw;
        }
    }
  }
  out += '"';
  return out;
}

std::string YamlLiteralBlock(std::string_view text, int indent) {
  const std::string_view body = TrimTrailingNewlines(text);
  if (!FitsLiteralBlock(body)) {
    return YamlDoubleQuoted(text);
  }
  // The chomping indicator restores the trailing line feeds: "-" strips them all, none keeps
  // one, "+" keeps every one, written as empty lines after the content.
  const size_t trailing = text.size() - body.size();
  std::string out = trailing == 0 ? "|-" : (trailing == 1 ? "|" : "|+");
  // Content at column 0 would end the block at once and could read as a document marker.
  const std::string pad(static_cast<size_t>(std::max(indent, 1)), ' ');
  for (const std::string_view line : Split(body, "\n")) {
    out += '\n';
    if (!line.empty()) {
      out += pad;
      out += line;
    }
  }
  if (trailing > 1) {
    out.append(trailing - 1, '\n');
  }
  return out;
}

std::string YamlScalar(std::string_view text) {
  return CanBePlain(text) ? std::string(text) : YamlDoubleQuoted(text);
}

void AppendYamlScalar(std::string& out, std::string_view text) {
  if (CanBePlain(text)) {
    out += text;
  } else {
    out += YamlDoubleQuoted(text);
  }
}

bool IsPlainYamlScalar(std::string_view text) {
  return CanBePlain(text);
}

}  // namespace base
