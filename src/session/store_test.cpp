/*
 * Checks how a store is opened and what it puts on disk. New has to validate and normalise the
 * root without creating anything; WriteSession then lays down a new file, and AppendEvent and
 * CloseSession add to it, stamped with the time the fixture holds in now_. Results are compared
 * byte for byte or read back through the same store. Tests of refused calls also look at the disk,
 * because a refusal must leave no file or directory behind and no existing session changed.
 */
#include "session/store.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/strings.h"
#include "session/heading.h"
#include "session/store_fixture.h"

namespace session {
namespace {

using testsupport::ReadFileOrFail;

using SessionStore = StoreFixture;

TEST(SessionStoreNew, RefusesBlankMissingAndNonDirectoryRoots) {
  testsupport::TempDir dir;
  const std::string file = dir.WriteFile("file", "x");

  // A root made only of blanks is treated as empty, not as a directory with an odd name.
  base::Result<Store> blank = New("  ");
  ASSERT_FALSE(blank);
  EXPECT_EQ(blank.error().message(), "New: root is empty");

  const std::string missing_path = dir.Join("missing");
  base::Result<Store> missing = New(missing_path);
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().message(),
            "New: inspect root: stat " + missing_path + ": No such file or directory");
  EXPECT_TRUE(base::HasCode(missing.error(), std::errc::no_such_file_or_directory));

  base::Result<Store> not_dir = New(file);
  ASSERT_FALSE(not_dir);
  EXPECT_EQ(not_dir.error().message(), "New: root is not a directory: " + file);
}

TEST(SessionStoreNew, MakesTheRootAbsoluteAndCleanWithoutCreatingAnything) {
  testsupport::TempDir dir;
  std::filesystem::create_directory(dir.Join("sub"));
  // The extra steps and the trailing "./" have to disappear entirely, since the root is compared
  // as text.
  base::Result<Store> store = New(dir.path() + "/sub/../sub/./");
  ASSERT_TRUE(store);
  EXPECT_EQ(store->root(), dir.Join("sub"));
  EXPECT_FALSE(std::filesystem::exists(dir.Join("sub/.tavrin")));

  const std::filesystem::path before = std::filesystem::current_path();
  // The working directory belongs to the whole process. It is put back before the assertions,
  // because a failing ASSERT leaves the test at once and later tests would run from the temporary
  // directory.
  std::filesystem::current_path(dir.path());
  base::Result<Store> relative = New("sub");
  std::filesystem::current_path(before);
  ASSERT_TRUE(relative);
  EXPECT_EQ(relative->root(), dir.Join("sub"));
}

TEST_F(SessionStore, WritesTheFileLayoutByteForByte) {
  Session session = MakeSession("2025-03-14T093015Z", "2025-03-14T09:30:15.1234567Z");
  // The line feed inside the message stays, while the three at its end shrink to one. The start
  // time keeps its seven fraction digits and is not padded to nine.
  ASSERT_TRUE(store_.WriteSession(session, "Fix the login form\nthen the tests\n\n\n"));
  EXPECT_EQ(ReadFileOrFail(SessionPath(session.ID)),
            "---\n"
            "id: 2025-03-14T093015Z\n"
            "author: Ada Lovelace\n"
            "email: ada@example.com\n"
            "started: 2025-03-14T09:30:15.1234567Z\n"
            "branch: main\n"
            "status: active\n"
            "---\n"
            "\n"
            "## Start\n"
            "\n"
            "Fix the login form\n"
            "then the tests\n");
}

TEST_F(SessionStore, LeavesOutAnEmptyEmailAndWritesNoZeroFraction) {
  Session session = MakeSession("s1", "2025-03-14T09:30:15Z");
  session.Email.clear();
  // A cleared status does not vanish as the email does: the file still gets "status: active".
  session.Status.clear();
  ASSERT_TRUE(store_.WriteSession(session, "Go"));
  EXPECT_EQ(ReadFileOrFail(SessionPath("s1")),
            "---\nid: s1\nauthor: Ada Lovelace\nstarted: 2025-03-14T09:30:15Z\nbranch: main\n"
            "status: active\n---\n\n## Start\n\nGo\n");
}

TEST_F(SessionStore, StartedKeepsFullPrecisionThroughARoundTrip) {
  for (const char* started : {"2025-03-14T09:30:15Z", "2025-03-14T09:30:15.5Z",
                              "2025-03-14T09:30:15.000000001Z", "1999-12-31T23:59:59.999999999Z"}) {
    // Makes a separate session for each time, with the colons taken out: 09:30:15.5 becomes
    // 093015.5 in the ID.
    std::string id = std::string("s-") + started;
    std::erase(id, ':');
    Write(id, started);
    base::Result<SessionRecord> record = store_.GetSession(id);
    ASSERT_TRUE(record) << record.error().message();
    EXPECT_EQ(record->Started, At(started)) << started;
    // Looks at the text in the file as well, since a time written differently, for instance with
    // trailing zeros, would still read back as the same instant.
    EXPECT_NE(ReadFileOrFail(SessionPath(id)).find(std::string("\nstarted: ") + started + "\n"),
              std::string::npos)
        << started;
  }
}

TEST_F(SessionStore, RefusesAnExistingSessionAndLeavesItUntouched) {
  Write("s1", "2025-03-14T09:30:15Z", "first");
  const std::string before = ReadFileOrFail(SessionPath("s1"));
  base::Status again = store_.WriteSession(MakeSession("s1", "2025-03-15T00:00:00Z"), "second");
  ASSERT_FALSE(again);
  EXPECT_EQ(again.error().message(),
            "WriteSession: session file already exists: " + SessionPath("s1"));
  EXPECT_EQ(ReadFileOrFail(SessionPath("s1")), before);
}

TEST_F(SessionStore, RefusesBlankStartMessagesAndEventParts) {
  base::Status blank_start = store_.WriteSession(MakeSession("s1", "2025-03-14T09:30:15Z"), " \n");
  ASSERT_FALSE(blank_start);
  EXPECT_EQ(blank_start.error().message(), "WriteSession: start message is empty");
  // The message is checked before anything is created, so not even the directory for sessions
  // appears.
  EXPECT_FALSE(std::filesystem::exists(dir_.Join(".tavrin")));

  Write("s1", "2025-03-14T09:30:15Z");
  base::Status no_type = store_.AppendEvent("s1", " ", "body");
  ASSERT_FALSE(no_type);
  EXPECT_EQ(no_type.error().message(), "AppendEvent: event type is empty");
  base::Status no_body = store_.AppendEvent("s1", "Note", "\n\t");
  ASSERT_FALSE(no_body);
  EXPECT_EQ(no_body.error().message(), "AppendEvent: event body is empty");
}

TEST_F(SessionStore, AppendsEventsStampedToTheMinute) {
  Write("s1", "2025-03-14T09:00:00Z", "Start here");
  const std::string start = ReadFileOrFail(SessionPath("s1"));
  // The stamp is cut to the minute, not rounded: one millisecond before 09:06 still gives 09:05.
  // The clock is set before each call because the stamp is taken when the event is appended.
  now_ = At("2025-03-14T09:05:59.999Z");
  ASSERT_TRUE(store_.AppendEvent("s1", "Note", "first line\nsecond line\n\n"));
  now_ = At("2025-03-14T10:00:00Z");
  ASSERT_TRUE(store_.CloseSession("s1"));
  EXPECT_EQ(ReadFileOrFail(SessionPath("s1")),
            start +
                "\n## Note - 2025-03-14 09:05 UTC\n\nfirst line\nsecond line\n"
                "\n## Stop - 2025-03-14 10:00 UTC\n\nSession closed.\n");
  // Closing only appends a Stop event. The front matter is not rewritten, so the status stays
  // "active".
  base::Result<SessionRecord> record = store_.GetSession("s1");
  ASSERT_TRUE(record);
  EXPECT_TRUE(record->Closed);
  EXPECT_EQ(record->Status, "active");
}

TEST_F(SessionStore, PastedHeadingsInBodiesStayInsideTheirEvent) {
  // Lines that would read as event headings get one leading space when they are written, in start
  // messages and event bodies alike. "## Stopwatch" is not such a heading and stays as it is.
  Write("s1", "2025-03-14T09:00:00Z", "Plan\n## Stop\n## Note - 2025-03-14 08:00 UTC");
  ASSERT_TRUE(store_.AppendEvent("s1", "Note", "Pasted a doc:\n## Stop\n## Blocker\n## Stopwatch"));
  const std::string content = ReadFileOrFail(SessionPath("s1"));
  EXPECT_NE(content.find("\nPlan\n ## Stop\n ## Note - 2025-03-14 08:00 UTC\n"), std::string::npos);
  EXPECT_NE(content.find("\nPasted a doc:\n ## Stop\n ## Blocker\n## Stopwatch\n"),
            std::string::npos);

  base::Result<SessionRecord> record = store_.GetSession("s1");
  ASSERT_TRUE(record);
  // Had the pasted "## Stop" kept its place at the start of the line, the session would now count
  // as closed.
  EXPECT_FALSE(record->Closed);
  base::Result<std::string> body = store_.ReadSessionBody("s1");
  ASSERT_TRUE(body);
  int headings = 0;
  for (const std::string_view line : base::Split(*body, "\n")) {
    headings += ParseEventHeading(line) ? 1 : 0;
  }
  EXPECT_EQ(headings, 2);  // the Start heading and the appended Note's
}

TEST_F(SessionStore, AppendingNeverCreatesAFile) {
  // The plus sign turns each lambda into a plain function pointer. Without it the two would have
  // different types and could not share one braced list.
  for (auto append : {+[](const Store& s) { return s.AppendEvent("gone", "Note", "x"); },
                      +[](const Store& s) { return s.CloseSession("gone"); }}) {
    base::Status status = append(store_);
    ASSERT_FALSE(status);
    EXPECT_TRUE(
        status.error().message().ends_with(": session file not found: " + SessionPath("gone")))
        << status.error().message();
  }
  EXPECT_FALSE(std::filesystem::exists(SessionPath("gone")));
  EXPECT_EQ(store_.CloseSession("gone").error().message(),
            "CloseSession: session file not found: " + SessionPath("gone"));
}

TEST(SessionStoreWithoutRoot, EveryFileOperationSaysTheRootIsEmpty) {
  // A default-constructed store has no root, so each call fails while working out its path, before
  // it touches the disk.
  const Store store;
  EXPECT_EQ(
      store.WriteSession(Session{"s1", "a", "", {}, "main", "active"}, "go").error().message(),
      "WriteSession: resolve sessions directory: Store: root is empty");
  EXPECT_EQ(store.AppendEvent("s1", "Note", "x").error().message(),
            "AppendEvent: resolve session path: Store: root is empty");
  EXPECT_EQ(store.ListSessions().error().message(),
            "ListSessions: resolve sessions directory: Store: root is empty");
  EXPECT_EQ(store.GetSession("s1").error().message(),
            "GetSession: resolve session path: Store: root is empty");
}

TEST_F(SessionStore, EveryOperationRefusesUnsafeIDsUnderItsOwnName) {
  using Op = base::Status (*)(const Store&, const std::string&);
  // Brings every operation to one signature so that one loop can try the same IDs on all of them.
  // Where a call returns a value, the wrapper drops it and passes on only success or the error.
  const struct {
    const char* name;
    Op run;
  } operations[] = {
      {"WriteSession",
       [](const Store& s, const std::string& id) {
         return s.WriteSession(Session{id, "a", "", {}, "main", "active"}, "go");
       }},
      {"AppendEvent",
       [](const Store& s, const std::string& id) { return s.AppendEvent(id, "Note", "x"); }},
      {"CloseSession", [](const Store& s, const std::string& id) { return s.CloseSession(id); }},
      {"GetSession",
       [](const Store& s, const std::string& id) -> base::Status {
         auto r = s.GetSession(id);
         return r ? base::Status() : r.error();
       }},
      {"ReadSessionContent",
       [](const Store& s, const std::string& id) -> base::Status {
         auto r = s.ReadSessionContent(id);
         return r ? base::Status() : r.error();
       }},
      {"ReadSessionBody",
       [](const Store& s, const std::string& id) -> base::Status {
         auto r = s.ReadSessionBody(id);
         return r ? base::Status() : r.error();
       }},
      {"ReadSessionBody",
       [](const Store& s, const std::string& id) -> base::Status {
         // Reading the start message reports a bad ID under the name ReadSessionBody, hence the
         // repeated name in the table.
         auto r = s.ReadSessionStartMessage(id);
         return r ? base::Status() : r.error();
       }},
      {"ReadSessionFileMetadata",
       [](const Store& s, const std::string& id) -> base::Status {
         auto r = s.ReadSessionFileMetadata(id);
         return r ? base::Status() : r.error();
       }},
  };
  // The length is given explicitly because a string built from the literal alone would end at the
  // NUL and become the acceptable ID "a".
  const std::string nul_id("a\0b", 3);
  for (const auto& op : operations) {
    for (const std::string blank : {"", "  ", "\t\n"}) {
      base::Status status = op.run(store_, blank);
      ASSERT_FALSE(status) << op.name;
      EXPECT_EQ(status.error().message(), std::string(op.name) + ": session ID is empty");
    }
    for (const std::string bad : {".", "..", "a/b", "a\\b", "../escape"}) {
      base::Status status = op.run(store_, bad);
      ASSERT_FALSE(status) << op.name << " " << bad;
      EXPECT_EQ(status.error().message(), std::string(op.name) + ": invalid session ID: " + bad);
    }
    base::Status nul = op.run(store_, nul_id);
    ASSERT_FALSE(nul) << op.name;
    EXPECT_EQ(nul.error().message(), std::string(op.name) + ": invalid session ID: " + nul_id);
  }
  // Covers WriteSession too, the one operation here that could have created the directory: each ID
  // was refused before that step.
  EXPECT_FALSE(std::filesystem::exists(dir_.Join(".tavrin")));
}

}  // namespace
}  // namespace session
