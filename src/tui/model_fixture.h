#pragma once

// Shared by the UI tests: a model on a real repository and session store with clocks the test
// sets, and helpers to feed it messages and read its screen as plain text.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "base/strings.h"
#include "base/time.h"
#include "config/config.h"
#include "session/events.h"
#include "session/store.h"
#include "term/cmd.h"
#include "term/msg.h"
#include "testing/temp_repo.h"
#include "tui/model.h"
#include "tui/session_commands.h"

namespace tui {

inline base::TimePoint At(std::string_view rfc3339) {
  return base::ParseRFC3339(rfc3339).value();
}

// A key press as the runtime names it; one-character names carry their character.
inline term::Msg Key(const std::string& name) {
  return term::KeyMsg{name, name.size() == 1 ? name : std::string(), false, false};
}

inline term::Msg Wheel(term::MouseButton button) {
  term::MouseMsg mouse;
  mouse.button = button;
  return mouse;
}

// The message a command delivers at once, if it is one.
inline const term::Msg* DeliveredMsg(const term::Cmd& cmd) {
  return cmd ? std::get_if<term::Msg>(cmd.node()) : nullptr;
}

inline bool IsQuit(const term::Cmd& cmd) {
  const term::Msg* msg = DeliveredMsg(cmd);
  return msg != nullptr && std::holds_alternative<term::QuitMsg>(*msg);
}

inline bool IsClearScreen(const term::Cmd& cmd) {
  const term::Msg* msg = DeliveredMsg(cmd);
  return msg != nullptr && std::holds_alternative<term::ClearScreenMsg>(*msg);
}

// Whether cmd clears the screen, alone or among the commands of a batch or sequence.
inline bool ClearsScreen(const term::Cmd& cmd) {
  if (const auto* group = cmd ? std::get_if<term::Cmd::Group>(cmd.node()) : nullptr) {
    return std::any_of(group->cmds.begin(), group->cmds.end(), ClearsScreen);
  }
  return IsClearScreen(cmd);
}

inline bool IsTimer(const term::Cmd& cmd) {
  return cmd && std::holds_alternative<term::Cmd::Timer>(*cmd.node());
}

// What a command of one step produces: the work function run here, or the message delivered at
// once. nullopt for no command, timers and groups.
inline std::optional<term::Msg> RunNow(const term::Cmd& cmd) {
  if (!cmd) {
    return std::nullopt;
  }
  if (const auto* func = std::get_if<term::Cmd::Func>(cmd.node())) {
    return (*func)();
  }
  if (const term::Msg* msg = DeliveredMsg(cmd)) {
    return *msg;
  }
  return std::nullopt;
}

// Delivers to m what cmd produces, as the runtime would but at once: a worker's result or a
// message, every command of a batch or sequence in order, and everything that follows from each
// delivery. Timers, quitting and clearing the screen are left out.
inline void RunThrough(Model& m, const term::Cmd& cmd) {
  if (!cmd) {
    return;
  }
  if (const auto* group = std::get_if<term::Cmd::Group>(cmd.node())) {
    for (const term::Cmd& part : group->cmds) {
      RunThrough(m, part);
    }
    return;
  }
  std::optional<term::Msg> msg = RunNow(cmd);
  if (!msg || std::holds_alternative<term::QuitMsg>(*msg) ||
      std::holds_alternative<term::ClearScreenMsg>(*msg) ||
      std::holds_alternative<term::PassthroughMsg>(*msg)) {
    return;
  }
  RunThrough(m, m.Update(*msg));
}

// The screen's rows with trailing blanks removed.
inline std::vector<std::string> ScreenLines(const std::string& screen) {
  std::vector<std::string> lines;
  for (std::string_view line : base::Split(screen, "\n")) {
    while (!line.empty() && line.back() == ' ') {
      line.remove_suffix(1);
    }
    lines.emplace_back(line);
  }
  return lines;
}

// The session the journal helpers show: started 09:05:59 on main by Ada.
inline std::shared_ptr<const session::SessionRecord> TestSession(bool closed = false) {
  auto record = std::make_shared<session::SessionRecord>();
  record->ID = "2025-03-14T090559Z";
  record->Author = "Ada Lovelace";
  record->Email = "ada@example.com";
  record->Started = At("2025-03-14T09:05:59Z");
  record->Branch = "main";
  record->Status = "active";
  record->Closed = closed;
  return record;
}

// A model without a store, width x height cells, its wall clock at 11:35 on the session's day.
inline Model PlainModel(int width, int height) {
  Model model;
  model.shared().wallClock = [] { return At("2025-03-14T11:35:00Z"); };
  model.Update(term::WindowSizeMsg{width, height});
  return model;
}

// Sets the transient messages as commands would and lays the screen out again.
inline void SetMessages(Model& model, std::string error, std::string notice,
                        std::string info = {}) {
  model.shared().ErrorMessage = std::move(error);
  model.shared().HandoffMsg = std::move(notice);
  model.shared().NoSessionMsg = std::move(info);
  model.relayout();
}

// Shows the session of TestSession with the events of a session body (headings and texts).
inline void ShowJournal(Model& model, std::string_view body, bool closed = false) {
  std::vector<session::SessionEvent> events = session::ParseSessionEvents(body);
  std::string title = startEventTitle(events);
  model.Update(
      term::App(ActiveSessionLoadedMsg{TestSession(closed), std::move(events), std::move(title)}));
}

class ModelFixture : public ::testing::Test {
 protected:
  ModelFixture() : store_(session::New(repo_.root(), [this] { return store_now_; }).value()) {}

  // A model of the given size on the fixture's store, drawing without colour.
  Model MakeModel(int width, int height, config::Config config = config::Default()) {
    ModelOptions options;
    options.wall = [this] { return wall_now_; };
    options.steady = [this] { return steady_now_; };
    Model model = NewModelWithConfig(store_, repo_.root(), std::move(config), options);
    model.Update(term::WindowSizeMsg{width, height});
    return model;
  }

  // Writes a session started at started with message, then one event per (type, body) pair.
  std::string WriteSession(const std::string& id, std::string_view started,
                           std::string_view message,
                           const std::vector<std::pair<std::string, std::string>>& events = {}) {
    const session::Session record{id,          "Ada Lovelace", "ada@example.com",
                                  At(started), "main",         "active"};
    EXPECT_TRUE(store_.WriteSession(record, message).has_value());
    for (const auto& [type, body] : events) {
      EXPECT_TRUE(store_.AppendEvent(id, type, body).has_value());
    }
    return id;
  }

  // Loads the session into the model as the start-up load would.
  void Load(Model& model, const std::string& id) {
    auto record = store_.GetSession(id);
    ASSERT_TRUE(record.has_value()) << record.error().message();
    auto msg = RunNow(loadSessionCmd(std::make_shared<const session::Store>(store_),
                                     std::make_shared<const session::SessionRecord>(*record)));
    ASSERT_TRUE(msg.has_value());
    model.Update(*msg);
  }

  testsupport::TempRepo repo_;
  base::TimePoint store_now_ = At("2025-03-14T09:07:00Z");
  base::TimePoint wall_now_ = At("2025-03-14T11:35:00Z");
  term::TimePoint steady_now_ = term::TimePoint(std::chrono::hours(1));
  session::Store store_;
};

}  // namespace tui
