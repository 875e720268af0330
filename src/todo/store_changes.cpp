// The operations that change the list, each one locked load–change–write cycle (Store::update).
#include <fmt/format.h>

#include <algorithm>

#include "base/strings.h"
#include "todo/store.h"

namespace todo {

namespace {

// Compares the ID exactly as given, without trimming, and yields end() when nothing matches.
// Loading refuses a list in which two items share an ID, so the first match is the sole one.
std::vector<Item>::iterator FindItem(std::vector<Item>& items, std::string_view id) {
  return std::find_if(items.begin(), items.end(), [id](const Item& item) { return item.ID == id; });
}

// An open item made now.
Item NewItem(std::string id, std::string_view trimmed, std::string_view session_id,
             std::string_view branch, base::TimePoint now) {
  Item item;
  item.ID = std::move(id);
  item.Text = std::string(trimmed);
  item.Status = Status::Open();
  item.CreatedAt = now;
  item.UpdatedAt = now;
  item.SessionID = std::string(base::TrimSpace(session_id));
  item.Branch = std::string(base::TrimSpace(branch));
  return item;
}

}  // namespace

// Builds the change but runs nothing: update or prepare calls it once the list is loaded under the
// lock. The clock and the drawn ID are copied into it, but the string views copy no characters and
// added is held by reference, so the caller's text and item must outlive the call.
Store::Change Store::adding(std::string_view trimmed, std::string_view session_id,
                            std::string_view branch, const base::Clock& now, Item& added,
                            const std::optional<base::Result<std::string>>& drawn) const {
  return [=, this, &added](std::vector<Item>& items) -> base::Result<std::optional<std::size_t>> {
    base::Result<std::string> id = nextID(items, drawn);
    if (!id) {
      return id.error();
    }
    added = NewItem(*std::move(id), trimmed, session_id, branch, now());
    items.push_back(added);
    // The index of the new item is also the number of items left untouched: appending to three
    // items returns 3. On an empty list it returns 0, which still counts as a change; an empty
    // optional is what means "write nothing".
    return std::optional(items.size() - 1);
  };
}

base::Result<Item> Store::Add(std::string_view text, std::string_view session_id,
                              std::string_view branch, std::optional<LockedList> locked) const {
  const std::string_view trimmed = base::TrimSpace(text);
  if (trimmed.empty()) {
    return base::Error("todo.Store.Add: text is empty");
  }
  Item added;
  // The blank check comes first because update creates the data directory and takes the lock
  // before it runs the change.
  base::Status status = update(adding(trimmed, session_id, branch, now_, added), std::move(locked));
  if (!status) {
    return status.error();
  }
  return added;
}

base::Result<PendingAdd> Store::PrepareAdd(std::string_view text, std::string_view session_id,
                                           std::string_view branch, base::TimePoint now) const {
  const std::string_view trimmed = base::TrimSpace(text);
  if (trimmed.empty()) {
    return base::Error("todo.Store.Add: text is empty");
  }
  // The generator's first ID is drawn before the list is read: it is almost never taken, so the
  // item it names is the one stored, and its text can be written while the list is decoded.
  std::optional<base::Result<std::string>> drawn;
  // Calling an empty std::function throws, so without a generator drawn stays unset and nextID
  // reports the error once the list is loaded.
  if (new_id_) {
    drawn = new_id_();
  }
  std::string adding_text;
  // With a failed or blank draw the text stays empty and lockForChange merely decodes. nextID then
  // returns the failure, or passes over the blank ID and draws again.
  if (drawn && *drawn && !base::IsBlank(**drawn)) {
    // Must build the item from the same ID, text, attribution and time as the change below, since
    // writeBeside takes the file written ahead just when its added text is identical. If the drawn
    // ID turns out to be taken, the texts differ and the list is written again.
    adding_text = EncodeTodoFile(
        {NewItem(std::string(base::TrimSpace(**drawn)), trimmed, session_id, branch, now)});
  }
  base::Result<LockedList> locked = lockForChange(adding_text);
  if (!locked) {
    return locked.error();
  }
  Item added;
  // A clock stopped at now, so that the stored item's times equal those already encoded in
  // adding_text.
  const base::Clock at = [now] { return now; };
  base::Result<std::optional<platform::PendingReplace>> written =
      prepare(adding(trimmed, session_id, branch, at, added, drawn), *locked);
  if (!written) {
    return written.error();
  }
  // Adding always changes the list, so there is always a file written.
  return PendingAdd(std::move(locked->lock_), std::move(**written), std::move(added));
}

// Shared path of the edits that keep an item in its place. Errors come in a fixed order: blank ID,
// item not found, the operation's own refusal, then validation.
base::Status Store::mutate(std::string_view op, std::string_view id,
                           const std::function<base::Status(Item&)>& change) const {
  if (base::IsBlank(id)) {
    return base::Error(fmt::format("{}: id is empty", op));
  }
  return update([&](std::vector<Item>& items) -> base::Result<std::optional<std::size_t>> {
    const auto found = FindItem(items, id);
    if (found == items.end()) {
      return base::Error(fmt::format("{}: todo {} not found", op, base::Quote(id)));
    }
    // Edits a copy, so a refused or invalid change leaves the loaded item as it was.
    Item changed = *found;
    if (base::Status applied = change(changed); !applied) {
      return applied.error();
    }
    // Loading fails on any invalid item, so writing one would make the whole list unreadable.
    if (base::Status valid = changed.Validate(); !valid) {
      return base::Wrap(valid.error(), op);
    }
    *found = std::move(changed);
    return std::optional(static_cast<std::size_t>(found - items.begin()));
  });
}

base::Status Store::UpdateText(std::string_view id, std::string_view text) const {
  return mutate("todo.Store.UpdateText", id, [&](Item& item) -> base::Status {
    // The text is checked before the state: blank text for a done item reports the empty text.
    const std::string_view trimmed = base::TrimSpace(text);
    if (trimmed.empty()) {
      return base::Error("todo.Store.UpdateText: text is empty");
    }
    if (item.IsDone()) {
      return base::Error(fmt::format("todo.Store.UpdateText: todo {} is done", base::Quote(id)));
    }
    item.Text = std::string(trimmed);
    item.UpdatedAt = now_();
    return {};
  });
}

base::Status Store::Complete(std::string_view id) const {
  return mutate("todo.Store.Complete", id, [&](Item& item) -> base::Status {
    if (item.IsDone()) {
      return base::Error(
          fmt::format("todo.Store.Complete: todo {} is already done", base::Quote(id)));
    }
    // One clock reading serves both fields, so the completion and update times are equal.
    const base::TimePoint now = now_();
    item.Status = Status::Done();
    item.Completed = now;
    item.UpdatedAt = now;
    return {};
  });
}

base::Status Store::Reopen(std::string_view id) const {
  return mutate("todo.Store.Reopen", id, [&](Item& item) -> base::Status {
    if (!item.IsDone()) {
      return base::Error(
          fmt::format("todo.Store.Reopen: todo {} is already open", base::Quote(id)));
    }
    item.Status = Status::Open();
    item.Completed.reset();
    item.UpdatedAt = now_();
    return {};
  });
}

base::Status Store::Delete(std::string_view id) const {
  if (base::IsBlank(id)) {
    return base::Error("todo.Store.Delete: id is empty");
  }
  return update([&](std::vector<Item>& items) -> base::Result<std::optional<std::size_t>> {
    const auto found = FindItem(items, id);
    if (found == items.end()) {
      return base::Error(fmt::format("todo.Store.Delete: todo {} not found", base::Quote(id)));
    }
    // Taken before erase, which invalidates found. Deleting index 2 of five items keeps the text
    // of the first two; deleting the last returns 4, the new size, so no item follows the kept
    // text.
    const auto kept = static_cast<std::size_t>(found - items.begin());
    items.erase(found);
    return std::optional(kept);
  });
}

base::Result<int> Store::PruneCompleted() const {
  int removed = 0;
  base::Status status =
      update([&](std::vector<Item>& items) -> base::Result<std::optional<std::size_t>> {
        const auto done = [](const Item& item) { return item.IsDone(); };
        // The items before the first done one stay as they were.
        const auto kept =
            static_cast<std::size_t>(std::ranges::find_if(items, done) - items.begin());
        removed = static_cast<int>(std::erase_if(items, done));
        return removed > 0 ? std::optional(kept) : std::nullopt;
      });
  if (!status) {
    return status.error();
  }
  return removed;
}

base::Result<int> Store::ClearSessionAttribution(std::string_view session_id) const {
  if (base::IsBlank(session_id)) {
    return base::Error("todo.Store.ClearSessionAttribution: sessionID is empty");
  }
  int cleared = 0;
  base::Status status =
      update([&](std::vector<Item>& items) -> base::Result<std::optional<std::size_t>> {
        std::optional<std::size_t> kept;
        for (std::size_t i = 0; i < items.size(); ++i) {
          Item& item = items[i];
          // Done items keep their session and branch.
          if (item.Status == Status::Open() && item.SessionID == session_id) {
            item.SessionID.clear();
            item.Branch.clear();
            item.UpdatedAt = now_();
            ++cleared;
            // Holds on to the first changed index: with matches at 1 and 4 it stays 1, so just
            // item 0 keeps its text from the file. With no match it stays empty and update writes
            // nothing.
            kept = kept.value_or(i);
          }
        }
        return kept;
      });
  if (!status) {
    return status.error();
  }
  return cleared;
}

}  // namespace todo
