#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "base/time.h"
#include "platform/files.h"
#include "todo/todo.h"
#include "todo/todo_file.h"

namespace todo {

// A source of fresh todo IDs; an error stops the operation that asked.
using IDGenerator = std::function<base::Result<std::string>()>;

// 16 lower-case hexadecimal digits from 8 secure random bytes; fails with
// "todo.Store.randomID: %w" when the random source does.
base::Result<std::string> randomID();

// The list with one more item's text after it, written beside the file while the list was being
// loaded (Store::PrepareAdd): the add takes it when it would write that same text.
struct ListWrittenAhead {
  std::string added;
  platform::PendingReplace file;
};

// The list as Load gave it, error included, under the data directory's lock taken ahead of a
// change (Store::LockForChange); the lock is released when this is dropped unused.
class LockedList {
 private:
  friend class Store;
  LockedList(std::string dir, platform::DirectoryLock lock, base::Result<std::vector<Item>> items)
      : dir_(std::move(dir)), lock_(std::move(lock)), items_(std::move(items)) {}

  std::string dir_;
  platform::DirectoryLock lock_;
  base::Result<std::vector<Item>> items_;
  // The list as loaded with its text, when it was loaded ahead: the change then writes only
  // the text of the items it changed and of those after them.
  std::optional<EncodedList> loaded_;
  std::optional<ListWrittenAhead> ahead_;
};

// An item added to a list locked ahead, the new list written beside the file and flushed, the
// lock still held (Store::PrepareAdd): Commit puts it in place. Dropped uncommitted, the written
// file is removed and the lock released, and the list stays as it was.
class PendingAdd {
 public:
  // Renames the written list over the file and lets the lock go; the item as stored. Fails with
  // "todo.Store.writeFile: rename: %w", leaving the file as it was. Call once.
  base::Result<Item> Commit();

 private:
  friend class Store;
  PendingAdd(platform::DirectoryLock lock, platform::PendingReplace replace, Item item)
      : lock_(std::move(lock)), replace_(std::move(replace)), item_(std::move(item)) {}

  // The list's lock, held until Commit; the list itself is let go as soon as the new one is
  // written, so that nothing is left to free after the rename.
  std::optional<platform::DirectoryLock> lock_;
  platform::PendingReplace replace_;
  Item item_;
};

// The repository's todo list in <root>/.tavrin/todos.md. Keeps nothing between calls but its
// root, clock and ID generator: every operation reads the file afresh. Every change is one
// load–change–write cycle under an exclusive lock on <root>/.tavrin, ending in an atomic
// replacement of the file, so concurrent changes from several processes are all kept and a
// reader never sees a partly written file.
class Store {
 public:
  // A store without a root, on which every file operation fails with "todo.Store: root is
  // empty".
  Store() = default;

  // The absolute repository root given to NewStore.
  const std::string& Root() const { return root_; }

  // Every item, validated, ordered by created_at and then ID; a missing file is an empty list
  // and creates nothing. Fails with "todo.Store.Load: read file: %w", "todo.Store.Load: parse:
  // %w" or "todo.Store.Load: item %d: %w" (the first invalid item's position in the file).
  base::Result<std::vector<Item>> Load() const;

  // The items of Load that the filter matches, in the same order.
  base::Result<std::vector<Item>> List(const Filter& filter) const;

  // Appends an open item with the trimmed text, session ID and branch, a fresh ID and the
  // current time, and returns it as stored. Fails with "todo.Store.Add: text is empty" before
  // reading anything, or with the errors of loading, ID generation and writing.
  // With locked, the list locked and loaded ahead by a store on the same root stands in for
  // the locking and loading of the change; its load error is the change's.
  base::Result<Item> Add(std::string_view text, std::string_view session_id,
                         std::string_view branch,
                         std::optional<LockedList> locked = std::nullopt) const;

  // Add at the time now on the list locked by LockForChange, done up to the last step: the new
  // list is written and flushed beside the file, and PendingAdd::Commit renames it into place.
  // For work done before it is known that the change is wanted. Fails as LockForChange does
  // when the list cannot be locked, and otherwise as Add does before the rename.
  base::Result<PendingAdd> PrepareAdd(std::string_view text, std::string_view session_id,
                                      std::string_view branch, base::TimePoint now) const;

  // Takes the data directory's lock and loads the list with its text, for a change that is still
  // being prepared. Fails, taking nothing, when the data directory does not exist yet (the change
  // creates it) or cannot be locked.
  base::Result<LockedList> LockForChange() const;

  // Replaces the text of an open item with the trimmed text. Fails with
  // "todo.Store.UpdateText: id is empty", "... todo %q not found", "... text is empty" or
  // "... todo %q is done", writing nothing.
  base::Status UpdateText(std::string_view id, std::string_view text) const;

  // Marks an open item done; fails with "todo.Store.Complete: todo %q is already done", "... not
  // found" or "... id is empty", writing nothing.
  base::Status Complete(std::string_view id) const;

  // Marks a done item open; fails with "todo.Store.Reopen: todo %q is already open", "... not
  // found" or "... id is empty", writing nothing.
  base::Status Reopen(std::string_view id) const;

  // Removes one item; fails with "todo.Store.Delete: id is empty" or "todo.Store.Delete: todo
  // %q not found".
  base::Status Delete(std::string_view id) const;

  // Removes every done item and returns how many; writes nothing when there is none.
  base::Result<int> PruneCompleted() const;

  // Clears the session and branch of the session's open items and returns how many changed;
  // writes nothing when none did. Fails with "todo.Store.ClearSessionAttribution: sessionID is
  // empty" for a blank ID.
  base::Result<int> ClearSessionAttribution(std::string_view session_id) const;

 private:
  friend base::Result<Store> NewStore(std::string_view root, base::Clock now, IDGenerator new_id);
  Store(std::string root, base::Clock now, IDGenerator new_id)
      : root_(std::move(root)), now_(std::move(now)), new_id_(std::move(new_id)) {}

  // Edits the loaded list; when it changed and must be written, how many of its leading items
  // the change left as they were loaded (their text is then kept from the file, as read).
  using Change = std::function<base::Result<std::optional<std::size_t>>(std::vector<Item>&)>;

  base::Result<std::string> dataDir() const;
  base::Result<std::string> logPath() const;
  // LockForChange; with the text of an item to be added, the file's text followed by it is
  // written beside the file while the list is decoded, since an add on a list in the store's own
  // layout writes just that.
  base::Result<LockedList> lockForChange(std::string_view adding) const;
  base::Status update(const Change& change, std::optional<LockedList> locked = std::nullopt) const;
  // Applies change to the locked list and writes the result beside the file, ready to be renamed
  // into place; nothing when the change left the list as it was.
  base::Result<std::optional<platform::PendingReplace>> prepare(const Change& change,
                                                                LockedList& locked) const;
  // The change that appends an item made of the trimmed text, the attribution and the time now
  // gives, filling added with it; its ID is nextID's, given drawn.
  Change adding(std::string_view trimmed, std::string_view session_id, std::string_view branch,
                const base::Clock& now, Item& added,
                const std::optional<base::Result<std::string>>& drawn = std::nullopt) const;
  base::Status mutate(std::string_view op, std::string_view id,
                      const std::function<base::Status(Item&)>& change) const;
  // The generator's first ID that is neither blank nor taken by an item; drawn, when given, is
  // what the generator gave for the first attempt, drawn before the list was loaded.
  base::Result<std::string> nextID(const std::vector<Item>& items,
                                   std::optional<base::Result<std::string>> drawn) const;

  std::string root_;
  base::Clock now_ = base::SystemNow;
  IDGenerator new_id_ = randomID;
};

// A store for the existing directory root, made absolute and clean, with the clock stamping
// changes (the system clock when empty) and new_id naming new items. Fails with
// "todo.NewStore: root is empty", "todo.NewStore: resolve root: %w", "todo.NewStore: inspect
// root: %w" or "todo.NewStore: root is not a directory: %s". Creates nothing.
base::Result<Store> NewStore(std::string_view root, base::Clock now = base::SystemNow,
                             IDGenerator new_id = randomID);

}  // namespace todo
