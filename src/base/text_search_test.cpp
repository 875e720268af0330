#include "base/text_search.h"

#include <gtest/gtest.h>

namespace base {
namespace {

TEST(CaseInsensitiveFinder, FindsEveryOccurrenceIgnoringCaseAsRangesOfTheOriginalText) {
  struct Case {
    std::string query;
    std::string text;
    std::vector<TextRange> want;
  };
  const Case cases[] = {
      {"redis", "Needs Redis; REDIS is down", {{6, 11}, {13, 18}}},
      {"aa", "aaaa", {{0, 2}, {2, 4}}},
      {"none", "nothing here", {}},
      // Two-byte letters in both cases, and one whose lower case is shorter than itself.
      {"éa", "CAFÉAU", {{3, 6}}},
      {"i", "\u0130x", {{0, 2}}},
      // Invalid bytes match only themselves and never break the offsets after them.
      {"b",
       "\xff"
       "B",
       {{1, 2}}},
      {"", "anything", {}},
  };
  for (const Case& c : cases) {
    const CaseInsensitiveFinder finder(c.query);
    EXPECT_EQ(finder.FindAll(c.text), c.want) << c.query << " in " << c.text;
  }
}

}  // namespace
}  // namespace base
