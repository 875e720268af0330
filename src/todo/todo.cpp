#include "todo/todo.h"

#include <fmt/format.h>

#include "base/strings.h"

namespace todo {

namespace {

// A line without its trailing blanks, tabs and carriage returns.
std::string_view TrimLineEnd(std::string_view line) {
  const size_t last = line.find_last_not_of(" \t\r");
  return last == std::string_view::npos ? std::string_view() : line.substr(0, last + 1);
}

std::string_view todoCheckboxMarker(const Item& item) {
  return item.IsDone() ? "- [x] " : "- [ ] ";
}

}  // namespace

base::Status Item::Validate() const {
  if (base::IsBlank(ID)) {
    return base::Error("todo: id is empty");
  }
  // Quoted only for a fault: a list of thousands is validated at every load.
  const auto fault = [this](std::string_view problem) {
    return base::Error(fmt::format("todo {}: {}", base::Quote(ID), problem));
  };
  if (base::IsBlank(Text)) {
    return fault("text is empty");
  }
  if (!Status.Valid()) {
    return fault(fmt::format("status {} is not recognized", base::Quote(Status.text())));
  }
  // A default-constructed time stands for one that was never set.
  if (CreatedAt == base::TimePoint{}) {
    return fault("created_at is zero");
  }
  // Together with the next check this ties the completion time to the status in both directions.
  if (IsDone() && !Completed.has_value()) {
    return fault("status is done but completed_at is nil");
  }
  if (!IsDone() && Completed.has_value()) {
    return fault("status is open but completed_at is set");
  }
  return {};
}

bool Filter::Matches(const Item& item) const {
  if (!Open && item.Status == Status::Open()) {
    return false;
  }
  if (!Done && item.IsDone()) {
    return false;
  }
  // A criterion rejects only when both sides name a session and they differ. With session S, an
  // item of T fails and one without a session passes.
  if (!AnySession && !SessionID.empty() && !item.SessionID.empty() && item.SessionID != SessionID) {
    return false;
  }
  return AnyBranch || Branch.empty() || item.Branch.empty() || item.Branch == Branch;
}

Filter AllFilter() {
  Filter filter;
  filter.Open = true;
  filter.Done = true;
  return filter;
}

std::string FormatItemMarkdown(const Item& item) {
  const std::vector<std::string_view> lines = base::Split(base::TrimSpace(item.Text), "\n");
  std::string out(todoCheckboxMarker(item));
  out += TrimLineEnd(lines.front());
  out += '\n';
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::string_view line = TrimLineEnd(lines[i]);
    // Blank inner lines get no indent, so "a\n\nb" becomes "- [ ] a\n\n  b\n" when open.
    if (!line.empty()) {
      out += "  ";
      out += line;
    }
    out += '\n';
  }
  return out;
}

}  // namespace todo
