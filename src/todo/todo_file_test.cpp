#include "todo/todo_file.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

#include "base/strings.h"
#include "platform/process.h"
#include "testing/temp_dir.h"

namespace todo {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// 2025-03-14T09:30:15Z.
const base::TimePoint kT0{seconds(1'741'944'615)};

// Both times are equal and Completed, SessionID and Branch stay unset, so the encoder leaves their
// keys out until a test sets them.
Item MakeItem(std::string id, std::string text) {
  Item item;
  item.ID = std::move(id);
  item.Text = std::move(text);
  item.Status = Status::Open();
  item.CreatedAt = kT0;
  item.UpdatedAt = kT0;
  return item;
}

TEST(TodoFile, EncodesEachItemInTheFileLayout) {
  Item first = MakeItem("0123456789abcdef", "Write the tests");
  // Half a second is written as ".5", without trailing zeros, while the 123 ns of the next line
  // need all nine digits: ".000000123".
  first.CreatedAt = kT0 + milliseconds(500);
  first.UpdatedAt = kT0 + std::chrono::nanoseconds(1'000'000'123);
  first.SessionID = "s-42";
  first.Branch = "feature/login";
  // Exactly one line feed at the end gives the header "|". The empty line is written without
  // indentation, and the two leading spaces of "  indented" come on top of the block's four, six
  // in all.
  Item second = MakeItem("fedcba98", "Line one\n\n  indented\nlast\n");
  second.Status = Status::Done();
  second.Completed = kT0 + seconds(2);
  second.UpdatedAt = kT0 + seconds(2);
  // Plain yes is a boolean to a YAML 1.1 reader, so the expected text has it in quotes.
  Item third = MakeItem("abc", "yes");
  third.Branch = "main";

  EXPECT_EQ(EncodeTodoFile({first, second, third}),
            "- id: 0123456789abcdef\n"
            "  text: Write the tests\n"
            "  status: open\n"
            "  created_at: 2025-03-14T09:30:15.5Z\n"
            "  updated_at: 2025-03-14T09:30:16.000000123Z\n"
            "  session_id: s-42\n"
            "  branch: feature/login\n"
            "- id: fedcba98\n"
            "  text: |\n"
            "    Line one\n"
            "\n"
            "      indented\n"
            "    last\n"
            "  status: done\n"
            "  created_at: 2025-03-14T09:30:15Z\n"
            "  updated_at: 2025-03-14T09:30:17Z\n"
            "  completed_at: 2025-03-14T09:30:17Z\n"
            "- id: abc\n"
            "  text: \"yes\"\n"
            "  status: open\n"
            "  created_at: 2025-03-14T09:30:15Z\n"
            "  updated_at: 2025-03-14T09:30:15Z\n"
            "  branch: main\n");
}

// A long list is read in two halves side by side, split at an item's first line near the middle.
// Whatever runs across that line, the items, the error and its line, and the index are those of
// the text read whole.
TEST(TodoFile, ALongListReadsAsItDoesWhole) {
  std::vector<Item> items;
  // An item takes at least 171 bytes here, so 800 make more than 136,000, well past the 65,536
  // from which a text is read in halves.
  for (int i = 0; i < 800; ++i) {
    Item item = MakeItem(fmt::format("a{:015x}", i), fmt::format("Item {} of a long list", i));
    item.CreatedAt += seconds(i);
    item.SessionID = "2025-03-14T093015Z";
    items.push_back(item);
  }
  const std::string list = EncodeTodoFile(items);
  // Used on both sides of the pieces under test, so that the middle of the text falls close to
  // them.
  const std::string half = EncodeTodoFile({items.begin(), items.begin() + 400});
  const std::string item_line = "- id: m\n  status: open\n  created_at: 2025-03-14T09:30:15Z\n";
  // The split falls on the first item line of the second piece when the first is longer.
  const auto around_split = [&](const std::string& before, const std::string& after) {
    // The run of '#' is longer than after, which keeps the middle at or before the line feed that
    // ends it; HalvesAt searches from the middle on and so finds after's first "- " line. With
    // before empty and the 14 bytes of "- just a text\n", 15 '#' and a line feed add 30 bytes to
    // the two halves: the middle lies 15 bytes past the first half, right on that line feed.
    return half + before + std::string(std::max<std::size_t>(after.size(), 1) + 1, '#') + "\n" +
           after + half;
  };
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"as the store writes it", list},
      {"in another layout before the split", "- {id: x, text: y}\n" + list},
      {"a quoted text over the split", around_split("- id: q\n  text: \"one\n", "- two\"\n")},
      {"a flow mapping over the split", around_split("- {id: f, text: one,\n", "- x: y}\n")},
      {"an alias of an anchor before the split",
       around_split("- &shared\n  id: s\n  text: shared\n", "- *shared\n")},
      {"a second document after the split", around_split("", "---\n" + item_line)},
      {"a bad item before the split and a syntax error after it",
       around_split("- id: bad\n  text: [no]\n", "- text: [unclosed\n")},
      {"a fault after the split", around_split("", "- just a text\n")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A shorter text would not be split, and the case would only compare one-pass reading with
    // itself.
    ASSERT_GE(c.text.size(), 64u * 1024);
    const base::Result<std::vector<Item>> whole = DecodeTodoFileWhole(c.text);
    const base::Result<std::vector<Item>> read = DecodeTodoFile(c.text);
    const DecodedList indexed = DecodeAndIndexTodoFile(c.text);
    ASSERT_EQ(read.has_value(), whole.has_value());
    ASSERT_EQ(indexed.items.has_value(), whole.has_value());
    if (!whole) {
      // The same message means the same line number too: a fault found in the second half alone
      // would count its lines from the split.
      EXPECT_EQ(read.error().message(), whole.error().message());
      EXPECT_EQ(indexed.items.error().message(), whole.error().message());
      continue;
    }
    EXPECT_EQ(*read, *whole);
    EXPECT_EQ(*indexed.items, *whole);
    // Offsets must be those in the whole text. Where the first item is in another layout, the
    // index stops before it, and the starts found in the second half must not be used.
    EXPECT_EQ(indexed.starts, IndexTodoFile(c.text, *whole).starts);
  }
}

// A change names how many leading items it left as loaded; their text is kept from the file as
// far as the file holds them as tavrin writes them.
TEST(TodoFile, AChangedListIsWrittenAsIfWrittenWhole) {
  // The line feed in the second text puts a literal block between two one-line items.
  const std::vector<Item> before = {MakeItem("a1", "First"), MakeItem("b2", "Second\nline"),
                                    MakeItem("c3", "Third")};
  // Must outlive the pieces made from it, as their kept part is a view of its text.
  const EncodedList loaded = IndexTodoFile(EncodeTodoFile(before), before);
  // One more than the items: the last entry is the offset where the third item ends.
  ASSERT_EQ(loaded.starts.size(), before.size() + 1);
  struct Changed {
    std::vector<Item> items;
    std::size_t unchanged;
  };
  // Each change works on its own copy of before. The count is of leading items left alone, so
  // erasing the first gives 0 although the others are equal to loaded ones, and dropping the last
  // of three gives 2.
  const auto changed = [&](std::size_t unchanged,
                           const std::function<void(std::vector<Item>&)>& change) {
    std::vector<Item> items = before;
    change(items);
    return Changed{items, unchanged};
  };
  const std::vector<Changed> lists = {
      {before, before.size()},
      changed(3, [](auto& items) { items.push_back(MakeItem("d4", "Added")); }),
      changed(1, [](auto& items) { items[1].Text = "Edited"; }),
      changed(0, [](auto& items) { items[0].Branch = "other"; }),
      changed(2, [](auto& items) { items.pop_back(); }),
      changed(0, [](auto& items) { items.erase(items.begin()); }),
      changed(0, [](auto& items) { items.clear(); }),
  };
  for (const Changed& c : lists) {
    const TodoFilePieces pieces = EncodeTodoFileAfter(c.items, loaded, c.unchanged);
    EXPECT_EQ(std::string(pieces.kept) + pieces.rest, EncodeTodoFile(c.items));
  }
  // A file that is not as tavrin writes it is written whole, or after the items that are.
  const std::string whole = EncodeTodoFile(before);
  const std::size_t first = EncodeTodoFile({before[0]}).size();
  const std::string id_line = "- id: a1\n";
  ASSERT_TRUE(whole.starts_with(id_line));
  const std::string quoted_id = "- id: \"a1\"\n" + whole.substr(id_line.size());
  // The line "- id: b2\n" is as long as id_line, nine bytes, so id_line.size() also skips the
  // second item's first line.
  const std::string second_as_written =
      whole.substr(0, first) + "- id:   b2\n" + whole.substr(first + id_line.size());
  for (const std::string& text : {std::string("[]\n"), quoted_id, second_as_written}) {
    const EncodedList other = IndexTodoFile(text, before);
    for (const Changed& c : lists) {
      // The count may exceed what the index holds, such as 3 unchanged items with only one
      // indexed; no more than the indexed ones can then come from the old text.
      const TodoFilePieces pieces = EncodeTodoFileAfter(c.items, other, c.unchanged);
      EXPECT_EQ(std::string(pieces.kept) + pieces.rest, EncodeTodoFile(c.items)) << text;
    }
  }
  // The first item's start and its end; the extra spaces before b2 stop the index there, though
  // the third item is again as written.
  EXPECT_EQ(IndexTodoFile(second_as_written, before).starts.size(), 2);
}

// Files written before IDs were left plain hold them double-quoted; both read the same.
TEST(TodoFile, ReadsQuotedAndPlainIdsAlike) {
  const std::string plain = EncodeTodoFile({MakeItem("0123456789abcdef", "Write the tests"),
                                            MakeItem("1e00000000000000", "Number-like")});
  EXPECT_EQ(plain.substr(0, plain.find('\n')), "- id: 0123456789abcdef");
  // All digits after "1e" make this ID a number in exponent form, so it keeps its quotes, while
  // the letters in the other ID rule a number out.
  EXPECT_NE(plain.find("- id: \"1e00000000000000\"\n"), std::string::npos) << plain;
  std::string quoted = plain;
  quoted.replace(quoted.find("0123456789abcdef"), 16, "\"0123456789abcdef\"");
  base::Result<std::vector<Item>> from_plain = DecodeTodoFile(plain);
  base::Result<std::vector<Item>> from_quoted = DecodeTodoFile(quoted);
  ASSERT_TRUE(from_plain && from_quoted);
  EXPECT_EQ(*from_plain, *from_quoted);
  EXPECT_EQ((*from_plain)[0].ID, "0123456789abcdef");
  EXPECT_EQ((*from_plain)[1].ID, "1e00000000000000");
}

TEST(TodoFile, AnEmptyListIsWrittenAsBracketsAndReadFromEmptyDocuments) {
  EXPECT_EQ(EncodeTodoFile({}), "[]\n");
  // The "~" reaches ItemsReader as a null scalar outside any collection, which is accepted as no
  // items; any other scalar there is a fault.
  for (const char* text : {"[]\n", "", "\n", "# nothing yet\n", "~\n"}) {
    base::Result<std::vector<Item>> items = DecodeTodoFile(text);
    ASSERT_TRUE(items) << text << ": " << items.error().message();
    EXPECT_TRUE(items->empty()) << text;
  }
}

TEST(TodoFile, ReadsLenientlyIgnoringUnknownKeysAndConvertingOffsets) {
  base::Result<std::vector<Item>> items = DecodeTodoFile(
      "- text: Ship it\n"
      "  priority: high\n"
      "  id: x1\n"
      "  created_at: 2025-03-14T11:30:15.25+02:00\n"
      "  completed_at: null\n"
      "  tags: [a, b]\n"
      "  session_id:\n"
      "- {id: x2, text: second, status: done, completed_at: 2025-03-14t09:30:15z}\n");
  ASSERT_TRUE(items) << items.error().message();
  ASSERT_EQ(items->size(), 2u);
  // 11:30:15.25 at +02:00 is 09:30:15.25 UTC, hence 250 ms after kT0. The absent status and
  // updated_at leave default values, and the null completed_at and bare session_id count as unset.
  Item expected = MakeItem("x1", "Ship it");
  expected.Status = Status();
  expected.CreatedAt = kT0 + milliseconds(250);
  expected.UpdatedAt = {};
  EXPECT_EQ((*items)[0], expected);
  EXPECT_EQ((*items)[1].Status, Status::Done());
  // Lower-case "t" and "z" are valid in RFC 3339 and must give the same time.
  EXPECT_EQ((*items)[1].Completed, kT0);
}

TEST(TodoFile, RefusesTextThatIsNotAListOfItems) {
  const struct {
    const char* yaml;
    const char* message;
  } cases[] = {
      {"id: x\n", "expected a list of todo items"},
      {"plain\n", "expected a list of todo items"},
      {"- id: x\n- just text\n", "item 1: expected a mapping"},
      {"- id: [x]\n", "item 0: id: expected a text, found a mapping or sequence"},
      {"- text: {a: b}\n", "item 0: text: expected a text, found a mapping or sequence"},
      {"- created_at: yesterday\n",
       "item 0: created_at: parse time \"yesterday\": not an RFC 3339 time"},
  };
  // Items count from 0 in the messages, so the second entry is "item 1".
  for (const auto& c : cases) {
    base::Result<std::vector<Item>> items = DecodeTodoFile(c.yaml);
    ASSERT_FALSE(items) << c.yaml;
    EXPECT_EQ(items.error().message(), c.message);
  }
  base::Result<std::vector<Item>> broken = DecodeTodoFile("- id: [unclosed\n");
  ASSERT_FALSE(broken);
  EXPECT_NE(broken.error().message().find("line"), std::string::npos) << broken.error().message();
}

TEST(TodoFile, ReadsAliasesAndSkipsWhatItDoesNotKnow) {
  // The list used as a key is skipped whole, and its End marks the field as ignored so that
  // "ignored" is taken as its value and not as the next key. For tags the skip depth goes 1, 2, 1,
  // 0 through the nested mapping, after which a key is expected again.
  base::Result<std::vector<Item>> items = DecodeTodoFile(
      "- &first {id: a1, text: &t Shared text, status: open, created_at: 2025-03-14T09:30:15Z}\n"
      "- id: a2\n"
      "  ? [complex, key]\n"
      "  : ignored\n"
      "  text: *t\n"
      "  tags: &tags [x, {text: not this}]\n"
      "  status: open\n"
      "  created_at: 2025-03-14T09:30:15Z\n"
      "- *first\n");
  ASSERT_TRUE(items) << items.error().message();
  Item first = MakeItem("a1", "Shared text");
  first.UpdatedAt = {};
  Item second = first;
  second.ID = "a2";
  // The alias of the whole first mapping must yield a full third item, equal to the first.
  EXPECT_EQ(*items, (std::vector<Item>{first, second, first}));
}

TEST(TodoFile, ASyntaxErrorAnywhereWinsOverAFaultyItemBeforeIt) {
  base::Result<std::vector<Item>> items = DecodeTodoFile("- just text\n- id: [unclosed\n");
  ASSERT_FALSE(items);
  EXPECT_EQ(items.error().message(), "line 3, column 1: end of sequence flow not found");
}

// Texts a naive writer would turn into numbers, booleans, nulls, mappings, lists, comments or
// lost white space; each must read back as the same string.
std::vector<std::string> TrickyTexts() {
  // Some entries aim at one YAML rule each: "---" and "..." are document markers at the first
  // column, a carriage return would be normalized to a line feed unless escaped, U+2028 is a line
  // break in YAML 1.1, and the varying line feeds at the end need different chomping.
  return {"123",
          "true",
          "null",
          "yes",
          "a: b",
          "- x",
          "#x",
          "first line\nsecond line\nthird line",
          "~",
          "0o17",
          "1e3",
          "2025-03-14",
          "Off",
          " lead",
          "trail ",
          "\"double\" and 'single'",
          "back\\slash",
          "tab\there",
          "ends with one\nline feed\n",
          "ends with three\n\n\n",
          "\n\nleading empty lines",
          "x\n  indented\n\ttabbed\n- list\n# comment\nkey: value",
          "---\n...\n",
          "a\n---\nb",
          "|",
          ">-",
          "crlf\r\nline",
          "bell\a\nx",
          "line\u2028separator",
          "über 日本\n二行目",
          "trailing blanks \nnext",
          "\n  indented first line"};
}

std::vector<Item> TrickyItems() {
  std::vector<Item> items;
  int n = 0;
  for (const std::string& text : TrickyTexts()) {
    // Even items get an ID of 16 digits that would read as an integer, odd ones "1e" before the
    // text, which can make an ID of several lines.
    Item item =
        MakeItem(n % 2 == 0 ? std::to_string(1'000'000'000'000'000 + n) : "1e" + text, text);
    // No tricky text is empty, so session_id is written for every item; the Python reader looks
    // all four keys up without a default.
    item.SessionID = text;
    item.Branch = n % 2 == 0 ? "on" : "feature/" + std::to_string(n);
    items.push_back(std::move(item));
    ++n;
  }
  return items;
}

TEST(TodoFile, EveryTextReadsBackUnchanged) {
  const std::vector<Item> items = TrickyItems();
  const std::string encoded = EncodeTodoFile(items);
  base::Result<std::vector<Item>> decoded = DecodeTodoFile(encoded);
  ASSERT_TRUE(decoded) << decoded.error().message() << "\n" << encoded;
  EXPECT_EQ(*decoded, items) << encoded;
}

// Reads the file with PyYAML and prints each item's id, text, session_id and branch separated
// by NUL; any value that is not a string fails with its key.
constexpr const char* kPythonReader = R"(
import sys, yaml
with open(sys.argv[1], "rb") as f:
    items = yaml.safe_load(f)
out = []
for item in items:
    for key in ("id", "text", "session_id", "branch"):
        value = item[key]
        if not isinstance(value, str):
            sys.exit("%s %r read as %s" % (key, value, type(value).__name__))
        out.append(value)
sys.stdout.buffer.write("\0".join(out).encode("utf-8"))
)";

TEST(TodoFile, EveryTextReadsBackUnchangedInPyYaml) {
  base::Result<platform::ProcessOutput> probe =
      platform::RunCaptured({"python3", "-c", "import yaml"});
  // A machine without Python or PyYAML skips the test rather than failing it.
  if (!probe || probe->exit_code != 0) {
    GTEST_SKIP() << "python3 with the yaml module is not installed";
  }
  const std::vector<Item> items = TrickyItems();
  testsupport::TempDir dir;
  const std::string path = dir.WriteFile("todos.md", EncodeTodoFile(items));
  base::Result<platform::ProcessOutput> read =
      platform::RunCaptured({"python3", "-c", kPythonReader, path});
  ASSERT_TRUE(read) << read.error().message();
  ASSERT_EQ(read->exit_code, 0) << read->err;
  std::vector<std::string> expected;
  for (const Item& item : items) {
    // Same order as the key tuple in kPythonReader, since the values are compared by position.
    for (const std::string* value : {&item.ID, &item.Text, &item.SessionID, &item.Branch}) {
      expected.push_back(*value);
    }
  }
  // The length is given because a view made from the literal alone would end at the NUL and be
  // empty. The views point into read->out, which lives to the end of the test.
  const std::vector<std::string_view> got = base::Split(read->out, std::string_view("\0", 1));
  // Has to stop the test on a mismatch, as the loop below indexes got by expected's size.
  ASSERT_EQ(got.size(), expected.size()) << read->out;
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(got[i], expected[i]) << "value " << i;
  }
}

}  // namespace
}  // namespace todo
