#include "todo/todo.h"

#include <gtest/gtest.h>

#include <chrono>

namespace todo {
namespace {

const base::TimePoint kCreated{std::chrono::seconds(1'741'944'615)};

Item OpenItem(std::string id, std::string text) {
  Item item;
  item.ID = std::move(id);
  item.Text = std::move(text);
  item.Status = Status::Open();
  item.CreatedAt = kCreated;
  item.UpdatedAt = kCreated;
  return item;
}

// Status and Completed are set together because Validate refuses either one without the other.
Item DoneItem(std::string id, std::string text) {
  Item item = OpenItem(std::move(id), std::move(text));
  item.Status = Status::Done();
  item.Completed = kCreated;
  return item;
}

TEST(TodoStatus, ValidOnlyForTheTwoExactTexts) {
  EXPECT_TRUE(Status::Open().Valid());
  EXPECT_TRUE(Status::Done().Valid());
  for (const char* text : {"", "Open", "DONE", "closed", " open"}) {
    EXPECT_FALSE(Status(text).Valid()) << text;
  }
}

// Some cases break two rules at once, so the expected message also fixes the order of the checks:
// id before text, text before status, and created_at before the match between status and
// completed_at.
TEST(TodoItem, ValidateReportsTheFirstBrokenRule) {
  const auto with = [](auto edit) {
    Item item = OpenItem("ab12", "Write tests");
    edit(item);
    return item;
  };
  const struct {
    Item item;
    const char* message;
  } cases[] = {
      {with([](Item& i) {
         // Text made of blanks alone counts as empty, for the id as for the text below.
         i.ID = " \t";
         i.Text = "";
       }),
       "todo: id is empty"},
      {with([](Item& i) {
         i.Text = "\n ";
         i.Status = Status("x");
       }),
       "todo \"ab12\": text is empty"},
      {with([](Item& i) { i.Status = Status("closed"); }),
       "todo \"ab12\": status \"closed\" is not recognized"},
      {with([](Item& i) {
         // Done without a completion time is a second broken rule here; the zero created_at has to
         // be reported first.
         i.CreatedAt = {};
         i.Status = Status::Done();
       }),
       "todo \"ab12\": created_at is zero"},
      {with([](Item& i) { i.Status = Status::Done(); }),
       "todo \"ab12\": status is done but completed_at is nil"},
      {with([](Item& i) { i.Completed = kCreated; }),
       "todo \"ab12\": status is open but completed_at is set"},
  };
  for (const auto& c : cases) {
    base::Status status = c.item.Validate();
    // ASSERT leaves the test at once, so error() is not read from a status that holds none.
    ASSERT_FALSE(status) << c.message;
    EXPECT_EQ(status.error().message(), c.message);
  }
  EXPECT_TRUE(OpenItem("ab12", "Write tests").Validate());
  EXPECT_TRUE(DoneItem("ab12", "Write tests").Validate());
}

TEST(TodoFilter, MatchesByStatusSessionAndBranch) {
  Item mine = OpenItem("1", "mine");
  mine.SessionID = "S";
  mine.Branch = "B";
  // Has neither session nor branch, and is expected to match a filter that names both; an item
  // that names another session or branch is not.
  Item unattributed = OpenItem("2", "loose");
  Item other_session = OpenItem("3", "theirs");
  other_session.SessionID = "T";
  other_session.Branch = "B";
  Item other_branch = OpenItem("4", "elsewhere");
  other_branch.SessionID = "S";
  other_branch.Branch = "C";
  // Its session fits and its branch is empty, so its status is the one reason for
  // session_and_branch to refuse it.
  Item done = DoneItem("5", "finished");
  done.SessionID = "S";

  Filter session_and_branch{.Open = true, .Done = false, .SessionID = "S", .Branch = "B"};
  EXPECT_TRUE(session_and_branch.Matches(mine));
  EXPECT_TRUE(session_and_branch.Matches(unattributed));
  EXPECT_FALSE(session_and_branch.Matches(other_session));
  EXPECT_FALSE(session_and_branch.Matches(other_branch));
  EXPECT_FALSE(session_and_branch.Matches(done));

  Filter any = session_and_branch;
  any.AnySession = true;
  any.AnyBranch = true;
  EXPECT_TRUE(any.Matches(other_session));
  EXPECT_TRUE(any.Matches(other_branch));

  Filter done_only;
  done_only.Done = true;
  EXPECT_TRUE(done_only.Matches(done));
  EXPECT_FALSE(done_only.Matches(mine));

  for (const Item& item : {mine, unattributed, other_session, other_branch, done}) {
    EXPECT_TRUE(AllFilter().Matches(item)) << item.ID;
  }
}

TEST(TodoMarkdown, FormatsACheckboxEntryWithIndentedFurtherLines) {
  EXPECT_EQ(FormatItemMarkdown(OpenItem("1", "Write tests")), "- [ ] Write tests\n");
  // Further lines get two spaces on top of their own indent, so "  b" ends up with four, while the
  // blank line between stays empty.
  EXPECT_EQ(FormatItemMarkdown(DoneItem("1", "a\n\n  b")), "- [x] a\n\n    b\n");
  // The text is trimmed at both ends, each line loses its trailing blanks and carriage return, and
  // a line of blanks alone becomes empty.
  EXPECT_EQ(FormatItemMarkdown(OpenItem("1", "  first \t\r\n \t\n  second  \r\n")),
            "- [ ] first\n\n    second\n");
  // An unrecognized status is written with an empty box, not refused.
  Item unknown = OpenItem("1", "odd");
  unknown.Status = Status("closed");
  EXPECT_EQ(FormatItemMarkdown(unknown), "- [ ] odd\n");
}

}  // namespace
}  // namespace todo
