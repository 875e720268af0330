#include "yaml/document.h"

#include <fmt/format.h>
#include <yaml.h>

#include <algorithm>
#include <unordered_map>

#include "yaml/stray_bytes.h"

namespace yaml {

namespace {

// Aliases may repeat what they name, but not beyond this many times the size of the text, so a
// small file cannot make its reader build or print gigabytes.
constexpr std::uint64_t kAliasExpansionFactor = 10;
// Deeper nesting than this is refused before a reader walks it recursively.
constexpr std::size_t kMaxDepth = 256;

// The event parser of libyaml, deleted on every way out.
class EventParser {
 public:
  explicit EventParser(std::string_view text) {
    yaml_parser_initialize(&parser_);
    yaml_parser_set_input_string(&parser_, reinterpret_cast<const unsigned char*>(text.data()),
                                 text.size());
  }
  ~EventParser() { yaml_parser_delete(&parser_); }
  EventParser(const EventParser&) = delete;
  EventParser& operator=(const EventParser&) = delete;

  // The next event into event (the previous one deleted); false on a syntax error.
  bool Next(yaml_event_t& event) { return yaml_parser_parse(&parser_, &event) != 0; }

  // The syntax error as "line L, column C: problem".
  base::Error SyntaxError(std::string_view text) const {
    if (parser_.error == YAML_READER_ERROR) {
      // The reader knows only the byte offset of its problem.
      const std::size_t offset = std::min(parser_.problem_offset, text.size());
      const auto line = std::count(text.begin(), text.begin() + static_cast<long>(offset), '\n');
      return base::Error(fmt::format("line {}: {}", line + 1, Problem()));
    }
    return base::Error(fmt::format("line {}, column {}: {}", parser_.problem_mark.line + 1,
                                   parser_.problem_mark.column + 1, Problem()));
  }

 private:
  std::string Problem() const {
    const std::string_view context = parser_.context == nullptr ? "" : parser_.context;
    if (context == "while parsing a flow sequence") {
      return "end of sequence flow not found";
    }
    if (context == "while parsing a flow mapping") {
      return "end of map flow not found";
    }
    std::string problem = parser_.problem == nullptr ? "malformed YAML" : parser_.problem;
    if (!context.empty()) {
      problem += fmt::format(" ({} started on line {})", context, parser_.context_mark.line + 1);
    }
    return problem;
  }

  yaml_parser_t parser_{};
};

// Owns one event at a time.
class Event {
 public:
  Event() = default;
  ~Event() { Clear(); }
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  yaml_event_t& get() { return event_; }
  void Clear() {
    if (filled_) {
      yaml_event_delete(&event_);
    }
    filled_ = false;
  }
  bool Fill(EventParser& parser) {
    Clear();
    filled_ = parser.Next(event_);
    return filled_;
  }

 private:
  yaml_event_t event_{};
  bool filled_ = false;
};

bool IsNullText(std::string_view text) {
  return text.empty() || text == "~" || text == "null" || text == "Null" || text == "NULL";
}

base::Error At(const yaml_mark_t& mark, std::string_view problem) {
  return base::Error(
      fmt::format("line {}, column {}: {}", mark.line + 1, mark.column + 1, problem));
}

}  // namespace

bool Node::IsNull() const {
  return kind == Kind::kScalar && plain && IsNullText(text);
}

// Builds a Document from the events of its first document.
class DocumentBuilder {
 public:
  explicit DocumentBuilder(std::string_view text)
      : text_(text),
        alias_budget_(kAliasExpansionFactor * std::max<std::size_t>(text.size(), 64)) {}

  // Every scalar's stray bytes back as they were in the text.
  static void RestoreStrayBytes(Document& document) {
    for (Node& node : document.nodes_) {
      yaml::RestoreStrayBytes(node.text);
    }
  }

  base::Result<Document> Build() {
    EventParser parser(text_);
    Event event;
    bool in_first = false;
    bool first_done = false;
    while (true) {
      if (!event.Fill(parser)) {
        base::Error error = parser.SyntaxError(text_);
        if (!first_done) {
          return error;
        }
        document_.later_error_ = std::move(error);
        break;
      }
      const yaml_event_t& e = event.get();
      if (e.type == YAML_STREAM_END_EVENT) {
        break;
      }
      if (first_done) {
        if (e.type == YAML_DOCUMENT_START_EVENT && !document_.second_document_line_) {
          document_.second_document_line_ = static_cast<int>(e.start_mark.line) + 1;
        }
        continue;
      }
      switch (e.type) {
        case YAML_DOCUMENT_START_EVENT:
          in_first = true;
          break;
        case YAML_DOCUMENT_END_EVENT:
          first_done = in_first;
          break;
        default:
          if (base::Status status = Add(e); !status) {
            return status.error();
          }
      }
    }
    return std::move(document_);
  }

 private:
  struct Open {
    Node* node;
    std::size_t first_pending;  // where its children start in pending_
    std::uint64_t weight;
  };

  base::Status Add(const yaml_event_t& e) {
    switch (e.type) {
      case YAML_SCALAR_EVENT: {
        Node& node = NewNode(Kind::kScalar, e);
        node.plain = e.data.scalar.style == YAML_PLAIN_SCALAR_STYLE && e.data.scalar.tag == nullptr;
        node.text.assign(reinterpret_cast<const char*>(e.data.scalar.value), e.data.scalar.length);
        Remember(e.data.scalar.anchor, node, 1 + node.text.size());
        Place(node, 1 + node.text.size());
        return {};
      }
      case YAML_SEQUENCE_START_EVENT:
        return Start(NewNode(Kind::kSequence, e), e.data.sequence_start.anchor, e.start_mark);
      case YAML_MAPPING_START_EVENT:
        return Start(NewNode(Kind::kMapping, e), e.data.mapping_start.anchor, e.start_mark);
      case YAML_SEQUENCE_END_EVENT:
      case YAML_MAPPING_END_EVENT:
        End();
        return {};
      case YAML_ALIAS_EVENT:
        return Alias(e);
      default:
        return {};
    }
  }

  Node& NewNode(Kind kind, const yaml_event_t& e) {
    Node& node = document_.nodes_.emplace_back();
    node.kind = kind;
    node.line = static_cast<int>(e.start_mark.line) + 1;
    return node;
  }

  base::Status Start(Node& node, const yaml_char_t* anchor, const yaml_mark_t& mark) {
    if (open_.size() >= kMaxDepth) {
      return At(mark, fmt::format("nesting deeper than {} levels", kMaxDepth));
    }
    open_.push_back({&node, pending_.size(), 1});
    anchors_pending_.push_back(anchor == nullptr ? std::string()
                                                 : reinterpret_cast<const char*>(anchor));
    return {};
  }

  void End() {
    const Open open = open_.back();
    open_.pop_back();
    std::string anchor = std::move(anchors_pending_.back());
    anchors_pending_.pop_back();
    open.node->first_ = static_cast<std::uint32_t>(document_.children_.size());
    open.node->count_ = static_cast<std::uint32_t>(pending_.size() - open.first_pending);
    document_.children_.insert(document_.children_.end(),
                               pending_.begin() + static_cast<long>(open.first_pending),
                               pending_.end());
    pending_.resize(open.first_pending);
    if (!anchor.empty()) {
      anchors_.insert_or_assign(std::move(anchor), Anchored{open.node, open.weight});
    }
    Place(*open.node, open.weight);
  }

  base::Status Alias(const yaml_event_t& e) {
    const auto* name = reinterpret_cast<const char*>(e.data.alias.anchor);
    const auto found = anchors_.find(name);
    if (found == anchors_.end()) {
      return At(e.start_mark, fmt::format("unknown anchor \"{}\"", name));
    }
    if (found->second.weight > alias_budget_) {
      return At(e.start_mark,
                fmt::format("aliases expand to more than {} times the size of the text",
                            kAliasExpansionFactor));
    }
    alias_budget_ -= found->second.weight;
    Place(*found->second.node, found->second.weight);
    return {};
  }

  void Remember(const yaml_char_t* anchor, const Node& node, std::uint64_t weight) {
    if (anchor != nullptr) {
      anchors_.insert_or_assign(reinterpret_cast<const char*>(anchor), Anchored{&node, weight});
    }
  }

  // The node becomes the root, or the next child of the innermost open collection.
  void Place(const Node& node, std::uint64_t weight) {
    if (open_.empty()) {
      document_.root_ = &node;
      return;
    }
    pending_.push_back(&node);
    open_.back().weight += weight;
  }

  struct Anchored {
    const Node* node;
    std::uint64_t weight;  // its size with every alias inside it expanded
  };

  std::string_view text_;
  std::uint64_t alias_budget_;
  Document document_;
  std::vector<Open> open_;
  std::vector<std::string> anchors_pending_;
  std::vector<const Node*> pending_;
  std::unordered_map<std::string, Anchored> anchors_;
};

base::Result<Document> Parse(std::string_view text) {
  const std::optional<std::string> carried = CarryStrayBytes(text);
  if (!carried) {
    return DocumentBuilder(text).Build();
  }
  base::Result<Document> document = DocumentBuilder(*carried).Build();
  if (document) {
    DocumentBuilder::RestoreStrayBytes(*document);
  }
  return document;
}

}  // namespace yaml
