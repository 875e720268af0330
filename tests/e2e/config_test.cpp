// `config path` and `config edit` through the real binary, with a temp HOME and small shell
// scripts standing in for editors.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "harness.h"
#include "platform/dirs.h"

namespace e2e {
namespace {

using testsupport::ReadFileOrFail;
using testsupport::TempDir;

// These are the exact bytes a first `config edit` must leave on disk. The test compares the whole
// file, so a change to the program's template, even of one space or blank line, has to be repeated
// here. Adjacent literals join without a separator, which is why the long profile comment, split
// before "reserved.", is still one line of the file.
constexpr char kStarter[] =
    "# tavrin global config. Run `tavrin config edit` to reopen this file.\n"
    "# Lines beginning with # are comments and can be left in place.\n"
    "\n"
    "author:\n"
    "  # Use \"git\" to read user.name/user.email from git config, or use a profile ID below.\n"
    "  default_profile: \"git\"\n"
    "  # Add profiles by ID. Each profile supports display and optional email; \"git\" is "
    "reserved.\n"
    "  profiles:\n"
    "    # work:\n"
    "    #   display: \"Your Name\"\n"
    "    #   email: \"you@example.com\"\n"
    "\n"
    "editor:\n"
    "  # Leave command empty to use $VISUAL, $EDITOR, then the platform default editor.\n"
    "  command: \"\"\n"
    "  # Extra arguments passed before the file path, for example [\"--wait\"].\n"
    "  args: []\n"
    "\n"
    "display:\n"
    "  # Use \"UTC\", \"local\", or an IANA timezone such as \"America/New_York\".\n"
    "  timezone: \"UTC\"\n"
    "  # Use \"24h\" for ISO-like times or \"12h\" for AM/PM times.\n"
    "  clock_format: \"24h\"\n"
    "\n"
    "handoff:\n"
    "  # Number of unchanged context lines included around handoff diffs.\n"
    "  diff_context_lines: 3\n"
    "\n"
    "tui:\n"
    "  handoff_preview:\n"
    "    # Maximum raw diff lines shown in the TUI handoff preview; 0 disables truncation.\n"
    "    diff_line_limit: 100\n";

// Ends stderr when the last editor to be tried has failed. It follows the "error:" line directly,
// hence the two-space indent.
constexpr char kHint[] = "  Set editor.command in the config or set VISUAL/EDITOR\n";

// A temp HOME, a directory of editor scripts, and the log in which every script records its
// name and arguments, so a test sees which editor ran on which file.
class ConfigEdit : public testing::Test {
 protected:
  // Members are initialized in declaration order, not in the order written here, so tavrin_ must
  // stay declared above path_ for home() to be callable at this point.
  ConfigEdit() : path_(tavrin_.home() + "/.config/tavrin/config.yml") {}

  // An executable script that logs its call and then runs body ("$1" is the config path when
  // the editor has no arguments of its own).
  std::string Editor(const std::string& name, const std::string& body = "") {
    // Logging comes before body, so an editor that exits with an error still leaves its record,
    // and ">>" keeps the calls of several runs in order. With an empty body the script ends on a
    // successful echo and leaves the config untouched, like a user who closes the editor at once.
    // The name and body go into the script unescaped, so quotes in them are live shell syntax.
    const std::string script = scripts_.WriteFile(
        name, "#!/bin/sh\necho \"" + name + " $*\" >> '" + Log() + "'\n" + body + "\n");
    ::chmod(script.c_str(), 0755);
    return script;
  }

  // Replaces the whole file. The directories come first because an output stream does not create
  // them and a new HOME has no .config. The stream is a temporary that closes at the end of its
  // statement, so the text is on disk before the next Edit() starts the binary.
  void WriteConfig(const std::string& text) const {
    std::filesystem::create_directories(std::filesystem::path(path_).parent_path());
    std::ofstream(path_, std::ios::binary) << text;
  }

  std::string Log() const { return scripts_.Join("editor.log"); }
  // The log does not exist until a script has run, so a missing file counts as no calls rather
  // than as a read failure. Each call is one line with its arguments joined by spaces, such as
  // "editor.sh --wait <path>".
  std::string EditorCalls() const {
    return std::filesystem::exists(Log()) ? ReadFileOrFail(Log()) : "";
  }

  // Runs from a plain temp directory, not a repository, so the tests also show that the command
  // does not need one.
  RunResult Edit() { return tavrin_.Run({"config", "edit"}, work_.path()); }

  // The editor text is the command together with its arguments, such as "<script> --wait", so
  // callers must add the arguments themselves.
  std::string Opening(const std::string& editor) const {
    return "Opening editor\n  editor: " + editor + "\n  path: " + path_ + "\n";
  }
  std::string Validated() const { return "Config validated\n  path: " + path_ + "\n"; }

  Tavrin tavrin_;
  TempDir scripts_;
  TempDir work_;
  const std::string path_;
};

TEST_F(ConfigEdit, FirstRunCreatesTheStarterFileAndValidatesAnUnchangedSave) {
  const std::string editor = Editor("editor.sh");
  // The value holds a command and an argument. The log line expected below shows that they were
  // split and that the config path was added last.
  tavrin_.SetEnv("EDITOR=" + editor + " --wait");

  const RunResult first = Edit();
  EXPECT_EQ(first.err, "");
  EXPECT_EQ(first.status, 0);
  EXPECT_EQ(first.out,
            "Config created\n  path: " + path_ + "\n" + Opening(editor + " --wait") + Validated());
  EXPECT_EQ(EditorCalls(), "editor.sh --wait " + path_ + "\n");
  EXPECT_EQ(ReadFileOrFail(path_), kStarter);
  struct stat info {};
  ASSERT_EQ(::stat(path_.c_str(), &info), 0);
  // The mask drops the file type bits and leaves the permissions: read and write for the owner,
  // nothing for group or others.
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  // An existing file is opened as it is; VISUAL comes before EDITOR.
  const std::string visual = Editor("visual.sh");
  tavrin_.SetEnv("VISUAL=" + visual);
  // EDITOR is still set from the first run, so visual.sh being opened proves the precedence. The
  // expected output has no "Config created" block because the file is already there.
  const RunResult second = Edit();
  EXPECT_EQ(second.status, 0);
  EXPECT_EQ(second.out, Opening(visual) + Validated());
  EXPECT_EQ(ReadFileOrFail(path_), kStarter);
}

TEST_F(ConfigEdit, KeepsAProfileNameWithADoubleQuote) {
  // The C++ text `\\\"` reaches the script as `\"`, and the quoted 'EOF' makes the shell copy the
  // lines without expansion. The file therefore holds "Alex \"AJ\" Doe" with its YAML escapes,
  // which stand for the name Alex "AJ" Doe.
  tavrin_.SetEnv("EDITOR=" + Editor("editor.sh",
                                    "cat > \"$1\" <<'EOF'\n"
                                    "author:\n"
                                    "  default_profile: \"alex\"\n"
                                    "  profiles:\n"
                                    "    alex:\n"
                                    "      display: \"Alex \\\"AJ\\\" Doe\"\n"
                                    "      email: \"\"\n"
                                    "EOF"));
  const RunResult run = Edit();
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(ReadFileOrFail(path_),
            "author:\n  default_profile: \"alex\"\n  profiles:\n    alex:\n"
            "      display: \"Alex \\\"AJ\\\" Doe\"\n      email: \"\"\n");
  // Only the end is compared, since the creation and opening blocks come first. Ending on this
  // block means that the escaped name passed validation.
  EXPECT_TRUE(run.out.ends_with(Validated())) << run.out;
}

TEST_F(ConfigEdit, FallsBackToTheEnvironmentWhenTheFileEditorCannotStart) {
  // Join only builds the path and no file is made there, so the launch fails with "No such file or
  // directory".
  const std::string missing = scripts_.Join("no-such-editor");
  WriteConfig("editor:\n  command: \"" + missing + "\"\n  args: [\"-w\"]\n");
  const std::string editor = Editor("editor.sh");
  tavrin_.SetEnv("EDITOR=" + editor);

  const RunResult run = Edit();
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.status, 0);
  // The edit itself went through the fallback, so the file still names the missing editor and
  // the run ends with the warning instead of "Config validated".
  EXPECT_EQ(run.out, Opening(missing + " -w") +
                         "Editor launch failed\n"
                         "  editor: " +
                         missing +
                         " -w\n"
                         "  error: editor exited with error: start " +
                         missing +
                         ": No such file or directory\n"
                         "Falling back to editor\n"
                         "  editor: " +
                         editor +
                         "\n"
                         "  path: " +
                         path_ +
                         "\n"
                         "Warning\n"
                         "  editor: " +
                         missing +
                         "\n"
                         "  message: editor command not found in PATH; verify editor.command or "
                         "remove it to use $EDITOR\n");
  // The "-w" from the file belongs to the editor that could not start and is not handed on: the
  // fallback gets the config path alone.
  EXPECT_EQ(EditorCalls(), "editor.sh " + path_ + "\n");
}

TEST_F(ConfigEdit, FallsBackToViWhenTheEnvironmentNamesNoEditor) {
  // A vi of our own, first on the search path.
  Editor("vi", "exit 2");
  // Putting the script directory first makes the bare name "vi" resolve to the script above
  // instead of an installed vi, which would wait for a terminal. The inherited path stays behind
  // it.
  tavrin_.SetEnv("PATH=" + scripts_.path() + ":" + platform::GetEnv("PATH"));
  const std::string missing = scripts_.Join("no-such-editor");
  WriteConfig("editor:\n  command: " + missing + "\n");

  const RunResult fallback = Edit();
  EXPECT_EQ(fallback.status, 1);
  // The first failure goes to stdout because the run carries on with another editor. The second
  // one ends the command, so it goes to stderr with status 1.
  EXPECT_EQ(fallback.out, Opening(missing) + "Editor launch failed\n  editor: " + missing +
                              "\n  error: editor exited with error: start " + missing +
                              ": No such file or directory\nFalling back to editor\n"
                              "  editor: vi\n  path: " +
                              path_ + "\n");
  EXPECT_EQ(fallback.err, "Editor launch failed\n  editor: vi\n  path: " + path_ +
                              "\n  error: editor exited with error: exit status 2\n" + kHint);

  // The file naming vi itself leaves nothing different to fall back to.
  WriteConfig("editor:\n  command: vi\n");
  const RunResult same = Edit();
  EXPECT_EQ(same.status, 1);
  EXPECT_EQ(same.out, Opening("vi"));
  EXPECT_EQ(same.err, "Editor launch failed\n  editor: vi\n  path: " + path_ +
                          "\n  error: editor exited with error: exit status 2\n" + kHint);
  // One line per run: the first from the fallback, the second from vi as the configured editor. A
  // retry in the second run would add a third line.
  EXPECT_EQ(EditorCalls(), "vi " + path_ + "\nvi " + path_ + "\n");
}

TEST_F(ConfigEdit, FailsWithoutFallbackWhenTheFailedEditorIsNotTheFilesOwn) {
  const std::string failing = Editor("failing.sh", "exit 3");
  // Both runs below expect this same text, because the report does not depend on whether the
  // environment or the file named the editor.
  const std::string failure = "Editor launch failed\n  editor: " + failing + "\n  path: " + path_ +
                              "\n  error: editor exited with error: exit status 3\n" + kHint;
  tavrin_.SetEnv("EDITOR=" + failing);

  // No config exists yet, so the run creates the starter file, whose empty command leaves the
  // choice to EDITOR.
  const RunResult from_env = Edit();
  EXPECT_EQ(from_env.status, 1);
  EXPECT_EQ(from_env.out, "Config created\n  path: " + path_ + "\n" + Opening(failing));
  EXPECT_EQ(from_env.err, failure);

  // The file's editor failing, with the environment naming the same command, has nothing to
  // fall back to.
  WriteConfig("editor:\n  command: " + failing + "\n");
  const RunResult same = Edit();
  EXPECT_EQ(same.status, 1);
  EXPECT_EQ(same.out, Opening(failing));
  EXPECT_EQ(same.err, failure);
  // Two runs give two calls, so neither run started the failing script a second time.
  EXPECT_EQ(EditorCalls(), "failing.sh " + path_ + "\nfailing.sh " + path_ + "\n");
}

TEST_F(ConfigEdit, ReportsADuplicateKeyAndLeavesTheFileAsSaved) {
  const std::string saved = "display:\n  timezone: UTC\n  timezone: Europe/Paris\n";
  // The newlines in saved are already real ones when the shell sees them. The text serves as
  // printf's format inside single quotes, so it must contain no percent sign, backslash or single
  // quote.
  tavrin_.SetEnv("EDITOR=" + Editor("editor.sh", "printf '" + saved + "' > \"$1\""));

  const RunResult run = Edit();
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "Config validation failed\n"
            "  path: " +
                path_ +
                "\n"
                "  error: duplicate config key \"timezone\" in display\n"
                "  Run `tavrin config edit` again to fix the file\n");
  // Failed validation neither restores the earlier content nor rewrites the file, so the user can
  // reopen the text as typed and correct it.
  EXPECT_EQ(ReadFileOrFail(path_), saved);
}

TEST_F(ConfigEdit, WarnsWhenTheSavedFileNamesAnEditorMissingFromPath) {
  // Here printf itself turns each `\n` into a newline. The command is saved with a space on either
  // side, while the warning expected below shows the name trimmed.
  tavrin_.SetEnv("EDITOR=" + Editor("editor.sh",
                                    "printf 'editor:\\n  command: \" tavrin-no-such-editor \"\\n' "
                                    "> \"$1\""));
  const RunResult run = Edit();
  EXPECT_EQ(run.err, "");
  // A missing editor is only a warning: the saved file is valid, so the status stays 0.
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(
      run.out.ends_with("Warning\n"
                        "  editor: tavrin-no-such-editor\n"
                        "  message: editor command not found in PATH; verify "
                        "editor.command or remove it to use $EDITOR\n"))
      << run.out;
}

TEST_F(ConfigEdit, RefusesADirectoryWhereTheFileBelongs) {
  // This makes config.yml itself a directory, not just its parents. The empty stdout expected
  // below shows that the refusal comes before any "Opening editor" block.
  std::filesystem::create_directories(path_);
  const RunResult run = Edit();
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "Error\n  config edit: " + path_ + " is a directory\n");
}

TEST(ConfigPath, PrintsTheFileBelowHomeWithoutCreatingIt) {
  Tavrin tavrin;
  TempDir work;
  const RunResult run = tavrin.Run({"config", "path"}, work.path());
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, tavrin.home() + "/.config/tavrin/config.yml\n");
  // Checks the topmost directory the path would need, so creating even an empty parent would fail
  // the test.
  EXPECT_FALSE(std::filesystem::exists(tavrin.home() + "/.config"));
}

}  // namespace
}  // namespace e2e
