/*
 * Covers the parser first on literal text and then on text that has passed through the store. The
 * literal cases fix which lines count as headings and how bodies are trimmed; the round trips
 * check that notes and corrections containing heading-like lines come back unchanged and neither
 * split an event nor close the session.
 */
#include "session/events.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "session/corrections.h"
#include "session/store_fixture.h"

namespace session {
namespace {

// A known event in front of each tested line gives that line somewhere to go when it is not a
// heading: it then joins this body instead of being dropped.
constexpr std::string_view kFirstNote = "## Note - 2025-03-14 08:00 UTC\n\nfirst note\n";

TEST(ParseSessionEvents, TellsHeadingsFromBodyText) {
  const struct {
    const char* line;
    const char* type;  // nullptr: the line stays in the first note's body
    const char* time;  // nullptr: the zero time
  } cases[] = {
      {"## Start", "Start", nullptr},
      {"## Stop  ", "Stop", nullptr},
      {"## Note - 2025-03-14 9:05 UTC", "Note", "2025-03-14T09:05:00Z"},
      {"## Blocker - 2025-03-14 14:05 UTC", "Blocker", "2025-03-14T14:05:00Z"},
      {"## Note - 2025-13-14 09:05 UTC", nullptr, nullptr},
      {"## Note - 2025-03-14 09:05", nullptr, nullptr},
      {"## Stopwatch", nullptr, nullptr},
      {"##Note", nullptr, nullptr},
      {"### Note", nullptr, nullptr},
  };
  // An impossible month, a time without "UTC" or a longer word such as "Stopwatch" makes the whole
  // line body text, not an event with a zero time.
  for (const auto& c : cases) {
    const std::vector<SessionEvent> events =
        ParseSessionEvents(fmt::format("{}{}\n\nafter\n", kFirstNote, c.line));
    if (c.type == nullptr) {
      ASSERT_EQ(events.size(), 1u) << c.line;
      // The blank line before "after" survives because trimming touches only the ends of the whole
      // body.
      EXPECT_EQ(events[0].Body, fmt::format("first note\n{}\n\nafter", c.line));
      continue;
    }
    ASSERT_EQ(events.size(), 2u) << c.line;
    EXPECT_EQ(events[0].Body, "first note") << c.line;
    EXPECT_EQ(events[1].Type, c.type) << c.line;
    EXPECT_EQ(events[1].Time, c.time ? At(c.time) : base::TimePoint{}) << c.line;
    EXPECT_EQ(events[1].Body, "after") << c.line;
    EXPECT_FALSE(events[1].IsDeleted);
    EXPECT_EQ(events[1].CorrectedAt, base::TimePoint{});
  }
}

TEST(ParseSessionEvents, DropsTextBeforeTheFirstHeadingAndTrimsBodies) {
  const std::vector<SessionEvent> events = ParseSessionEvents(
      "stray line\r\n\r\n## Start\r\n\r\n  Fix the login form\r\n  indented\r\n\r\n"
      "## Note - 2025-03-14 09:05 UTC\n\n\n");
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].Type, "Start");
  // The first text line loses its indentation as the start of the body, while the second keeps its
  // two spaces. The "\r\n" endings have become "\n".
  EXPECT_EQ(events[0].Body, "Fix the login form\n  indented");
  EXPECT_EQ(events[1].Type, "Note");
  EXPECT_EQ(events[1].Body, "");

  EXPECT_TRUE(ParseSessionEvents("").empty());
  EXPECT_TRUE(ParseSessionEvents("no headings at all\n").empty());
}

TEST(ParseSessionEvents, AnUnescapedHeadingLineInABodyStartsAnEvent) {
  const std::vector<SessionEvent> events =
      ParseSessionEvents(fmt::format("{}## Stop\nSession closed.\n", kFirstNote));
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1].Type, "Stop");
}

using ParseSessionEventsRoundTrip = StoreFixture;

// Bodies go through the store, which indents heading-like lines by one space, and come back
// through the parser, which takes that space off again.
TEST_F(ParseSessionEventsRoundTrip, RecoversHeadingLikeLinesThroughNotesAndCorrections) {
  Write("s1", "2025-03-14T09:00:00Z", "Start text\n## Stop\nstill start");
  // Several of these lines would start events if stored as they stand, so a count of two below
  // shows that they were escaped.
  const std::string pasted =
      "Pasted a doc:\n## Stop\n## Note - 2025-03-14 09:05 UTC\n  ## Blocker\n## Stopwatch\n"
      "New:\nTarget: Note 09:05\n## Edit";
  ASSERT_TRUE(store_.AppendEvent("s1", "Note", pasted));

  const auto read = [&] { return ParseSessionEvents(store_.ReadSessionBody("s1").value()); };
  std::vector<SessionEvent> events = read();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].Body, "Start text\n## Stop\nstill start");
  EXPECT_EQ(events[1].Body, pasted);
  EXPECT_FALSE(store_.GetSession("s1").value().Closed);

  const std::string corrected = "Corrected:\n## Stop\nNew:\n## Blocker - 2025-03-14 9:05 UTC";
  // Moving the clock gives the correction a time of its own, on a whole minute because headings
  // hold no seconds.
  now_ = At("2025-03-14T10:30:00Z");
  ASSERT_TRUE(store_.AppendEvent("s1", "Edit", FormatEditBody("update", corrected, events[1])));
  events = read();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1].Body, corrected);
  EXPECT_EQ(events[1].CorrectedAt, At("2025-03-14T10:30:00Z"));

  // The deletion is built from the list read after the update, so it describes the note with its
  // corrected body, not the pasted one.
  ASSERT_TRUE(store_.AppendEvent("s1", "Edit", FormatEditBody("delete", "", events[1])));
  events = read();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_TRUE(events[1].IsDeleted);
  EXPECT_EQ(events[1].Body, "");
  EXPECT_FALSE(store_.GetSession("s1").value().Closed);
}

// Heading-like lines indented by spaces come back with their own indentation.
TEST_F(ParseSessionEventsRoundTrip, IndentedHeadingLinesKeepTheirSpaces) {
  Write("s1", "2025-03-14T09:00:00Z");
  // Lines that already start with a space must gain another when stored. Otherwise " ## Stop"
  // would be stored just as "## Stop" is, and reading would strip the space that belongs to the
  // text.
  ASSERT_TRUE(store_.AppendEvent("s1", "Note", "a\n ## Stop\n  ## Stop"));
  const std::vector<SessionEvent> events = ParseSessionEvents(store_.ReadSessionBody("s1").value());
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1].Body, "a\n ## Stop\n  ## Stop");
}

}  // namespace
}  // namespace session
