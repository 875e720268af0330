#pragma once

// The one reading of YAML text: libyaml's event parser with tavrin's bounds, or for the common
// shapes of YAML a quicker reading that gives the same events. A reader that wants
// a tree takes Parse (document.h); one that fills its own records as the text goes by, without
// a tree in between, takes ReadFirstDocument with its own handler.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "base/error.h"
#include "base/result.h"

namespace yaml {

enum class Kind : std::uint8_t { kScalar, kSequence, kMapping };

// A plain scalar that is empty, "~" or "null" in one of its spellings: the only scalars that
// read as null.
bool IsNullScalar(std::string_view text, bool plain);

struct RecordedEvent;
class EventHandler;

// A node an alias names, whole: its events as the text gave them, anchors left out.
class AliasedNode {
 public:
  void Replay(EventHandler& handler) const;

 private:
  friend class EventReader;
  explicit AliasedNode(std::span<const RecordedEvent> events) : events_(events) {}
  std::span<const RecordedEvent> events_;
};

// Receives the nodes of the first document in text order. Texts and anchors are valid for the
// call only. anchor is empty for a node without one; line is 1-based.
class EventHandler {
 public:
  virtual ~EventHandler() = default;

  // A scalar's text; plain when written without quotes, a block indicator or a tag, as only
  // such a scalar can be a null or a number ("5" in quotes stays a text).
  virtual void Scalar(std::string_view text, bool plain, int line, std::string_view anchor) = 0;
  // A sequence or mapping opens; its items (a mapping's keys and values alternating) follow
  // until the matching End.
  virtual void Start(Kind kind, int line, std::string_view anchor) = 0;
  virtual void End() = 0;
  // An alias of an anchored node seen whole before. By default the node's events come again.
  virtual void Alias(std::string_view /*anchor*/, const AliasedNode& node) { node.Replay(*this); }
};

// What followed the first document.
struct LaterDocuments {
  // The line where a second document starts, when one follows the first.
  std::optional<int> second_document_line;
  // The first syntax error after the first document, if any.
  std::optional<base::Error> error;
};

// Hands the nodes of text's first document to handler; later documents are only scanned for
// syntax. Bytes that are not UTF-8 reach the handler as they are in the text. Fails with
// "line L, column C: <problem>" for malformed YAML, for aliases that together expand to more than
// ten times the size of the text, and for nesting deeper than 256 levels; the handler may have
// seen part of the document then.
base::Result<LaterDocuments> ReadFirstDocument(std::string_view text, EventHandler& handler);

// ReadFirstDocument through libyaml alone, whatever the text: what reading the common shapes
// without it must agree with (common_shapes.h).
base::Result<LaterDocuments> ReadFirstDocumentWithLibyaml(std::string_view text,
                                                          EventHandler& handler);

}  // namespace yaml
