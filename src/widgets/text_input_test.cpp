/*
 * Drives a TextInput through its key handler and its direct operations, then checks the resulting
 * text, cursor and selection. Small builder functions make the key messages, and a table replays a
 * list of them on a fresh input filled with a start text. Further tests cover the keys left to the
 * owner, selections across lines, the cleaning of a set value and the blink phase. Expected
 * columns are byte offsets, so passing one character can move the cursor by two or three.
 */
#include "widgets/text_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "term/msg.h"

namespace widgets {
namespace {

// The byte lengths of these strings explain the expected columns: with the cursor after
// kDecomposed, typing "x" leaves it at 3 + 1 = 4.
const std::string kComposed = "\u00e9";     // é as one code point, 2 bytes
const std::string kDecomposed = "e\u0301";  // e + combining acute, 3 bytes, one character
const std::string kWide = "\u4e2d";         // 3 bytes, two cells

term::KeyMsg Key(const std::string& name, const std::string& runes, bool alt, bool paste) {
  term::KeyMsg key;
  key.key = name;
  key.runes = runes;
  key.alt = alt;
  key.paste = paste;
  return key;
}

// Leaves runes empty, so the input can recognize the key by its name alone.
term::KeyMsg Named(const std::string& name) {
  return Key(name, "", false, false);
}

// Puts the text in both the name and the runes, with neither flag set; a line break or control
// character in it therefore arrives as typing, not as a paste.
term::KeyMsg Typed(const std::string& text) {
  return Key(text, text, false, false);
}

// The paste flag is what marks this message; the bracketed name differs from the text, so a case
// would fail if the name were inserted instead of the runes.
term::KeyMsg Paste(const std::string& text) {
  return Key("[" + text + "]", text, false, true);
}

// Every key listed in this table must be one the input takes; keys it refuses are tested
// separately below.
TEST(TextInput, KeysEditTheValueAndMoveTheCursor) {
  constexpr LineMode kOne = LineMode::kSingleLine;
  constexpr LineMode kMulti = LineMode::kMultiLine;
  const struct {
    const char* name;
    LineMode mode;
    std::string start;  // the cursor starts at its end
    // Up and down go by display cells, not bytes. From column 4 of "abcd", up lands after two wide
    // characters: 4 cells, but byte 6. From column 3 it would split the second one, so it stops at
    // cell 2, byte 3, and down then goes to column 2, not back to 3.
    std::vector<term::KeyMsg> keys;
    // The whole text after the last key. For example, shift+up from the end of "ab\ncd" goes from
    // {1, 2} to {0, 2} and selects "\ncd", so typing X leaves "abX".
    std::string want;
    // Pasting "1\r\n2\r3" at column 2 of "abcd" gives the lines "ab1", "2" and "3cd"; the cursor
    // stays after the pasted "3", at {2, 1}.
    TextPos cursor;
  } cases[] = {
      {"typed precomposed e acute",
       kOne,
       "",
       {Typed(kComposed), Typed("x")},
       kComposed + "x",
       {0, 3}},
      {"combining accent typed after its base",
       kOne,
       "",
       {Typed("e"), Typed("\u0301")},
       kDecomposed,
       {0, 3}},
      {"base typed before a combining mark joins it",
       kOne,
       "\u0301x",
       {Named("home"), Typed("e")},
       kDecomposed + "x",
       {0, 3}},
      {"backspace removes a decomposed character whole",
       kOne,
       "a" + kDecomposed,
       {Named("backspace")},
       "a",
       {0, 1}},
      {"backspace removes a precomposed character",
       kOne,
       "a" + kComposed,
       {Named("backspace")},
       "a",
       {0, 1}},
      {"backspace removes a wide character", kOne, "a" + kWide, {Named("backspace")}, "a", {0, 1}},
      {"backspace at the start changes nothing",
       kOne,
       "ab",
       {Named("home"), Named("backspace")},
       "ab",
       {0, 0}},
      {"left passes whole characters",
       kOne,
       kDecomposed + kWide + kComposed,
       {Named("left"), Named("left"), Typed("x")},
       kDecomposed + "x" + kWide + kComposed,
       {0, 4}},
      {"right passes whole characters",
       kOne,
       kDecomposed + kWide,
       {Named("home"), Named("right"), Typed("x")},
       kDecomposed + "x" + kWide,
       {0, 4}},
      {"delete removes the character after the cursor",
       kOne,
       kDecomposed + kWide,
       {Named("home"), Named("delete")},
       kWide,
       {0, 0}},
      {"paste with line breaks into the middle of a line",
       kMulti,
       "abcd",
       {Named("left"), Named("left"), Paste("1\r\n2\r3")},
       "ab1\n2\n3cd",
       {2, 1}},
      {"one-line paste keeps its first line",
       kOne,
       "abcd",
       {Named("left"), Named("left"), Paste("1\n2")},
       "ab1cd",
       {0, 3}},
      {"paste drops control characters but tabs",
       kOne,
       "",
       {Paste("a\x1b[1m\tb\x7f")},
       "a[1m\tb",
       {0, 6}},
      {"typed text with a line break goes in as a paste",
       kMulti,
       "",
       {Typed("a\nb")},
       "a\nb",
       {1, 1}},
      {"typed control character dropped", kOne, "ab", {Typed("\x01")}, "ab", {0, 2}},
      {"shift selection replaced by typing",
       kOne,
       "hello",
       {Named("shift+left"), Named("shift+left"), Named("shift+left"), Typed("p")},
       "hep",
       {0, 3}},
      {"selection across lines replaced by typing",
       kMulti,
       "ab\ncd",
       {Named("shift+up"), Typed("X")},
       "abX",
       {0, 3}},
      {"moving without shift drops the selection, then moves",
       kOne,
       "abc",
       {Named("shift+left"), Named("left"), Typed("X")},
       "aXbc",
       {0, 2}},
      {"shift+home then backspace",
       kOne,
       "abc",
       {Named("shift+home"), Named("backspace")},
       "",
       {0, 0}},
      {"ctrl+a then typing replaces everything",
       kMulti,
       "ab\ncd",
       {Named("ctrl+a"), Typed("z")},
       "z",
       {0, 1}},
      {"backspace at a line start joins the line above",
       kMulti,
       "ab\ncd",
       {Named("home"), Named("backspace")},
       "abcd",
       {0, 2}},
      {"delete at a line end joins the next line",
       kMulti,
       "ab\ncd",
       {Named("up"), Named("end"), Named("delete")},
       "abcd",
       {0, 2}},
      {"left from a line start goes to the end of the line above",
       kMulti,
       "ab\ncd",
       {Named("home"), Named("left"), Typed("X")},
       "abX\ncd",
       {0, 3}},
      {"alt+enter breaks the line",
       kMulti,
       "abcd",
       {Named("left"), Named("left"), Named("alt+enter")},
       "ab\ncd",
       {1, 0}},
      {"up keeps the cell column over wide characters",
       kMulti,
       kWide + kWide + "\nabcd",
       {Named("up")},
       kWide + kWide + "\nabcd",
       {0, 6}},
      {"down comes back to the same cell column",
       kMulti,
       kWide + kWide + "\nabcd",
       {Named("left"), Named("up"), Named("down")},
       kWide + kWide + "\nabcd",
       {1, 2}},
      {"up stops left of a wide character it would split",
       kMulti,
       "a" + kWide + "\nabcd",
       {Named("left"), Named("left"), Named("up")},
       "a" + kWide + "\nabcd",
       {0, 1}},
      {"up counts a decomposed character as one cell",
       kMulti,
       kDecomposed + "x\nab",
       {Named("left"), Named("up")},
       kDecomposed + "x\nab",
       {0, 3}},
      {"down stops at the end of a shorter line",
       kMulti,
       "abcd\nx",
       {Named("up"), Named("end"), Named("down")},
       "abcd\nx",
       {1, 1}},
      {"up on the first line stays", kMulti, "ab", {Named("up")}, "ab", {0, 2}},
  };
  for (const auto& c : cases) {
    TextInput input(c.mode);
    // SetValue leaves the cursor at the end, so cases that edit elsewhere begin with a movement
    // key.
    input.SetValue(c.start);
    for (const term::KeyMsg& key : c.keys) {
      // A key counts as taken even when it changes nothing: backspace at the start, up on the
      // first line and the dropped "\x01" all have to return true.
      EXPECT_TRUE(input.Update(key)) << c.name << ": " << term::Describe(key);
    }
    EXPECT_EQ(input.Value(), c.want) << c.name;
    EXPECT_EQ(input.Cursor(), c.cursor)
        << c.name << ": at " << input.Cursor().row << "," << input.Cursor().col;
  }
}

TEST(TextInput, LeavesOtherKeysToTheOwner) {
  // The alt+x message carries the rune "x", so this also checks that alt keeps a character from
  // being typed.
  const std::vector<term::KeyMsg> others = {Named("enter"), Named("esc"), Named("tab"),
                                            Named("ctrl+c"), Key("alt+x", "x", true, false)};
  for (const LineMode mode : {LineMode::kSingleLine, LineMode::kMultiLine}) {
    TextInput input(mode);
    input.SetValue("ab");
    for (const term::KeyMsg& key : others) {
      EXPECT_FALSE(input.Update(key)) << term::Describe(key);
    }
    EXPECT_EQ(input.Value(), "ab");
  }
  // A single line has no use for moving between lines or breaking them.
  TextInput line(LineMode::kSingleLine);
  for (const char* key : {"up", "down", "shift+up", "shift+down", "alt+enter"}) {
    EXPECT_FALSE(line.Update(Named(key))) << key;
  }
}

TEST(TextInput, SelectionSpansLinesInTextOrder) {
  TextInput input(LineMode::kMultiLine);
  input.SetValue("one\ntwo\nthree");
  input.MoveTextStart(false);
  input.MoveTextEnd(true);
  // Moves from {2, 5} to {2, 4}, which leaves the last "e" of "three" out of the selection.
  input.MoveLeft(true);  // the anchor stays at the start, the cursor moves back one
  EXPECT_EQ(input.SelectionBounds(), (TextRange{{0, 0}, {2, 4}}));
  EXPECT_EQ(input.SelectedText(), "one\ntwo\nthre");

  // Selected backwards, the bounds still come in text order.
  input.MoveLineEnd(false);
  // The move before this dropped the old selection and left the cursor at {2, 5}, which becomes
  // the new anchor. Column 5 is past the end of "two", so the cursor lands at {1, 3}, and the next
  // step left takes it to {1, 2}.
  input.MoveUp(true);
  input.MoveLeft(true);
  EXPECT_EQ(input.SelectionBounds(), (TextRange{{1, 2}, {2, 5}}));
  // The removed text includes the line break, so the last two lines merge into "tw" and the cursor
  // ends where the selection began in text order, not at the anchor.
  EXPECT_EQ(input.DeleteSelection(), "o\nthree");
  EXPECT_EQ(input.Value(), "one\ntw");
  EXPECT_EQ(input.Cursor(), (TextPos{1, 2}));
  EXPECT_FALSE(input.HasSelection());
  EXPECT_EQ(input.DeleteSelection(), "");

  // A selection that has not moved yet selects nothing.
  input.MoveLeft(true);
  // Back at {1, 2}, the cursor meets the anchor again; an anchor equal to the cursor must count as
  // no selection.
  input.MoveRight(true);
  EXPECT_FALSE(input.HasSelection());
  EXPECT_EQ(input.SelectedText(), "");
}

TEST(TextInput, SelectAllNeedsSomeText) {
  TextInput input;
  input.SelectAll();
  EXPECT_FALSE(input.HasSelection());
  input.SetValue("ab");
  input.SelectAll();
  EXPECT_EQ(input.SelectedText(), "ab");
  // Set while "ab" is still selected, to show that replacing the text also drops the selection.
  input.SetValue("cd");
  EXPECT_FALSE(input.HasSelection());
  EXPECT_EQ(input.Cursor(), (TextPos{0, 2}));
}

TEST(TextInput, SetValueCleansLikeInsert) {
  TextInput line(LineMode::kSingleLine);
  line.SetValue("first\r\nsecond");
  EXPECT_EQ(line.Value(), "first");
  EXPECT_EQ(line.Lines().size(), 1u);

  TextInput lines(LineMode::kMultiLine);
  lines.SetValue("first\r\nsecond\n");
  // A trailing line break yields a last, empty line, and the cursor goes there.
  EXPECT_EQ(lines.Lines(), (std::vector<std::string>{"first", "second", ""}));
  EXPECT_EQ(lines.Cursor(), (TextPos{2, 0}));
  EXPECT_FALSE(lines.Empty());
}

TEST(TextInput, BlinkTogglesUntilAKeyShowsTheCursor) {
  TextInput input;
  EXPECT_TRUE(input.CursorVisible());
  input.Blink();
  EXPECT_FALSE(input.CursorVisible());
  // A key left to the owner must not touch the blink phase; only the typed "a" below brings the
  // cursor back.
  EXPECT_FALSE(input.Update(Named("esc")));
  EXPECT_FALSE(input.CursorVisible());
  EXPECT_TRUE(input.Update(Typed("a")));
  EXPECT_TRUE(input.CursorVisible());
  input.Blink();
  input.ShowCursor();
  EXPECT_TRUE(input.CursorVisible());
}

}  // namespace
}  // namespace widgets
