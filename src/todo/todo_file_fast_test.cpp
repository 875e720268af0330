#include "todo/todo_file_fast.h"

#include <gtest/gtest.h>

#include <chrono>

#include "base/strings.h"
#include "todo/todo_file.h"
#include "todo/todo_file_yaml.h"

namespace todo {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// 2025-03-14T09:30:15Z.
const base::TimePoint kT0{seconds(1'741'944'615)};

Item MakeItem(std::string id, std::string text) {
  Item item;
  item.ID = std::move(id);
  item.Text = std::move(text);
  item.Status = Status::Open();
  // The half second gives the written time a fraction, 09:30:15.5Z, which the "timestamp zeros"
  // case below rewrites as 15.500Z.
  item.CreatedAt = kT0 + milliseconds(500);
  item.UpdatedAt = item.CreatedAt;
  return item;
}

// An open attributed item with a quoted ID and a done multi-line one.
std::vector<Item> BaseItems() {
  Item first = MakeItem("0123456789abcdef", "Write the tests");
  first.SessionID = "s-1";
  first.Branch = "main";
  // An empty line inside the text and no line feed at its end: this is written as a |- block whose
  // empty line has no indentation.
  Item second = MakeItem("abc", "Line one\n\nline three");
  second.Status = Status::Done();
  second.CreatedAt = kT0 + seconds(1);
  second.UpdatedAt = kT0 + seconds(2);
  second.Completed = second.UpdatedAt;
  return {first, second};
}

constexpr std::string_view kBaseFile =
    "- id: \"0123456789abcdef\"\n"
    "  text: Write the tests\n"
    "  status: open\n"
    "  created_at: 2025-03-14T09:30:15.5Z\n"
    "  updated_at: 2025-03-14T09:30:15.5Z\n"
    "  session_id: s-1\n"
    "  branch: main\n"
    "- id: abc\n"
    "  text: |-\n"
    "    Line one\n"
    "\n"
    "    line three\n"
    "  status: done\n"
    "  created_at: 2025-03-14T09:30:16Z\n"
    "  updated_at: 2025-03-14T09:30:17Z\n"
    "  completed_at: 2025-03-14T09:30:17Z\n";

// Texts that need every quoting style and escape the encoder has, and every literal-block
// chomping.
std::vector<Item> TrickyItems() {
  // The position of a text matters: its index picks the form of the ID, the field that repeats the
  // text and the status, and index 7 is patched after the loop. Add new texts after that one, or
  // adjust the index.
  const std::string texts[] = {"123",
                               "yes",
                               "a: b",
                               "- x",
                               "\"quoted\" and \\ back",
                               "tab\there",
                               "bell\a and \x7f",
                               "nul byte",
                               "line\u2028separator\u0085next\ufeff",
                               "crlf\r\nline",
                               "ends with one\nline feed\n",
                               "ends with three\n\n\n",
                               "\n\nleading empty lines",
                               "x\n  indented\n\ttabbed\n- list\n# comment\nkey: value",
                               "\n  indented first line",
                               "trailing blanks \nnext",
                               "über 日本\n二行目",
                               "invalid \xff utf-8",
                               ""};
  std::vector<Item> items;
  int n = 0;
  for (const std::string& text : texts) {
    Item item = MakeItem(n % 2 == 0 ? std::to_string(1'000 + n) : "id-" + std::to_string(n), text);
    // Adds n times 1001 ns, so that fractions of nine digits occur: item 1 is written with
    // .500001001.
    item.CreatedAt += std::chrono::nanoseconds(n * 1'001);
    // A text whose index is divisible by three is repeated as the session ID, and one with
    // remainder one goes into the branch, so these fields meet the hard texts as well.
    item.SessionID = n % 3 == 0 ? text : "";
    item.Branch = n % 3 == 1 ? "feature/" + text : "";
    if (n % 4 == 2) {
      item.Status = Status::Done();
      item.Completed = item.CreatedAt + seconds(n);
    }
    items.push_back(std::move(item));
    ++n;
  }
  // A NUL byte, which a C string literal cannot carry.
  items[7].Text[3] = '\0';
  return items;
}

TEST(FastTodoReader, ReadsWhatTheEncoderWritesAsYamlCppDoes) {
  const std::vector<std::vector<Item>> lists = {{}, BaseItems(), TrickyItems()};
  for (const std::vector<Item>& items : lists) {
    const std::string text = EncodeTodoFile(items);
    SCOPED_TRACE(text);
    const std::optional<std::vector<Item>> fast = DecodeWrittenTodoFile(text);
    // A value here means that the lines were parsed and that encoding the result gave the same
    // bytes; the empty list takes the separate path for [].
    ASSERT_TRUE(fast.has_value());
    EXPECT_EQ(*fast, items);
    base::Result<std::vector<Item>> yaml = DecodeTodoFileYaml(text);
    ASSERT_TRUE(yaml) << yaml.error().message();
    EXPECT_EQ(*yaml, items);
  }
  EXPECT_EQ(EncodeTodoFile(BaseItems()), kBaseFile);
}

// Each case is the base file changed by hand without changing its items; the fast reader must
// leave every one to yaml-cpp.
TEST(FastTodoReader, HandEditedFilesFallBackToYamlCpp) {
  const std::string base(kBaseFile);
  // A pattern no longer found in the base text would leave its case unedited, so its absence is
  // reported.
  const auto replace = [&base](std::string_view from, std::string_view to) {
    EXPECT_NE(base.find(from), std::string::npos) << from;
    return base::ReplaceAll(base, from, to);
  };
  // Some edits stop the line parser, others only the comparison after it. 15.500Z parses to the
  // same 500,000,000 ns but is encoded as 15.5Z, so the bytes differ. Without the final line feed,
  // Peek does not return the completed_at line, the item ends without it, and the next item finds
  // no ID line.
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"leading comment", "# my todos\n" + base},
      {"trailing comment", replace("status: open\n", "status: open  # soon\n")},
      {"document marker", "---\n" + base},
      {"flow mapping",
       base.substr(0, base.find("- id: abc")) +
           "- {id: abc, text: \"Line one\\n\\nline three\", status: done, created_at: "
           "2025-03-14T09:30:16Z, updated_at: 2025-03-14T09:30:17Z, completed_at: "
           "2025-03-14T09:30:17Z}\n"},
      {"reordered keys", replace("- id: \"0123456789abcdef\"\n  text: Write the tests\n",
                                 "- text: Write the tests\n  id: \"0123456789abcdef\"\n")},
      {"single quotes", replace("\"0123456789abcdef\"", "'0123456789abcdef'")},
      {"needless double quotes", replace("status: open", "status: \"open\"")},
      {"needless escape", replace("text: Write the tests", "text: \"Write the\\x20tests\"")},
      {"unquoted hex id", replace("\"0123456789abcdef\"", "0123456789abcdef")},
      {"extra blanks", replace("text: Write the tests", "text:    Write the tests")},
      {"block indented less",
       replace("    Line one\n\n    line three", "   Line one\n\n   line three")},
      {"blank line between items", replace("- id: abc", "\n- id: abc")},
      {"timestamp offset",
       replace("created_at: 2025-03-14T09:30:16Z", "created_at: 2025-03-14T11:30:16+02:00")},
      {"timestamp zeros", replace("09:30:15.5Z", "09:30:15.500Z")},
      {"unknown key", replace("  branch: main\n", "  branch: main\n  priority: high\n")},
      {"carriage returns", base::ReplaceAll(base, "\n", "\r\n")},
      {"no final line feed", base.substr(0, base.size() - 1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(DecodeWrittenTodoFile(c.text).has_value());
    base::Result<std::vector<Item>> items = DecodeTodoFile(c.text);
    ASSERT_TRUE(items) << items.error().message();
    EXPECT_EQ(*items, BaseItems());
  }
}

// A file that differs in meaning from the encoder's layout still reads exactly as yaml-cpp reads
// it, error or not.
TEST(FastTodoReader, OtherFilesReadAsYamlCppReadsThem) {
  // In the cases below, |+ keeps the line feed after "line three", so that text gains a final line
  // feed; the file cut before "status: done" leaves the second item with only an ID and a text.
  const std::string base(kBaseFile);
  const std::string cases[] = {
      "",
      "[]",
      "~\n",
      base + "- id: x\n",
      base.substr(0, base.find("  status: done")),
      base::ReplaceAll(base, "status: done", "status: \"done\\q\""),
      base::ReplaceAll(base, "created_at: 2025-03-14T09:30:16Z", "created_at: soon"),
      base::ReplaceAll(base, "  text: |-\n", "  text: |+\n") + "\n\n",
      "- id: \"unterminated\n",
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text);
    base::Result<std::vector<Item>> got = DecodeTodoFile(text);
    base::Result<std::vector<Item>> want = DecodeTodoFileYaml(text);
    // Both must succeed or both fail before the branch below reads a value or an error from each.
    ASSERT_EQ(got.has_value(), want.has_value());
    if (got) {
      EXPECT_EQ(*got, *want);
    } else {
      EXPECT_EQ(got.error().message(), want.error().message());
    }
  }
}

}  // namespace
}  // namespace todo
