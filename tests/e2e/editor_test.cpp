// The external editor of note and block through the real binary: which editor runs with which
// argv, what its file gives, and that its temp directory is gone afterwards on every path.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "session_fixture.h"

namespace e2e {
namespace {

using testsupport::ReadFileOrFail;
using testsupport::TempDir;

// Every entry of dir; an empty list is the proof that nothing was left behind.
std::vector<std::string> Entries(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

// A repository with an active session, a test-owned TMPDIR and an editor script that logs its
// argv, one argument a line, and then does what the test asks.
class Editor : public SessionFixture {
 protected:
  Editor() {
    id_ = Open("editing");
    tavrin_.SetEnv("TMPDIR=" + tmp_.path());
  }

  // An editor script that logs its arguments to log_ and then runs action ("$last" is the file).
  std::string LoggingEditor(const std::string& name, const std::string& action) const {
    return Script(name, "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + log_ +
                            "'\nfor last in \"$@\"; do :; done\n" + action + "\n");
  }

  std::vector<std::string> LoggedArgs() const {
    std::vector<std::string> args;
    std::istringstream lines(ReadFileOrFail(log_));
    for (std::string line; std::getline(lines, line);) {
      args.push_back(line);
    }
    return args;
  }

  std::string id_;
  TempDir tmp_;
  std::string log_ = scratch_.Join("argv.log");
};

TEST_F(Editor, EDITORWithAnArgumentRunsOnAPrivateNoteFileThenTheFileIsGone) {
  tavrin_.SetEnv("EDITOR=" +
                 LoggingEditor("ed.sh",
                               "printf '\\n  written in the editor\\n\\n' "
                               "> \"$last\"") +
                 "  --wait ");
  const RunResult run = Run({"note"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out,
            SessionBlock("Added note → written in the editor", "editing", id_, "main", false));
  EXPECT_EQ(Events(id_).back().Body, "written in the editor");

  const std::vector<std::string> args = LoggedArgs();
  ASSERT_EQ(args.size(), 2u);
  EXPECT_EQ(args[0], "--wait");
  EXPECT_TRUE(std::regex_match(args[1], std::regex(tmp_.path() + "/tavrin-note-[^/]+/NOTE\\.md")))
      << args[1];
  EXPECT_EQ(Entries(tmp_.path()), std::vector<std::string>{});
}

TEST_F(Editor, EmptyBodiesAndFailingEditorsWriteNothingAndLeaveNoTempDirectory) {
  const struct {
    std::string command;
    std::string editor;
    std::string message;
  } cases[] = {
      {"note", LoggingEditor("blank.sh", "printf ' \\n\\t\\n' > \"$last\""), "note body is empty"},
      {"block", LoggingEditor("untouched.sh", ":"), "blocker body is empty"},
      {"note", LoggingEditor("fails.sh", "echo text > \"$last\"; exit 3"),
       "editor exited with error: exit status 3"},
      {"block", scratch_.Join("no-such-editor"),
       "editor exited with error: start " + scratch_.Join("no-such-editor") +
           ": No such file or directory"},
  };
  const std::string before = ReadFileOrFail(SessionFile(id_));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.editor);
    tavrin_.SetEnv("EDITOR=" + c.editor);
    const RunResult run = Run({c.command});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "Error\n  " + c.message + "\n");
    EXPECT_EQ(Entries(tmp_.path()), std::vector<std::string>{});
  }
  EXPECT_EQ(ReadFileOrFail(SessionFile(id_)), before);
}

TEST_F(Editor, ConfiguredEditorWinsOverEDITORAndNoTextReachesAShell) {
  tavrin_.SetEnv("EDITOR=" + Script("wrong.sh", "exit 9\n"));
  const std::string config = tavrin_.home() + "/.config/tavrin/config.yml";
  std::filesystem::create_directories(std::filesystem::path(config).parent_path());
  const std::string editor = LoggingEditor("configured.sh", "echo from config > \"$last\"");
  std::ofstream(config) << "editor:\n  command: \"  " << editor
                        << "  \"\n  args: [\"two words\", \"$(touch pwned)\"]\n";
  // A temp directory whose name a shell would split and expand arrives as one argument.
  const std::string odd_tmp = tmp_.path() + "/a b;$(touch pwned)";
  std::filesystem::create_directory(odd_tmp);
  tavrin_.SetEnv("TMPDIR=" + odd_tmp);

  const RunResult run = Run({"block"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, SessionBlock("Logged blocker → from config", "editing", id_, "main", false));
  const std::vector<std::string> args = LoggedArgs();
  ASSERT_EQ(args.size(), 3u);
  EXPECT_EQ(args[0], "two words");
  EXPECT_EQ(args[1], "$(touch pwned)");
  EXPECT_TRUE(args[2].starts_with(odd_tmp + "/tavrin-note-")) << args[2];
  EXPECT_EQ(Entries(odd_tmp), std::vector<std::string>{});

  // The configured command is one program name: shell syntax in it is not run.
  std::ofstream(config) << "editor:\n  command: \"touch pwned; " << editor << "\"\n";
  const RunResult shell_text = Run({"note"});
  EXPECT_EQ(shell_text.status, 1);
  EXPECT_EQ(shell_text.err, "Error\n  editor exited with error: start touch pwned; " + editor +
                                ": No such file or directory\n");
  EXPECT_FALSE(std::filesystem::exists(repo_.Join("pwned")));
  EXPECT_FALSE(std::filesystem::exists(scratch_.Join("pwned")));
  EXPECT_EQ(Entries(odd_tmp), std::vector<std::string>{});
}

TEST_F(Editor, NoEditorAnywhereFailsWithoutStartingOne) {
  tavrin_.SetEnv("EDITOR= \t ");
  const RunResult run = Run({"note"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "Error\n  no message provided and no editor is configured. Use -m <message> to "
            "provide text, set editor.command in the config, or set $EDITOR to launch an "
            "editor.\n");
  EXPECT_EQ(Entries(tmp_.path()), std::vector<std::string>{});
}

}  // namespace
}  // namespace e2e
