/*
 * Checks how a session store turns Markdown files under .tavrin/sessions back into records,
 * bodies, start messages, summaries and metadata. A test puts files in place through the fixture's
 * Write helper, or with dir_.WriteFile where the exact bytes matter, and then reads them through
 * store_. Reading one session at a time is the reference: the listing calls must give the same
 * data, ordered by start time, and fail as a whole on one bad file. Errors are matched by their
 * text, so the operation names in front of them are part of what is fixed here.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "base/strings.h"
#include "platform/files.h"
#include "session/events.h"
#include "session/store.h"
#include "session/store_fixture.h"

namespace session {
namespace {

using SessionRead = StoreFixture;

// Holds one Start event and no Stop, so the session is open until a test adds to it. It ends in a
// line feed, which lets appended text such as "\n## Stop\n" begin with a blank line and a heading
// of its own.
constexpr const char* kMinimalFile =
    "---\nid: s1\nauthor: Ada\nstarted: 2025-03-14T09:30:15Z\nbranch: main\nstatus: active\n"
    "---\n\n## Start\n\nGo\n";

// Keeps the order of the records, so one comparison in a test covers both which sessions are
// listed and how they are sorted.
std::vector<std::string> Ids(const std::vector<SessionRecord>& records) {
  std::vector<std::string> ids;
  ids.reserve(records.size());
  for (const SessionRecord& record : records) {
    ids.push_back(record.ID);
  }
  return ids;
}

TEST_F(SessionRead, GetSessionReturnsTheFrontMatterAndClosedState) {
  Write("s1", "2025-03-14T09:30:15.25Z");
  base::Result<SessionRecord> record = store_.GetSession("s1");
  ASSERT_TRUE(record) << record.error().message();
  EXPECT_EQ(record->ID, "s1");
  EXPECT_EQ(record->Author, "Ada Lovelace");
  EXPECT_EQ(record->Email, "ada@example.com");
  EXPECT_EQ(record->Started, At("2025-03-14T09:30:15.25Z"));
  EXPECT_EQ(record->Branch, "main");
  EXPECT_EQ(record->Status, "active");
  // The body has a Start event but no Stop heading, and that alone keeps the session open.
  EXPECT_FALSE(record->Closed);

  base::Result<SessionRecord> missing = store_.GetSession("nope");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().message(),
            "GetSession: session file not found: " + SessionPath("nope"));
}

// Closed is worked out from the headings in the body, while Status is passed through as the front
// matter has it. A session can therefore be closed and still read "active", and the Stop heading
// needs no time to count.
TEST_F(SessionRead, AHandWrittenStopHeadingClosesTheSession) {
  dir_.WriteFile(".tavrin/sessions/s1.md", std::string(kMinimalFile) + "\n## Stop\n\nDone.\n");
  base::Result<SessionRecord> record = store_.GetSession("s1");
  ASSERT_TRUE(record);
  EXPECT_TRUE(record->Closed);
  EXPECT_EQ(record->Status, "active");
  // Also as the body's first line, right after the closing delimiter.
  EXPECT_TRUE(parseSessionFile("---\nid: s1\n---\n## Stop\n")->Closed);
}

// The unknown key is skipped, the number 123 is taken as the text "123", and the YAML null ~
// leaves the branch empty. Keys that are absent, here email and started, leave their fields at the
// default value instead of failing the read.
TEST_F(SessionRead, FrontMatterIsReadLeniently) {
  dir_.WriteFile(".tavrin/sessions/s1.md",
                 "---\nid: s1\nextra: [1, 2]\nauthor: 123\nbranch: ~\n---\nbody\n");
  base::Result<SessionRecord> record = store_.GetSession("s1");
  ASSERT_TRUE(record) << record.error().message();
  EXPECT_EQ(record->ID, "s1");
  EXPECT_EQ(record->Author, "123");
  EXPECT_EQ(record->Branch, "");
  EXPECT_EQ(record->Email, "");
  EXPECT_EQ(record->Started, base::TimePoint{});
}

TEST_F(SessionRead, MalformedFilesGiveParseErrors) {
  // Delimiters are matched as "---" plus a line feed. That is why a carriage return spoils the
  // opening one, and why a closing "---" at the very end of the file does not count. The later
  // cases have good delimiters but YAML of the wrong shape: an unclosed list, a list instead of a
  // map, a map where text is expected, and a time that does not parse.
  const struct {
    const char* content;
    // Only the beginning of the expected message; cases that end in a colon and a space are
    // followed by details that the test leaves open.
    const char* message;
  } cases[] = {
      {"", "parseSessionFile: missing opening front-matter delimiter"},
      {"id: s1\n", "parseSessionFile: missing opening front-matter delimiter"},
      {"---\r\nid: s1\r\n---\r\nbody\r\n",
       "parseSessionFile: missing opening front-matter delimiter"},
      {"---\nid: s1\n", "parseSessionFile: missing closing front-matter delimiter"},
      {"---\nid: s1\n---", "parseSessionFile: missing closing front-matter delimiter"},
      {"---\nid: [s1\n---\n", "parseSessionFile: unmarshal front-matter: "},
      {"---\n- a\n- b\n---\n", "parseSessionFile: unmarshal front-matter: "},
      {"---\nid: {a: b}\n---\n", "parseSessionFile: unmarshal front-matter: "},
      {"---\nstarted: yesterday\n---\n", "parseSessionFile: unmarshal front-matter: started: "},
  };
  for (const auto& c : cases) {
    dir_.WriteFile(".tavrin/sessions/bad.md", c.content);
    base::Result<SessionRecord> record = store_.GetSession("bad");
    ASSERT_FALSE(record) << c.content;
    EXPECT_TRUE(record.error().message().starts_with(c.message))
        << c.content << " gave " << record.error().message();
  }
}

// The search for the closing delimiter does not ask for the start of a line. In "author: a---" the
// last three dashes and the line feed already match, so the YAML stops at "author: a" and the
// branch line falls into the body.
TEST_F(SessionRead, FrontMatterEndsAtTheFirstDelimiterEvenInsideALine) {
  dir_.WriteFile(".tavrin/sessions/s1.md", "---\nid: s1\nauthor: a---\nbranch: main\n---\nrest\n");
  base::Result<SessionRecord> record = store_.GetSession("s1");
  ASSERT_TRUE(record) << record.error().message();
  EXPECT_EQ(record->Author, "a");
  EXPECT_EQ(record->Branch, "");
}

// The two reads treat line ends differently. Parsing the record looks at the raw bytes, where
// "---\r\n" is no delimiter; reading the body drops the carriage returns first, so the same file
// then splits as usual.
TEST_F(SessionRead, CrlfFilesFailToParseButTheirBodyReads) {
  dir_.WriteFile(".tavrin/sessions/s1.md",
                 "---\r\nid: s1\r\n---\r\n\r\n## Start\r\n\r\n\r\n  Plan it  \r\n");
  base::Result<SessionRecord> record = store_.GetSession("s1");
  ASSERT_FALSE(record);
  EXPECT_EQ(record.error().message(), "parseSessionFile: missing opening front-matter delimiter");

  // A listing needs the record of each file, so it fails like GetSession does, with its own name
  // and the session's name put in front.
  base::Result<std::vector<SessionRecord>> list = store_.ListSessions();
  ASSERT_FALSE(list);
  EXPECT_EQ(list.error().message(),
            "ListSessions: read s1: parseSessionFile: missing opening front-matter delimiter");

  base::Result<std::string> body = store_.ReadSessionBody("s1");
  ASSERT_TRUE(body) << body.error().message();
  EXPECT_EQ(*body, "\n## Start\n\n\n  Plan it  \n");
  // The body keeps the blanks around "  Plan it  "; only the start message is trimmed.
  base::Result<std::string> start = store_.ReadSessionStartMessage("s1");
  ASSERT_TRUE(start);
  EXPECT_EQ(*start, "Plan it");
}

// Both body errors carry the name ReadSessionBody with the same delimiter wording that record
// parsing uses under its own name.
TEST_F(SessionRead, BodyAndContentErrors) {
  dir_.WriteFile(".tavrin/sessions/open.md", "no front matter");
  dir_.WriteFile(".tavrin/sessions/close.md", "---\nid: x\n");
  EXPECT_EQ(store_.ReadSessionBody("open").error().message(),
            "ReadSessionBody: missing opening front-matter delimiter");
  EXPECT_EQ(store_.ReadSessionBody("close").error().message(),
            "ReadSessionBody: missing closing front-matter delimiter");
  EXPECT_EQ(store_.ReadSessionContent("none").error().message(),
            "ReadSessionContent: session file not found: " + SessionPath("none"));
}

TEST_F(SessionRead, StartMessageIsTheFirstNonBlankLineOfTheStartEvent) {
  // The Start event is found by its type, not by its position, so a Note before it is passed over.
  // The search for a line stays inside that event: with nothing but blank lines in Start, the text
  // of the following Note is not borrowed. A body without a Start event gives an empty message,
  // not an error.
  const struct {
    const char* body;
    const char* start;
  } cases[] = {
      {"\n## Start\n\n\n   \n  First line  \nsecond\n", "First line"},
      {"\n## Note - 2025-03-14 09:00 UTC\n\nnote\n\n## Start\n\nlater start\n", "later start"},
      {"\n## Start\n\n\n## Note - 2025-03-14 09:00 UTC\n\nnot the start\n", ""},
      {"\n## Note\n\nonly a note\n", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    dir_.WriteFile(".tavrin/sessions/s1.md", std::string("---\nid: s1\n---\n") + c.body);
    base::Result<std::string> start = store_.ReadSessionStartMessage("s1");
    ASSERT_TRUE(start) << c.body;
    EXPECT_EQ(*start, c.start) << c.body;
    // The listing reads the same message from its one read of the file, also from a body
    // written with carriage returns.
    for (const std::string& eol : {std::string("\n"), std::string("\r\n")}) {
      // Only the body gets the other line ends. The front matter keeps plain line feeds, because
      // with carriage returns there the whole listing would fail.
      dir_.WriteFile(".tavrin/sessions/s1.md",
                     "---\nid: s1\n---\n" + base::ReplaceAll(c.body, "\n", eol));
      base::Result<std::vector<SessionSummary>> listing = store_.ListSessionSummaries();
      ASSERT_TRUE(listing) << listing.error().message();
      ASSERT_EQ(listing->size(), 1u);
      EXPECT_EQ(listing->front().start_message, c.start) << c.body;
    }
  }
}

// The stop time comes from the last Stop heading alone; text that only looks like one is body.
TEST_F(SessionRead, SummariesCarryTheLastStopTime) {
  // In the third case "## Stop - soon" has no readable time and is no heading, so 11:30 from the
  // heading before it stands. A bare "## Stop" is a heading but has no time to give. The last case
  // shows that a one-digit hour is accepted: 9:05 reads as 09:05.
  const struct {
    const char* body;
    std::optional<std::string> stopped;
  } cases[] = {
      {"## Start\n\nwork\n", std::nullopt},
      {"## Start\n\nwork\n\n## Stop - 2025-03-14 10:05 UTC\n\nSession closed.\n",
       "2025-03-14T10:05:00Z"},
      {"## Start\n\nwork\n\n## Stop - 2025-03-14 10:05 UTC\n\nclosed\n\n## Stop - 2025-03-14 11:30 "
       "UTC\n\nagain\n\n## Stop - soon\n",
       "2025-03-14T11:30:00Z"},
      {"## Start\n\nwork\n\n## Stop\n\nSession closed.\n", std::nullopt},
      {"## Start\n\nwork\r\n\r\n## Stop - 2025-03-14 9:05 UTC\r\n\r\nclosed\r\n",
       "2025-03-14T09:05:00Z"},
  };
  for (const auto& c : cases) {
    dir_.WriteFile(".tavrin/sessions/s1.md", std::string("---\nid: s1\n---\n") + c.body);
    base::Result<std::vector<SessionSummary>> listing = store_.ListSessionSummaries();
    ASSERT_TRUE(listing) << listing.error().message();
    ASSERT_EQ(listing->size(), 1u);
    EXPECT_EQ(listing->front().start_message, "work") << c.body;
    // Has to stop the test on a mismatch, since the comparison below dereferences the listed time
    // whenever one is expected.
    ASSERT_EQ(listing->front().stopped.has_value(), c.stopped.has_value()) << c.body;
    if (c.stopped) {
      EXPECT_EQ(base::FormatRFC3339(*listing->front().stopped), *c.stopped) << c.body;
    }
  }
}

// Each listing reads a file once for everything it gives; what it gives must be what reading
// that one file alone gives, also where the text with line feeds only splits elsewhere.
TEST_F(SessionRead, ListingsAgreeWithReadingEachFileAlone) {
  // The id in the front matter is x in each file, yet the checks below look sessions up by names
  // such as "crlf". The ID of a listed record thus has to come from the file name.
  const std::string front = "---\nid: x\nauthor: Ada\nstarted: 2025-03-14T09:00:00Z\n---\n";
  const struct {
    const char* id;
    std::string content;
  } files[] = {
      {"open", front + "\n## Start\n\nPlan\n\n## Note - 2025-03-14 09:10 UTC\n\nnote\n"},
      {"closed", front + "## Start\n\nWork\n\n## Stop - 2025-03-14 10:05 UTC\n\nSession closed.\n"},
      {"untimed", front + "\n## Start\n\nWork\n\n## Stop\n\nSession closed.\n"},
      {"crlf", front + "\r\n## Start\r\n\r\n  Crlf  \r\n\r\n## Stop - 2025-03-14 9:30 UTC\r\n"},
      {"preamble", front + "stray\n## Note\n\nfirst\n\n## Start\n\n\n## Start\n\nsecond\n"},
      // "---\r\n" ends the front matter only once carriage returns are dropped: the body then
      // opens with the comment line of the raw front matter, a Start heading of its own.
      {"shifted", "---\nid: x\nnote: a---\r\n## Start\r\n---\n\n## Start\n\nBody\n"},
  };
  for (const auto& file : files) {
    dir_.WriteFile(std::string(".tavrin/sessions/") + file.id + ".md", file.content);
  }
  // Compares field by field, so a field added to SessionRecord goes unchecked here until it is
  // added to this list.
  const auto same_record = [](const SessionRecord& a, const SessionRecord& b) {
    return a.ID == b.ID && a.Author == b.Author && a.Email == b.Email && a.Started == b.Started &&
           a.Branch == b.Branch && a.Status == b.Status && a.Closed == b.Closed;
  };

  base::Result<std::vector<SessionSummary>> summaries = store_.ListSessionSummaries();
  ASSERT_TRUE(summaries) << summaries.error().message();
  base::Result<std::vector<SessionFile>> bodies = store_.ListSessionFiles();
  ASSERT_TRUE(bodies) << bodies.error().message();
  ASSERT_EQ(summaries->size(), std::size(files));
  ASSERT_EQ(bodies->size(), std::size(files));
  // Pairs the two listings by index. Five of the six files share one start time, so this also
  // needs both calls to put sessions with equal times in the same order.
  for (size_t i = 0; i < summaries->size(); ++i) {
    const SessionSummary& summary = (*summaries)[i];
    const std::string& id = summary.record.ID;
    const SessionRecord alone = store_.GetSession(id).value();
    EXPECT_TRUE(same_record(summary.record, alone)) << id;
    EXPECT_EQ(summary.start_message, store_.ReadSessionStartMessage(id).value()) << id;
    const std::string body = store_.ReadSessionBody(id).value();
    const std::optional<base::TimePoint> stop = LastStopTime(ParseSessionEvents(body));
    // A stop time is expected only when the record itself counts as closed, because the record is
    // parsed from the raw text and the events from the body without carriage returns.
    EXPECT_EQ(summary.stopped, alone.Closed ? stop : std::nullopt) << id;
    EXPECT_TRUE(same_record((*bodies)[i].record, alone)) << id;
    EXPECT_EQ((*bodies)[i].body, body) << id;
  }
  // Returns a copy of the summary. The id has to be one of the files written above, as the search
  // result is dereferenced directly.
  const auto summary_of = [&](std::string_view id) {
    return *std::find_if(summaries->begin(), summaries->end(),
                         [id](const SessionSummary& s) { return s.record.ID == id; });
  };
  EXPECT_EQ(summary_of("crlf").start_message, "Crlf");
  EXPECT_EQ(summary_of("crlf").stopped, At("2025-03-14T09:30:00Z"));
  EXPECT_EQ(summary_of("untimed").stopped, std::nullopt);
  EXPECT_TRUE(summary_of("untimed").record.Closed);
  // The first Start event decides even though it is empty; "second" belongs to a later one and is
  // not used as a fallback.
  EXPECT_EQ(summary_of("preamble").start_message, "");
  // Without carriage returns the body begins "## Start\n---\n", so the line of dashes is the first
  // text of the first Start event, and "Body" comes only in the second.
  EXPECT_EQ(summary_of("shifted").start_message, "---");

  // The three listing calls report a bad file in the same words, with ListSessions as the name in
  // front whichever one was called.
  dir_.WriteFile(".tavrin/sessions/zz.md", "---\nid: zz\n");
  const std::string failure =
      "ListSessions: read zz: parseSessionFile: missing closing front-matter delimiter";
  EXPECT_EQ(store_.ListSessions().error().message(), failure);
  EXPECT_EQ(store_.ListSessionSummaries().error().message(), failure);
  EXPECT_EQ(store_.ListSessionFiles().error().message(), failure);
}

// Nothing has been written yet, so the directory does not exist; that counts as having no sessions
// and not as a failure.
TEST_F(SessionRead, ListingIsEmptyWithoutTheSessionsDirectory) {
  base::Result<std::vector<SessionRecord>> list = store_.ListSessions();
  ASSERT_TRUE(list) << list.error().message();
  EXPECT_TRUE(list->empty());
}

// The expected order a, c, b differs from both the order of writing and the order of names, so
// only sorting by start time can produce it.
TEST_F(SessionRead, ListsNewestStartedFirstIgnoringOtherEntries) {
  Write("b", "2025-03-14T09:00:00Z");
  Write("a", "2025-03-16T09:00:00Z");
  Write("c", "2025-03-15T09:00:00.5Z");
  ASSERT_TRUE(store_.CloseSession("a"));
  // A directory is passed over even though its name ends in .md.
  std::filesystem::create_directories(dir_.Join(".tavrin/sessions/dir.md"));
  dir_.WriteFile(".tavrin/sessions/notes.txt", "not a session");
  dir_.WriteFile(".tavrin/sessions/README", "not a session");

  base::Result<std::vector<SessionRecord>> list = store_.ListSessions();
  ASSERT_TRUE(list) << list.error().message();
  EXPECT_EQ(Ids(*list), (std::vector<std::string>{"a", "c", "b"}));
  EXPECT_TRUE((*list)[0].Closed);
  EXPECT_FALSE((*list)[1].Closed);
}

// Session a is readable, but the caller gets the error instead of a shorter list.
TEST_F(SessionRead, OneBadFileFailsTheWholeListing) {
  Write("a", "2025-03-14T09:00:00Z");
  dir_.WriteFile(".tavrin/sessions/b.md", "---\nid: b\n");
  base::Result<std::vector<SessionRecord>> list = store_.ListSessions();
  ASSERT_FALSE(list);
  EXPECT_EQ(list.error().message(),
            "ListSessions: read b: parseSessionFile: missing closing front-matter delimiter");
}

// A long listing is read in two halves side by side: the order, the states and the first
// failure in name order come out as from one pass.
TEST_F(SessionRead, ALongListingReadsAsOnePass) {
  // An odd count, so the two halves cannot be equally long and a session lost or doubled at the
  // seam would show.
  constexpr int kSessions = 101;
  std::vector<std::string> newest_first;
  for (int i = 0; i < kSessions; ++i) {
    const std::string id = fmt::format("s{:03}", i);
    // Start times rise with the number, one second each: s000 starts at 09:00:00 and s100 at
    // 09:01:40. Newest first is therefore the names in reverse.
    Write(id, fmt::format("2025-03-14T09:{:02}:{:02}Z", i / 60, i % 60));
    newest_first.insert(newest_first.begin(), id);
  }
  ASSERT_TRUE(store_.CloseSession("s090"));
  base::Result<std::vector<SessionRecord>> list = store_.ListSessions();
  ASSERT_TRUE(list) << list.error().message();
  EXPECT_EQ(Ids(*list), newest_first);
  EXPECT_EQ(std::count_if(list->begin(), list->end(),
                          [](const SessionRecord& record) { return record.Closed; }),
            1);
  // In reverse order session n sits at index 100 - n, so s090 is at index 10.
  EXPECT_TRUE((*list)[kSessions - 1 - 90].Closed);

  dir_.WriteFile(".tavrin/sessions/s080.md", "---\nid: s080\n");
  list = store_.ListSessions();
  ASSERT_FALSE(list);
  EXPECT_EQ(list.error().message(),
            "ListSessions: read s080: parseSessionFile: missing closing front-matter delimiter");
  // s080 is still broken at this point. With two bad files the error has to name s010, the earlier
  // by name, whichever of them was read first.
  dir_.WriteFile(".tavrin/sessions/s010.md", "---\nid: s010\n");
  list = store_.ListSessions();
  ASSERT_FALSE(list);
  EXPECT_EQ(list.error().message(),
            "ListSessions: read s010: parseSessionFile: missing closing front-matter delimiter");
}

TEST_F(SessionRead, AFileNamedDotMdFailsTheListing) {
  Write("a", "2025-03-14T09:00:00Z");
  // The content is valid; the failure comes from the name. Taking .md off leaves an empty session
  // ID, which is why nothing stands between "read " and the colon.
  dir_.WriteFile(".tavrin/sessions/.md", kMinimalFile);
  base::Result<std::vector<SessionRecord>> list = store_.ListSessions();
  ASSERT_FALSE(list);
  EXPECT_EQ(list.error().message(), "ListSessions: read : GetSession: session ID is empty");
}

TEST_F(SessionRead, MetadataChangesWhenAnEventIsAppended) {
  Write("s1", "2025-03-14T09:00:00Z");
  base::Result<SessionFileMetadata> before = store_.ReadSessionFileMetadata("s1");
  ASSERT_TRUE(before) << before.error().message();
  EXPECT_EQ(before->Size, static_cast<int64_t>(std::filesystem::file_size(SessionPath("s1"))));
  EXPECT_TRUE(before->Equal(*store_.ReadSessionFileMetadata("s1")));

  // The append makes the file longer, so the two values differ by size even if the modification
  // time is too coarse to show the change.
  ASSERT_TRUE(store_.AppendEvent("s1", "Note", "more"));
  base::Result<SessionFileMetadata> after = store_.ReadSessionFileMetadata("s1");
  ASSERT_TRUE(after);
  EXPECT_FALSE(before->Equal(*after));

  base::Result<SessionFileMetadata> missing = store_.ReadSessionFileMetadata("none");
  ASSERT_FALSE(missing);
  // The system error code survives the added prefix, so a caller can recognise a missing file
  // without looking at the text.
  EXPECT_TRUE(base::HasCode(missing.error(), std::errc::no_such_file_or_directory));
  EXPECT_TRUE(missing.error().message().starts_with("ReadSessionFileMetadata: "));
}

TEST(SessionFileMetadata, EqualComparesSizeAndInstant) {
  const SessionFileMetadata a{At("2025-03-14T09:00:00.5Z"), 10};
  // 10:00:00.5 at +01:00 is the same instant as 09:00:00.5Z, and the offset it was written with
  // plays no part.
  EXPECT_TRUE(a.Equal(SessionFileMetadata{At("2025-03-14T10:00:00.5+01:00"), 10}));
  EXPECT_FALSE(a.Equal(SessionFileMetadata{At("2025-03-14T09:00:00.5Z"), 11}));
  EXPECT_FALSE(a.Equal(SessionFileMetadata{At("2025-03-14T09:00:00.6Z"), 10}));
}

TEST(SessionText, ExtractMarkdownBodyAndFirstNonEmptyLine) {
  EXPECT_EQ(*ExtractMarkdownBody("---\na: b\n---\nbody\n"), "body\n");
  // The closing delimiter may follow the opening one directly, which makes both the front matter
  // and the body empty.
  EXPECT_EQ(*ExtractMarkdownBody("---\n---\n"), "");
  // One trailing space is enough to stop a line from being a delimiter. The message has no
  // operation name here; ReadSessionBody's errors show the same text with its name in front.
  EXPECT_EQ(ExtractMarkdownBody("--- \n").error().message(),
            "missing opening front-matter delimiter");
  EXPECT_EQ(ExtractMarkdownBody("---\nx").error().message(),
            "missing closing front-matter delimiter");

  // A line of spaces and tabs counts as empty, and the line that is found loses the blanks at both
  // ends.
  EXPECT_EQ(firstNonEmptyLine("\n  \t\n  hello world \nnext"), "hello world");
  EXPECT_EQ(firstNonEmptyLine(" \n\n"), "");
}

}  // namespace
}  // namespace session
