#include "cli/json_output.h"

#include <nlohmann/json.hpp>

#include "cli/status.h"

namespace cli {

namespace {

// Keys keep the order in which they are set, the order docs/json.md lists them in.
using Json = nlohmann::ordered_json;

std::string Dump(const Json& document) {
  // A journal may hold any bytes; replacing what is not UTF-8 keeps the document valid where
  // the default would throw.
  return document.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

// A default-constructed time point counts as no time and becomes null, not a date at the clock's
// epoch.
Json Time(base::TimePoint time) {
  return time == base::TimePoint{} ? Json(nullptr) : Json(base::FormatRFC3339(time));
}

// A held value goes through the overload above, so an optional that holds a default time point is
// null too.
Json Time(std::optional<base::TimePoint> time) {
  return time ? Time(*time) : Json(nullptr);
}

Json OptionalText(std::string_view text) {
  return text.empty() ? Json(nullptr) : Json(text);
}

// Zero means that the entry has no number.
Json OptionalNumber(size_t number) {
  return number == 0 ? Json(nullptr) : Json(number);
}

Json Session(const session::SessionRecord& record, std::string_view title,
             std::optional<std::span<const session::SessionEvent>> events) {
  Json session;
  session["id"] = record.ID;
  session["title"] = title;
  session["author"] = OptionalText(record.Author);
  session["email"] = OptionalText(record.Email);
  session["branch"] = record.Branch;
  session["started_at"] = Time(record.Started);
  session["closed"] = record.Closed;
  // An open session gets null even when its events hold a stop, and so does a closed one whose
  // events were not given.
  session["stopped_at"] =
      record.Closed && events ? Time(session::LastStopTime(*events)) : Json(nullptr);
  return session;
}

Json Event(const NumberedEvent& numbered) {
  // The event is reached through a pointer that is not checked: it must be set, and what it points
  // to must outlive the call.
  const session::SessionEvent& event = *numbered.event;
  Json json;
  json["number"] = OptionalNumber(numbered.number);
  json["type"] = event.Type;
  json["time"] = Time(event.Time);
  json["body"] = event.Body;
  json["corrected_at"] = Time(event.CorrectedAt);
  return json;
}

Json Events(const std::vector<NumberedEvent>& events) {
  Json list = Json::array();
  for (const NumberedEvent& event : events) {
    list.push_back(Event(event));
  }
  return list;
}

Json Todo(const todo::Item& item) {
  Json json;
  json["id"] = item.ID;
  json["text"] = item.Text;
  json["status"] = item.Status.text();
  json["created_at"] = Time(item.CreatedAt);
  json["updated_at"] = Time(item.UpdatedAt);
  json["completed_at"] = Time(item.Completed);
  json["session_id"] = OptionalText(item.SessionID);
  json["branch"] = OptionalText(item.Branch);
  return json;
}

}  // namespace

std::string renderStatusJSON(const session::SessionRecord& record,
                             std::span<const session::SessionEvent> events, int64_t limit,
                             std::span<const todo::Item> todos) {
  Json document;
  document["session"] = Session(record, statusSessionTitle(events, record.ID), events);
  document["limit"] = limit;
  document["events"] = Events(recentStatusEvents(events, limit));
  // Taken from all the events, not from the limited list above, so a small limit does not drop an
  // older blocker.
  document["blockers"] = Events(statusBlockers(events));
  document["todos"] = Json::array();
  for (const todo::Item& item : todos) {
    document["todos"].push_back(Todo(item));
  }
  return Dump(document);
}

std::string renderListJSON(const std::vector<ListedSession>& sessions) {
  Json document;
  document["sessions"] = Json::array();
  for (const ListedSession& listed : sessions) {
    document["sessions"].push_back(
        Session(listed.record, listSessionTitle(listed.events, listed.record.ID), listed.events));
  }
  return Dump(document);
}

std::string renderTodoListJSON(std::span<const todo::Item> items) {
  Json document;
  document["todos"] = Json::array();
  for (size_t i = 0; i < items.size(); ++i) {
    Json todo;
    // Set before update, which appends the item's keys after it; the item at index 0 gets number
    // 1.
    todo["number"] = i + 1;
    todo.update(Todo(items[i]));
    document["todos"].push_back(std::move(todo));
  }
  return Dump(document);
}

std::string renderHandoffJSON(std::string_view path, std::string_view display_path,
                              const session::SessionRecord& record, std::string_view title,
                              std::span<const session::SessionEvent> events) {
  Json document;
  document["path"] = path;
  document["display_path"] = display_path;
  document["session"] = Session(record, title, events);
  return Dump(document);
}

std::string renderSearchJSON(std::string_view query,
                             const std::vector<session::SessionHits>& sessions) {
  Json document;
  document["query"] = query;
  document["hits"] = Json::array();
  for (const session::SessionHits& session : sessions) {
    // Hits are flattened across sessions: sessions with 2, 0 and 1 hits give three entries, and
    // the one without hits leaves no trace.
    for (const session::SearchHit& hit : session.Hits) {
      Json json;
      json["session_id"] = session.Record.ID;
      json["session_title"] = session.Title;
      json["number"] = OptionalNumber(hit.Number);
      json["type"] = hit.Type;
      json["time"] = Time(hit.Time);
      json["line"] = hit.Line;
      document["hits"].push_back(std::move(json));
    }
  }
  return Dump(document);
}

}  // namespace cli
