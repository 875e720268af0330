/*
 * Pins the mapping between event numbers and list positions in both directions, first on a
 * hand-built list and then on a parsed body in which an edit hides a note.
 */
#include "session/numbering.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace session {
namespace {

TEST(EditableEvents, NumbersVisibleNotesAndBlockersFromTheNewest) {
  std::vector<SessionEvent> events(7);
  const char* types[] = {"Start", "Note", "Note", "Blocker", "Note", "Stop", "Note"};
  for (size_t i = 0; i < events.size(); ++i) {
    events[i].Type = types[i];
    events[i].Body = fmt::format("event {}", i);
  }
  events[2].IsDeleted = true;
  events[2].Body.clear();

  const EditableEvents numbers(events);
  ASSERT_EQ(numbers.Count(), 4u);
  EXPECT_EQ(std::vector<size_t>(numbers.NewestFirst().begin(), numbers.NewestFirst().end()),
            (std::vector<size_t>{6, 4, 3, 1}));
  EXPECT_EQ(numbers.IndexOf(1), 6u);
  EXPECT_EQ(numbers.IndexOf(4), 1u);
  EXPECT_EQ(numbers.NumberOf(6), 1u);
  EXPECT_EQ(numbers.NumberOf(3), 3u);
  EXPECT_EQ(numbers.NumberOf(1), 4u);
  // Zero and the extreme values must be refused before number - 1 is used as an index.
  for (const int64_t outside : {int64_t{0}, int64_t{-1}, int64_t{5}, INT64_MIN, INT64_MAX}) {
    EXPECT_FALSE(numbers.IndexOf(outside)) << outside;
  }
  // These are the Start event, the hidden note, the Stop event and a position past the end of the
  // list.
  for (const size_t not_editable : {0, 2, 5, 7}) {
    EXPECT_EQ(numbers.NumberOf(not_editable), 0u) << not_editable;
  }
}

TEST(EditableEvents, AHiddenEventKeepsItsPlaceButOlderNumbersGoDown) {
  std::vector<SessionEvent> events = ParseSessionEvents(
      "## Start\n\ngo\n"
      "## Note - 2025-03-14 09:01 UTC\n\nn1\n"
      "## Note - 2025-03-14 09:02 UTC\n\nn2\n"
      "## Note - 2025-03-14 09:04 UTC\n\nn3\n"
      "## Edit - 2025-03-14 09:05 UTC\n\n"
      "Target: Note 09:02\nAction: delete\n\nOriginal:\nn2\n");
  ASSERT_EQ(events.size(), 4u);
  EXPECT_TRUE(events[2].IsDeleted);
  const EditableEvents numbers(events);
  // Hiding n2 leaves n3 as number 1 and moves n1 from 3 to 2, while n2 still occupies position 2,
  // so a number must not be kept across an edit.
  EXPECT_EQ(numbers.Count(), 2u);
  EXPECT_EQ(numbers.IndexOf(1), 3u);
  EXPECT_EQ(numbers.IndexOf(2), 1u);
  EXPECT_EQ(numbers.NumberOf(2), 0u);
  EXPECT_FALSE(IsEditableEvent(events[2]));
  EXPECT_EQ(EditableEvents(std::vector<SessionEvent>{}).Count(), 0u);
}

}  // namespace
}  // namespace session
