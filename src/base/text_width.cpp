#include "base/text_width.h"

#include <utf8proc.h>

#include <algorithm>
#include <cstdint>
#include <optional>

namespace base {

namespace {

constexpr char kEsc = '\x1b';
constexpr char kBel = '\x07';
constexpr int32_t kVariationSelector16 = 0xFE0F;

// Steps through text one grapheme cluster at a time, passing over escape sequences. An escape
// sequence or an invalid byte ends the cluster in progress; each invalid byte is a cluster of
// its own, one cell wide, as terminals show a replacement character for it.
class ClusterWalker {
 public:
  explicit ClusterWalker(std::string_view text) : text_(text) {}

  // Moves over the next cluster; false when only escape sequences (or nothing) remain.
  bool Next() {
    while (pos_ < text_.size() && text_[pos_] == kEsc) {
      pos_ += EscapeLength(text_, pos_);
    }
    if (pos_ >= text_.size()) {
      return false;
    }
    int32_t first = 0;
    const utf8proc_ssize_t first_len = Decode(pos_, &first);
    if (first_len <= 0) {
      ++pos_;
      width_ = 1;
      return true;
    }
    pos_ += static_cast<size_t>(first_len);
    int width = utf8proc_charwidth(first);
    bool emoji_presentation = false;
    int regional_indicators = IsRegionalIndicator(first) ? 1 : 0;
    utf8proc_int32_t state = 0;
    int32_t prev = first;
    while (pos_ < text_.size() && text_[pos_] != kEsc) {
      int32_t next = 0;
      const utf8proc_ssize_t len = Decode(pos_, &next);
      if (len <= 0 || utf8proc_grapheme_break_stateful(prev, next, &state)) {
        break;
      }
      width = std::max(width, utf8proc_charwidth(next));
      emoji_presentation = emoji_presentation || next == kVariationSelector16;
      regional_indicators += IsRegionalIndicator(next) ? 1 : 0;
      prev = next;
      pos_ += static_cast<size_t>(len);
    }
    // Terminals draw an emoji presentation sequence ("❤️", "1️⃣") and a flag (a pair of
    // regional indicators) two cells wide although each code point on its own is narrow.
    if (emoji_presentation || regional_indicators >= 2) {
      width = std::max(width, 2);
    }
    width_ = width;
    return true;
  }

  // Byte offset just past the cluster Next moved over.
  size_t end() const { return pos_; }
  // Cells of the cluster Next moved over.
  int width() const { return width_; }

 private:
  utf8proc_ssize_t Decode(size_t at, int32_t* cp) const {
    return utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text_.data() + at),
                            static_cast<utf8proc_ssize_t>(text_.size() - at), cp);
  }

  static bool IsRegionalIndicator(int32_t cp) {
    return utf8proc_get_property(cp)->boundclass == UTF8PROC_BOUNDCLASS_REGIONAL_INDICATOR;
  }

  std::string_view text_;
  size_t pos_ = 0;
  int width_ = 0;
};

}  // namespace

size_t EscapeLength(std::string_view text, size_t pos) {
  const size_t size = text.size();
  if (pos + 1 >= size) {
    return 1;
  }
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const char kind = text[pos + 1];
  if (kind == '[') {
    // CSI: parameter bytes 0x30-0x3F, intermediate bytes 0x20-0x2F, one final byte 0x40-0x7E.
    size_t i = pos + 2;
    while (i < size && byte(i) >= 0x20 && byte(i) <= 0x3F) {
      ++i;
    }
    while (i < size && byte(i) >= 0x20 && byte(i) <= 0x2F) {
      ++i;
    }
    if (i < size && byte(i) >= 0x40 && byte(i) <= 0x7E) {
      ++i;
    }
    return i - pos;
  }
  if (kind == ']' || kind == 'P' || kind == '_' || kind == '^' || kind == 'X') {
    // OSC, DCS, APC, PM and SOS carry a string ended by BEL or ST ("\33\\"); terminals accept
    // BEL for all of them, which is how hyperlinks and titles are usually written.
    for (size_t i = pos + 2; i < size; ++i) {
      if (text[i] == kBel) {
        return i + 1 - pos;
      }
      if (text[i] == kEsc && i + 1 < size && text[i + 1] == '\\') {
        return i + 2 - pos;
      }
    }
    return size - pos;
  }
  // Two-byte sequences (ESC 7, ESC =, charset selections' first byte ...) end on a printable
  // ASCII byte; anything else after ESC is not part of it, so a following UTF-8 character is
  // still measured.
  return (byte(pos + 1) >= 0x20 && byte(pos + 1) <= 0x7E) ? 2 : 1;
}

namespace {

// The width of text made only of printable ASCII and escape sequences, where every byte outside
// the sequences is one cell and no byte can join a cluster with its neighbour; nullopt as soon as
// another byte shows up. Most of what the program measures is such text, and this skips the
// grapheme machinery for it.
std::optional<int> AsciiWidth(std::string_view text) {
  int width = 0;
  for (size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte == kEsc) {
      i += EscapeLength(text, i);
    } else if (byte >= 0x20 && byte <= 0x7E) {
      ++width;
      ++i;
    } else {
      return std::nullopt;
    }
  }
  return width;
}

}  // namespace

int DisplayWidth(std::string_view text) {
  if (const std::optional<int> ascii = AsciiWidth(text)) {
    return *ascii;
  }
  ClusterWalker walker(text);
  int total = 0;
  while (walker.Next()) {
    total += walker.width();
  }
  return total;
}

size_t NextGraphemeBoundary(std::string_view text, size_t pos) {
  if (pos >= text.size()) {
    return text.size();
  }
  const auto decode = [&](size_t at, int32_t* cp) {
    return utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data() + at),
                            static_cast<utf8proc_ssize_t>(text.size() - at), cp);
  };
  int32_t prev = 0;
  const utf8proc_ssize_t first_len = decode(pos, &prev);
  if (first_len <= 0) {
    return pos + 1;
  }
  pos += static_cast<size_t>(first_len);
  utf8proc_int32_t state = 0;
  while (pos < text.size()) {
    int32_t next = 0;
    const utf8proc_ssize_t len = decode(pos, &next);
    if (len <= 0 || utf8proc_grapheme_break_stateful(prev, next, &state)) {
      break;
    }
    prev = next;
    pos += static_cast<size_t>(len);
  }
  return pos;
}

size_t PrevGraphemeBoundary(std::string_view text, size_t pos) {
  pos = std::min(pos, text.size());
  // Where a cluster starts depends on everything before it (a run of regional indicators pairs
  // up from its first one), so the clusters are counted forward from the start.
  size_t boundary = 0;
  for (size_t next = 0; next < pos; next = NextGraphemeBoundary(text, next)) {
    boundary = next;
  }
  return boundary;
}

std::string_view CutToWidth(std::string_view text, int max_cells) {
  ClusterWalker walker(text);
  int total = 0;
  size_t kept = 0;
  while (walker.Next()) {
    if (total + walker.width() > max_cells) {
      return text.substr(0, kept);
    }
    total += walker.width();
    kept = walker.end();
  }
  return text;
}

}  // namespace base
