/*
 * Plain byte scans, with no Markdown parser behind them, that quote, escape or measure text before
 * it goes into a Markdown document. The functions share no state and return a new string or a
 * count, so they can be called in whatever order suits. Escaping splits the text at line feeds,
 * skips a line's indent and puts what remains to the predicates in the unnamed namespace, which
 * judge that one line without its neighbours.
 */
#include "handoff/markdown_text.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>

namespace handoff {

namespace {

bool IsBlankChar(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

bool IsControl(char c) {
  // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass as below 0x20
  // without this cast.
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7f;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
           // Only the text is lowered, so the prefix has to be given in lower case. The cast is
           // needed because tolower is undefined for negative values.
           return std::tolower(static_cast<unsigned char>(a)) == b;
         });
}

// HTML blocks that run until their own end marker rather than to the next blank line, and so
// could swallow the rest of the document: comments, declarations, processing instructions and
// the raw-text elements.
bool OpensLongHTMLBlock(std::string_view text) {
  if (text.size() < 2 || text[0] != '<') {
    return false;
  }
  if (text[1] == '!' || text[1] == '?') {
    return true;
  }
  static constexpr std::array<std::string_view, 4> kRawTags = {"script", "pre", "style",
                                                               "textarea"};
  const std::string_view name = text.substr(1);
  return std::any_of(kRawTags.begin(), kRawTags.end(), [name](std::string_view tag) {
    if (!StartsWithNoCase(name, tag)) {
      return false;
    }
    // The tag name has to end here: "<pre>" and "<pre class" match, "<present>" does not. The size
    // test comes first so that the index stays inside name.
    return name.size() == tag.size() || name[tag.size()] == '>' || IsBlankChar(name[tag.size()]);
  });
}

// A line of only "=" or only "-" (blanks after them allowed) turns the paragraph above it into a
// heading.
bool IsSetextUnderline(std::string_view text) {
  // Needs non-empty text, since front() of an empty view is undefined.
  const char c = text.front();
  if (c != '=' && c != '-') {
    return false;
  }
  const size_t end = text.find_first_not_of(c);
  // "---  " leaves only blanks from index 3 and counts; "- item" leaves a letter after index 1 and
  // stays a list item.
  return end == std::string_view::npos ||
         std::all_of(text.begin() + static_cast<std::ptrdiff_t>(end), text.end(), IsBlankChar);
}

bool NeedsEscape(std::string_view text) {
  return text.front() == '#' || text.starts_with("```") || text.starts_with("~~~") ||
         OpensLongHTMLBlock(text) || IsSetextUnderline(text);
}

}  // namespace

std::string InlineCode(std::string_view text) {
  size_t longest = 0;
  size_t run = 0;
  for (const char c : text) {
    // For "a``b`" the run goes 0, 1, 2, 0, 1, so longest is 2 and the fence gets three backquotes.
    run = c == '`' ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  if (longest == 0) {
    return fmt::format("`{}`", text);
  }
  const std::string fence(longest + 1, '`');
  // A blank on each side keeps a backquote at either end from joining the fence; Markdown
  // strips exactly one blank on each side.
  const bool pad = text.starts_with('`') || text.ends_with('`');
  return fmt::format("{0}{1}{2}{1}{0}", fence, pad ? " " : "", text);
}

std::string PrintablePath(std::string_view path) {
  // Quotes and backslashes alone do not cause quoting; once a control character does, they are
  // escaped as well, so that they cannot be taken for the closing quote or an escape.
  if (std::none_of(path.begin(), path.end(), IsControl)) {
    return std::string(path);
  }
  std::string quoted = "\"";
  for (const char c : path) {
    switch (c) {
      case '\a':
        quoted += "\\a";
        break;
      case '\b':
        quoted += "\\b";
        break;
      case '\t':
        quoted += "\\t";
        break;
      case '\n':
        quoted += "\\n";
        break;
      case '\v':
        quoted += "\\v";
        break;
      case '\f':
        quoted += "\\f";
        break;
      case '\r':
        quoted += "\\r";
        break;
      case '"':
        quoted += "\\\"";
        break;
      case '\\':
        quoted += "\\\\";
        break;
      default:
        if (IsControl(c)) {
          // Three digits are written even for small values, so a digit that follows in the path
          // cannot be read as part of the escape: byte 1 before "7" becomes "\0017".
          quoted += fmt::format("\\{:03o}", static_cast<unsigned char>(c));
        } else {
          quoted += c;
        }
    }
  }
  quoted += '"';
  return quoted;
}

std::string EscapeBlockStarts(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t start = 0;
  bool first = true;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      end = text.size();
    }
    const std::string_view line = text.substr(start, end - start);
    const size_t indent = line.find_first_not_of(" \t");
    // The npos test must come before substr, which throws for a start past the end; it also means
    // that NeedsEscape gets at least one character.
    if (!first && indent != std::string_view::npos && NeedsEscape(line.substr(indent))) {
      out.append(line.substr(0, indent));
      out += '\\';
      out.append(line.substr(indent));
    } else {
      out.append(line);
    }
    if (end == text.size()) {
      break;
    }
    out += '\n';
    start = end + 1;
    first = false;
  }
  return out;
}

size_t FenceCloserLength(std::string_view line) {
  const size_t indent = line.find_first_not_of(" \t");
  if (indent == std::string_view::npos || line[indent] != '`') {
    return 0;
  }
  // A line that ends in backquotes gives npos, which min turns into the line's size: "  ````" has
  // indent 2 and end 6, so length 4.
  const size_t end = std::min(line.find_first_not_of('`', indent), line.size());
  const size_t length = end - indent;
  if (length < 3 ||
      !std::all_of(line.begin() + static_cast<std::ptrdiff_t>(end), line.end(), IsBlankChar)) {
    return 0;
  }
  return length;
}

std::string SingleLine(std::string_view text) {
  std::string line(text);
  // Characters are swapped one for one, so the length stays the same and a CR LF pair becomes two
  // blanks.
  std::replace_if(
      line.begin(), line.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
  return line;
}

}  // namespace handoff
