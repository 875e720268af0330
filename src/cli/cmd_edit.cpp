#include <fmt/format.h>

#include <charconv>
#include <optional>

#include "base/strings.h"
#include "cli/body_input.h"
#include "cli/handlers.h"
#include "cli/output.h"
#include "cli/runtime.h"
#include "session/active.h"
#include "session/corrections.h"
#include "session/numbering.h"

namespace cli {

namespace {

// The event number: an optional sign and decimal digits naming a number above 0; nullopt for
// anything else, a number too large for 64 bits included.
std::optional<int64_t> ParseEventIndex(std::string_view text) {
  // from_chars reads a leading "-" itself but not a "+".
  const std::string_view digits = text.starts_with('+') ? text.substr(1) : text;
  int64_t number = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  if (ec != std::errc() || end != digits.data() + digits.size() || number <= 0) {
    return std::nullopt;
  }
  return number;
}

// What one run of `edit` changes: the session it appends to and the event it corrects.
struct EditTarget {
  session::SessionRecord active;
  session::SessionEvent event;
};

// The active session and its editable event numbered number. Fails with the repository and
// store errors unchanged, the out-of-range message, or when the event has no text: a correction
// names its event by its text, so one for an empty event would be appended and never apply.
base::Result<EditTarget> FindTarget(const session::Store& store, int64_t number) {
  base::Result<session::SessionRecord> active = session::FindActiveSession(&store);
  if (!active) {
    return active.error();
  }
  base::Result<std::string> body = store.ReadSessionBody(active->ID);
  if (!body) {
    return body.error();
  }
  const std::vector<session::SessionEvent> events = session::ParseSessionEvents(*body);
  const session::EditableEvents editable(events);
  const std::optional<size_t> index = editable.IndexOf(number);
  if (!index) {
    return base::Error(fmt::format("event index {} out of range (session has {} editable events)",
                                   number, editable.Count()));
  }
  if (events[*index].Body.empty()) {
    return base::Error(
        fmt::format("event {} has an empty body and cannot be edited or deleted", number));
  }
  return EditTarget{std::move(*active), events[*index]};
}

// The confirmation of an edit or deletion: the action with the correction body's preview, then
// the session and branch lines.
std::string renderCLICorrectedEvent(const Palette& palette, std::string_view action,
                                    std::string_view correction, const session::Store& store,
                                    const session::SessionRecord& active) {
  return renderCLISessionConfirmation(palette, action, correction, false,
                                      sessionTitle(&store, active.ID), active.ID, active.Branch,
                                      false);
}

std::string renderCLIEditedEvent(const Palette& palette, int64_t number,
                                 std::string_view correction, const session::Store& store,
                                 const session::SessionRecord& active) {
  return renderCLICorrectedEvent(palette, fmt::format("Edited event {}", number), correction, store,
                                 active);
}

std::string renderCLIDeletedEvent(const Palette& palette, int64_t number,
                                  std::string_view correction, const session::Store& store,
                                  const session::SessionRecord& active) {
  return renderCLICorrectedEvent(palette, fmt::format("Deleted event {}", number), correction,
                                 store, active);
}

}  // namespace

base::Status RunEdit(const Invocation& invocation, Env& env) {
  const std::vector<std::string>& args = invocation.args();
  if (args.empty()) {
    return base::Error("event index is required");
  }
  const std::optional<int64_t> number = ParseEventIndex(args[0]);
  if (!number) {
    return base::Error("event index must be a positive integer");
  }
  if (base::Status flags = checkMessageOrFile(invocation, "edit"); !flags) {
    return flags;
  }
  base::Result<Repository> repo = OpenRepository(env);
  if (!repo) {
    return repo.error();
  }
  base::Result<EditTarget> target = FindTarget(repo->store, *number);
  if (!target) {
    return target.error();
  }
  const Palette palette(env.out_profile);

  if (invocation.Bool("delete")) {
    const std::string correction = session::FormatEditBody("delete", "", target->event);
    if (base::Status appended =
            session::AppendEventToActiveSession(&repo->store, "Edit", correction);
        !appended) {
      return appended.error();
    }
    return WriteOut(
        env, renderCLIDeletedEvent(palette, *number, correction, repo->store, target->active));
  }

  const std::vector<std::string> words(args.begin() + 1, args.end());
  const std::string words_text(base::TrimSpace(joinWords(words)));
  const std::string body_kind = "edit " + target->event.Type;
  // resolveBody never yields blank text (an editor file left empty is its error), so the update
  // always carries the new text without which its correction would read back as nothing.
  base::Result<std::string> new_body =
      resolveBodyOrFile(env, invocation, {words_text}, body_kind, "edit");
  if (!new_body) {
    return new_body.error();
  }
  const std::string correction = session::FormatEditBody("update", *new_body, target->event);
  if (base::Status appended = session::AppendEventToActiveSession(&repo->store, "Edit", correction);
      !appended) {
    return appended.error();
  }
  return WriteOut(env,
                  renderCLIEditedEvent(palette, *number, correction, repo->store, target->active));
}

}  // namespace cli
