#pragma once

// One input token at a time: the decoder's table of key names and escape sequences.

#include <cstddef>
#include <optional>
#include <string_view>

#include "term/msg.h"

namespace term {

// One decoded token at the front of the input.
struct Token {
  size_t used = 0;           // bytes consumed (at least one)
  std::optional<Msg> msg;    // none for sequences that carry nothing for the application
  bool paste_start = false;  // CSI 200 ~: the bytes after it are pasted text
};

// Decodes the token at the front of input (not empty). Returns nullopt when input may be the
// start of a longer token and more bytes may follow; with forced it decides with what it has.
std::optional<Token> ParseToken(std::string_view input, bool forced);

}  // namespace term
