#include "yaml/event_reader.h"

#include <fmt/format.h>
#include <yaml.h>

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "yaml/common_shapes.h"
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

  const yaml_event_t& get() const { return event_; }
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

base::Error At(const yaml_mark_t& mark, std::string_view problem) {
  return base::Error(
      fmt::format("line {}, column {}: {}", mark.line + 1, mark.column + 1, problem));
}

std::string_view Name(const yaml_char_t* anchor) {
  return anchor == nullptr ? std::string_view() : reinterpret_cast<const char*>(anchor);
}

int Line(const yaml_event_t& e) {
  return static_cast<int>(e.start_mark.line) + 1;
}

}  // namespace

// One event of an anchored node, kept for the aliases that name it.
struct RecordedEvent {
  enum class Type : std::uint8_t { kScalar, kStart, kEnd };
  Type type = Type::kScalar;
  Kind kind = Kind::kScalar;
  bool plain = false;
  int line = 0;
  std::string text;
};

bool IsNullScalar(std::string_view text, bool plain) {
  return plain &&
         (text.empty() || text == "~" || text == "null" || text == "Null" || text == "NULL");
}

void AliasedNode::Replay(EventHandler& handler) const {
  for (const RecordedEvent& event : events_) {
    switch (event.type) {
      case RecordedEvent::Type::kScalar:
        handler.Scalar(event.text, event.plain, event.line, {});
        break;
      case RecordedEvent::Type::kStart:
        handler.Start(event.kind, event.line, {});
        break;
      case RecordedEvent::Type::kEnd:
        handler.End();
        break;
    }
  }
}

// Turns libyaml's events of the first document into the handler's calls, keeping the bounds and
// the events of anchored nodes.
class EventReader {
 public:
  // text is what libyaml reads; carried when stray bytes were carried into it.
  EventReader(std::string_view text, bool carried, EventHandler& handler)
      : text_(text),
        carried_(carried),
        handler_(handler),
        alias_budget_(kAliasExpansionFactor * std::max<std::size_t>(text.size(), 64)) {}

  base::Result<LaterDocuments> Read() {
    EventParser parser(text_);
    Event event;
    LaterDocuments later;
    bool in_first = false;
    bool first_done = false;
    while (true) {
      if (!event.Fill(parser)) {
        base::Error error = parser.SyntaxError(text_);
        if (!first_done) {
          return error;
        }
        later.error = std::move(error);
        break;
      }
      const yaml_event_t& e = event.get();
      if (e.type == YAML_STREAM_END_EVENT) {
        break;
      }
      if (first_done) {
        if (e.type == YAML_DOCUMENT_START_EVENT && !later.second_document_line) {
          later.second_document_line = Line(e);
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
    return later;
  }

 private:
  struct Open {
    std::uint64_t weight = 1;  // its size with every alias inside it expanded
    // Where its events start in recorded_, when it has an anchor.
    std::optional<std::size_t> recorded_from;
    std::string anchor;
  };

  struct Anchored {
    std::size_t first;  // its events in recorded_
    std::size_t count;
    std::uint64_t weight;
  };

  base::Status Add(const yaml_event_t& e) {
    switch (e.type) {
      case YAML_SCALAR_EVENT:
        Scalar(e);
        return {};
      case YAML_SEQUENCE_START_EVENT:
        return Start(Kind::kSequence, e, e.data.sequence_start.anchor);
      case YAML_MAPPING_START_EVENT:
        return Start(Kind::kMapping, e, e.data.mapping_start.anchor);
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

  void Scalar(const yaml_event_t& e) {
    const std::string_view read(reinterpret_cast<const char*>(e.data.scalar.value),
                                e.data.scalar.length);
    std::string_view text = read;
    if (carried_) {
      restored_.assign(read);
      RestoreStrayBytes(restored_);
      text = restored_;
    }
    const bool plain =
        e.data.scalar.style == YAML_PLAIN_SCALAR_STYLE && e.data.scalar.tag == nullptr;
    const std::string_view anchor = Name(e.data.scalar.anchor);
    const std::uint64_t weight = 1 + read.size();
    if (recording_ > 0 || !anchor.empty()) {
      recorded_.push_back(
          {RecordedEvent::Type::kScalar, Kind::kScalar, plain, Line(e), std::string(text)});
    }
    if (!anchor.empty()) {
      anchors_.insert_or_assign(std::string(anchor), Anchored{recorded_.size() - 1, 1, weight});
    }
    handler_.Scalar(text, plain, Line(e), anchor);
    Place(weight);
  }

  base::Status Start(Kind kind, const yaml_event_t& e, const yaml_char_t* anchor_name) {
    if (open_.size() >= kMaxDepth) {
      return At(e.start_mark, fmt::format("nesting deeper than {} levels", kMaxDepth));
    }
    const std::string_view anchor = Name(anchor_name);
    Open& open = open_.emplace_back();
    if (recording_ > 0 || !anchor.empty()) {
      recorded_.push_back({RecordedEvent::Type::kStart, kind, false, Line(e), {}});
    }
    if (!anchor.empty()) {
      open.recorded_from = recorded_.size() - 1;
      open.anchor = anchor;
      ++recording_;
    }
    handler_.Start(kind, Line(e), anchor);
    return {};
  }

  void End() {
    Open open = std::move(open_.back());
    open_.pop_back();
    if (recording_ > 0) {
      recorded_.push_back({RecordedEvent::Type::kEnd, Kind::kScalar, false, 0, {}});
    }
    if (open.recorded_from) {
      --recording_;
      anchors_.insert_or_assign(
          std::move(open.anchor),
          Anchored{*open.recorded_from, recorded_.size() - *open.recorded_from, open.weight});
    }
    handler_.End();
    Place(open.weight);
  }

  base::Status Alias(const yaml_event_t& e) {
    const std::string_view name = Name(e.data.alias.anchor);
    const auto found = anchors_.find(std::string(name));
    if (found == anchors_.end()) {
      return At(e.start_mark, fmt::format("unknown anchor \"{}\"", name));
    }
    const Anchored anchored = found->second;
    if (anchored.weight > alias_budget_) {
      return At(e.start_mark,
                fmt::format("aliases expand to more than {} times the size of the text",
                            kAliasExpansionFactor));
    }
    alias_budget_ -= anchored.weight;
    handler_.Alias(name, AliasedNode(std::span(recorded_).subspan(anchored.first, anchored.count)));
    if (recording_ > 0) {
      // An anchored node around the alias holds what the alias names now, whatever the name
      // means later.
      recorded_.reserve(recorded_.size() + anchored.count);
      for (std::size_t i = 0; i < anchored.count; ++i) {
        recorded_.push_back(recorded_[anchored.first + i]);
      }
    }
    Place(anchored.weight);
    return {};
  }

  // Adds a finished node's weight to the collection it belongs to.
  void Place(std::uint64_t weight) {
    if (!open_.empty()) {
      open_.back().weight += weight;
    }
  }

  std::string_view text_;
  bool carried_;
  EventHandler& handler_;
  std::uint64_t alias_budget_;
  std::vector<Open> open_;
  // The events of anchored nodes, and of everything inside them.
  std::vector<RecordedEvent> recorded_;
  // Open collections with an anchor: while there is one, every event is recorded.
  std::size_t recording_ = 0;
  std::unordered_map<std::string, Anchored> anchors_;
  std::string restored_;
};

namespace {

// text through libyaml, or the text carrying its stray bytes when it has any.
base::Result<LaterDocuments> ReadThroughLibyaml(std::string_view text,
                                                const std::optional<std::string>& carried,
                                                EventHandler& handler) {
  return carried ? EventReader(*carried, true, handler).Read()
                 : EventReader(text, false, handler).Read();
}

}  // namespace

base::Result<LaterDocuments> ReadFirstDocument(std::string_view text, EventHandler& handler) {
  const std::optional<std::string> carried = CarryStrayBytes(text);
  if (!carried && ReadCommonShapes(text, kMaxDepth, handler)) {
    return LaterDocuments{};
  }
  return ReadThroughLibyaml(text, carried, handler);
}

base::Result<LaterDocuments> ReadFirstDocumentWithLibyaml(std::string_view text,
                                                          EventHandler& handler) {
  return ReadThroughLibyaml(text, CarryStrayBytes(text), handler);
}

}  // namespace yaml
