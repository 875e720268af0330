#pragma once

// A handoff document as the pieces it is made of, in order: texts of its own and views of the
// diff it was generated from. Written one piece after another they give the whole document, so a
// large diff's lines go from the diff to the file without a copy the size of the document.

#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace handoff {

class DocumentParts {
 public:
  // Appends a text the parts keep.
  void Own(std::string text);
  // Appends a view of a text that must outlive the parts.
  void View(std::string_view text);

  // The pieces in document order; the owned ones stay where they are when the parts move.
  const std::vector<std::string_view>& pieces() const { return pieces_; }
  // The whole document as one text.
  std::string Join() const;

 private:
  std::deque<std::string> owned_;
  std::vector<std::string_view> pieces_;
};

}  // namespace handoff
