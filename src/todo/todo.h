#pragma once

#include <optional>
#include <string>
#include <utility>

#include "base/result.h"
#include "base/time.h"

namespace todo {

// A todo's state. The store writes only "open" and "done", but a file may hold any text, which
// validation then refuses.
class Status {
 public:
  static Status Open() { return Status("open"); }
  static Status Done() { return Status("done"); }

  Status() = default;
  explicit Status(std::string text) : text_(std::move(text)) {}

  const std::string& text() const { return text_; }
  // True for exactly "open" and "done", case-sensitive.
  bool Valid() const { return text_ == "open" || text_ == "done"; }
  bool operator==(const Status&) const = default;

 private:
  std::string text_;
};

// One todo, fields in the order of the todo file's keys.
struct Item {
  std::string ID;
  std::string Text;
  ::todo::Status Status;
  base::TimePoint CreatedAt{};
  base::TimePoint UpdatedAt{};
  // Present exactly when the status is "done".
  std::optional<base::TimePoint> Completed;
  // The session that was active when the item was added, and its branch; both may be empty.
  std::string SessionID;
  std::string Branch;

  bool IsDone() const { return Status == ::todo::Status::Done(); }

  // Success for a well-formed item; otherwise the first failing rule: "todo: id is empty",
  // "todo %q: text is empty", "todo %q: status %q is not recognized", "todo %q: created_at is
  // zero", "todo %q: status is done but completed_at is nil", "todo %q: status is open but
  // completed_at is set".
  base::Status Validate() const;

  bool operator==(const Item&) const = default;
};

// The selection List makes. An item without a session or branch passes every session or branch
// criterion; callers set AnySession / AnyBranch exactly when their text is blank.
struct Filter {
  bool Open = false;
  bool Done = false;
  std::string SessionID;
  std::string Branch;
  bool AnySession = false;
  bool AnyBranch = false;

  // Whether the item passes the status, session and branch criteria.
  bool Matches(const Item& item) const;
};

// Open and Done set, no session or branch: matches every item.
Filter AllFilter();

// The item as a Markdown checklist entry ("- [x] " when done, else "- [ ] "), its further lines
// indented by two spaces, trailing white space of every line removed; always ends in "\n".
std::string FormatItemMarkdown(const Item& item);

}  // namespace todo
