/*
 * Exercises the choice of message source and the editor round trip against a private home
 * directory and a map of variables, so the user's own configuration and EDITOR play no part. Most
 * tests pass a fake runner: one that reports a failure if it is reached, or one that inspects the
 * file and writes to it. The last test uses the default runner with a real shell script to check
 * how arguments reach a process.
 */
#include "cli/body_input.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "testing/temp_dir.h"

namespace cli {
namespace {

using testsupport::TempDir;

// An Env whose environment is a map and whose HOME is a fresh directory, so the configuration
// read is the one a test writes.
class BodyInputTest : public testing::Test {
 protected:
  // Members are constructed in the order of their declaration, so env_, which takes the three
  // streams, has to stay below them.
  BodyInputTest() : env_(out_, err_, in_) {
    vars_["HOME"] = home_.path();
    // The map is read at each call, so a test can set a variable after the fixture is built. An
    // unset variable gives an empty string, which resolveBodyEditor treats like a blank one.
    env_.getenv = [this](std::string_view name) {
      const auto it = vars_.find(std::string(name));
      return it == vars_.end() ? std::string() : it->second;
    };
  }

  void WriteConfig(const std::string& text) { home_.WriteFile(".config/tavrin/config.yml", text); }

  OutputStream out_;
  OutputStream err_;
  InputStream in_;
  TempDir home_;
  std::map<std::string, std::string> vars_;
  Env env_;
};

// A runner that must not be reached.
const EditorRunner kNoEditor = [](Env&, const std::string&, const std::vector<std::string>&,
                                  const std::string&) -> base::Status {
  // Records the failure without stopping the test. The success returned below leaves the file
  // empty, so openEditor then reports an empty body.
  ADD_FAILURE() << "the editor ran";
  return {};
};

TEST_F(BodyInputTest, FlagThenWordsWinOverTheEditor) {
  // Trimming happens after joining: " two" and "words " become " two words " and then "two words".
  // Space inside the text survives, so the empty middle word leaves two spaces in "a  b".
  const struct {
    std::string flag;
    std::vector<std::string> words;
    std::string body;
  } cases[] = {
      {"  first  ", {"second"}, "first"},
      {" \t\n", {" two", "words "}, "two words"},
      {"", {"a", "", "b"}, "a  b"},
  };
  for (const auto& c : cases) {
    base::Result<std::string> body = resolveBody(env_, c.flag, c.words, "note", kNoEditor);
    ASSERT_TRUE(body.has_value()) << body.error().message();
    EXPECT_EQ(*body, c.body);
  }
}

TEST_F(BodyInputTest, EditorComesFromTheConfigurationBeforeEDITOR) {
  vars_["EDITOR"] = "  code   --wait\t-n ";
  base::Result<BodyEditor> from_env = resolveBodyEditor(env_);
  ASSERT_TRUE(from_env.has_value()) << from_env.error().message();
  EXPECT_EQ(from_env->program, "code");
  EXPECT_EQ(from_env->args, (std::vector<std::string>{"--wait", "-n"}));

  // The configured command is one program name and its args stay exactly as written.
  WriteConfig("editor:\n  command: \" my editor \"\n  args: [\"--a b\", \"\"]\n");
  // EDITOR is still set from the first half, so this result also shows that the configuration
  // takes precedence.
  base::Result<BodyEditor> from_config = resolveBodyEditor(env_);
  ASSERT_TRUE(from_config.has_value()) << from_config.error().message();
  EXPECT_EQ(from_config->program, "my editor");
  EXPECT_EQ(from_config->args, (std::vector<std::string>{"--a b", ""}));
}

TEST_F(BodyInputTest, NoEditorAnywhereFailsWithoutRunningOne) {
  // Splitting white space yields no fields, so a blank EDITOR ends in the same error as an unset
  // one.
  vars_["EDITOR"] = "   ";
  base::Result<std::string> body = resolveBody(env_, "", {}, "note", kNoEditor);
  ASSERT_FALSE(body.has_value());
  EXPECT_EQ(body.error().message(),
            "no message provided and no editor is configured. Use -m <message> to provide text, "
            "set editor.command in the config, or set $EDITOR to launch an editor.");
}

TEST_F(BodyInputTest, BrokenConfigurationIsReportedBeforeEDITOR) {
  vars_["EDITOR"] = "vi";
  // The flow sequence is never closed, so parsing fails. EDITOR names a usable program here, which
  // shows that the error is not skipped in its favour.
  WriteConfig("editor: [\n");
  base::Result<std::string> body = resolveBody(env_, "", {}, "note", kNoEditor);
  ASSERT_FALSE(body.has_value());
  EXPECT_TRUE(body.error().message().starts_with("config: parse ")) << body.error().message();
}

TEST_F(BodyInputTest, EditorWritesAPrivateNoteFileThatIsRemovedOnEveryPath) {
  // The last case writes text and then fails, so the runner's error must be returned in place of
  // the text.
  const struct {
    std::string written;
    bool fails;
    std::string result;  // the body, or the error's message
  } cases[] = {
      {"\n  the body\n\n", false, "the body"},
      {" \n\t\n", false, "edit Blocker body is empty"},
      {"kept?", true, "editor exited with error: exit status 3"},
  };
  for (const auto& c : cases) {
    // Lives outside the runner so that the path can be checked after openEditor has returned.
    std::string seen_path;
    const EditorRunner fake = [&](Env&, const std::string& program,
                                  const std::vector<std::string>& args,
                                  const std::string& path) -> base::Status {
      EXPECT_EQ(program, "ed");
      EXPECT_EQ(args, std::vector<std::string>{"-w"});
      EXPECT_EQ(std::filesystem::path(path).filename(), "NOTE.md");
      struct stat dir_info {};
      EXPECT_EQ(::stat(std::filesystem::path(path).parent_path().c_str(), &dir_info), 0);
      // The mask drops the file type bits of st_mode, leaving the permissions: full access for the
      // owner and none for others.
      EXPECT_EQ(dir_info.st_mode & 0777, 0700u);
      EXPECT_EQ(std::filesystem::file_size(path), 0u);
      seen_path = path;
      // The temporary stream is destroyed at the end of this statement, which flushes and closes
      // the file before openEditor reads it.
      std::ofstream(path) << c.written;
      if (c.fails) {
        return base::Error("editor exited with error: exit status 3");
      }
      return {};
    };
    base::Result<std::string> body = openEditor(env_, {"ed", {"-w"}}, "edit Blocker", fake);
    // One comparison serves both outcomes, because a success where an error is expected, or the
    // reverse, gives a different string.
    EXPECT_EQ(body.has_value() ? *body : body.error().message(), c.result);
    // With an empty path the parent would be empty too, and the check for its absence would pass
    // without proving anything.
    ASSERT_FALSE(seen_path.empty());
    std::error_code ec;
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(seen_path).parent_path(), ec));
  }
}

TEST_F(BodyInputTest, RealEditorGetsItsArgumentsThenThePath) {
  TempDir scratch;
  // The script writes each argument followed by "|" into its third argument. Two arguments are
  // configured, so the third is the note's path and the body becomes "--wait|a b|<path>|". That "a
  // b" arrives whole shows that no shell split it.
  const std::string script =
      scratch.WriteFile("ed.sh", "#!/bin/sh\nprintf '%s|' \"$@\" > \"$3\"\n");
  // The script is run directly as a program, so it needs the execute permission.
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  base::Result<std::string> body = openEditor(env_, {script, {"--wait", "a b"}}, "note");
  ASSERT_TRUE(body.has_value()) << body.error().message();
  EXPECT_TRUE(body->starts_with("--wait|a b|")) << *body;
  EXPECT_TRUE(body->ends_with("/NOTE.md|")) << *body;

  // No such program exists, so this takes the branch for a failed start and not the one for an
  // exit status.
  base::Result<std::string> missing = openEditor(env_, {scratch.Join("missing"), {}}, "note");
  ASSERT_FALSE(missing.has_value());
  EXPECT_TRUE(missing.error().message().starts_with("editor exited with error: start "))
      << missing.error().message();
}

}  // namespace
}  // namespace cli
