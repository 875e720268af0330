#include <fmt/format.h>

#include <cstdint>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "platform/populate.h"
#include "platform/side_by_side.h"
#include "todo/todo_file.h"
#include "yaml/event_reader.h"

namespace todo {

namespace {

// The item keys the file knows; kIgnored for any other key, whose value is skipped.
enum class Field : std::uint8_t {
  kIgnored,
  kID,
  kText,
  kStatus,
  kCreatedAt,
  kUpdatedAt,
  kCompletedAt,
  kSessionID,
  kBranch,
};

Field FieldOf(std::string_view key) {
  static constexpr std::pair<std::string_view, Field> kFields[] = {
      {"id", Field::kID},
      {"text", Field::kText},
      {"status", Field::kStatus},
      {"created_at", Field::kCreatedAt},
      {"updated_at", Field::kUpdatedAt},
      {"completed_at", Field::kCompletedAt},
      {"session_id", Field::kSessionID},
      {"branch", Field::kBranch},
  };
  for (const auto& [name, field] : kFields) {
    if (key == name) {
      return field;
    }
  }
  return Field::kIgnored;
}

std::string_view KeyOf(Field field) {
  static constexpr std::string_view kKeys[] = {
      "",           "id",           "text",       "status", "created_at",
      "updated_at", "completed_at", "session_id", "branch"};
  return kKeys[static_cast<std::size_t>(field)];
}

// A timestamp value: null or empty text gives no time.
base::Result<std::optional<base::TimePoint>> TimeValue(std::string_view text, bool plain,
                                                       Field field) {
  if (yaml::IsNullScalar(text, plain) || text.empty()) {
    return std::optional<base::TimePoint>();
  }
  base::Result<base::TimePoint> time = base::ParseRFC3339(text);
  if (!time) {
    return base::Wrap(time.error(), KeyOf(field));
  }
  return std::optional<base::TimePoint>(*time);
}

// Fills items straight from the parser's events: a sequence of mappings, each key of an item
// read into its field as the value goes by. The first fault is kept and the rest of the text
// still read, so that a syntax error anywhere in the document wins over it as it would in a
// tree.
class ItemsReader final : public yaml::EventHandler {
 public:
  // Room for room items, backed at once rather than page by page.
  explicit ItemsReader(std::size_t room) {
    items_.reserve(room);
    platform::PopulateForWriting(items_.data(), room * sizeof(Item));
  }

  // Room for the items of text and one more, the item an add makes, so that a list of thousands
  // is not moved as it grows: one per line that starts with "- ", as each item does in the layout
  // tavrin writes; in another layout, which may have none, one per kBytesPerItem of text (an item
  // with its ID and times takes well over that), and a denser file grows the list as usual.
  static std::size_t RoomFor(std::string_view text) {
    const std::size_t starts = ItemStarts(text);
    return starts > 0 ? starts + 1 : text.size() / kBytesPerItem;
  }

  void Scalar(std::string_view text, bool plain, int /*line*/,
              std::string_view /*anchor*/) override {
    if (fault_ || skipping_ > 0) {
      return;
    }
    switch (depth_) {
      case 0:
        if (!yaml::IsNullScalar(text, plain)) {
          Fail(base::Error("expected a list of todo items"));
        }
        return;
      case 1:
        Fail(ItemFault(base::Error("expected a mapping"), items_.size()));
        return;
      default:
        if (!field_) {
          // An item's key; a null one, like a key that is not known, has its value ignored.
          field_ = yaml::IsNullScalar(text, plain) ? Field::kIgnored : FieldOf(text);
          return;
        }
        if (base::Status set = SetField(*field_, text, plain); !set) {
          Fail(ItemFault(set.error(), items_.size() - 1));
        }
        field_.reset();
    }
  }

  void Start(yaml::Kind kind, int /*line*/, std::string_view /*anchor*/) override {
    ++depth_;
    if (fault_) {
      return;
    }
    if (skipping_ > 0) {
      ++skipping_;
      return;
    }
    switch (depth_) {
      case 1:
        if (kind != yaml::Kind::kSequence) {
          Fail(base::Error("expected a list of todo items"));
        }
        return;
      case 2:
        if (kind != yaml::Kind::kMapping) {
          Fail(ItemFault(base::Error("expected a mapping"), items_.size()));
          return;
        }
        items_.emplace_back();
        field_.reset();
        return;
      default:
        if (field_ && *field_ != Field::kIgnored) {
          Fail(ItemFault(base::Error(fmt::format("{}: expected a text, found a mapping or sequence",
                                                 KeyOf(*field_))),
                         items_.size() - 1));
          return;
        }
        // A list or mapping as a key, or as the value of a key that is not known: skipped
        // whole.
        skipping_ = 1;
    }
  }

  void End() override {
    --depth_;
    if (skipping_ == 0 || --skipping_ > 0) {
      return;
    }
    // The skipped collection was a key, whose value is skipped too, or a value.
    field_ = field_ ? std::nullopt : std::optional<Field>(Field::kIgnored);
  }

  base::Result<std::vector<Item>> Take() {
    if (fault_) {
      return *fault_;
    }
    return std::move(items_);
  }

 private:
  static base::Error ItemFault(const base::Error& fault, std::size_t index) {
    return base::Wrap(fault, fmt::format("item {}", index));
  }

  void Fail(base::Error fault) {
    if (!fault_) {
      fault_ = std::move(fault);
    }
  }

  base::Status SetField(Field field, std::string_view text, bool plain) {
    Item& item = items_.back();
    switch (field) {
      case Field::kCreatedAt:
      case Field::kUpdatedAt:
      case Field::kCompletedAt: {
        base::Result<std::optional<base::TimePoint>> time = TimeValue(text, plain, field);
        if (!time) {
          return time.error();
        }
        if (field == Field::kCompletedAt) {
          item.Completed = *time;
        } else {
          (field == Field::kCreatedAt ? item.CreatedAt : item.UpdatedAt) =
              time->value_or(base::TimePoint{});
        }
        return {};
      }
      case Field::kIgnored:
        return {};
      default:
        break;
    }
    // Null gives an empty text.
    const std::string_view value = yaml::IsNullScalar(text, plain) ? std::string_view() : text;
    switch (field) {
      case Field::kID:
        item.ID = value;
        break;
      case Field::kText:
        item.Text = value;
        break;
      case Field::kStatus:
        item.Status = Status(std::string(value));
        break;
      case Field::kSessionID:
        item.SessionID = value;
        break;
      default:
        item.Branch = value;
        break;
    }
    return {};
  }

  static constexpr std::size_t kBytesPerItem = 128;

  // The lines of text that start with "- ".
  static std::size_t ItemStarts(std::string_view text) {
    std::size_t count = text.starts_with("- ") ? 1 : 0;
    for (std::size_t at = text.find("\n- "); at != std::string_view::npos;
         at = text.find("\n- ", at + 1)) {
      ++count;
    }
    return count;
  }

  std::vector<Item> items_;
  std::optional<base::Error> fault_;
  int depth_ = 0;     // open collections around the next event
  int skipping_ = 0;  // open collections of a skipped key or value
  // The field of the key just read, until its value comes.
  std::optional<Field> field_;
};

// The items of yaml read in one pass, with room for room of them.
base::Result<std::vector<Item>> DecodeWhole(std::string_view yaml, std::size_t room) {
  ItemsReader reader(room);
  base::Result<yaml::LaterDocuments> later = yaml::ReadFirstDocument(yaml, reader);
  if (!later) {
    return later.error();
  }
  // Items after a "---" line would be dropped, and lost at the next write.
  if (later->error) {
    return *later->error;
  }
  if (later->second_document_line) {
    return base::Error(
        fmt::format("line {}: a second YAML document is not supported in the todo file",
                    *later->second_document_line));
  }
  return reader.Take();
}

// A text this long is read in two halves side by side: starting a thread costs far less than
// reading half of it.
constexpr std::size_t kHalvesFrom = std::size_t{64} * 1024;

// Where a long list whose items start at the first column splits into two lists: at the start of
// the first item that starts at or after the middle. Each half is then a list of its own, and
// its items are the whole text's whenever both halves read without a fault: only something that
// runs across the split (a quoted text or flow collection over several lines, an anchor named on
// one side and used on the other) or a later document could make them differ, and each of these
// leaves a half that does not read. A fault is then found again by reading the text whole, at
// its own line.
std::optional<std::size_t> HalvesAt(std::string_view yaml) {
  if (yaml.size() < kHalvesFrom || !yaml.starts_with("- ")) {
    return std::nullopt;
  }
  const std::size_t line_before = yaml.find("\n- ", yaml.size() / 2);
  if (line_before == std::string_view::npos) {
    return std::nullopt;
  }
  return line_before + 1;
}

// A stretch of a text read on its own, a half or the whole: its items and, when asked for, their
// starts in the whole text, indexed from the stretch's first offset on, and where the last one
// matched ends.
struct Stretch {
  base::Result<std::vector<Item>> items;
  std::vector<std::size_t> starts;
  std::size_t end = 0;
};

Stretch ReadStretch(std::string_view yaml, std::size_t from, std::size_t to, std::size_t room,
                    bool index) {
  Stretch stretch{DecodeWhole(yaml.substr(from, to - from), room), {}, from};
  if (index && stretch.items) {
    stretch.end = IndexItemsAt(yaml, from, *stretch.items, stretch.starts);
  }
  return stretch;
}

// The halves of yaml split at split joined as the whole text reads and indexes: the second
// half's starts count only when the index went on over every item of the first up to the split.
Stretch JoinHalves(std::string_view yaml, std::size_t split, Stretch first, Stretch second,
                   bool index) {
  std::vector<Item>& items = *first.items;
  const std::size_t first_count = items.size();
  items.insert(items.end(), std::make_move_iterator(second.items->begin()),
               std::make_move_iterator(second.items->end()));
  if (index && first.starts.size() == first_count) {
    if (first.end == split) {
      first.starts.insert(first.starts.end(), second.starts.begin(), second.starts.end());
      first.end = second.end;
    } else {
      first.end =
          IndexItemsAt(yaml, first.end, std::span(items).subspan(first_count), first.starts);
    }
  }
  return first;
}

// The items of yaml, with their index when asked for; a long text is read in two halves side by
// side.
DecodedList Read(std::string_view yaml, bool index) {
  const std::size_t room = ItemsReader::RoomFor(yaml);
  std::optional<Stretch> read;
  if (const std::optional<std::size_t> split = HalvesAt(yaml)) {
    std::optional<Stretch> first;
    std::optional<Stretch> second;
    platform::RunSideBySide(
        [&] { first.emplace(ReadStretch(yaml, 0, *split, room, index)); },
        [&] {
          second.emplace(ReadStretch(yaml, *split, yaml.size(),
                                     ItemsReader::RoomFor(yaml.substr(*split)), index));
        });
    if (first->items && second->items) {
      read = JoinHalves(yaml, *split, *std::move(first), *std::move(second), index);
    }
  }
  if (!read) {
    read = ReadStretch(yaml, 0, yaml.size(), room, index);
  }
  if (!read->starts.empty()) {
    read->starts.push_back(read->end);
  }
  return DecodedList{std::move(read->items), std::move(read->starts)};
}

}  // namespace

base::Result<std::vector<Item>> DecodeTodoFile(std::string_view yaml) {
  return Read(yaml, false).items;
}

base::Result<std::vector<Item>> DecodeTodoFileWhole(std::string_view yaml) {
  return DecodeWhole(yaml, ItemsReader::RoomFor(yaml));
}

DecodedList DecodeAndIndexTodoFile(std::string_view yaml) {
  return Read(yaml, true);
}

}  // namespace todo
