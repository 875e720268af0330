/*
 * Tests how Edit events rewrite a session's journal. Most cases build journal text, append Edit
 * events and run it through ParseSessionEvents, whose result already has the edits applied and
 * removed. The others call the body parser, the section finder and the formatter directly. Some
 * feed FormatEditBody's output back into the parser, so that writing and reading are checked
 * against each other.
 */
#include "session/corrections.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "session/store_fixture.h"

namespace session {
namespace {

// The two notes share the header "Note 14:05", so a header alone is ambiguous: only the quoted
// text, or the nearest-match rule, tells them apart.
constexpr std::string_view kJournal =
    "## Start - 2025-03-14 14:00 UTC\n\ngo\n\n"
    "## Note - 2025-03-14 14:05 UTC\n\nfirst\n\n"
    "## Blocker - 2025-03-14 14:06 UTC\n\nstuck\n\n"
    "## Note - 2025-03-14 14:05 UTC\n\nsecond\n";

// kJournal (Start, a note at 14:05, a blocker at 14:06, a second note at 14:05) followed by the
// given Edit events, stamped 15:00, 15:01, ... in order.
std::vector<SessionEvent> WithEdits(const std::vector<std::string_view>& edit_bodies) {
  std::string body(kJournal);
  int minute = 0;
  for (const std::string_view edit : edit_bodies) {
    body += fmt::format("\n## Edit - 2025-03-14 15:{:02} UTC\n\n{}\n", minute++, edit);
  }
  return ParseSessionEvents(body);
}

// Shows the hidden flag and the body in one string. A properly deleted event reads "<hidden:>";
// text left in its body would appear after the colon.
std::vector<std::string> Bodies(const std::vector<SessionEvent>& events) {
  std::vector<std::string> bodies;
  bodies.reserve(events.size());
  for (const SessionEvent& event : events) {
    bodies.push_back(event.IsDeleted ? "<hidden:" + event.Body + ">" : event.Body);
  }
  return bodies;
}

// With a header alone, or a header and new text, the nearest earlier match wins, which is the
// second note. A quoted original reaches past it to the first. Each edit sees the result of those
// before it, so a second update must quote the text the first one left.
TEST(ApplyEdits, CorrectsTheNearestMatchingEarlierEvent) {
  using Bodies_t = std::vector<std::string>;
  // In the legacy case "Note 14:05", "first", "first", "  fixed", the second line is the original
  // and the rest is the new text, giving "first\n  fixed" with its inner indent kept. A hidden
  // event has an empty body, which a structured edit cannot quote because an empty original is
  // rejected; a legacy edit needs no original and so can bring it back.
  const struct {
    const char* name;
    std::vector<std::string_view> edits;
    Bodies_t bodies;
  } cases[] = {
      {"structured update picks the same-minute note whose text it quotes",
       {"Target: Note 14:05\nAction: update\n\nOriginal:\nfirst\n\nNew:\nfirst, fixed"},
       {"go", "first, fixed", "stuck", "second"}},
      {"structured delete hides and empties",
       {"Target: Blocker 14:06\nAction: delete\n\nOriginal:\nstuck"},
       {"go", "first", "<hidden:>", "second"}},
      {"an action in capitals",
       {"Target: Blocker 14:06\nAction:  DELETE \n\nOriginal:\nstuck"},
       {"go", "first", "<hidden:>", "second"}},
      {"a new text holding a New: line",
       {"Target: Blocker 14:06\nAction: update\n\nOriginal:\nstuck\n\nNew:\nagain\n\nNew:\nfree"},
       {"go", "first", "again\n\nNew:\nfree", "second"}},
      {"an update of an update names the updated text",
       {"Target: Note 14:05\nAction: update\n\nOriginal:\nsecond\n\nNew:\nsecond v2",
        "Target: Note 14:05\nAction: update\n\nOriginal:\nsecond v2\n\nNew:\nsecond v3"},
       {"go", "first", "stuck", "second v3"}},
      {"an update naming the text before an update does nothing",
       {"Target: Note 14:05\nAction: update\n\nOriginal:\nsecond\n\nNew:\nsecond v2",
        "Target: Note 14:05\nAction: update\n\nOriginal:\nsecond\n\nNew:\nsecond v3"},
       {"go", "first", "stuck", "second v2"}},
      {"a structured edit cannot bring back a hidden event",
       {"Target: Blocker 14:06\nAction: delete\n\nOriginal:\nstuck",
        "Target: Blocker 14:06\nAction: update\n\nOriginal:\nstuck\n\nNew:\nback"},
       {"go", "first", "<hidden:>", "second"}},
      {"legacy header alone hides the nearest match",
       {"Note 14:05"},
       {"go", "first", "stuck", "<hidden:>"}},
      {"legacy header and new text",
       {"Note 14:05\n  second, fixed "},
       {"go", "first", "stuck", "second, fixed"}},
      {"legacy header, original and new text",
       {"Note 14:05\nfirst\nfirst\n  fixed"},
       {"go", "first\n  fixed", "stuck", "second"}},
      {"legacy can bring back a hidden event",
       {"Target: Blocker 14:06\nAction: delete\n\nOriginal:\nstuck", "Blocker 14:06\nback"},
       {"go", "first", "back", "second"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Bodies(WithEdits(c.edits)), c.bodies) << c.name;
  }
}

// Each edit fails for its own reason. "Action:delete" lacks the space that is part of the prefix,
// so no action is read. A structured body that is refused is then tried as a legacy one, where its
// first line, "Target: Blocker 14:06", matches no event header. "Note 14:05" followed by a blank
// line and more text has an empty original and is dropped, and a blank body is skipped outright.
TEST(ApplyEdits, EditsThatTargetNothingChangeNothingAndDisappear) {
  const std::vector<std::string_view> cases = {
      "Target: Note 14:07\nAction: delete\n\nOriginal:\nfirst",
      "Target: Note 14:05\nAction: delete\n\nOriginal:\nthird",
      "Target: Start 14:00\nAction: update\n\nOriginal:\ngo\n\nNew:\nx",
      "Start 14:00\nx",
      "Target: Blocker 14:06\nAction:delete\n\nOriginal:\nstuck",
      "Target: Blocker 14:06\nAction: remove\n\nOriginal:\nstuck",
      "Target: Blocker 14:06\nAction: update\n\nOriginal:\nstuck",
      "Target: Blocker 14:06\nAction: delete\n\nOriginal:\n",
      "Note 14:05\n\nfixed",
      "Note 14:5\nfixed",
      "   ",
  };
  for (const std::string_view edit : cases) {
    const std::vector<SessionEvent> events = WithEdits({edit});
    // Four is the size of kJournal, so the Edit is gone even though it did nothing.
    ASSERT_EQ(events.size(), 4u) << edit;
    EXPECT_EQ(Bodies(events), (std::vector<std::string>{"go", "first", "stuck", "second"})) << edit;
    // An unset CorrectedAt shows that no correction was made at all; comparing bodies would miss
    // one that put back the same text.
    for (const SessionEvent& event : events) {
      EXPECT_EQ(event.CorrectedAt, base::TimePoint{}) << edit;
    }
  }

  // An Edit can only reach back: the note it names comes after it.
  const std::vector<SessionEvent> later = ParseSessionEvents(
      "## Edit - 2025-03-14 14:00 UTC\n\nNote 14:05\n\n## Note - 2025-03-14 14:05 UTC\n\nx\n");
  ASSERT_EQ(later.size(), 1u);
  EXPECT_EQ(later[0].Body, "x");
  EXPECT_FALSE(later[0].IsDeleted);
}

// The edits are stamped 15:00, 15:01 and 15:02. The first two both change the second note, which
// keeps 15:01, and the third hides the blocker at 15:02. The first note has the same header as the
// second but stays untouched.
TEST(ApplyEdits, CorrectedAtIsTheTimeOfTheLatestCorrection) {
  const std::vector<SessionEvent> events = WithEdits(
      {"Target: Note 14:05\nAction: update\n\nOriginal:\nsecond\n\nNew:\nv2",
       "Target: Note 14:05\nAction: update\n\nOriginal:\nv2\n\nNew:\nv3", "Blocker 14:06"});
  EXPECT_EQ(events[0].CorrectedAt, base::TimePoint{});
  EXPECT_EQ(events[1].CorrectedAt, base::TimePoint{});
  EXPECT_EQ(events[2].CorrectedAt, At("2025-03-14T15:02:00Z"));
  EXPECT_TRUE(events[2].IsDeleted);
  EXPECT_EQ(events[3].CorrectedAt, At("2025-03-14T15:01:00Z"));
  EXPECT_EQ(events[3].Body, "v3");
}

// A quoted original that holds a "New:" line reads, at first, as ending there; the correction
// still reaches its note because the later "New:" lines are tried as the boundary.
TEST(ApplyEdits, FindsATargetWhoseTextHoldsANewLine) {
  // The first reading of the update takes "Old:\nx" as the original, which is the text of neither
  // note. The next one runs on to the second "New:" line, giving "Old:\nx\n\nNew:\ny", and that
  // matches the first note. The new text then starts after the third "New:" line and is
  // "z\nNew:\nw".
  const std::string journal =
      "## Note - 2025-03-14 14:05 UTC\n\nOld:\nx\n\nNew:\ny\n\n"
      "## Note - 2025-03-14 14:05 UTC\n\nOld:\n";
  std::vector<SessionEvent> events = ParseSessionEvents(journal);
  ASSERT_EQ(events.size(), 2u);
  const std::string update = FormatEditBody("update", "z\nNew:\nw", events[0]);
  events = ParseSessionEvents(journal + "\n## Edit - 2025-03-14 15:00 UTC\n\n" + update);
  EXPECT_EQ(Bodies(events), (std::vector<std::string>{"z\nNew:\nw", "Old:"}));

  // This quotes the note as already updated, so the journal below must hold the update before the
  // removal. The first reading quotes just "z" and finds nothing; the second takes "z\nNew:\nw" to
  // the end of the body and matches.
  const std::string removal = FormatEditBody("delete", "", events[0]);
  events = ParseSessionEvents(journal + "\n## Edit - 2025-03-14 15:00 UTC\n\n" + update +
                              "\n## Edit - 2025-03-14 15:01 UTC\n\n" + removal);
  EXPECT_EQ(Bodies(events), (std::vector<std::string>{"<hidden:>", "Old:"}));
}

// Labels are matched on trimmed lines, and unknown lines before the sections are ignored. A
// "Target: " line inside the original is plain text, since that section runs up to "New:". Each
// section is trimmed as a whole, so "  indented" loses its indent on the first line while "  text"
// further down keeps it.
TEST(ParseStructuredEditBody, ReadsTheSectionsAndRefusesIncompleteBodies) {
  std::optional<StructuredEdit> edit = parseStructuredEditBody(
      "  Target:  Note 14:05 \r\nAction: Update\r\nignored\r\n\r\nOriginal:\r\n  indented\r\n"
      "Target: Note 09:00\r\n\r\n New: \r\nfresh\r\n  text\r\n\r\n");
  ASSERT_TRUE(edit);
  EXPECT_EQ(edit->Target, "Note 14:05");
  EXPECT_EQ(edit->Action, "update");
  EXPECT_EQ(edit->Original, "indented\nTarget: Note 09:00");
  EXPECT_EQ(edit->NewText, "fresh\n  text");

  // A deletion needs an original too, even when a new text follows, and "Target:Note" without the
  // space is not read as a target.
  for (const std::string_view invalid : {
           "Action: delete\n\nOriginal:\nx",
           "Target: Note 14:05\n\nOriginal:\nx",
           "Target: Note 14:05\nAction: hide\n\nOriginal:\nx",
           "Target: Note 14:05\nAction: delete\n\nOriginal:\n\nNew:\ny",
           "Target: Note 14:05\nAction: update\n\nOriginal:\nx\n\nNew:\n",
           "Target:Note 14:05\nAction: delete\n\nOriginal:\nx",
       }) {
    EXPECT_FALSE(parseStructuredEditBody(invalid)) << invalid;
  }

  // The search includes the start line itself. A start equal to the number of lines, 4 here, is
  // allowed and returns that number, meaning none was found.
  const std::vector<std::string_view> lines = {"a", " New: ", "b", "New:"};
  EXPECT_EQ(nextEditSection(lines, 0), 1u);
  EXPECT_EQ(nextEditSection(lines, 2), 3u);
  EXPECT_EQ(nextEditSection(lines, 4), 4u);
}

TEST(FormatEditBody, QuotesTheTargetAndTheNewText) {
  const SessionEvent note{"Note", At("2025-03-14T14:05:00Z"), "Fixed the form\nfor now"};
  EXPECT_EQ(FormatEditBody("delete", "", note),
            "Target: Note 14:05\nAction: delete\n\nOriginal:\nFixed the form\nfor now");
  // The action is trimmed but keeps its capital letter, which the parser lowers when reading it
  // back. Trailing line feeds of the new text are dropped, and a new text left empty by that would
  // get no "New:" section, as in the deletion above.
  EXPECT_EQ(FormatEditBody(" Update ", "Fixed the form\n\n\n", note),
            "Target: Note 14:05\nAction: Update\n\nOriginal:\nFixed the form\nfor now\n\n"
            "New:\nFixed the form");
}

}  // namespace
}  // namespace session
