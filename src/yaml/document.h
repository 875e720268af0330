#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "base/result.h"
#include "yaml/event_reader.h"

namespace yaml {

// One node of a parsed document. An alias is the node it names, shared, never copied.
struct Node {
  Kind kind = Kind::kScalar;
  // A scalar written without quotes or a block indicator: only such a scalar can be a null or a
  // number, so "5" in quotes stays a text.
  bool plain = false;
  // 1-based line where the node starts.
  int line = 0;
  // A scalar's value.
  std::string text;

  // A plain scalar that is empty, "~" or "null" in one of its spellings.
  bool IsNull() const;
  bool IsScalar() const { return kind == Kind::kScalar && !IsNull(); }

 private:
  friend class Document;
  friend class TreeBuilder;
  std::uint32_t first_ = 0;  // the children's place in the document
  std::uint32_t count_ = 0;
};

// The first document of a YAML text as a tree, and what followed it.
class Document {
 public:
  // The root node; nullptr when the text holds no document or only comments.
  const Node* root() const { return root_; }
  // A sequence's items, or a mapping's keys and values alternating; empty for a scalar.
  std::span<const Node* const> children(const Node& node) const {
    return {children_.data() + node.first_, node.count_};
  }

  // The line where a second document starts, when one follows the first.
  std::optional<int> second_document_line() const { return second_document_line_; }
  // The first syntax error after the first document, if any.
  const std::optional<base::Error>& later_error() const { return later_error_; }

 private:
  friend class TreeBuilder;
  std::deque<Node> nodes_;
  std::vector<const Node*> children_;
  const Node* root_ = nullptr;
  std::optional<int> second_document_line_;
  std::optional<base::Error> later_error_;
};

// The first document of text as a tree, read by ReadFirstDocument and failing as it does.
base::Result<Document> Parse(std::string_view text);

}  // namespace yaml
