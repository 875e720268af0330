/*
 * Builds a command that writes text to the clipboard and then passes the outcome, an error or
 * nothing, to the caller's report function.
 */
#include "tui/clipboard_command.h"

#include <memory>
#include <utility>

namespace tui {

term::Cmd copyToClipboardCmd(std::string text, platform::ClipboardEnv env,
                             std::function<term::Msg(std::optional<base::Error>)> report) {
  // The write's failure is kept for the report that follows it in the sequence.
  auto failure = std::make_shared<std::optional<base::Error>>();
  term::Cmd write = [text = std::move(text), env = std::move(env),
                     failure]() -> std::optional<term::Msg> {
    base::Result<platform::ClipboardWrite> written = platform::WriteClipboard(text, env);
    if (!written) {
      *failure = written.error();
      return std::nullopt;
    }
    // A non-empty osc52 still has to reach the terminal, so it leaves as a message.
    if (!written->osc52.empty()) {
      return term::PassthroughMsg{written->osc52};
    }
    return std::nullopt;
  };
  term::Cmd reported = [failure, report = std::move(report)]() -> std::optional<term::Msg> {
    return report(*failure);
  };
  // The order matters: the report reads the failure that the write stores.
  return term::Sequence({std::move(write), std::move(reported)});
}

}  // namespace tui
