#include "todo/store.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

#include "base/sort.h"
#include "base/strings.h"
#include "platform/files.h"
#include "platform/random.h"
#include "platform/side_by_side.h"
#include "todo/todo_file.h"

namespace todo {

namespace {

namespace fs = std::filesystem;

// Attempts nextID makes before giving up on a generator that keeps repeating itself.
constexpr int kMaxIDAttempts = 100;

base::Error FileSystemError(std::string_view verb, const std::string& path,
                            const std::error_code& code) {
  return base::Error::FromCode(fmt::format("{} {}: {}", verb, path, code.message()), code);
}

// Makes sure the data directory exists, creating it and its missing parents.
base::Status ensureDir(const std::string& dir) {
  std::error_code code;
  const fs::file_status status = fs::status(dir, code);
  if (status.type() == fs::file_type::not_found) {
    if (base::Status made = platform::CreateDirectories(dir, 0755); !made) {
      return base::Wrap(made.error(), fmt::format("todo.Store: create {}", dir));
    }
    return {};
  }
  if (code) {
    return base::Wrap(base::Error::FromCode(code.message(), code),
                      fmt::format("todo.Store: stat {}", dir));
  }
  if (!fs::is_directory(status)) {
    return base::Error(fmt::format("todo.Store: {} exists and is not a directory", dir));
  }
  return {};
}

// Writes the list beside the todo file, flushed, ready to be renamed over it, so that a failed
// write leaves the previous file whole; the text of the leading `unchanged` items is taken from
// loaded when the list was loaded ahead, and the file written ahead is taken when it holds what
// would be written.
base::Result<platform::PendingReplace> writeBeside(const std::string& path,
                                                   const std::vector<Item>& items,
                                                   const std::optional<EncodedList>& loaded,
                                                   std::optional<ListWrittenAhead>& ahead,
                                                   std::size_t unchanged) {
  const TodoFilePieces text = loaded ? EncodeTodoFileAfter(items, *loaded, unchanged)
                                     : TodoFilePieces{{}, EncodeTodoFile(items)};
  if (ahead && text.kept.size() == loaded->text.size() && text.rest == ahead->added) {
    return std::move(ahead->file);
  }
  const std::array<std::string_view, 2> pieces{text.kept, text.rest};
  base::Result<platform::PendingReplace> written = platform::PrepareReplace(path, pieces, 0644);
  if (!written) {
    return base::Wrap(written.error(), "todo.Store.writeFile: write temp");
  }
  return written;
}

// Renames a list written by writeBeside over the todo file.
base::Status putInPlace(platform::PendingReplace& written) {
  if (base::Status renamed = written.Commit(); !renamed) {
    return base::Wrap(renamed.error(), "todo.Store.writeFile: rename");
  }
  return {};
}

// The list's order: by creation time, then by ID byte-wise, so that it does not depend on the
// file.
bool listedBefore(const Item& a, const Item& b) {
  if (a.CreatedAt != b.CreatedAt) {
    return a.CreatedAt < b.CreatedAt;
  }
  return a.ID < b.ID;
}

void sortItems(std::vector<Item>& items) {
  // The store writes the list in this order, so a file is mostly sorted already and needs no
  // sort at all.
  base::StableSortMovingOnce(items, listedBefore);
}

// The first item, in list order, whose ID an earlier item has, with that earlier item's index
// first: found by sorting the (ID, index) pairs, which takes less fresh memory than a hash set.
std::optional<std::pair<size_t, size_t>> firstReusedID(const std::vector<Item>& items) {
  std::vector<std::pair<std::string_view, size_t>> ids;
  ids.reserve(items.size());
  for (size_t i = 0; i < items.size(); ++i) {
    ids.emplace_back(items[i].ID, i);
  }
  std::ranges::sort(ids);
  std::optional<std::pair<size_t, size_t>> reused;
  for (size_t i = 1; i < ids.size(); ++i) {
    // Within a run of one ID the indexes ascend: the pair at the run's start is its first use.
    if (ids[i].first == ids[i - 1].first && (!reused || ids[i].second < reused->second) &&
        (i < 2 || ids[i - 2].first != ids[i].first)) {
      reused = std::pair(ids[i - 1].second, ids[i].second);
    }
  }
  return reused;
}

// The todo file's text; nullopt when there is no file.
base::Result<std::optional<std::string>> readList(const std::string& path) {
  base::Result<std::string> content = platform::ReadFile(path);
  if (!content) {
    if (base::HasCode(content.error(), std::errc::no_such_file_or_directory)) {
      return std::optional<std::string>();
    }
    return base::Wrap(content.error(), "todo.Store.Load: read file");
  }
  return std::optional(*std::move(content));
}

// A todo file's decoded items validated and sorted, as Load gives them.
base::Result<std::vector<Item>> checkedList(base::Result<std::vector<Item>> items) {
  if (!items) {
    return base::Wrap(items.error(), "todo.Store.Load: parse");
  }
  for (size_t i = 0; i < items->size(); ++i) {
    if (base::Status valid = (*items)[i].Validate(); !valid) {
      return base::Wrap(valid.error(), fmt::format("todo.Store.Load: item {}", i));
    }
  }
  // Two items with one ID would make every change by ID reach whichever comes first.
  if (const std::optional<std::pair<size_t, size_t>> reused = firstReusedID(*items)) {
    return base::Error(fmt::format("todo.Store.Load: item {}: id {} is already used by item {}",
                                   reused->second, base::Quote((*items)[reused->second].ID),
                                   reused->first));
  }
  sortItems(*items);
  return items;
}

}  // namespace

base::Result<std::string> randomID() {
  base::Result<std::string> bytes = platform::SecureRandomBytes(8);
  if (!bytes) {
    return base::Wrap(bytes.error(), "todo.Store.randomID");
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id;
  for (const char c : *bytes) {
    const auto byte = static_cast<unsigned char>(c);
    id += kHex[byte >> 4];
    id += kHex[byte & 0x0F];
  }
  return id;
}

base::Result<Store> NewStore(std::string_view root, base::Clock now, IDGenerator new_id) {
  if (base::IsBlank(root)) {
    return base::Error("todo.NewStore: root is empty");
  }
  std::error_code code;
  const fs::path absolute = fs::absolute(fs::path(root), code);
  if (code) {
    return base::Wrap(FileSystemError("resolve", std::string(root), code),
                      "todo.NewStore: resolve root");
  }
  std::string clean = absolute.lexically_normal().string();
  if (clean.size() > 1 && clean.back() == '/') {
    clean.pop_back();
  }
  const fs::file_status status = fs::status(clean, code);
  if (code) {
    return base::Wrap(FileSystemError("stat", clean, code), "todo.NewStore: inspect root");
  }
  if (!fs::is_directory(status)) {
    return base::Error(fmt::format("todo.NewStore: root is not a directory: {}", clean));
  }
  // The todo list is written only inside the repository: a ".tavrin" that is a link to
  // somewhere else is refused, not followed.
  if (base::Status inside = platform::RequireInside(clean, clean + "/.tavrin"); !inside) {
    return base::Wrap(inside.error(), "todo.NewStore");
  }
  // Calling an empty clock would throw; the system clock is the only sensible stand-in.
  if (!now) {
    now = base::SystemNow;
  }
  return Store(std::move(clean), std::move(now), std::move(new_id));
}

base::Result<std::string> Store::dataDir() const {
  if (base::IsBlank(root_)) {
    return base::Error("todo.Store: root is empty");
  }
  return (fs::path(root_) / ".tavrin").string();
}

base::Result<std::string> Store::logPath() const {
  base::Result<std::string> dir = dataDir();
  if (!dir) {
    return dir.error();
  }
  return (fs::path(*dir) / "todos.md").string();
}

base::Result<std::vector<Item>> Store::Load() const {
  base::Result<std::string> path = logPath();
  if (!path) {
    return path.error();
  }
  base::Result<std::optional<std::string>> text = readList(*path);
  if (!text) {
    return text.error();
  }
  return *text ? checkedList(DecodeTodoFile(**text)) : std::vector<Item>();
}

base::Result<std::vector<Item>> Store::List(const Filter& filter) const {
  base::Result<std::vector<Item>> items = Load();
  if (!items) {
    return items.error();
  }
  std::erase_if(*items, [&filter](const Item& item) { return !filter.Matches(item); });
  return items;
}

base::Result<LockedList> Store::LockForChange() const {
  return lockForChange({});
}

base::Result<LockedList> Store::lockForChange(std::string_view adding) const {
  base::Result<std::string> dir = dataDir();
  if (!dir) {
    return dir.error();
  }
  std::error_code code;
  if (!fs::is_directory(*dir, code)) {
    return base::Error(fmt::format("todo.Store: {} is not a directory yet", *dir));
  }
  base::Result<platform::DirectoryLock> lock = platform::DirectoryLock::Acquire(*dir);
  if (!lock) {
    return lock.error();
  }
  const std::string path = (fs::path(*dir) / "todos.md").string();
  base::Result<std::optional<std::string>> text = readList(path);
  if (!text) {
    return LockedList(std::move(*dir), std::move(*lock), text.error());
  }
  if (!*text) {
    return LockedList(std::move(*dir), std::move(*lock), std::vector<Item>());
  }
  DecodedList decoded;
  std::optional<ListWrittenAhead> ahead;
  const auto decode = [&decoded, &text] { decoded = DecodeAndIndexTodoFile(**text); };
  if (adding.empty()) {
    decode();
  } else {
    // Writing and flushing the file takes about as long as decoding it, so the two go side by
    // side; the written file is let go when the add turns out to write anything else.
    platform::RunSideBySide(decode, [&path, &text, adding, &ahead] {
      const std::array<std::string_view, 2> pieces{**text, adding};
      base::Result<platform::PendingReplace> written = platform::PrepareReplace(path, pieces);
      if (written) {
        ahead.emplace(ListWrittenAhead{std::string(adding), *std::move(written)});
      }
    });
  }
  // Indexed in the file's order, the list is indexed as loaded when sorting leaves it as it is.
  const bool in_order = decoded.items && std::ranges::is_sorted(*decoded.items, listedBefore);
  LockedList locked(std::move(*dir), std::move(*lock), checkedList(std::move(decoded.items)));
  if (locked.items_) {
    locked.loaded_ = in_order ? EncodedList{**std::move(text), std::move(decoded.starts)}
                              : IndexTodoFile(**std::move(text), *locked.items_);
    locked.ahead_ = std::move(ahead);
  }
  return locked;
}

base::Status Store::update(const Change& change, std::optional<LockedList> locked) const {
  base::Result<std::string> dir = dataDir();
  if (!dir) {
    return dir.error();
  }
  if (base::Status made = ensureDir(*dir); !made) {
    return made;
  }
  if (locked && locked->dir_ != *dir) {
    locked.reset();
  }
  if (!locked) {
    // Without the lock two processes could both load the same list and the later rename would
    // drop the other's change; flock is released by the kernel even if this process dies.
    base::Result<platform::DirectoryLock> lock = platform::DirectoryLock::Acquire(*dir);
    if (!lock) {
      return base::Wrap(lock.error(), "todo.Store");
    }
    locked.emplace(LockedList(*dir, std::move(*lock), Load()));
  }
  base::Result<std::optional<platform::PendingReplace>> written = prepare(change, *locked);
  if (!written) {
    return written.error();
  }
  if (!*written) {
    return {};
  }
  return putInPlace(**written);
}

base::Result<std::optional<platform::PendingReplace>> Store::prepare(const Change& change,
                                                                     LockedList& locked) const {
  base::Result<std::vector<Item>>& items = locked.items_;
  if (!items) {
    return items.error();
  }
  base::Result<std::optional<std::size_t>> changed = change(*items);
  if (!changed) {
    return changed.error();
  }
  if (!*changed) {
    return std::optional<platform::PendingReplace>();
  }
  base::Result<platform::PendingReplace> written =
      writeBeside((fs::path(locked.dir_) / "todos.md").string(), *items, locked.loaded_,
                  locked.ahead_, **changed);
  if (!written) {
    return written.error();
  }
  return std::optional(*std::move(written));
}

base::Result<Item> PendingAdd::Commit() {
  const base::Status placed = putInPlace(replace_);
  lock_.reset();
  if (!placed) {
    return placed.error();
  }
  return item_;
}

base::Result<std::string> Store::nextID(const std::vector<Item>& items,
                                        std::optional<base::Result<std::string>> drawn) const {
  if (!new_id_) {
    return base::Error("todo.Store.nextID: id generator is nil");
  }
  // A scan per attempt: a fresh random ID is almost never taken, and a set of every ID would
  // cost more in fresh memory than the comparisons do.
  const auto taken = [&items](std::string_view id) {
    return std::ranges::any_of(items, [id](const Item& item) { return item.ID == id; });
  };
  for (int attempt = 0; attempt < kMaxIDAttempts; ++attempt) {
    base::Result<std::string> id =
        attempt == 0 && drawn ? *std::exchange(drawn, std::nullopt) : new_id_();
    if (!id) {
      return id.error();
    }
    const std::string_view trimmed = base::TrimSpace(*id);
    if (!trimmed.empty() && !taken(trimmed)) {
      return std::string(trimmed);
    }
  }
  return base::Error("todo.Store.nextID: could not generate a unique todo id");
}

}  // namespace todo
