#include "handoff/document_parts.h"

namespace handoff {

void DocumentParts::Own(std::string text) {
  // A deque never moves what it holds as it grows, so the view stays valid.
  pieces_.emplace_back(owned_.emplace_back(std::move(text)));
}

void DocumentParts::View(std::string_view text) {
  pieces_.push_back(text);
}

std::string DocumentParts::Join() const {
  size_t size = 0;
  for (const std::string_view piece : pieces_) {
    size += piece.size();
  }
  std::string text;
  text.reserve(size);
  for (const std::string_view piece : pieces_) {
    text.append(piece);
  }
  return text;
}

}  // namespace handoff
