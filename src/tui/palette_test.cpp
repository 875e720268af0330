// The command palette and the composer through the model: keys, pastes, the mouse and the
// clipboard in, the palette's state, the screen and the files out.

#include "tui/palette.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "base/text_width.h"
#include "session/active.h"
#include "style/ansi.h"
#include "term/program.h"
#include "testing/temp_dir.h"
#include "todo/store.h"
#include "tui/active_session_screen.h"
#include "tui/handoff_preview_screen.h"
#include "tui/model_fixture.h"
#include "tui/palette_overlay.h"

namespace tui {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

constexpr std::string_view kJournal =
    "## Start - 2025-03-14 09:05 UTC\n\nFix the login form\n\n"
    "## Note - 2025-03-14 09:10 UTC\n\none\n";

// A key carrying typed text, as the terminal decoder delivers a character.
term::Msg Typed(std::string text) {
  return term::KeyMsg{text, text, false, false};
}

term::Msg PasteKey(std::string text) {
  return term::KeyMsg{"[" + text + "]", text, false, true};
}

// Types text one character at a time.
void Type(Model& m, std::string_view text) {
  for (size_t at = 0; at < text.size();) {
    const size_t next = base::NextGraphemeBoundary(text, at);
    m.Update(Typed(std::string(text.substr(at, next - at))));
    at = next;
  }
}

const CommandPalette* Palette(const Model& m) {
  const PaletteOverlay* overlay = m.overlays().Find<PaletteOverlay>();
  return overlay == nullptr ? nullptr : &overlay->palette();
}

std::vector<std::string> Visible(const Model& m) {
  std::vector<std::string> names;
  for (const CommandEntry& command : Palette(m)->visiblePaletteCommands()) {
    names.emplace_back(command.Command);
  }
  return names;
}

TEST(Palette, FiltersTheCommandsAndMovesTheSelection) {
  Model m = PlainModel(80, 30);
  ShowJournal(m, kJournal);
  EXPECT_TRUE(IsTimer(m.Update(Key("/"))));
  ASSERT_NE(Palette(m), nullptr);
  EXPECT_EQ(Palette(m)->Input.Value(), "/");
  EXPECT_EQ(Visible(m).size(), 7u);

  Type(m, "no");
  EXPECT_THAT(Visible(m), ElementsAre("/note"));
  m.Update(Key("backspace"));
  m.Update(Key("backspace"));
  Type(m, "NO");
  EXPECT_THAT(Visible(m), ElementsAre("/note"));
  Type(m, "x");
  EXPECT_THAT(Visible(m), ElementsAre());
  EXPECT_THAT(ScreenLines(m.View()), testing::Contains("│ No matching commands │"));
  for (int i = 0; i < 3; ++i) {
    m.Update(Key("backspace"));
  }

  const struct {
    const char* key;
    int want;
  } steps[] = {{"up", 6}, {"down", 6}, {"tab", 0}, {"down", 1}, {"up", 0}, {"up", 6}, {"tab", 0}};
  for (const auto& step : steps) {
    m.Update(Key(step.key));
    EXPECT_EQ(Palette(m)->Rows.Selected(), step.want) << step.key;
  }
  // A backspace that leaves fewer rows keeps the selection on the last of them.
  m.Update(Key("up"));
  Type(m, "h");
  EXPECT_EQ(Palette(m)->Rows.Selected(), -1);

  // A closed session offers only what does not write to it.
  m.Update(Key("esc"));
  ShowJournal(m, std::string(kJournal) + "\n## Stop - 2025-03-14 10:00 UTC\n\nSession closed.\n",
              true);
  m.Update(Key("/"));
  EXPECT_THAT(Visible(m), ElementsAre("/exit", "/list", "/todo", "/handoff"));
}

TEST(Palette, MouseHoversAndClicksTheRowsWhereTheyAreDrawn) {
  Model m = PlainModel(80, 30);
  ShowJournal(m, kJournal);
  m.Update(Key("/"));
  // The list frame opens the bottom block; find the "/list" row on screen.
  const std::vector<std::string> lines = ScreenLines(m.View());
  int list_row = -1;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].find("/list") != std::string::npos) {
      list_row = static_cast<int>(i);
    }
  }
  ASSERT_GT(list_row, 0);
  term::MouseMsg mouse;
  mouse.y = list_row;
  mouse.action = term::MouseAction::kMotion;
  m.Update(mouse);
  EXPECT_EQ(Palette(m)->Rows.Hover(), 2);
  mouse.action = term::MouseAction::kPress;
  mouse.button = term::MouseButton::kLeft;
  RunThrough(m, m.Update(mouse));
  EXPECT_EQ(Palette(m), nullptr);
  EXPECT_EQ(m.CurrentView(), ViewSessionList);
}

TEST(Palette, TypingTheSpaceAfterATextCommandOpensTheComposer) {
  Model m = PlainModel(60, 30);
  ShowJournal(m, kJournal);
  m.Update(Key("/"));
  Type(m, "block ");
  ASSERT_TRUE(Palette(m)->MultiLine);
  EXPECT_TRUE(Palette(m)->MultiLineIsBlocker);
  EXPECT_THAT(style::Strip(m.View()), HasSubstr("│ /block  "));
  // Backspace on the empty first line goes back to the one-line input.
  m.Update(Key("backspace"));
  EXPECT_FALSE(Palette(m)->MultiLine);
  EXPECT_EQ(Palette(m)->Input.Value(), "/block ");
  // Enter on a chosen row that takes text opens the composer too.
  m.Update(Key("esc"));
  m.Update(Key("/"));
  m.Update(Key("up"));
  m.Update(Key("enter"));
  ASSERT_TRUE(Palette(m)->MultiLine);
  EXPECT_FALSE(Palette(m)->MultiLineIsBlocker);
  // Only white space and line breaks: closed without writing anything.
  Type(m, "  ");
  m.Update(Key("alt+enter"));
  EXPECT_FALSE(m.Update(Key("enter")));
  EXPECT_EQ(Palette(m), nullptr);
}

TEST(Palette, ComposerEditsWholeCharactersAndPastesLines) {
  Model m = PlainModel(60, 30);
  ShowJournal(m, kJournal);
  m.Update(Key("/"));
  Type(m, "note ");
  const widgets::TextInput& text = Palette(m)->Composer;
  Type(m, "a\u00e9\u4e2de\u0301b");
  m.Update(Key("left"));
  m.Update(Key("left"));
  EXPECT_EQ(text.Cursor(), (widgets::TextPos{0, 6}));
  m.Update(Key("backspace"));
  EXPECT_EQ(text.Value(), "a\u00e9e\u0301b");
  m.Update(Key("shift+right"));
  EXPECT_EQ(text.SelectedText(), "e\u0301");
  Type(m, "x");
  EXPECT_EQ(text.Value(), "a\u00e9xb");

  // Three lines pasted into the middle of a line: its tail follows the last of them.
  m.Update(PasteKey("1\r\n2\n3"));
  EXPECT_THAT(text.Lines(), ElementsAre("a\u00e9x1", "2", "3b"));
  EXPECT_EQ(text.Cursor(), (widgets::TextPos{2, 1}));
  // Alt+Enter splits a line; backspace at the start of the next one joins them again.
  m.Update(Key("alt+enter"));
  EXPECT_THAT(text.Lines(), ElementsAre("a\u00e9x1", "2", "3", "b"));
  m.Update(Key("backspace"));
  EXPECT_THAT(text.Lines(), ElementsAre("a\u00e9x1", "2", "3b"));
  // shift+home selects back to the start of the whole text.
  m.Update(Key("shift+home"));
  EXPECT_EQ(text.SelectedText(), "a\u00e9x1\n2\n3");
}

TEST(Palette, ComposerWrapsLongLinesUnderItsBadgeAndShowsTheCursorCell) {
  Model m = PlainModel(30, 30);
  m.shared().profile = style::ColorProfile::kANSI16;
  ShowJournal(m, kJournal);
  m.Update(Key("/"));
  Type(m, "note ");
  Type(m, "abcdefghijklmnopqrstuvwxyz");
  // 28 cells inside the frame; the badge "/note" takes 7 with its padding and a space, so a row
  // holds 20 characters.
  const std::vector<std::string> lines = ScreenLines(style::Strip(m.View()));
  EXPECT_THAT(lines, testing::Contains("│ /note  abcdefghijklmnopqrst│"));
  EXPECT_THAT(lines, testing::Contains("│        uvwxyz              │"));
  // The cursor at the end of the line is a reverse-video cell after its last row.
  EXPECT_THAT(m.View(), HasSubstr("uvwxyz\x1b[0m\x1b[7m \x1b[0m"));
}

TEST(Palette, ALongComposerTextScrollsToKeepTheCursorInSight) {
  Model m = PlainModel(60, 20);
  ShowJournal(m, kJournal);
  m.Update(Key("/"));
  Type(m, "note ");
  std::string text;
  for (int i = 0; i < 30; ++i) {
    text += "line " + std::to_string(i) + "\n";
  }
  m.Update(PasteKey(text + "last"));
  // Half the screen at most: seven rows of text under the badge, the cursor's line the last.
  std::string screen = style::Strip(m.View());
  EXPECT_THAT(screen, HasSubstr("│ /note  line 24"));
  EXPECT_THAT(screen, HasSubstr("│        last"));
  EXPECT_THAT(screen, testing::Not(HasSubstr("line 23")));
  EXPECT_THAT(screen, HasSubstr("[1] Note"));
  for (int i = 0; i < 30; ++i) {
    m.Update(Key("up"));
  }
  screen = style::Strip(m.View());
  EXPECT_THAT(screen, HasSubstr("│ /note  line 0 "));
  EXPECT_THAT(screen, testing::Not(HasSubstr("line 7")));
}

class PaletteOnDisk : public ModelFixture {};

TEST_F(PaletteOnDisk, SlashCommandsWriteCloseAndReport) {
  const std::string id =
      WriteSession("2025-03-14T090559Z", "2025-03-14T09:05:59Z", "go", {{"Note", "one"}});
  Model m = MakeModel(80, 40);
  Load(m, id);

  // A note written through the composer keeps its two lines.
  m.Update(Key("/"));
  Type(m, "note ");
  Type(m, "first line");
  m.Update(Key("alt+enter"));
  Type(m, "second line");
  RunThrough(m, m.Update(Key("enter")));
  ASSERT_EQ(m.shared().Events.size(), 3u);
  EXPECT_EQ(m.shared().Events.back().Type, "Note");
  EXPECT_EQ(m.shared().Events.back().Body, "first line\nsecond line");

  // Pasted into the one-line input, "/block" with its text is run as typed.
  m.Update(Key("/"));
  m.Update(Key("backspace"));
  m.Update(PasteKey("/block CI is red\nignored"));
  EXPECT_EQ(Palette(m)->Input.Value(), "/block CI is red");
  RunThrough(m, m.Update(Key("enter")));
  EXPECT_EQ(m.shared().Events.back().Type, "Blocker");
  EXPECT_EQ(m.shared().Events.back().Body, "CI is red");

  const struct {
    std::string input;
    std::string error;
  } refusals[] = {
      {"/note", "Usage: /note <text>"},
      {"/block", "Usage: /block <text>"},
      {"/frobnicate now", "Unknown command: /frobnicate"},
      {"/Note x", "Unknown command: /Note"},
  };
  for (const auto& r : refusals) {
    SetMessages(m, "", "");
    EXPECT_FALSE(m.Update(term::App(CommandExecutedMsg{r.input}))) << r.input;
    EXPECT_EQ(m.shared().ErrorMessage, r.error) << r.input;
  }

  // /handoff previews the shown session's handoff; "q" comes back.
  SetMessages(m, "", "");
  RunThrough(m, m.Update(term::App(CommandExecutedMsg{"/handoff"})));
  EXPECT_EQ(m.shared().ErrorMessage, "");
  EXPECT_EQ(m.CurrentView(), ViewHandoffPreview);
  EXPECT_THAT(m.handoffPreview().Content(), HasSubstr("first line\nsecond line"));
  m.Update(Key("q"));
  EXPECT_EQ(m.CurrentView(), ViewActiveSession);

  // /close writes the Stop event, shows the no-session screen and detaches the open todos.
  auto todos = todo::NewStore(repo_.root());
  ASSERT_TRUE(todos.has_value());
  ASSERT_TRUE(todos->Add("ship it", id, "main").has_value());
  SetMessages(m, "", "");
  RunThrough(m, m.Update(term::App(CommandExecutedMsg{"/close"})));
  EXPECT_EQ(m.shared().ActiveSession, nullptr);
  EXPECT_EQ(m.CurrentView(), ViewActiveSession);
  auto record = store_.GetSession(id);
  ASSERT_TRUE(record.has_value());
  EXPECT_TRUE(record->Closed);
  auto items = todos->Load();
  ASSERT_TRUE(items.has_value());
  ASSERT_EQ(items->size(), 1u);
  EXPECT_EQ(items->front().SessionID, "");

  // Without a session, and in a closed one, the writing commands are refused.
  const struct {
    std::string input;
    std::string error;
  } without[] = {
      {"/note x", "No session displayed"},
      {"/close", "No session displayed"},
      {"/handoff", "No active session to generate handoff from"},
  };
  for (const auto& r : without) {
    SetMessages(m, "", "");
    m.Update(term::App(CommandExecutedMsg{r.input}));
    EXPECT_EQ(m.shared().ErrorMessage, r.error) << r.input;
  }
  Load(m, id);
  const struct {
    std::string input;
    std::string error;
  } closed[] = {
      {"/note x", "Cannot add notes to a closed session"},
      {"/block x", "Cannot add blockers to a closed session"},
      {"/close", "Session is already closed"},
  };
  for (const auto& r : closed) {
    SetMessages(m, "", "");
    m.Update(term::App(CommandExecutedMsg{r.input}));
    EXPECT_EQ(m.shared().ErrorMessage, r.error) << r.input;
  }

  EXPECT_TRUE(IsQuit(m.Update(term::App(CommandExecutedMsg{"/exit now"}))));
  RunThrough(m, m.Update(term::App(CommandExecutedMsg{"/list"})));
  EXPECT_EQ(m.CurrentView(), ViewSessionList);
  EXPECT_THAT(style::Strip(m.View()), HasSubstr("closed"));
}

// A fake xclip on PATH keeping the clipboard in a file.
class PaletteClipboard : public ModelFixture {
 protected:
  PaletteClipboard() {
    const std::string clip = tools_.Join("clipboard");
    const std::string script =
        tools_.WriteFile("xclip", "#!/bin/sh\nfor a in \"$@\"; do [ \"$a\" = -o ] && exec cat '" +
                                      clip + "'; done\ncat > '" + clip + "'\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  }

  Model MakeClipboardModel() {
    Model m = MakeModel(80, 30);
    const std::string path = tools_.path();
    m.shared().clipboardEnv = [path](std::string_view name) {
      return name == "PATH" ? path : name == "DISPLAY" ? std::string(":0") : std::string();
    };
    return m;
  }

  // Sends key through the runtime's loop, then delivers messages until done holds (at most
  // ten seconds).
  template <typename Done>
  static void Press(term::Program& program, term::Msg key, Done done) {
    program.Send(std::move(key));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      program.Step(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(done());
  }

  std::string Clipboard() const { return testsupport::ReadFileOrFail(tools_.Join("clipboard")); }

  testsupport::TempDir tools_;
};

TEST_F(PaletteClipboard, CopyCutAndPasteGoThroughTheClipboardProgram) {
  const std::string id = WriteSession("2025-03-14T090559Z", "2025-03-14T09:05:59Z", "go");
  Model m = MakeClipboardModel();
  Load(m, id);
  term::Program program(m, [this] { return steady_now_; });

  m.Update(Key("/"));
  Type(m, "note ");
  Type(m, "copy me");
  m.Update(Key("ctrl+a"));
  Press(program, Key("ctrl+c"), [&] { return m.shared().HandoffMsg == "Copied to clipboard"; });
  EXPECT_EQ(Clipboard(), "copy me");
  EXPECT_EQ(Palette(m)->Composer.Value(), "copy me");
  // The next key into the palette clears the notification.
  m.Update(Key("end"));
  m.Update(Key("shift+left"));
  m.Update(Key("shift+left"));
  EXPECT_EQ(m.shared().HandoffMsg, "");
  Press(program, Key("ctrl+x"), [&] { return m.shared().HandoffMsg == "Cut to clipboard"; });
  EXPECT_EQ(Clipboard(), "me");
  EXPECT_EQ(Palette(m)->Composer.Value(), "copy ");
  Press(program, Key("ctrl+v"), [&] { return Palette(m)->Composer.Value() == "copy me"; });
}

}  // namespace
}  // namespace tui
