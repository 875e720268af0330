#include "handoff/document_parts.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace handoff {
namespace {

// Short owned texts live inside the string objects themselves: the pieces must still read them
// after many more were added and the parts were moved.
TEST(DocumentParts, PiecesOfOwnedTextsSurviveGrowthAndMoves) {
  const std::string viewed = "viewed\n";
  DocumentParts parts;
  std::string expected;
  for (int i = 0; i < 1000; ++i) {
    parts.Own(std::to_string(i));
    parts.View(viewed);
    expected += std::to_string(i) + viewed;
  }
  const DocumentParts moved = std::move(parts);
  EXPECT_EQ(moved.pieces().size(), 2000u);
  EXPECT_EQ(moved.Join(), expected);
}

}  // namespace
}  // namespace handoff
