#include "tui/handoff_commands.h"

#include <filesystem>

#include "platform/files.h"
#include "tui/messages.h"

namespace tui {

namespace {

base::Status writeNewFile(const std::string& path, const std::string& name, std::string_view text) {
  if (base::Status made =
          platform::CreateDirectories(std::filesystem::path(path).parent_path().string());
      !made) {
    return made.error();
  }
  base::Result<platform::File> file = platform::CreateExclusive(path);
  if (!file) {
    if (base::HasCode(file.error(), std::errc::file_exists)) {
      return base::Error("handoff file already exists: " + name + ".md");
    }
    return file.error();
  }
  if (base::Status written = file->WriteOnce(text); !written) {
    return written.error();
  }
  return file->Close();
}

}  // namespace

term::Cmd copyHandoffCmd(std::string text, platform::ClipboardEnv env) {
  std::shared_ptr<std::optional<base::Error>> failure =
      std::make_shared<std::optional<base::Error>>();
  term::Cmd write = [text = std::move(text), env = std::move(env),
                     failure]() -> std::optional<term::Msg> {
    base::Result<platform::ClipboardWrite> written = platform::WriteClipboard(text, env);
    if (!written) {
      *failure = written.error();
      return std::nullopt;
    }
    if (!written->osc52.empty()) {
      return term::PassthroughMsg{written->osc52};
    }
    return std::nullopt;
  };
  // The report goes after the OSC 52 sequence, so "Copied" never shows before the terminal has
  // the text.
  term::Cmd report = [failure]() -> std::optional<term::Msg> {
    return term::App(HandoffCopiedMsg{*failure});
  };
  return term::Sequence({std::move(write), std::move(report)});
}

term::Cmd saveHandoffCmd(std::string path, std::string name, std::string text) {
  return [path = std::move(path), name = std::move(name),
          text = std::move(text)]() -> std::optional<term::Msg> {
    base::Status saved = writeNewFile(path, name, text);
    return term::App(
        HandoffSavedMsg{path, saved ? std::nullopt : std::optional<base::Error>(saved.error())});
  };
}

}  // namespace tui
