#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "todo/todo.h"

namespace todo {

// The todo file's text: a YAML block sequence with one mapping per item in list order, keys in
// field order ("completed_at", "session_id" and "branch" only when set), texts quoted where a
// reader would take them for anything else and multi-line texts as literal blocks, timestamps in
// RFC 3339 UTC; "[]\n" for no items. Every item reads back unchanged through DecodeTodoFile.
std::string EncodeTodoFile(const std::vector<Item>& items);

// A todo file's text as it was read, with the offsets where the lines of its leading items
// start, for as many leading items as it holds exactly as EncodeTodoFile writes them, and the
// offset where the last of those ends: made ahead of a change to the list.
struct EncodedList {
  std::string text;
  std::vector<std::size_t> starts;
};
// Indexes text, the file that items were read from in that order: item by item, as long as the
// text goes on with the item's encoding.
EncodedList IndexTodoFile(std::string text, const std::vector<Item>& items);

// IndexTodoFile's step from offset at of text on: appends to starts where each of items starts,
// item by item, as long as text goes on with the item's encoding; the offset where the last
// item matched ends, or at.
std::size_t IndexItemsAt(std::string_view text, std::size_t at, std::span<const Item> items,
                         std::vector<std::size_t>& starts);

// EncodeTodoFile(items) as two pieces to be written one after the other: the text of the leading
// items that are as they were loaded, a view of earlier's text rather than written again (a
// change usually adds at the end or touches one item), and the text of the items after them.
// The first `unchanged` items must be the items earlier was indexed with, unchanged.
struct TodoFilePieces {
  std::string_view kept;
  std::string rest;
};
TodoFilePieces EncodeTodoFileAfter(const std::vector<Item>& items, const EncodedList& earlier,
                                   std::size_t unchanged);

// The items of a todo file, read leniently and not validated: unknown keys are ignored, missing
// or null keys stay empty, timestamps may carry any offset; an empty document is no items. Fails
// when the text is not YAML (with the line), holds a second document, is not a sequence of
// mappings, holds a list or mapping where a known key wants a text, or holds a timestamp that is
// not RFC 3339.
base::Result<std::vector<Item>> DecodeTodoFile(std::string_view yaml);

// DecodeTodoFile read in one pass, whatever the text's length: what reading a long file in two
// halves side by side must agree with.
base::Result<std::vector<Item>> DecodeTodoFileWhole(std::string_view yaml);

// DecodeTodoFile's items, in the file's order, with the starts IndexTodoFile gives for them in
// that order: one reading for a list about to be changed.
struct DecodedList {
  base::Result<std::vector<Item>> items = std::vector<Item>();
  std::vector<std::size_t> starts;
};
DecodedList DecodeAndIndexTodoFile(std::string_view yaml);

}  // namespace todo
