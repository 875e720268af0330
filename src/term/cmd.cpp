/*
 * Builds commands as plain descriptions and runs nothing itself. Batch and Sequence differ only in
 * the order flag, and the fixed actions are messages passed through Deliver.
 */
#include "term/cmd.h"

namespace term {

namespace {

Cmd Group(std::vector<Cmd> cmds, bool in_order) {
  std::vector<Cmd> kept;
  for (Cmd& cmd : cmds) {
    // Dropping empty commands before counting lets {none, a} come back as plain a, with no group
    // around it.
    if (cmd) {
      kept.push_back(std::move(cmd));
    }
  }
  if (kept.empty()) {
    return Cmd();
  }
  if (kept.size() == 1) {
    return kept.front();
  }
  return Cmd::FromNode(Cmd::Group{std::move(kept), in_order});
}

}  // namespace

Cmd Batch(std::vector<Cmd> cmds) {
  return Group(std::move(cmds), false);
}

Cmd Sequence(std::vector<Cmd> cmds) {
  return Group(std::move(cmds), true);
}

Cmd Tick(Duration delay, Cmd::MakeMsg make) {
  return Cmd::FromNode(Cmd::Timer{delay, std::move(make)});
}

Cmd Deliver(Msg msg) {
  return Cmd::FromNode(std::move(msg));
}

Cmd Quit() {
  return Deliver(QuitMsg{});
}

Cmd ClearScreen() {
  return Deliver(ClearScreenMsg{});
}

Cmd Passthrough(std::string bytes) {
  return Deliver(PassthroughMsg{std::move(bytes)});
}

}  // namespace term
