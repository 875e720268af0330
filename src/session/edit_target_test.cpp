/*
 * Pins the header format and the matching rule on small hand-made lists, then compares the index
 * with the linear search over a generated list, so the linear search serves as the reference.
 */
#include "session/edit_target.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "session/store_fixture.h"

namespace session {
namespace {

TEST(EditTarget, HeaderIsTheTypeAndTheUTCHourAndMinute) {
  EXPECT_EQ(editTargetHeader("Blocker", At("2025-03-14T09:05:59Z")), "Blocker 09:05");
  EXPECT_EQ(editTargetHeader("Note", At("2025-03-14T23:59:00Z")), "Note 23:59");
  EXPECT_EQ(editTargetHeader("Note", base::TimePoint{}), "Note 00:00");
}

TEST(EditTarget, FindsTheNearestEarlierMatchSkippingStartStopAndEdit) {
  const base::TimePoint at = At("2025-03-14T14:05:00Z");
  const std::vector<SessionEvent> events = {
      {"Start", at, "x"},
      {"Note", at, "x"},
      {"Note", at, "y"},
      {"Stop", at, "x"},
      {"Edit", at, "x"},
      {"Note", at, "x"},
      {"Note", At("2025-03-15T14:05:00Z"), "z"},
  };
  // The note at 2 has body "y", so the search goes on to 1; without a body to match, the next line
  // stops at 2.
  EXPECT_EQ(findEditTarget(events, 5, "Note 14:05", "x"), 1u);
  EXPECT_EQ(findEditTarget(events, 5, "Note 14:05", ""), 2u);
  EXPECT_EQ(findEditTarget(events, 99, "Note 14:05", ""), 6u) << "a later day, the same minute";
  EXPECT_EQ(findEditTarget(events, 1, "Note 14:05", ""), std::nullopt);
  EXPECT_EQ(findEditTarget(events, 5, "Start 14:05", ""), std::nullopt);
  // The last six characters are "e 14:5", which fail because a space must come first. With two
  // spaces, on the next line, the type becomes "Note " and equals no event's type.
  EXPECT_EQ(findEditTarget(events, 5, "Note 14:5", ""), std::nullopt);
  EXPECT_EQ(findEditTarget(events, 5, "Note  14:05", ""), std::nullopt);
  EXPECT_EQ(findEditTarget(events, 5, "note 14:05", ""), std::nullopt);
}

// The index is the fast path of applyEdits; findEditTarget states the rule it must follow.
TEST(EditTarget, IndexAgreesWithTheLinearSearch) {
  const char* types[] = {"Start", "Note", "Blocker", "Stop", "Edit"};
  const char* bodies[] = {"a", "b", ""};
  constexpr int kEvents = 300;
  std::vector<SessionEvent> events;
  events.reserve(kEvents);
  uint32_t random = 7;
  const auto next = [&random](uint32_t n) {
    // The fixed seed and unsigned wraparound repeat the same list on each run. The shift discards
    // the low bits, which have short periods in this kind of generator.
    random = random * 1'103'515'245u + 12'345u;
    return (random >> 8) % n;
  };
  for (int i = 0; i < kEvents; ++i) {
    events.push_back(SessionEvent{types[next(5)],
                                  At("2025-03-14T23:58:00Z") + std::chrono::minutes(next(4)),
                                  bodies[next(3)]});
  }
  const EditTargetIndex index(events);
  const std::vector<std::string> headers = {
      "Note 23:58", "Blocker 23:59", "Note 00:01", "Note 00:02",   "Stop 23:58",
      "Note 24:00", "Note",          "",           "Blocker 23:5x"};
  // Running to size + 1 also covers edit positions past the end.
  for (size_t edit = 0; edit <= events.size() + 1; ++edit) {
    for (const std::string& header : headers) {
      for (const std::string_view original : {"", "a", "b", "c"}) {
        ASSERT_EQ(index.Find(edit, header, original),
                  findEditTarget(events, edit, header, original))
            << edit << " " << header << " " << original;
      }
    }
  }
}

}  // namespace
}  // namespace session
