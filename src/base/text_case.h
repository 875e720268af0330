#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace base {

// text with every character in lower case by Unicode's simple case mapping ("É" becomes "é");
// bytes that are not UTF-8 are kept as they are. When offsets is given it receives, for every
// byte of the result, the offset in text of the character it came from, and text.size() at the
// end, so that a range of the result maps back to a range of text.
std::string ToLower(std::string_view text, std::vector<size_t>* offsets = nullptr);

}  // namespace base
