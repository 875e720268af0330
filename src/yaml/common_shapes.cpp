#include "yaml/common_shapes.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

namespace yaml {

namespace {

// libyaml allows a key of up to 1,024 characters before its ':'; longer ones are left to it.
constexpr std::size_t kMaxKeyBytes = 1000;

// Bytes read as they are: printable ASCII, tab, line feed, and the bytes of multi-byte
// characters except the lead bytes of the few characters libyaml treats apart.
constexpr std::array<bool, 256> kOrdinaryBytes = [] {
  std::array<bool, 256> ordinary{};
  for (int c = 0x20; c < 0x7F; ++c) {
    ordinary[c] = true;
  }
  for (int c = 0x80; c < 0x100; ++c) {
    ordinary[c] = c != 0xC2 && c != 0xE2 && c != 0xEF;
  }
  ordinary['\t'] = true;
  ordinary['\n'] = true;
  return ordinary;
}();

// Whether the eight bytes of word are all printable ASCII: none below 0x20, none 0x7F or above.
bool AllPrintableAscii(std::uint64_t word) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
  constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
  return ((word | (word - 0x20 * kOnes) | (word + kOnes)) & kHighBits) == 0;
}

// Whether valid UTF-8 text holds only characters libyaml reads as ordinary text: no control
// character but tab and line feed (so no carriage return), no C1 control or next-line
// character, no line or paragraph separator, no byte-order mark, no U+FFFE or U+FFFF.
bool HasOnlyOrdinaryCharacters(std::string_view text) {
  const auto byte = [&](std::size_t i) {
    return i < text.size() ? static_cast<unsigned char>(text[i]) : 0U;
  };
  std::size_t i = 0;
  while (i < text.size()) {
    std::uint64_t word = 0;
    if (i + sizeof word <= text.size()) {
      std::memcpy(&word, text.data() + i, sizeof word);
      if (AllPrintableAscii(word)) {
        i += sizeof word;
        continue;
      }
    }
    const unsigned char c = byte(i++);
    if (kOrdinaryBytes[c]) {
      continue;
    }
    const bool ordinary =
        (c == 0xC2 && byte(i) >= 0xA0) ||
        (c == 0xE2 && !(byte(i) == 0x80 && byte(i + 1) >= 0xA8 && byte(i + 1) <= 0xA9)) ||
        (c == 0xEF && !(byte(i) == 0xBB && byte(i + 1) == 0xBF) &&
         !(byte(i) == 0xBF && byte(i + 1) >= 0xBE));
    if (!ordinary) {
      return false;
    }
  }
  return true;
}

// The characters a plain scalar's scan stops at to look closer: those that may end it, and a
// tab; in flow context the flow indicators too.
constexpr std::array<bool, 256> PlainStops(bool flow) {
  std::array<bool, 256> stops{};
  for (const char c : std::string_view(" \t\n#:")) {
    stops[static_cast<unsigned char>(c)] = true;
  }
  if (flow) {
    for (const char c : std::string_view(",[]{}")) {
      stops[static_cast<unsigned char>(c)] = true;
    }
  }
  return stops;
}
constexpr std::array<bool, 256> kBlockPlainStops = PlainStops(false);
constexpr std::array<bool, 256> kFlowPlainStops = PlainStops(true);

// Characters that cannot open a plain scalar ('-' can, before a character that is not blank).
bool IsIndicator(char c) {
  switch (c) {
    case '-':
    case '?':
    case ':':
    case ',':
    case '[':
    case ']':
    case '{':
    case '}':
    case '#':
    case '&':
    case '*':
    case '!':
    case '|':
    case '>':
    case '\'':
    case '"':
    case '%':
    case '@':
    case '`':
      return true;
    default:
      return false;
  }
}

bool IsFlowIndicator(char c) {
  return c == ',' || c == '[' || c == ']' || c == '{' || c == '}';
}

// A blank or the end of a line or of the text ('\0' stands for the end: the text has no NUL).
bool IsBlankOrEnd(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\0';
}

int HexValue(char c) {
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

void AppendUtf8(std::string& out, std::uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

struct Scalar {
  std::string_view text;
  bool plain = false;
  int line = 0;
};

// A recursive descent over the shapes, one node after the other, that gives up at the first
// thing it does not know. It hands each event to handler as it goes, or to nobody: a first
// reading without a handler finds whether the text is all of these shapes, so that a reading
// with one never gives up halfway (holding the events instead would cost more than reading
// twice, in the memory a thousand todos take). Every node function starts at the node's first
// character and returns at the first character of the next line with content, or at the end.
class Reader {
 public:
  Reader(std::string_view text, std::size_t max_depth, EventHandler* handler)
      : text_(text), max_depth_(max_depth), handler_(handler) {}

  bool Read() {
    if (!SkipBlankLines()) {
      return false;
    }
    return AtEnd() || (BlockNode(-1) && AtEnd());
  }

 private:
  // A node in block context: a sequence, a mapping, or a single value. block_indent is the
  // column of the block collection around it (-1 at the top).
  bool BlockNode(int block_indent) {
    const int column = Column();
    if (AtSequenceEntry()) {
      return Sequence(column);
    }
    if (std::optional<Scalar> key = Key()) {
      return Mapping(column, *key);
    }
    return Value(block_indent);
  }

  // The entries of a block sequence whose dashes stand in column.
  bool Sequence(int column) {
    if (!Open(Kind::kSequence)) {
      return false;
    }
    do {
      const int entry_line = line_;
      ++pos_;
      if (!SkipSpaces()) {
        return false;
      }
      if (AtLineEnd()) {
        if (!EndLine()) {
          return false;
        }
        if (!AtEnd() && Column() > column) {
          if (!BlockNode(column)) {
            return false;
          }
        } else {
          Empty(entry_line);
        }
      } else if (!BlockNode(column)) {
        return false;
      }
      if (!AtEnd() && Column() > column) {
        return false;
      }
    } while (!AtEnd() && Column() == column && AtSequenceEntry());
    Close();
    return true;
  }

  // The pairs of a block mapping whose keys stand in column, the first already read.
  bool Mapping(int column, Scalar key) {
    if (!Open(Kind::kMapping)) {
      return false;
    }
    while (true) {
      Push(key);
      if (!SkipSpaces()) {
        return false;
      }
      if (AtLineEnd()) {
        if (!EndLine()) {
          return false;
        }
        if (!AtEnd() && Column() > column) {
          if (!BlockNode(column)) {
            return false;
          }
        } else if (!AtEnd() && Column() == column && AtSequenceEntry()) {
          // A sequence under a key may stand in the key's own column.
          if (!Sequence(column)) {
            return false;
          }
        } else {
          Empty(key.line);
        }
      } else if (AtSequenceEntry() || !Value(column)) {
        return false;
      }
      if (AtEnd() || Column() < column) {
        break;
      }
      std::optional<Scalar> next = Column() == column ? Key() : std::nullopt;
      if (!next) {
        return false;
      }
      key = *next;
    }
    Close();
    return true;
  }

  // A key and its ':' on the current line, or nothing with the position unchanged.
  std::optional<Scalar> Key() {
    const std::size_t start = pos_;
    Scalar key;
    const bool read = Peek() == '"'    ? DoubleQuoted(key)
                      : Peek() == '\'' ? SingleQuoted(key)
                                       : Plain(false, key);
    if (read) {
      while (Peek() == ' ') {
        ++pos_;
      }
      if (Peek() == ':' && IsBlankOrEnd(PeekAt(1)) && pos_ - start <= kMaxKeyBytes) {
        ++pos_;
        return key;
      }
    }
    pos_ = start;
    return std::nullopt;
  }

  // A scalar or flow collection that ends its line (but for a comment).
  bool Value(int block_indent) {
    Scalar scalar;
    switch (Peek()) {
      case '|':
        return Literal(block_indent);
      case '[':
      case '{':
        return Flow() && EndLine();
      case '"':
        return DoubleQuoted(scalar) && Push(scalar) && EndLine();
      case '\'':
        return SingleQuoted(scalar) && Push(scalar) && EndLine();
      default:
        break;
    }
    if (!Plain(false, scalar) || !Push(scalar) || !EndLine()) {
      return false;
    }
    // libyaml carries a plain scalar on to a next line indented deeper than its collection.
    return ended_in_comment_ || AtEnd() || Column() <= block_indent;
  }

  // A flow sequence or mapping, closed on the line it opens.
  bool Flow() {
    const bool mapping = Peek() == '{';
    const char close = mapping ? '}' : ']';
    if (!Open(mapping ? Kind::kMapping : Kind::kSequence)) {
      return false;
    }
    ++pos_;
    if (!SkipSpaces()) {
      return false;
    }
    while (Peek() != close) {
      if (!(mapping ? FlowPair() : FlowNode()) || !SkipSpaces()) {
        return false;
      }
      if (Peek() == ',') {
        ++pos_;
        if (!SkipSpaces()) {
          return false;
        }
      } else if (Peek() != close) {
        return false;
      }
    }
    ++pos_;
    Close();
    return true;
  }

  bool FlowPair() {
    Scalar key;
    const bool read = Peek() == '"'    ? DoubleQuoted(key)
                      : Peek() == '\'' ? SingleQuoted(key)
                                       : Plain(true, key);
    if (!read || !Push(key) || !SkipSpaces() || Peek() != ':') {
      return false;
    }
    const char after = PeekAt(1);
    if (after != ' ' && after != ',' && after != '}') {
      return false;
    }
    ++pos_;
    if (!SkipSpaces()) {
      return false;
    }
    if (Peek() == ',' || Peek() == '}') {
      Empty(line_);
      return true;
    }
    return FlowNode();
  }

  bool FlowNode() {
    if (Peek() == '[' || Peek() == '{') {
      return Flow();
    }
    Scalar scalar;
    const bool read = Peek() == '"'    ? DoubleQuoted(scalar)
                      : Peek() == '\'' ? SingleQuoted(scalar)
                                       : Plain(true, scalar);
    return read && Push(scalar);
  }

  // A plain scalar on the current line, ending before ": ", a ':' at the end of the line, " #",
  // the line's end and, in flow context, a flow indicator. Gives up on a tab in it and on ':'
  // before a flow indicator, which libyaml versions read differently.
  bool Plain(bool flow, Scalar& scalar) {
    const char first = Peek();
    if (IsBlankOrEnd(first) || (IsIndicator(first) && (first != '-' || IsBlankOrEnd(PeekAt(1)) ||
                                                       (flow && IsFlowIndicator(PeekAt(1)))))) {
      return false;
    }
    const std::array<bool, 256>& stops = flow ? kFlowPlainStops : kBlockPlainStops;
    const std::size_t start = pos_;
    std::size_t end = pos_;
    while (true) {
      const std::size_t run = pos_;
      while (pos_ < text_.size() && !stops[static_cast<unsigned char>(text_[pos_])]) {
        ++pos_;
      }
      end = pos_ > run ? pos_ : end;
      const char c = Peek();
      if (c == ' ') {
        ++pos_;
        continue;
      }
      if (c == '\n' || AtEnd() || (c == '#' && text_[pos_ - 1] == ' ')) {
        break;
      }
      if (c == '\t') {
        return false;
      }
      if (c == ':') {
        const char after = PeekAt(1);
        if (IsBlankOrEnd(after)) {
          break;
        }
        if (flow && (IsFlowIndicator(after) || after == '?')) {
          return false;
        }
      } else if (flow && IsFlowIndicator(c)) {
        break;
      }
      ++pos_;
      end = pos_;
    }
    pos_ = end;
    scalar = {text_.substr(start, end - start), true, line_};
    return true;
  }

  bool SingleQuoted(Scalar& scalar) {
    scalar = {{}, false, line_};
    const std::size_t start = ++pos_;
    std::size_t run = start;
    bool decoded = false;
    while (true) {
      const char c = Peek();
      if (c == '\n' || AtEnd()) {
        return false;
      }
      if (c == '\'') {
        if (PeekAt(1) != '\'') {
          break;
        }
        if (!decoded) {
          scratch_.clear();
          decoded = true;
        }
        scratch_.append(text_.substr(run, pos_ + 1 - run));
        pos_ += 2;
        run = pos_;
        continue;
      }
      ++pos_;
    }
    scalar.text = Finish(decoded, start, run);
    ++pos_;
    return true;
  }

  bool DoubleQuoted(Scalar& scalar) {
    scalar = {{}, false, line_};
    const std::size_t start = ++pos_;
    std::size_t run = start;
    bool decoded = false;
    while (true) {
      const char c = Peek();
      if (c == '\n' || AtEnd()) {
        return false;
      }
      if (c == '"') {
        break;
      }
      if (c == '\\') {
        if (!decoded) {
          scratch_.clear();
          decoded = true;
        }
        scratch_.append(text_.substr(run, pos_ - run));
        if (!Escape(scratch_)) {
          return false;
        }
        run = pos_;
        continue;
      }
      ++pos_;
    }
    scalar.text = Finish(decoded, start, run);
    ++pos_;
    return true;
  }

  // The text of a quoted scalar that ends at pos_: the text itself, or what was decoded of it
  // with the rest from run on.
  std::string_view Finish(bool decoded, std::size_t start, std::size_t run) {
    if (!decoded) {
      return text_.substr(start, pos_ - start);
    }
    scratch_.append(text_.substr(run, pos_ - run));
    return scratch_;
  }

  // The escape at pos_ into out, as libyaml decodes it.
  bool Escape(std::string& out) {
    const char c = PeekAt(1);
    pos_ += 2;
    int digits = 0;
    switch (c) {
      case '0':
        out += '\0';
        return true;
      case 'a':
        out += '\a';
        return true;
      case 'b':
        out += '\b';
        return true;
      case 't':
      case '\t':
        out += '\t';
        return true;
      case 'n':
        out += '\n';
        return true;
      case 'v':
        out += '\v';
        return true;
      case 'f':
        out += '\f';
        return true;
      case 'r':
        out += '\r';
        return true;
      case 'e':
        out += '\x1B';
        return true;
      case ' ':
      case '"':
      case '/':
      case '\\':
        out += c;
        return true;
      case 'N':
        AppendUtf8(out, 0x85);
        return true;
      case '_':
        AppendUtf8(out, 0xA0);
        return true;
      case 'L':
        AppendUtf8(out, 0x2028);
        return true;
      case 'P':
        AppendUtf8(out, 0x2029);
        return true;
      case 'x':
        digits = 2;
        break;
      case 'u':
        digits = 4;
        break;
      case 'U':
        digits = 8;
        break;
      default:
        return false;
    }
    std::uint32_t code = 0;
    for (int i = 0; i < digits; ++i) {
      const int value = HexValue(Peek());
      if (value < 0) {
        return false;
      }
      code = code * 16 + static_cast<std::uint32_t>(value);
      ++pos_;
    }
    if ((code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) {
      return false;
    }
    AppendUtf8(out, code);
    return true;
  }

  // A literal block scalar ("|", "|-" or "|+") and its lines.
  bool Literal(int block_indent) {
    const int line = line_;
    ++pos_;
    const char chomping = Peek() == '-' || Peek() == '+' ? text_[pos_++] : ' ';
    if (Peek() >= '0' && Peek() <= '9') {
      return false;
    }
    if (!SkipSpaces() || !SkipComment() || AtEnd()) {
      return false;
    }
    NewLine();
    // Blank lines before the first line of text, whose spaces count for the indentation too.
    std::string& text = scratch_;
    text.clear();
    int indent = std::max(block_indent + 1, 1);
    while (true) {
      while (Peek() == ' ') {
        ++pos_;
      }
      indent = std::max(indent, Column());
      if (Peek() == '\t' || AtEnd()) {
        return false;
      }
      if (Peek() != '\n') {
        break;
      }
      text += '\n';
      NewLine();
    }
    if (Column() < indent) {
      return false;
    }
    pos_ = line_start_ + static_cast<std::size_t>(indent);
    bool line_break = false;
    std::size_t breaks = 0;
    while (!AtEnd() && Column() == indent) {
      text.append(line_break ? 1 : 0, '\n').append(breaks, '\n');
      const std::size_t end = std::min(text_.find('\n', pos_), text_.size());
      text.append(text_.substr(pos_, end - pos_));
      pos_ = end;
      line_break = !AtEnd();
      breaks = 0;
      if (!line_break) {
        break;
      }
      NewLine();
      while (true) {
        while (Column() < indent && Peek() == ' ') {
          ++pos_;
        }
        if (Column() < indent && Peek() == '\t') {
          return false;
        }
        if (Peek() != '\n') {
          break;
        }
        ++breaks;
        NewLine();
      }
    }
    if (chomping != '-') {
      text.append(line_break ? 1 : 0, '\n');
    }
    if (chomping == '+') {
      text.append(breaks, '\n');
    }
    Push({text, false, line});
    if (AtEnd()) {
      return true;
    }
    // The line that ends the block, less indented, is read again from its start.
    pos_ = line_start_;
    return SkipBlankLines();
  }

  bool Open(Kind kind) {
    if (depth_ >= max_depth_) {
      return false;
    }
    ++depth_;
    if (handler_ != nullptr) {
      handler_->Start(kind, line_, {});
    }
    return true;
  }

  void Close() {
    --depth_;
    if (handler_ != nullptr) {
      handler_->End();
    }
  }

  bool Push(const Scalar& scalar) {
    if (handler_ != nullptr) {
      handler_->Scalar(scalar.text, scalar.plain, scalar.line, {});
    }
    return true;
  }

  // The null a missing node stands for.
  void Empty(int line) { Push({{}, true, line}); }

  // Past the rest of a line after its last node, spaces and a comment at most, and the blank
  // and comment lines after it.
  bool EndLine() {
    if (!SkipSpaces()) {
      return false;
    }
    const bool comment = Peek() == '#';
    if (!SkipComment()) {
      return false;
    }
    comment_line_ = false;
    if (!AtEnd()) {
      NewLine();
      if (!SkipBlankLines()) {
        return false;
      }
    }
    ended_in_comment_ = comment || comment_line_;
    return true;
  }

  // From the start of a line past blank and comment lines, to the first character of the next
  // line with content or the end. Gives up on a tab in indentation and on a document marker.
  bool SkipBlankLines() {
    comment_line_ = false;
    while (true) {
      while (Peek() == ' ') {
        ++pos_;
      }
      if (Peek() == '#') {
        comment_line_ = true;
        SkipToLineEnd();
      } else if (Peek() != '\n') {
        return AtEnd() || (Peek() != '\t' && !AtDocumentMarker());
      }
      if (AtEnd()) {
        return true;
      }
      NewLine();
    }
  }

  // Past a comment that follows a space, to the end of the line; false when anything else is
  // left on the line.
  bool SkipComment() {
    if (Peek() == '#' && text_[pos_ - 1] == ' ') {
      SkipToLineEnd();
    }
    return Peek() == '\n' || AtEnd();
  }

  // Spaces; false at a tab, which libyaml reads differently in different places.
  bool SkipSpaces() {
    while (Peek() == ' ') {
      ++pos_;
    }
    return Peek() != '\t';
  }

  void SkipToLineEnd() { pos_ = std::min(text_.find('\n', pos_), text_.size()); }

  void NewLine() {
    ++pos_;
    ++line_;
    line_start_ = pos_;
  }

  bool AtSequenceEntry() const { return Peek() == '-' && IsBlankOrEnd(PeekAt(1)); }

  bool AtDocumentMarker() const {
    const std::string_view rest = text_.substr(pos_);
    return Column() == 0 && (rest.starts_with("---") || rest.starts_with("...")) &&
           IsBlankOrEnd(PeekAt(3));
  }

  bool AtLineEnd() const { return Peek() == '\n' || Peek() == '#' || AtEnd(); }
  bool AtEnd() const { return pos_ >= text_.size(); }
  char Peek() const { return PeekAt(0); }
  char PeekAt(std::size_t ahead) const {
    return pos_ + ahead < text_.size() ? text_[pos_ + ahead] : '\0';
  }
  int Column() const { return static_cast<int>(pos_ - line_start_); }

  std::string_view text_;
  std::size_t max_depth_;
  std::size_t pos_ = 0;
  std::size_t line_start_ = 0;
  int line_ = 1;
  std::size_t depth_ = 0;
  // Whether the line of the last node ended in a comment, or a comment line came before the
  // next line with content: either ends a plain scalar.
  bool ended_in_comment_ = false;
  bool comment_line_ = false;
  EventHandler* handler_;
  // The text of the last scalar that differs from its spelling: escapes or a literal block.
  std::string scratch_;
};

}  // namespace

bool ReadCommonShapes(std::string_view text, std::size_t max_depth, EventHandler& handler) {
  if (!HasOnlyOrdinaryCharacters(text)) {
    return false;
  }
  if (!Reader(text, max_depth, nullptr).Read()) {
    return false;
  }
  Reader(text, max_depth, &handler).Read();
  return true;
}

}  // namespace yaml
