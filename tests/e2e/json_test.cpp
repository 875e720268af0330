// --json through the real binary: every document parsed with the JSON library and checked field
// by field against the journal the fixture wrote.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "journal_fixture.h"

namespace e2e {
namespace {

using nlohmann::json;

// Gives each test a fresh journal with both sessions, and Parse as the common path for successful
// runs. Parse checks status, standard error and the final newline before it hands back the
// document.
class JSONOutput : public JournalFixture {
 protected:
  void SetUp() override { WriteJournal(); }

  // The document a successful run printed, parsed whole: a second document or any trailing text
  // would fail the parse.
  json Parse(const std::vector<std::string>& args) const {
    const RunResult run = Run(args);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(run.out.ends_with("}\n")) << run.out;
    // With exceptions off, malformed output yields a discarded value instead of throwing, which is
    // why some tests first assert that they got an object.
    return json::parse(run.out, nullptr, /*allow_exceptions=*/false);
  }
};

// Checks the session header that show, list and handoff all print for the closed session. The
// fixture sets no branch, author or email for it, so those expected values come from the
// stored-session helpers.
void ExpectClosedSession(const json& session) {
  EXPECT_EQ(session["id"], kClosedID);
  EXPECT_EQ(session["title"], "Fix the parser");
  EXPECT_EQ(session["author"], "Ada Lovelace");
  EXPECT_EQ(session["email"], "ada@example.com");
  EXPECT_EQ(session["branch"], "main");
  EXPECT_EQ(session["started_at"], "2025-03-14T09:30:15Z");
  EXPECT_EQ(session["closed"], true);
  // The stop time comes from the Stop event's heading, which has minute precision, so the seconds
  // are zero.
  EXPECT_EQ(session["stopped_at"], "2025-03-14T10:00:00Z");
}

void ExpectActiveSession(const json& session) {
  EXPECT_EQ(session["id"], kActiveID);
  // The start message has two lines, and only the first becomes the title.
  EXPECT_EQ(session["title"], "Cache with Redis");
  EXPECT_EQ(session["branch"], "feat/cache");
  EXPECT_EQ(session["started_at"], "2025-03-15T10:00:00Z");
  EXPECT_EQ(session["closed"], false);
  // An open session still carries the key, with null as its value.
  EXPECT_TRUE(session["stopped_at"].is_null());
}

// The active session has three notes. With -n 2 the 10:07 and 10:06 ones are kept, newest first
// and numbered from 1, and the 10:05 one is cut.
TEST_F(JSONOutput, StatusGivesTheActiveSessionItsNewestEventsAndItsTodos) {
  const json status = Parse({"status", "--json", "-n", "2"});
  ASSERT_TRUE(status.is_object()) << "not JSON";
  ExpectActiveSession(status["session"]);
  EXPECT_EQ(status["limit"], 2);
  ASSERT_EQ(status["events"].size(), 2u);
  EXPECT_EQ(status["events"][0],
            json::parse(R"({"number": 1, "type": "Note", "time": "2025-03-15T10:07:00Z",
                            "body": "Keys expire after an hour", "corrected_at": null})"));
  // Bytes that are not UTF-8 cannot break the document.
  EXPECT_EQ(status["events"][1]["number"], 2);
  // The fixture's lone \xff byte comes back as one U+FFFD replacement character, with the text
  // around it intact.
  EXPECT_EQ(status["events"][1]["body"], "stray byte \uFFFD here");
  // The journal's only blocker is in the closed session, so the active one reports an empty array
  // rather than null.
  EXPECT_EQ(status["blockers"], json::array());
  // Only the active session's own todo: the others belong to the closed session.
  ASSERT_EQ(status["todos"].size(), 1u);
  // Comparing the whole object also catches a field that is added, renamed or dropped.
  EXPECT_EQ(status["todos"][0],
            json::parse(R"({"id": "5555eeee6666ffff", "text": "Tune the Redis TTL",
                            "status": "open", "created_at": "2025-03-15T10:06:00Z",
                            "updated_at": "2025-03-15T10:06:00Z", "completed_at": null,
                            "session_id": "2025-03-15T100000Z", "branch": "feat/cache"})"));
}

TEST_F(JSONOutput, ShowGivesAClosedSessionAsCorrectedWithoutItsHiddenNote) {
  const json show = Parse({"show", kClosedID, "--json"});
  ASSERT_TRUE(show.is_object()) << "not JSON";
  ExpectClosedSession(show["session"]);
  EXPECT_EQ(show["limit"], 0);
  const json& events = show["events"];
  // The file holds seven events. The two edits are applied instead of listed, the hidden note
  // goes, and the Stop shows up only as stopped_at, which leaves the blocker and two notes, newest
  // first.
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0]["number"], 1);
  EXPECT_EQ(events[0]["type"], "Blocker");
  EXPECT_EQ(events[1]["number"], 2);
  EXPECT_EQ(events[1]["body"], "Rewrote the tokenizer");
  // A correction replaces the body but keeps the note's own time, 09:42, and so its place in the
  // order; the edit's time, 09:50, goes to corrected_at.
  EXPECT_EQ(events[1]["time"], "2025-03-14T09:42:00Z");
  EXPECT_EQ(events[1]["corrected_at"], "2025-03-14T09:50:00Z");
  EXPECT_EQ(events[2]["number"], 3);
  EXPECT_EQ(events[2]["body"], "Parser drops redis keys");
  EXPECT_TRUE(events[2]["corrected_at"].is_null());
  ASSERT_EQ(show["blockers"].size(), 1u);
  // The blocker keeps the number it has in the events list, so both refer to the same entry.
  EXPECT_EQ(show["blockers"][0]["number"], 1);
  EXPECT_EQ(show["blockers"][0]["body"], "Waiting on review");
  // Done todos first, as status lists them.
  ASSERT_EQ(show["todos"].size(), 2u);
  EXPECT_EQ(show["todos"][0]["id"], kReviewTodo);
  EXPECT_EQ(show["todos"][0]["status"], "done");
  EXPECT_EQ(show["todos"][0]["completed_at"], "2025-03-14T09:55:00Z");
  EXPECT_EQ(show["todos"][1]["id"], kTestsTodo);
  // "last" is the latest session, the active one here.
  ExpectActiveSession(Parse({"show", "last", "--json"})["session"]);
}

// The active session started a day after the closed one, so it comes first.
TEST_F(JSONOutput, ListGivesEverySessionNewestFirstAndHonoursItsFilters) {
  const json list = Parse({"list", "--json"});
  ASSERT_EQ(list["sessions"].size(), 2u);
  ExpectActiveSession(list["sessions"][0]);
  ExpectClosedSession(list["sessions"][1]);
  const json active = Parse({"list", "--active", "--json"});
  ASSERT_EQ(active["sessions"].size(), 1u);
  EXPECT_EQ(active["sessions"][0]["id"], kActiveID);
}

TEST_F(JSONOutput, TodoListNumbersItemsAsTheTextDoesBesideTheirIDs) {
  const json todos = Parse({"todo", "list", "--json"})["todos"];
  ASSERT_EQ(todos.size(), 3u);
  const std::pair<int, const char*> want[] = {{1, kTestsTodo}, {2, kTTLTodo}, {3, kReviewTodo}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(todos[i]["number"], want[i].first);
    EXPECT_EQ(todos[i]["id"], want[i].second);
  }
  EXPECT_EQ(todos[0]["text"], "Add tests for the tokenizer");
  EXPECT_EQ(todos[2]["status"], "done");
  // The numbers are the ones `todo done` takes under the same filter.
  const json done = Parse({"todo", "list", "--done", "--json"})["todos"];
  ASSERT_EQ(done.size(), 1u);
  EXPECT_EQ(done[0]["number"], 1);
  EXPECT_EQ(done[0]["id"], kReviewTodo);
}

TEST_F(JSONOutput, HandoffGivesTheFileItWroteAndTheSession) {
  const json handoff = Parse({"handoff", kClosedID, "--json"});
  const std::string relative = std::string(".tavrin/handoffs/") + kClosedID + ".md";
  EXPECT_EQ(handoff["display_path"], relative);
  const std::string path = handoff["path"];
  EXPECT_TRUE(std::filesystem::path(path).is_absolute()) << path;
  // Comparing the files themselves instead of the path strings accepts another spelling of the
  // temp directory, such as one through a symlink, and can hold only if the handoff was really
  // written.
  EXPECT_TRUE(std::filesystem::equivalent(path, repo_.repo.Join(relative))) << path;
  ExpectClosedSession(handoff["session"]);
}

TEST_F(JSONOutput, SearchGivesOneHitPerMatchingLine) {
  const json search = Parse({"search", "REDIS", "--json"});
  EXPECT_EQ(search["query"], "REDIS");
  const json& hits = search["hits"];
  ASSERT_EQ(hits.size(), 3u);
  // A match in the start message has no event number, so number is null and the type is "Start".
  // Only the matching line is given, not the message's second line.
  EXPECT_EQ(hits[0],
            json::parse(R"({"session_id": "2025-03-15T100000Z", "session_title": "Cache with Redis",
                            "number": null, "type": "Start", "time": "2025-03-15T10:00:00Z",
                            "line": "Cache with Redis"})"));
  // Numbers count from the newest event, as in status: the 10:07 note is 1, the 10:06 one 2 and
  // this 10:05 one 3.
  EXPECT_EQ(hits[1]["number"], 3);
  EXPECT_EQ(hits[1]["line"], "Redis client added");
  // The corrected note no longer says it and the hidden one is left out.
  EXPECT_EQ(hits[2]["session_id"], kClosedID);
  EXPECT_EQ(hits[2]["number"], 3);
  EXPECT_EQ(hits[2]["type"], "Note");
  EXPECT_EQ(hits[2]["time"], "2025-03-14T09:41:00Z");
  EXPECT_EQ(hits[2]["line"], "Parser drops redis keys");
  // Finding nothing still counts as success, since Parse expects status 0.
  EXPECT_EQ(Parse({"search", "nothing like it", "--json"})["hits"], json::array());
}

TEST_F(JSONOutput, ErrorsStayTextOnStandardError) {
  // Calls Run directly because Parse expects success and an empty standard error. The empty
  // standard output shows that no partial document precedes the error.
  const RunResult run = Run({"show", "2020-01-01T000000Z", "--json"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "Error\n  no session \"2020-01-01T000000Z\". Run \"tavrin list\" to see the "
            "sessions.\n");
}

}  // namespace
}  // namespace e2e
