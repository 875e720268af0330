/*
 * Checks how errors are matched through layers of causes, by identity, by system code and by
 * payload type, and that Result and Status tell success from failure.
 */
#include "base/error.h"

#include <gtest/gtest.h>

#include "base/result.h"

namespace base {
namespace {

// Is matches this object and its copies, since they share one record.
const Error kSentinel("no active session");

struct Presentation {
  std::string title;
};

TEST(Error, WrapKeepsTheCauseReachableThroughEveryLevel) {
  const Error wrapped = Wrap(Wrap(kSentinel, "AppendEvent"), "note");
  // The inner Wrap gives "AppendEvent: no active session", and the outer one puts "note: " before
  // that.
  EXPECT_EQ(wrapped.message(), "note: AppendEvent: no active session");
  EXPECT_TRUE(Is(wrapped, kSentinel));
  EXPECT_FALSE(Is(wrapped, Error("no active session")));
}

TEST(Error, FormattedTextDoesNotKeepTheCause) {
  // Only the characters of the message are copied here, so no link to the sentinel remains.
  const Error formatted("close failed: " + kSentinel.message());
  EXPECT_FALSE(Is(formatted, kSentinel));
}

TEST(Error, JoinedCausesAreAllSearched) {
  // The code sits in the second cause, so the search has to go on after "first" fails to match.
  const Error joined = Error::WithCauses(
      "two failures",
      {Error("first"),
       Error::FromCode("open x: missing",
                       std::make_error_code(std::errc::no_such_file_or_directory))});
  EXPECT_TRUE(HasCode(Wrap(joined, "Op"), std::errc::no_such_file_or_directory));
  EXPECT_FALSE(HasCode(joined, std::errc::file_exists));
}

TEST(Error, AsFindsAPayloadAnywhereInTheChain) {
  const Error structured = Error::WithPayload("Config failed", Presentation{"Config failed"});
  const Error wrapped = Wrap(Wrap(structured, "inner"), "outer");
  ASSERT_NE(As<Presentation>(wrapped), nullptr);
  EXPECT_EQ(As<Presentation>(wrapped)->title, "Config failed");
  EXPECT_EQ(As<int>(wrapped), nullptr);
}

TEST(Result, HoldsAValueOrAnError) {
  // Both the value and the error convert implicitly, which lets a function return either one
  // directly.
  Result<int> ok = 3;
  Result<int> bad = Error("boom");
  ASSERT_TRUE(ok.has_value());
  EXPECT_EQ(*ok, 3);
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.error().message(), "boom");
  Status fine;
  EXPECT_TRUE(fine);
  Status failed = Error("x");
  EXPECT_EQ(failed.error().message(), "x");
}

}  // namespace
}  // namespace base
