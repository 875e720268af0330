#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace base {

// A byte range [begin, end) of a text.
struct TextRange {
  size_t begin = 0;
  size_t end = 0;

  bool operator==(const TextRange&) const = default;
};

// Finds one query in texts regardless of case: every code point is compared through its simple
// lower-case mapping, so "É" finds "é" as "A" finds "a". Bytes that are not valid UTF-8 compare
// as themselves.
class CaseInsensitiveFinder {
 public:
  explicit CaseInsensitiveFinder(std::string_view query);

  // Whether the query is empty, in which case nothing is ever found.
  bool empty() const { return query_.empty(); }

  // Where the query occurs in text, in order and not overlapping, as byte ranges of text.
  std::vector<TextRange> FindAll(std::string_view text) const;

 private:
  std::string query_;  // lower-cased
};

}  // namespace base
