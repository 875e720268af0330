#include "journal_fixture.h"

#include "base/time.h"
#include "platform/files.h"
#include "session/corrections.h"
#include "session/store.h"
#include "session_file_fixture.h"
#include "todo/todo_file.h"

namespace e2e {

namespace {

base::TimePoint At(const std::string& rfc3339) {
  return base::ParseRFC3339(rfc3339).value();
}

todo::Item Todo(const std::string& id, const std::string& text, const std::string& created,
                const std::string& session_id, const std::string& branch) {
  todo::Item item;
  item.ID = id;
  item.Text = text;
  item.Status = todo::Status::Open();
  item.CreatedAt = At(created);
  item.UpdatedAt = item.CreatedAt;
  item.SessionID = session_id;
  item.Branch = branch;
  return item;
}

}  // namespace

void JournalFixture::WriteJournal(bool with_active) const {
  repo_.Write("README.md", "hello\n");
  repo_.Commit("init");

  const std::string plain = stored::Event("Note", "2025-03-14 09:41", "Parser drops redis keys") +
                            stored::Event("Note", "2025-03-14 09:42", "old redis text") +
                            stored::Event("Note", "2025-03-14 09:43", "hidden redis note") +
                            stored::Event("Blocker", "2025-03-14 09:44", "Waiting on review");
  // Parsed first because FormatEditBody needs the event that an edit targets. The indexes below
  // follow the order in plain: before[1] is the 09:42 note and before[2] the 09:43 one, so
  // inserting or reordering notes changes what gets corrected.
  const std::vector<session::SessionEvent> before = session::ParseSessionEvents(plain);
  stored::StoredSession closed;
  closed.id = kClosedID;
  closed.started = "2025-03-14T09:30:15Z";
  closed.start_message = "Fix the parser";
  closed.events =
      plain +
      stored::Event("Edit", "2025-03-14 09:50",
                    session::FormatEditBody("update", "Rewrote the tokenizer", before[1])) +
      stored::Event("Edit", "2025-03-14 09:51", session::FormatEditBody("delete", "", before[2])) +
      stored::Event("Stop", "2025-03-14 10:00", "Session closed.");
  stored::WriteSession(repo_.repo, closed);

  if (with_active) {
    stored::StoredSession active;
    active.id = kActiveID;
    active.started = "2025-03-15T10:00:00Z";
    active.branch = "feat/cache";
    active.start_message = "Cache with Redis\nfor the session lookups";
    // A byte that is not UTF-8, as a pasted binary fragment leaves it.
    active.events = stored::Event("Note", "2025-03-15 10:05", "Redis client added") +
                    stored::Event("Note", "2025-03-15 10:06", "stray byte \xff here") +
                    stored::Event("Note", "2025-03-15 10:07", "Keys expire after an hour");
    stored::WriteSession(repo_.repo, active);
  }

  todo::Item review = Todo(kReviewTodo, "Review parser", "2025-03-14T09:46:00Z", kClosedID, "main");
  review.Status = todo::Status::Done();
  review.Completed = At("2025-03-14T09:55:00Z");
  // Completing counts as an update, so UpdatedAt moves from 09:46 to 09:55 together with
  // Completed.
  review.UpdatedAt = *review.Completed;
  const std::vector<todo::Item> todos = {
      Todo(kTestsTodo, "Add tests for the tokenizer", "2025-03-14T09:45:00Z", kClosedID, "main"),
      review,
      Todo(kTTLTodo, "Tune the Redis TTL", "2025-03-15T10:06:00Z", kActiveID, "feat/cache"),
  };
  repo_.Write(".tavrin/todos.md", todo::EncodeTodoFile(todos));
}

std::vector<session::SessionEvent> JournalFixture::Events(const std::string& id) const {
  auto store = session::New(repo_.root());
  EXPECT_TRUE(store.has_value());
  auto body = store->ReadSessionBody(id);
  EXPECT_TRUE(body.has_value()) << body.error().message();
  // A failed read is reported above, and parsing then continues on an empty string.
  return session::ParseSessionEvents(body ? *body : std::string());
}

}  // namespace e2e
