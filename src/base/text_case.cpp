/*
 * Lowers text one character at a time: ASCII by arithmetic, other characters through utf8proc, and
 * invalid bytes by copying. The optional offsets grow in step with the output, because a character
 * and its lower case may differ in byte length.
 */
#include "base/text_case.h"

#include <utf8proc.h>

#include <cstdint>

namespace base {

std::string ToLower(std::string_view text, std::vector<size_t>* offsets) {
  std::string lower;
  lower.reserve(text.size());
  if (offsets != nullptr) {
    offsets->clear();
    offsets->reserve(text.size() + 1);
  }
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t start = pos;
    const auto byte = static_cast<unsigned char>(text[pos]);
    if (byte < 0x80) {
      // ASCII, nearly every byte of a journal, needs no table lookup.
      lower += static_cast<char>(byte >= 'A' && byte <= 'Z' ? byte - 'A' + 'a' : byte);
      ++pos;
    } else {
      int32_t code_point = 0;
      const utf8proc_ssize_t length =
          utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data() + pos),
                           static_cast<utf8proc_ssize_t>(text.size() - pos), &code_point);
      // Steps over a single byte, so decoding resumes at the next one.
      if (length <= 0) {
        lower += text[pos];
        ++pos;
      } else {
        // Four bytes is the longest UTF-8 sequence.
        utf8proc_uint8_t encoded[4];
        const utf8proc_ssize_t written =
            utf8proc_encode_char(utf8proc_tolower(code_point), encoded);
        lower.append(reinterpret_cast<const char*>(encoded), static_cast<size_t>(written));
        pos += static_cast<size_t>(length);
      }
    }
    if (offsets != nullptr) {
      // Gives each byte just added the start of its source character. "aÉ" yields 0, 1, 1, and the
      // final push adds 3.
      offsets->resize(lower.size(), start);
    }
  }
  if (offsets != nullptr) {
    offsets->push_back(text.size());
  }
  return lower;
}

}  // namespace base
