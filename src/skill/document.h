#pragma once

#include <string_view>

namespace skill {

// The skill document (SKILL.md) built into the executable, byte for byte as in the source tree:
// YAML front matter, then Markdown with "\n" line endings and a final line feed.
std::string_view Document();

}  // namespace skill
