#include "tui/todo_overlay.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>

#include "base/strings.h"
#include "base/text_width.h"
#include "style/ansi.h"
#include "todo/store.h"
#include "tui/handoff_preview_screen.h"
#include "tui/model_fixture.h"
#include "tui/todo_commands.h"

namespace tui {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

class TodoOverlayTest : public ModelFixture {
 protected:
  // The clock moves on one second at each reading, so no two readings are equal. The lambda
  // captures this, which ties the store to the fixture's lifetime.
  TodoOverlayTest()
      : todos_(todo::NewStore(repo_.root(), [this] {
                 todo_now_ += std::chrono::seconds(1);
                 return todo_now_;
               }).value()) {}

  // Writes straight to the store, past any model, and returns the ID. A done item is added open
  // and then completed, as the store has no single step for it here.
  std::string AddTodo(const std::string& text, bool done = false) {
    base::Result<todo::Item> item = todos_.Add(text, "", "");
    EXPECT_TRUE(item.has_value());
    if (done) {
      EXPECT_TRUE(todos_.Complete(item->ID).has_value());
    }
    return item->ID;
  }

  // An 80 x 24 model with the overlay open on new open todos with these texts.
  Model OpenOn(const std::vector<std::string>& texts) {
    for (const std::string& text : texts) {
      AddTodo(text);
    }
    Model m = MakeModel(80, 24);
    Command(m, "/todo");
    return m;
  }

  // Items in stored order, which differs from the overlay's: an item completed first stays at
  // Stored()[0] although the overlay lists it last.
  std::vector<todo::Item> Stored() const { return todos_.Load().value(); }

  // Runs a slash command and everything it starts.
  static void Command(Model& m, std::string_view input) { RunThrough(m, m.handleCommand(input)); }
  static void Press(Model& m, const std::string& key) { RunThrough(m, m.Update(Key(key))); }

  // Null when the overlay is not open. State and Texts dereference the result, so they may be used
  // only while it is.
  static const TodoOverlay* Todo(const Model& m) { return m.overlays().Find<TodoOverlay>(); }
  static const TodoListState& State(const Model& m) { return Todo(m)->state(); }
  static std::vector<std::string> Texts(const Model& m) {
    std::vector<std::string> texts;
    for (const todo::Item& item : State(m).items) {
      texts.push_back(item.Text);
    }
    return texts;
  }
  static std::string Screen(const Model& m) { return base::Join(ScreenLines(m.View()), "\n"); }

  base::TimePoint todo_now_ = At("2025-03-14T09:30:00Z");
  todo::Store todos_;
};

// The first screen row holding needle, -1 when none does.
int RowOf(const std::vector<std::string>& lines, std::string_view needle) {
  // Callers that index with the result first assert that it is not -1, or rely on the row being
  // there.
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].find(needle) != std::string::npos) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

TEST(TodoGeometry, FollowsTheTerminalSize) {
  // Wide terminals are capped at 84 columns; 80 and 60 leave 8 columns free, 50 leaves 2. A width
  // of 0 is treated like a wide terminal, and 10 still gets 20 columns, more than it has. The
  // content is 6 columns narrower than the box throughout.
  const struct {
    int width;
    int overlay;
    int content;
  } widths[] = {{100, 84, 78}, {160, 84, 78}, {80, 72, 66}, {60, 52, 46},
                {50, 48, 42},  {20, 20, 14},  {0, 84, 78},  {10, 20, 14}};
  for (const auto& c : widths) {
    EXPECT_EQ(todoOverlayWidth(c.width), c.overlay) << c.width;
    EXPECT_EQ(todoOverlayContentWidth(c.width), c.content) << c.width;
  }
  // Body rows stop growing at 18, and a height of 0 gives that maximum as well.
  const std::pair<int, int> heights[] = {{40, 18}, {50, 18}, {24, 14}, {15, 8}, {0, 18}};
  for (const auto& [height, rows] : heights) {
    EXPECT_EQ(todoOverlayBodyRows(height), rows) << height;
  }
}

TEST(TodoLineFitting, AlignsAndCentres) {
  EXPECT_EQ(alignTodoLine("Todo List", "1 open", 20), "Todo List     1 open");
  // The right text is kept whole and the left one is cut: 16 cells less 6 for "2 open" and 2
  // blanks leave 8 for "a long t". In the next case the right text alone is too wide, so it is cut
  // and the left one vanishes.
  EXPECT_EQ(alignTodoLine("a long title here", "2 open", 16), "a long t  2 open");
  EXPECT_EQ(alignTodoLine("left", "much too wide", 8), "much too");
  EXPECT_EQ(alignTodoLine("left", "", 6), "left  ");
  EXPECT_EQ(alignTodoLine("left", "right", 0), "");
  // Five spare cells can't be halved, and the odd one goes to the right: 2 before and 3 after.
  EXPECT_EQ(centerTodoLine("ab", 7), "  ab   ");
  EXPECT_EQ(centerTodoLine("abcdefgh", 4), "abcd");
}

TEST_F(TodoOverlayTest, BoxIsCentredOverTheDimmedScreenAtEverySize) {
  AddTodo("Write the release notes");
  const struct {
    int width;
    int height;
    int box;
  } sizes[] = {{80, 24, 72}, {160, 50, 84}, {30, 24, 28}};
  for (const auto& s : sizes) {
    Model m = MakeModel(s.width, s.height);
    Command(m, "/todo");
    const std::vector<std::string> lines = ScreenLines(m.View());
    ASSERT_EQ(static_cast<int>(lines.size()), s.height);
    const int top = RowOf(lines, "╭");
    ASSERT_GE(top, 0) << s.width;
    // The margins are 4, 38 and 1 columns. find returns a byte offset, so comparing it with a
    // column needs the cells left of the corner to be one byte each.
    const int left = (s.width - s.box) / 2;
    EXPECT_EQ(lines[static_cast<size_t>(top)].find("╭"), static_cast<size_t>(left)) << s.width;
    EXPECT_EQ(base::DisplayWidth(lines[static_cast<size_t>(top)].substr(static_cast<size_t>(left))),
              s.box)
        << s.width;
    // Header, counts and key hint inside the frame; the screen's height is kept.
    const std::string& title = lines[static_cast<size_t>(top) + 1];
    EXPECT_THAT(title, HasSubstr("1 open / 0 completed")) << s.width;
    // The 28-column box has 22 cells of content, too few for the 9 of the title and the 20 of the
    // counts, so on the narrow screen just the counts are checked.
    if (s.width >= 80) {
      EXPECT_THAT(title, HasSubstr("Todo List"));
      EXPECT_THAT(Screen(m), HasSubstr("↑/↓ select  a add  e edit  enter toggle  c copy"));
    }
    EXPECT_THAT(Screen(m), HasSubstr("Write the"));
  }
}

TEST_F(TodoOverlayTest, LoadingThenEmptyState) {
  Model m = MakeModel(80, 24);
  // The load command is held back instead of run, which keeps the overlay in the state between
  // opening and the arrival of the listing.
  const term::Cmd load = m.handleCommand("/todo");
  m.relayout();
  EXPECT_THAT(Screen(m), HasSubstr("Loading todos..."));
  RunThrough(m, load);
  const std::vector<std::string> lines = ScreenLines(m.View());
  const int title = RowOf(lines, "No todos yet");
  ASSERT_GE(title, 0);
  EXPECT_THAT(lines[static_cast<size_t>(title + 1)],
              HasSubstr("Press a to add your first repo-wide follow-up."));
  EXPECT_THAT(lines[static_cast<size_t>(title + 2)], HasSubstr("Press a"));
  // Centred in the content: the shorter line starts further right.
  EXPECT_GT(lines[static_cast<size_t>(title)].find("No todos"),
            lines[static_cast<size_t>(title + 1)].find("Press"));
  EXPECT_THAT(Screen(m), Not(HasSubstr("selected")));
}

TEST_F(TodoOverlayTest, OpenRowsAreNumberedBeforeCompletedOnes) {
  AddTodo("first open");
  AddTodo("finished", true);
  AddTodo("second open");
  Model m = MakeModel(100, 40);
  Command(m, "/todo");
  EXPECT_THAT(Texts(m), ElementsAre("first open", "second open", "finished"));
  const std::vector<std::string> lines = ScreenLines(m.View());
  const int open = RowOf(lines, "Open 2");
  ASSERT_GE(open, 0);
  EXPECT_THAT(lines[static_cast<size_t>(open + 1)], HasSubstr("> 1  [ ]  first open"));
  EXPECT_THAT(lines[static_cast<size_t>(open + 2)], HasSubstr("  2  [ ]  second open"));
  EXPECT_THAT(lines[static_cast<size_t>(open + 3)], HasSubstr("│  "));
  EXPECT_THAT(lines[static_cast<size_t>(open + 4)], HasSubstr("Completed 1"));
  EXPECT_THAT(lines[static_cast<size_t>(open + 5)], HasSubstr("  3  [x]  finished"));
  EXPECT_THAT(lines[static_cast<size_t>(open - 2)],
              HasSubstr("Repo-wide follow-up work  selected 1/3"));
}

TEST(TodoBody, RowsWrapAtTheTextColumn) {
  TodoListState state;
  state.loaded = true;
  // Twelve items make the highest number two digits wide. At a width of 30 the text starts at
  // column 11, which leaves 19 cells for it. The twelfth item is the only done one, so both groups
  // appear.
  for (int i = 1; i <= 12; ++i) {
    todo::Item item;
    item.ID = std::to_string(i);
    item.Text = i == 1 ? "first line\nsecond [x] line" : "item " + std::to_string(i);
    item.Status = i == 12 ? todo::Status::Done() : todo::Status::Open();
    state.items.push_back(item);
  }
  state.items[2].Text = "a text long enough to wrap";
  // Measured the slow way: wide characters that cannot share a line's last cell.
  state.items[4].Text = "漢字漢字漢字漢字漢字漢字漢字漢字漢字漢";
  const TodoBody body = buildTodoBody(30, state, style::ColorProfile::kNoColor);
  // Lines are padded to the full width, apart from separators, which stay empty.
  for (const std::string& line : body.lines) {
    EXPECT_TRUE(line.empty() || base::DisplayWidth(line) == 30) << line;
  }
  const std::vector<std::string> lines = ScreenLines(base::Join(body.lines, "\n"));
  // Two-digit numbers: 1 to 9 get a leading space; further lines start at the text column.
  EXPECT_EQ(lines[2], "   1  [ ]  first line");
  EXPECT_EQ(lines[3], "           second [x] line");
  EXPECT_EQ(lines[5], "   3  [ ]  a text long enough");
  EXPECT_EQ(lines[6], "           to wrap");
  // Nine wide characters fill 18 of the 19 cells and a tenth would need 20, so the 19 characters
  // break into 9, 9 and 1, and the last one stands alone two lines further down.
  EXPECT_EQ(lines[8], "   5  [ ]  漢字漢字漢字漢字漢");
  EXPECT_EQ(lines[10], "           漢");
  EXPECT_EQ(lines[16], "  11  [ ]  item 11");
  EXPECT_EQ(lines[18], "Completed 1");
  EXPECT_EQ(lines[19], "  12  [x]  item 12");
  EXPECT_EQ(body.firstLine[0], 2);
  EXPECT_EQ(body.firstLine[1], 4);
  EXPECT_EQ(body.firstLine[2], 5);
  EXPECT_EQ(body.firstLine[3], 7);
  EXPECT_EQ(body.firstLine[5], 11);
  EXPECT_EQ(body.firstLine[11], 19);

  // Only done items: the body opens on the "Completed" header.
  TodoListState done;
  done.loaded = true;
  // With no open group there is no leading empty line either. The header's 11 characters are
  // padded with 19 blanks to reach 30.
  done.items = {state.items.back()};
  EXPECT_EQ(buildTodoBody(30, done, style::ColorProfile::kNoColor).lines.front(),
            "Completed 1" + std::string(19, ' '));
}

TEST(TodoBody, OnlyASelectedOneLineRowIsHighlighted) {
  todo::Item one;
  one.Text = "one line";
  one.Status = todo::Status::Open();
  todo::Item two = one;
  two.Text = "two\nlines";
  const auto profile = style::ColorProfile::kTrueColor;
  const std::string selected = renderTodoRow(0, true, 20, 1, one, profile);
  EXPECT_EQ(base::DisplayWidth(selected), 20);
  EXPECT_THAT(selected, HasSubstr("48;2;31;41;55"));  // the row's background
  // A selected row of several lines gets no background and is marked by ">" alone. The escape
  // sequences are stripped before that first character is compared.
  EXPECT_THAT(renderTodoRow(0, true, 20, 1, two, profile), Not(HasSubstr("48;2;31;41;55")));
  EXPECT_EQ(style::Strip(renderTodoRow(0, true, 20, 1, two, profile)).substr(0, 1), ">");
}

TEST_F(TodoOverlayTest, SelectionStaysInSightWhenMovingDeletingAndResizing) {
  for (int i = 1; i <= 30; ++i) {
    AddTodo("todo " + std::to_string(i));
  }
  Model m = MakeModel(80, 24);
  Command(m, "/todo");
  // 14 body rows less the header and the key hint: 10 rows of the list.
  EXPECT_EQ(todoVisibleLineCount(State(m), m.shared()), 10);
  // Fifteen steps from row 1 reach row 16, the sixth below the first window of ten, so the list
  // scrolls just far enough to show it on the last line.
  for (int i = 0; i < 15; ++i) {
    Press(m, "down");
  }
  std::vector<std::string> lines = ScreenLines(m.View());
  const int hint = RowOf(lines, "↑/↓ select");
  EXPECT_THAT(lines[static_cast<size_t>(hint - 2)], HasSubstr("> 16  [ ]  todo 16"));
  // Ten steps back lead to row 6. The window showed rows 7 to 16 and moves by one, so the selected
  // row is now its first line.
  for (int i = 0; i < 10; ++i) {
    Press(m, "up");
  }
  lines = ScreenLines(m.View());
  EXPECT_THAT(lines[static_cast<size_t>(RowOf(lines, "selected 6/30") + 1)],
              HasSubstr(">  6  [ ]  todo 6"));

  // The last rows deleted elsewhere, then the screen shrinks: the selection follows.
  for (int i = 0; i < 40; ++i) {
    Press(m, "down");
  }
  const std::vector<todo::Item> stored = Stored();
  for (size_t i = 20; i < stored.size(); ++i) {
    ASSERT_TRUE(todos_.Delete(stored[i].ID).has_value());
  }
  // The reload asks for index 29 again, but 20 items are left, so it is clamped to 19.
  Command(m, "/todo");
  EXPECT_EQ(State(m).selected, 19);
  m.Update(term::WindowSizeMsg{80, 15});
  lines = ScreenLines(m.View());
  ASSERT_GE(RowOf(lines, "> 20  [ ]  todo 20"), 0);
  // Row 20 starts on body line 21, after the empty line, the header and 19 rows.
  EXPECT_EQ(State(m).scroll, 21 + 1 - todoVisibleLineCount(State(m), m.shared()));
}

TEST_F(TodoOverlayTest, SlashCommandErrors) {
  AddTodo("one");
  AddTodo("two");
  AddTodo("three");
  Model m = MakeModel(80, 24);
  // None of these may open the overlay. The last one is well formed and fails only because no
  // listing is loaded to number the rows.
  const std::pair<std::string_view, std::string_view> closed[] = {
      {"/todo add", "Usage: /todo add <text>"},
      {"/todo done", "Usage: /todo done <number>"},
      {"/todo REOPEN", "Usage: /todo reopen <number>"},
      {"/todo edit 1", "Usage: /todo edit <number> <text>"},
      {"/todo delete", "Usage: /todo delete <number>"},
      {"/todo prune now", "Usage: /todo prune"},
      {"/todo Frob", "Unknown todo command: frob"},
      {"/todo done 1", "open /todo before using todo numbers"},
  };
  for (const auto& [input, error] : closed) {
    m.shared().ErrorMessage.clear();
    Command(m, input);
    EXPECT_EQ(m.shared().ErrorMessage, error) << input;
    EXPECT_EQ(Todo(m), nullptr) << input;
  }
  Command(m, "/todo");
  const std::pair<std::string_view, std::string> open[] = {
      {"/todo done 0", R"(todo number "0" is invalid)"},
      {"/todo delete abc", R"(todo number "abc" is invalid)"},
      {"/todo edit -1 text", R"(todo number "-1" is invalid)"},
      {"/todo reopen 4", "todo number 4 out of range (list has 3 items)"},
      {"/todo done 3", "todo.Store.Complete: todo \"" + Stored()[0].ID + "\" is already done"},
  };
  Command(m, "/todo done 1");
  for (const auto& [input, error] : open) {
    m.shared().ErrorMessage.clear();
    Command(m, input);
    EXPECT_EQ(m.shared().ErrorMessage, error) << input;
  }
}

TEST_F(TodoOverlayTest, SlashCommandEffects) {
  AddTodo("one");
  AddTodo("two");
  Model m = MakeModel(80, 24);

  // Sent while the overlay is closed, so it also has to open it. The new item is selected through
  // the ID the mutation returns.
  Command(m, "/todo ADD Buy milk");
  ASSERT_NE(Todo(m), nullptr);
  EXPECT_THAT(Texts(m), ElementsAre("one", "two", "Buy milk"));
  EXPECT_EQ(State(m).selected, 2);
  EXPECT_EQ(m.shared().HandoffMsg, "Added todo");

  Command(m, "/todo done 1");
  // The completed row goes from index 0 to 2 and the selection goes with it; reopening number 3
  // takes both back to 0, because the open group keeps stored order.
  EXPECT_THAT(Texts(m), ElementsAre("two", "Buy milk", "one"));
  EXPECT_EQ(State(m).selected, 2);
  EXPECT_EQ(m.shared().HandoffMsg, "Completed todo");

  Command(m, "/todo reopen 3");
  EXPECT_THAT(Texts(m), ElementsAre("one", "two", "Buy milk"));
  EXPECT_EQ(State(m).selected, 0);
  EXPECT_EQ(m.shared().HandoffMsg, "Reopened todo");

  Command(m, "/todo edit 2 two, reworded");
  EXPECT_THAT(Texts(m), ElementsAre("one", "two, reworded", "Buy milk"));
  EXPECT_EQ(m.shared().HandoffMsg, "Edited todo");

  Command(m, "/todo delete 3");
  // The slash command asks just as the key does, and the item is still there until "y".
  EXPECT_TRUE(State(m).deleteConfirm);
  EXPECT_EQ(State(m).selected, 2);
  EXPECT_THAT(Screen(m), HasSubstr("Delete selected todo? y/n"));
  Press(m, "y");
  EXPECT_THAT(Texts(m), ElementsAre("one", "two, reworded"));
  EXPECT_EQ(State(m).selected, 1);  // the new last row
  EXPECT_EQ(m.shared().HandoffMsg, "Deleted todo");

  Command(m, "/todo prune");
  // Nothing is done at this point, so there is no question to answer, only a notification.
  EXPECT_FALSE(State(m).pruneConfirm);
  EXPECT_EQ(m.shared().HandoffMsg, "No completed todos to prune.");
  EXPECT_EQ(Stored().size(), 2u);
}

TEST_F(TodoOverlayTest, ToggleMovesTheRowAndKeepsItSelected) {
  Model m = OpenOn({"one", "two"});
  Press(m, " ");
  EXPECT_THAT(Texts(m), ElementsAre("two", "one"));
  EXPECT_EQ(State(m).selected, 1);
  EXPECT_TRUE(Stored()[0].IsDone());
  // Acts on the same item as before, because the selection followed it to index 1; were the index
  // kept, "two" would be completed instead.
  Press(m, "enter");
  EXPECT_THAT(Texts(m), ElementsAre("one", "two"));
  EXPECT_EQ(State(m).selected, 0);
  EXPECT_EQ(m.shared().HandoffMsg, "Reopened todo");
}

TEST_F(TodoOverlayTest, AChangeThatFinishesAfterClosingSelectsItsRowForNextTime) {
  Model m = OpenOn({"one", "two", "three"});
  // The command is held back so that the overlay closes first, remembering row 0. When the result
  // arrives there is no overlay to apply it to, yet the next opening must select "one" at index 2.
  const term::Cmd complete = m.Update(Key(" "));  // "one" completed, in the background
  Press(m, "esc");
  ASSERT_EQ(Todo(m), nullptr);
  RunThrough(m, complete);
  EXPECT_EQ(m.shared().HandoffMsg, "Completed todo");
  Command(m, "/todo");
  EXPECT_THAT(Texts(m), ElementsAre("two", "three", "one"));
  EXPECT_EQ(State(m).selected, 2);
}

TEST_F(TodoOverlayTest, ConfirmationsTakeOnlyYesNoAndEsc) {
  AddTodo("only");
  AddTodo("done a", true);
  AddTodo("done b", true);
  Model m = MakeModel(100, 40);
  Command(m, "/todo prune");
  ASSERT_TRUE(State(m).pruneConfirm);
  EXPECT_THAT(Screen(m), HasSubstr("Prune 2 completed todos? Open todos will be kept. y/n"));
  // Without a pending question these keys would close the overlay, move the selection, open the
  // composer and ask about deleting.
  for (const char* key : {"q", "down", "a", "d"}) {
    Press(m, key);
  }
  ASSERT_NE(Todo(m), nullptr);
  EXPECT_TRUE(State(m).pruneConfirm);
  Press(m, "n");
  EXPECT_FALSE(State(m).pruneConfirm);
  EXPECT_EQ(m.shared().HandoffMsg, "Prune cancelled.");

  Command(m, "/todo prune");
  Press(m, "y");
  EXPECT_THAT(Texts(m), ElementsAre("only"));
  EXPECT_EQ(m.shared().HandoffMsg, "Pruned 2 completed todos.");

  // Delete: the framed question sits between the rows and the key hint.
  m.shared().HandoffMsg.clear();
  Press(m, "x");
  std::vector<std::string> lines = ScreenLines(m.View());
  const int question = RowOf(lines, "Delete selected todo? y/n");
  EXPECT_THAT(lines[static_cast<size_t>(question - 1)], HasSubstr("╭"));
  EXPECT_THAT(lines[static_cast<size_t>(question + 3)], HasSubstr("↑/↓ select"));
  Press(m, "esc");
  EXPECT_FALSE(State(m).deleteConfirm);
  ASSERT_NE(Todo(m), nullptr);
  Press(m, "d");
  Press(m, "y");
  EXPECT_TRUE(State(m).items.empty());
  EXPECT_EQ(State(m).selected, -1);
  EXPECT_THAT(Screen(m), HasSubstr("No todos yet"));
  // An empty list leaves the selection at -1, so these keys find no item. The message is cleared
  // each time, or the first error would satisfy the later checks.
  for (const char* key : {"e", "d", "enter"}) {
    m.shared().ErrorMessage.clear();
    Press(m, key);
    EXPECT_EQ(m.shared().ErrorMessage, "No todo selected") << key;
  }
  m.shared().ErrorMessage.clear();
  Press(m, "q");
  EXPECT_EQ(Todo(m), nullptr);
}

TEST_F(TodoOverlayTest, ComposerAddsForTheSessionAndEditsTheSelectedRow) {
  WriteSession("2025-03-14T090559Z", "2025-03-14T09:05:59Z", "Fix the login form");
  Model m = MakeModel(80, 24);
  Load(m, "2025-03-14T090559Z");
  Command(m, "/todo");
  Press(m, "a");
  ASSERT_TRUE(Todo(m)->composer().Open);
  for (const char* key : {"f", "i", "x"}) {
    Press(m, key);
  }
  // Puts a line break into the text, whereas plain "enter" submits; the stored text is therefore
  // "fix\ntwo".
  Press(m, "alt+enter");
  for (const char* key : {"t", "w", "o"}) {
    Press(m, key);
  }
  // The composer is drawn below the box and takes "q" as text.
  EXPECT_THAT(Screen(m), HasSubstr("Todo"));
  Press(m, "enter");
  ASSERT_EQ(Stored().size(), 1u);
  EXPECT_EQ(Stored()[0].Text, "fix\ntwo");
  // The session and its branch come from the loaded session, which is still open when the composer
  // is submitted.
  EXPECT_EQ(Stored()[0].SessionID, "2025-03-14T090559Z");
  EXPECT_EQ(Stored()[0].Branch, "main");
  EXPECT_EQ(State(m).selected, 0);

  ASSERT_TRUE(todos_.UpdateText(Stored()[0].ID, "a\nb\nc").has_value());
  Command(m, "/todo");
  Press(m, "e");
  const widgets::TextInput& composer = Todo(m)->composer().Composer;
  EXPECT_THAT(composer.Lines(), ElementsAre("a", "b", "c"));
  // The cursor starts at the end of the text, after "c" on the third line, which is why "!" ends
  // up last.
  EXPECT_EQ(composer.Cursor().row, 2);
  EXPECT_EQ(composer.Cursor().col, 1);
  Press(m, "!");
  Press(m, "enter");
  EXPECT_EQ(Stored()[0].Text, "a\nb\nc!");
  EXPECT_EQ(m.shared().HandoffMsg, "Edited todo");

  // Cancelled: the next composer adds again.
  Press(m, "e");
  Press(m, "esc");
  Press(m, "a");
  Press(m, "z");
  Press(m, "enter");
  // Had the cancelled edit left its mark, "z" would have replaced the text of the one stored item
  // and the count would still be 1.
  EXPECT_EQ(Stored().size(), 2u);
}

TEST_F(TodoOverlayTest, WheelMovesTheSelection) {
  Model m = OpenOn({"one", "two"});
  m.Update(Wheel(term::MouseButton::kWheelDown));
  // The second turn is already at the last row and must change nothing.
  m.Update(Wheel(term::MouseButton::kWheelDown));
  EXPECT_EQ(State(m).selected, 1);
  m.Update(Wheel(term::MouseButton::kWheelUp));
  EXPECT_EQ(State(m).selected, 0);

  // Closed and opened again: the selection is where it was, within the list as it is now.
  m.Update(Wheel(term::MouseButton::kWheelDown));
  Press(m, "q");
  // The overlay closed on index 1, and now a single item is left, so the remembered row is clamped
  // to 0 at the next opening.
  ASSERT_TRUE(todos_.Delete(Stored()[1].ID).has_value());
  Command(m, "/todo");
  EXPECT_EQ(State(m).selected, 0);
  EXPECT_THAT(Texts(m), ElementsAre("one"));
}

TEST(TodoMarkdown, CompletedGroupBeforeOpen) {
  const auto item = [](std::string text, bool done) {
    todo::Item i;
    i.Text = std::move(text);
    i.Status = done ? todo::Status::Done() : todo::Status::Open();
    return i;
  };
  // Completed items come first whatever their place in the input, and each group keeps the input's
  // order. The second line of "c" is indented by two blanks so that Markdown keeps it inside its
  // list entry.
  EXPECT_EQ(formatTodoListMarkdown({item("a", false), item("b", true), item("c\nmore", false)}),
            "## Todo List\n\n**Completed**\n\n- [x] b\n\n**Open**\n\n- [ ] a\n- [ ] c\n  more\n");
  EXPECT_EQ(formatTodoListMarkdown({}), "## Todo List\n");
}

TEST_F(TodoOverlayTest, TInThePreviewOpensTheListAndItsChangesReachThePreviewedTodoSection) {
  AddTodo("Ship the preview");
  Model m = MakeModel(80, 24);
  const std::string document =
      "# Handoff: main\n\n## Summary\n\nDone.\n\n## Todo List\n\n**Open**\n\n"
      "- [ ] Ship the preview\n\n## Changes\n\nNothing.\n";
  m.Update(term::App(HandoffGeneratedMsg{document, std::nullopt}));
  ASSERT_EQ(m.CurrentView(), ViewHandoffPreview);

  Press(m, "t");
  ASSERT_NE(Todo(m), nullptr);
  EXPECT_THAT(Texts(m), ElementsAre("Ship the preview"));
  // Opening the list alone must leave the previewed document as it was; a change to an item is
  // what updates it.
  EXPECT_EQ(m.handoffPreview().Content(), document);

  Press(m, "enter");
  EXPECT_TRUE(Stored()[0].IsDone());
  EXPECT_EQ(m.handoffPreview().Content(),
            "# Handoff: main\n\n## Summary\n\nDone.\n\n## Todo List\n\n**Completed**\n\n"
            "- [x] Ship the preview\n\n## Changes\n\nNothing.\n");
}

}  // namespace
}  // namespace tui
