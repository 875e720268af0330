#pragma once

// libyaml reads UTF-8 only, yet a file tavrin wrote keeps each text's bytes as they are: a
// branch named in another encoding is written with its stray bytes. These carry such bytes
// through the parser as code points at the end of the last private-use plane and back.

#include <optional>
#include <string>
#include <string_view>

namespace yaml {

// text with every byte that is not part of valid UTF-8 written as U+10FF00 plus the byte;
// nullopt when text is valid UTF-8 and goes to the parser as it is.
std::optional<std::string> CarryStrayBytes(std::string_view text);

// Turns the code points CarryStrayBytes wrote back into the bytes they carry.
void RestoreStrayBytes(std::string& text);

}  // namespace yaml
