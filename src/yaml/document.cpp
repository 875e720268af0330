#include "yaml/document.h"

#include <string>
#include <unordered_map>

namespace yaml {

bool Node::IsNull() const {
  return kind == Kind::kScalar && IsNullScalar(text, plain);
}

// Builds a Document from the events of its first document; an alias shares the node it names.
class TreeBuilder final : public EventHandler {
 public:
  void Scalar(std::string_view text, bool plain, int line, std::string_view anchor) override {
    Node& node = NewNode(Kind::kScalar, line);
    node.plain = plain;
    node.text = text;
    Remember(anchor, node);
    Place(node);
  }

  void Start(Kind kind, int line, std::string_view anchor) override {
    open_.push_back({&NewNode(kind, line), pending_.size(), std::string(anchor)});
  }

  void End() override {
    Open open = std::move(open_.back());
    open_.pop_back();
    open.node->first_ = static_cast<std::uint32_t>(document_.children_.size());
    open.node->count_ = static_cast<std::uint32_t>(pending_.size() - open.first_pending);
    document_.children_.insert(document_.children_.end(),
                               pending_.begin() + static_cast<long>(open.first_pending),
                               pending_.end());
    pending_.resize(open.first_pending);
    // A collection's anchor names it from its end on, as the reader has it.
    Remember(open.anchor, *open.node);
    Place(*open.node);
  }

  void Alias(std::string_view anchor, const AliasedNode& /*node*/) override {
    if (const auto found = anchors_.find(std::string(anchor)); found != anchors_.end()) {
      Place(*found->second);
    }
  }

  Document Take(LaterDocuments later) {
    document_.second_document_line_ = later.second_document_line;
    document_.later_error_ = std::move(later.error);
    return std::move(document_);
  }

 private:
  struct Open {
    Node* node;
    std::size_t first_pending;  // where its children start in pending_
    std::string anchor;
  };

  Node& NewNode(Kind kind, int line) {
    Node& node = document_.nodes_.emplace_back();
    node.kind = kind;
    node.line = line;
    return node;
  }

  void Remember(std::string_view anchor, const Node& node) {
    if (!anchor.empty()) {
      anchors_.insert_or_assign(std::string(anchor), &node);
    }
  }

  // The node becomes the root, or the next child of the innermost open collection.
  void Place(const Node& node) {
    if (open_.empty()) {
      document_.root_ = &node;
      return;
    }
    pending_.push_back(&node);
  }

  Document document_;
  std::vector<Open> open_;
  std::vector<const Node*> pending_;
  std::unordered_map<std::string, const Node*> anchors_;
};

base::Result<Document> Parse(std::string_view text) {
  TreeBuilder builder;
  base::Result<LaterDocuments> later = ReadFirstDocument(text, builder);
  if (!later) {
    return later.error();
  }
  return builder.Take(std::move(*later));
}

}  // namespace yaml
