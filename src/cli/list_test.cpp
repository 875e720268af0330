/*
 * Checks that a list field is cut by terminal cells and that the list filter combines the open
 * state with a branch substring.
 */
#include "cli/list.h"

#include <gtest/gtest.h>

#include "base/text_width.h"

namespace cli {
namespace {

TEST(ListField, CutsToTheWidthWithAnEllipsisCountingWideCharacters) {
  EXPECT_EQ(truncateListField("short", 64), "short");
  EXPECT_EQ(truncateListField(std::string(64, 'a'), 64), std::string(64, 'a'));
  // One letter too many costs two: 63 letters and the one-cell ellipsis fill the 64 cells.
  EXPECT_EQ(truncateListField(std::string(65, 'a'), 64), std::string(63, 'a') + "…");
  std::string wide;
  for (int i = 0; i < 40; ++i) {
    wide += "界";
  }
  const std::string cut = truncateListField(wide, 64);
  // 31 wide characters and the ellipsis: a 32nd would need 65 cells.
  EXPECT_EQ(base::DisplayWidth(cut), 63);
  EXPECT_TRUE(cut.ends_with("…"));
}

TEST(ListFilter, KeepsOpenSessionsAndBranchSubstringsIgnoringCase) {
  std::vector<session::SessionRecord> records(4);
  records[0].ID = "a";
  records[0].Branch = "feat/auth";
  records[1].ID = "b";
  records[1].Branch = "Feature-X";
  records[1].Closed = true;
  records[2].ID = "c";
  records[2].Branch = "main";
  records[3].ID = "d";
  // Holds "feat" in the middle, so a filter that matched only the start of a branch would lose it.
  records[3].Branch = "defeat";
  const auto ids = [](const std::vector<session::SessionRecord>& kept) {
    std::string joined;
    for (const auto& record : kept) {
      joined += record.ID;
    }
    return joined;
  };
  EXPECT_EQ(ids(filterListSessions(records, false, "")), "abcd");
  EXPECT_EQ(ids(filterListSessions(records, false, "FEAT")), "abd");
  // Only the closed record "b" drops out; with "feat" added below, "main" goes as well.
  EXPECT_EQ(ids(filterListSessions(records, true, "")), "acd");
  EXPECT_EQ(ids(filterListSessions(records, true, "feat")), "ad");
  EXPECT_EQ(ids(filterListSessions(records, false, "release")), "");
}

}  // namespace
}  // namespace cli
