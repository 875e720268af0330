/*
 * Wraps clipboard and file work in commands; writeNewFile stops at the first failing step, and its
 * status becomes the message's optional error.
 */
#include "tui/handoff_commands.h"

#include <filesystem>

#include "platform/files.h"
#include "tui/clipboard_command.h"
#include "tui/messages.h"

namespace tui {

namespace {

base::Status writeNewFile(const std::string& path, const std::string& name, std::string_view text) {
  // CreateExclusive needs the directory, so the missing parents come first.
  if (base::Status made =
          platform::CreateDirectories(std::filesystem::path(path).parent_path().string());
      !made) {
    return made.error();
  }
  // Creating the file and checking for an existing one are a single step, so two saves to one path
  // cannot both succeed.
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
  // Closing can fail too, and that counts as a failed save.
  return file->Close();
}

}  // namespace

term::Cmd copyHandoffCmd(std::string text, platform::ClipboardEnv env) {
  return copyToClipboardCmd(std::move(text), std::move(env), [](std::optional<base::Error> error) {
    return term::App(HandoffCopiedMsg{std::move(error)});
  });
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
