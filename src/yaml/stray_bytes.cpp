#include "yaml/stray_bytes.h"

#include <utf8proc.h>

#include <cstdint>
#include <cstring>

namespace yaml {

namespace {

// A stray byte b (0x80 to 0xFF) is carried as U+10FF00 + b: F4 8F BE/BF and one more byte.
constexpr unsigned char kLead = 0xF4;
constexpr unsigned char kSecond = 0x8F;

// The length of the valid UTF-8 sequence at pos; 0 when the byte there starts none.
std::size_t ValidLength(std::string_view text, std::size_t pos) {
  utf8proc_int32_t code = 0;
  const utf8proc_ssize_t length =
      utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data() + pos),
                       static_cast<utf8proc_ssize_t>(text.size() - pos), &code);
  return length > 0 ? static_cast<std::size_t>(length) : 0;
}

// The end of the run of ASCII bytes from pos, found eight bytes at a time: a text tavrin wrote is
// mostly ASCII, and this check runs before every parse.
std::size_t AsciiRunEnd(std::string_view text, std::size_t pos) {
  constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
  std::uint64_t word = 0;
  while (pos + sizeof word <= text.size()) {
    std::memcpy(&word, text.data() + pos, sizeof word);
    if ((word & kHighBits) != 0) {
      break;
    }
    pos += sizeof word;
  }
  while (pos < text.size() && static_cast<unsigned char>(text[pos]) < 0x80) {
    ++pos;
  }
  return pos;
}

void AppendCarried(std::string& out, unsigned char byte) {
  const unsigned code = 0x10FF00U + byte;
  out += static_cast<char>(kLead);
  out += static_cast<char>(kSecond);
  out += static_cast<char>(0x80U | ((code >> 6U) & 0x3FU));
  out += static_cast<char>(0x80U | (code & 0x3FU));
}

}  // namespace

std::optional<std::string> CarryStrayBytes(std::string_view text) {
  std::size_t pos = AsciiRunEnd(text, 0);
  while (pos < text.size()) {
    const std::size_t length = ValidLength(text, pos);
    if (length == 0) {
      break;
    }
    pos = AsciiRunEnd(text, pos + length);
  }
  if (pos == text.size()) {
    return std::nullopt;
  }
  std::string out(text.substr(0, pos));
  out.reserve(text.size() + 16);
  while (pos < text.size()) {
    const std::size_t length = ValidLength(text, pos);
    if (length == 0) {
      AppendCarried(out, static_cast<unsigned char>(text[pos]));
      ++pos;
    } else {
      out.append(text.substr(pos, length));
      pos += length;
    }
  }
  return out;
}

void RestoreStrayBytes(std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead == kLead && pos + 3 < text.size() &&
        static_cast<unsigned char>(text[pos + 1]) == kSecond &&
        (static_cast<unsigned char>(text[pos + 2]) & 0xFEU) == 0xBEU) {
      const unsigned low = ((static_cast<unsigned char>(text[pos + 2]) & 0x3FU) << 6U) |
                           (static_cast<unsigned char>(text[pos + 3]) & 0x3FU);
      out += static_cast<char>(low & 0xFFU);
      pos += 4;
    } else {
      out += text[pos++];
    }
  }
  text = std::move(out);
}

}  // namespace yaml
