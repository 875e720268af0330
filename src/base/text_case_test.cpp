#include "base/text_case.h"

#include <gtest/gtest.h>

namespace base {
namespace {

TEST(TextCase, ToLowerMapsEveryLetterAndKeepsOtherBytes) {
  const struct {
    std::string_view in;
    std::string_view want;
  } cases[] = {
      {"Fix THE Login-Form 42", "fix the login-form 42"},
      {"\u00c9COLE \u00e9t\u00e9", "\u00e9cole \u00e9t\u00e9"},  // É -> é, two bytes each
      {"\u0394\u0399\u0391", "\u03b4\u03b9\u03b1"},              // Greek capitals
      {"\u6f22\u5b57", "\u6f22\u5b57"},                          // no case
      {"bad \xff byte \xc3", "bad \xff byte \xc3"},              // not UTF-8: kept
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToLower(c.in), c.want) << c.in;
  }
}

}  // namespace
}  // namespace base
