/*
 * Tests the search at two levels. SearchEvents runs on a parsed body with edits in it, to show
 * that it sees events as corrected, with their listing numbers and times. SearchSessions runs on
 * files written through the store fixture, to check the order of sessions, the choice of a single
 * session and how read errors are reported.
 */
#include "session/search.h"

#include <gtest/gtest.h>

#include "platform/files.h"
#include "session/corrections.h"
#include "session/store_fixture.h"

namespace session {
namespace {

// A session body whose second note was corrected and whose first blocker was hidden.
std::string CorrectedBody() {
  // FormatEditBody needs the event being changed, so the unedited body is parsed first; positions
  // 2 and 3 are the second note and the blocker. The same text is repeated below, and the two
  // copies must stay alike for the edits to match their targets.
  std::vector<SessionEvent> plain = ParseSessionEvents(
      "## Start\n\nAdd Redis caching\nto the login\n"
      "## Note - 2025-03-14 09:41 UTC\n\nredis is slow\n"
      "## Note - 2025-03-14 09:42 UTC\n\nold text\n"
      "## Blocker - 2025-03-14 09:43 UTC\n\nRedis down\n");
  return "## Start\n\nAdd Redis caching\nto the login\n"
         "## Note - 2025-03-14 09:41 UTC\n\nredis is slow\n"
         "## Note - 2025-03-14 09:42 UTC\n\nold text\n"
         "## Blocker - 2025-03-14 09:43 UTC\n\nRedis down\n"
         "## Edit - 2025-03-14 09:50 UTC\n\n" +
         FormatEditBody("update", "first line\nnow REDIS too", plain[2]) +
         "\n## Edit - 2025-03-14 09:51 UTC\n\n" + FormatEditBody("delete", "", plain[3]) +
         "\n## Stop - 2025-03-14 10:00 UTC\n\nSession closed, redis.\n";
}

TEST(SearchEvents, FindsLinesOfTheStartMessageNotesAndBlockersAsCorrected) {
  const std::vector<SessionEvent> events = ParseSessionEvents(CorrectedBody());
  const base::TimePoint started = At("2025-03-14T09:30:15Z");
  const std::vector<SearchHit> hits =
      SearchEvents(events, started, base::CaseInsensitiveFinder("redis"), std::nullopt);
  // The hidden blocker, the old text and the Stop event are not searched; the corrected note
  // is, and its number is the one the status listing gives it.
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].Type, "Start");
  EXPECT_EQ(hits[0].Number, 0u);
  EXPECT_EQ(hits[0].Time, started);
  EXPECT_EQ(hits[0].Line, "Add Redis caching");
  // The range is start and end with the end excluded: "Add " fills offsets 0 to 3 and "Redis" 4 to
  // 8.
  EXPECT_EQ(hits[0].Matches, (std::vector<base::TextRange>{{4, 9}}));
  EXPECT_EQ(hits[1].Type, "Note");
  // With the blocker hidden, the corrected note is number 1 and this older one number 2.
  EXPECT_EQ(hits[1].Number, 2u);
  EXPECT_EQ(hits[1].Time, At("2025-03-14T09:41:00Z"));
  EXPECT_EQ(hits[1].Line, "redis is slow");
  EXPECT_EQ(hits[2].Number, 1u);
  EXPECT_EQ(hits[2].Line, "now REDIS too");

  const std::vector<SearchHit> since = SearchEvents(
      events, started, base::CaseInsensitiveFinder("redis"), At("2025-03-14T09:42:00Z"));
  // The start message at 09:30:15 and the note at 09:41 both fall before the limit, although both
  // contain the text.
  ASSERT_EQ(since.size(), 1u);
  EXPECT_EQ(since[0].Line, "now REDIS too");
}

class SearchSessionsTest : public StoreFixture {};

TEST_F(SearchSessionsTest, ReturnsSessionsWithHitsLatestFirstOrOneNamedSession) {
  Write("2025-03-14T093015Z", "2025-03-14T09:30:15Z", "Fix the parser");
  Write("2025-03-15T100000Z", "2025-03-15T10:00:00Z", "Parser speed");
  Write("2025-03-16T100000Z", "2025-03-16T10:00:00Z", "Unrelated");
  ASSERT_TRUE(store_.AppendEvent("2025-03-14T093015Z", "Note", "the PARSER again"));

  base::Result<std::vector<SessionHits>> all = SearchSessions(store_, {"parser", "", std::nullopt});
  ASSERT_TRUE(all) << all.error().message();
  ASSERT_EQ(all->size(), 2u);
  EXPECT_EQ((*all)[0].Record.ID, "2025-03-15T100000Z");
  EXPECT_EQ((*all)[0].Title, "Parser speed");
  EXPECT_EQ((*all)[1].Record.ID, "2025-03-14T093015Z");
  // One hit comes from the start message "Fix the parser", the other from the appended note in
  // capitals. The "Unrelated" session has none and is absent from the result.
  EXPECT_EQ((*all)[1].Hits.size(), 2u);

  base::Result<std::vector<SessionHits>> one =
      SearchSessions(store_, {"parser", "2025-03-15T100000Z", std::nullopt});
  ASSERT_TRUE(one) << one.error().message();
  ASSERT_EQ(one->size(), 1u);
  EXPECT_EQ((*one)[0].Record.ID, "2025-03-15T100000Z");

  base::Result<std::vector<SessionHits>> missing =
      SearchSessions(store_, {"parser", "2025-01-01T000000Z", std::nullopt});
  ASSERT_FALSE(missing);
  // The error for a named session is passed on unwrapped, so callers can test its code to tell a
  // missing session from other failures.
  EXPECT_TRUE(base::HasCode(missing.error(), std::errc::no_such_file_or_directory));
}

TEST_F(SearchSessionsTest, NamesTheSessionFileThatCannotBeRead) {
  Write("2025-03-14T093015Z", "2025-03-14T09:30:15Z");
  // The file has no front matter, so reading it fails before any text is compared. The search over
  // every session must then fail and name the id, not skip the file.
  ASSERT_TRUE(platform::AtomicReplace(SessionPath("broken"), "no front matter\n"));
  base::Result<std::vector<SessionHits>> hits = SearchSessions(store_, {"x", "", std::nullopt});
  ASSERT_FALSE(hits);
  EXPECT_EQ(hits.error().message(),
            "SearchSessions: read broken: parseSessionFile: missing opening front-matter "
            "delimiter");
}

}  // namespace
}  // namespace session
