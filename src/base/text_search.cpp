/*
 * Searches a lower-cased copy of the text and maps each hit back to byte ranges of the original
 * through recorded offsets.
 */
#include "base/text_search.h"

#include "base/text_case.h"

namespace base {

CaseInsensitiveFinder::CaseInsensitiveFinder(std::string_view query) : query_(ToLower(query)) {}

std::vector<TextRange> CaseInsensitiveFinder::FindAll(std::string_view text) const {
  std::vector<TextRange> found;
  // An empty query would match without advancing, so the loop below would never end.
  if (query_.empty()) {
    return found;
  }
  std::vector<size_t> offsets;
  const std::string lower = ToLower(text, &offsets);
  for (size_t at = lower.find(query_); at != std::string::npos;
       at = lower.find(query_, at + query_.size())) {
    found.push_back({offsets[at], offsets[at + query_.size()]});
  }
  return found;
}

}  // namespace base
