#include "platform/clipboard.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "testing/temp_dir.h"

namespace platform {
namespace {

using Vars = std::map<std::string, std::string, std::less<>>;

// A directory of fake clipboard programs (shell scripts) standing in for PATH. Each copy program
// saves its input and its arguments to files named after it; each paste program prints a text
// naming itself.
class FakeTools {
 public:
  void Add(const std::string& name, const std::string& script) {
    const std::string path = dir_.WriteFile(name, "#!/bin/sh\n" + script);
    std::error_code code;
    std::filesystem::permissions(path, std::filesystem::perms::owner_all, code);
    ASSERT_FALSE(code) << code.message();
  }
  void AddCopy(const std::string& name) {
    Add(name, "printf '%s' \"$*\" > '" + dir_.Join(name + ".args") + "'\ncat > '" +
                  dir_.Join(name + ".in") + "'\n");
  }
  void AddPaste(const std::string& name) { Add(name, "printf 'from " + name + "'\n"); }

  // The environment with PATH holding only the fakes, plus vars.
  ClipboardEnv Env(Vars vars) const {
    vars["PATH"] = dir_.path();
    return [vars](std::string_view name) {
      const auto it = vars.find(name);
      return it == vars.end() ? std::string() : it->second;
    };
  }
  std::string Read(const std::string& name) const {
    return testsupport::ReadFileOrFail(dir_.Join(name));
  }
  std::string Join(const std::string& name) const { return dir_.Join(name); }

 private:
  testsupport::TempDir dir_;
};

TEST(Clipboard, ChoosesTheProgramByDisplayAndPath) {
  const struct {
    const char* name;
    std::vector<std::string> installed;
    Vars vars;
    const char* copy_tool;
    const char* copy_args;
    const char* pasted;
  } cases[] = {
      {"wayland",
       {"wl-copy", "xclip"},
       {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}},
       "wl-copy",
       "",
       "from wl-paste"},
      {"x11 prefers xclip",
       {"wl-copy", "xclip", "xsel"},
       {{"DISPLAY", ":0"}},
       "xclip",
       "-selection clipboard",
       "from xclip"},
      {"xsel without xclip",
       {"xsel"},
       {{"DISPLAY", ":0"}},
       "xsel",
       "--clipboard --input",
       "from xsel"},
      {"wayland without wl-clipboard falls to X",
       {"xsel"},
       {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}},
       "xsel",
       "--clipboard --input",
       "from xsel"},
      {"pasteboard needs no display", {"pbcopy", "xclip"}, {}, "pbcopy", "", "from pbpaste"},
  };
  const std::map<std::string, std::string> paste_of = {
      {"wl-copy", "wl-paste"}, {"xclip", "xclip"}, {"xsel", "xsel"}, {"pbcopy", "pbpaste"}};
  for (const auto& c : cases) {
    FakeTools tools;
    for (const std::string& tool : c.installed) {
      if (tool == "xclip" || tool == "xsel") {
        // One program for both directions: it pastes when asked for output.
        tools.Add(tool, "case \"$*\" in *-o*) printf 'from " + tool + "'; exit;; esac\n" +
                            "printf '%s' \"$*\" > '" + tools.Join(tool + ".args") + "'\ncat > '" +
                            tools.Join(tool + ".in") + "'\n");
      } else {
        tools.AddCopy(tool);
        tools.AddPaste(paste_of.at(tool));
      }
    }
    const ClipboardEnv env = tools.Env(c.vars);
    auto written = WriteClipboard("héllo\nworld", env);
    ASSERT_TRUE(written) << c.name << ": " << written.error().message();
    EXPECT_EQ(written->tool, c.copy_tool) << c.name;
    EXPECT_EQ(written->osc52, "") << c.name;
    EXPECT_EQ(tools.Read(std::string(c.copy_tool) + ".in"), "héllo\nworld") << c.name;
    EXPECT_EQ(tools.Read(std::string(c.copy_tool) + ".args"), c.copy_args) << c.name;

    auto read = ReadClipboard(env);
    ASSERT_TRUE(read) << c.name << ": " << read.error().message();
    EXPECT_EQ(*read, c.pasted) << c.name;
  }
}

TEST(Clipboard, WithoutAProgramWritesGoThroughOSC52AndReadsFail) {
  FakeTools tools;
  tools.AddCopy("xclip");  // present, but there is no display to reach
  const ClipboardEnv env = tools.Env({});
  auto written = WriteClipboard("hi!\n", env);
  ASSERT_TRUE(written);
  EXPECT_EQ(written->tool, "");
  EXPECT_EQ(written->osc52, "\x1b]52;c;aGkhCg==\x07");
  EXPECT_EQ(WriteClipboard("ab", env)->osc52, "\x1b]52;c;YWI=\x07");
  EXPECT_EQ(WriteClipboard("abc", env)->osc52, "\x1b]52;c;YWJj\x07");
  EXPECT_EQ(WriteClipboard("", env)->osc52, "\x1b]52;c;\x07");

  auto read = ReadClipboard(env);
  ASSERT_FALSE(read);
  EXPECT_EQ(read.error().message(),
            "clipboard: no clipboard program found. Install wl-clipboard (Wayland), xclip or "
            "xsel (X11) to read the clipboard.");
}

TEST(Clipboard, AFailingProgramIsAnError) {
  FakeTools tools;
  tools.Add("wl-copy", "cat >/dev/null\necho 'no compositor' >&2\nexit 3\n");
  tools.Add("wl-paste", "echo 'Nothing is copied' >&2\nexit 1\n");
  const ClipboardEnv env = tools.Env({{"WAYLAND_DISPLAY", "wayland-0"}});
  auto written = WriteClipboard("x", env);
  ASSERT_FALSE(written);
  EXPECT_EQ(written.error().message(), "clipboard: wl-copy exited with status 3");
  auto read = ReadClipboard(env);
  ASSERT_FALSE(read);
  EXPECT_EQ(read.error().message(), "clipboard: wl-paste exited with status 1: Nothing is copied");
}

TEST(Clipboard, ACopyProgramLeftServingInTheBackgroundDoesNotHoldTheWrite) {
  // Like xclip, the fake leaves a child behind that keeps its output streams open until the
  // test's directory goes away, or for ten seconds at most, and then leaves a mark. A write that
  // waited for the child would only return after the mark is there.
  FakeTools tools;
  const std::string dir = tools.Join("");
  tools.Add("xclip", "cat > '" + dir + "xclip.in'\n( n=0; while [ -d '" + dir +
                         "' ] && [ $n -lt 1000 ]; do n=$((n+1)); sleep 0.01; done; touch '" + dir +
                         "finished' ) &\n");
  auto written = WriteClipboard("kept", tools.Env({{"DISPLAY", ":0"}}));
  ASSERT_TRUE(written) << written.error().message();
  std::error_code code;
  EXPECT_FALSE(std::filesystem::exists(dir + "finished", code));
  EXPECT_EQ(written->tool, "xclip");
  EXPECT_EQ(tools.Read("xclip.in"), "kept");
}

}  // namespace
}  // namespace platform
