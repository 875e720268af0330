#pragma once

// Commands: work a model asks the runtime to do off the update loop, each reporting back with at
// most one message.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "term/msg.h"

namespace term {

// A command, or none (default-constructed). Cheap to copy: commands share their description.
class Cmd {
 public:
  // Runs on a worker thread; its message (if any) is delivered to the model afterwards. It must
  // capture copies of what it needs: the model may change while it runs.
  using Func = std::function<std::optional<Msg>()>;
  // Builds a timer's message on the update loop from the time the timer fired.
  using MakeMsg = std::function<Msg(TimePoint)>;

  struct Timer {
    Duration delay;
    MakeMsg make;
  };
  struct Group {
    std::vector<Cmd> cmds;
    bool in_order = false;  // a sequence rather than a batch
  };
  // What the command is: work for a worker, a message delivered at once, a group or a timer.
  using Node = std::variant<Func, Msg, Group, Timer>;

  Cmd() = default;
  // A command running f on a worker thread; f returns a Msg, a std::optional<Msg> (nullopt for
  // no message), or anything a Msg can be built from.
  template <typename F, typename = std::enable_if_t<std::is_invocable_v<F&> &&
                                                    !std::is_same_v<std::decay_t<F>, Cmd>>>
  Cmd(F f)  // NOLINT: implicit, so a lambda can be returned where a Cmd is expected
      : node_(std::make_shared<const Node>(Func(std::move(f)))) {}

  explicit operator bool() const { return node_ != nullptr; }
  // The description, or nullptr for no command.
  const Node* node() const { return node_.get(); }

  static Cmd FromNode(Node node) { return Cmd(std::make_shared<const Node>(std::move(node))); }

 private:
  explicit Cmd(std::shared_ptr<const Node> node) : node_(std::move(node)) {}
  std::shared_ptr<const Node> node_;
};

// Runs the commands concurrently; their messages arrive in whatever order they finish. Empty
// commands are dropped; none left gives no command, one gives that command.
Cmd Batch(std::vector<Cmd> cmds);

// Runs the commands one after another: each starts only once the message of the one before has
// been delivered (a batch inside counts as done when all of its commands are).
Cmd Sequence(std::vector<Cmd> cmds);

// A one-shot timer: after delay, make(the time it fired) is delivered. make runs on the update
// loop and must be cheap.
Cmd Tick(Duration delay, Cmd::MakeMsg make);

// Delivers msg at once, without a worker thread.
Cmd Deliver(Msg msg);

// Ends the program after the messages already delivered.
Cmd Quit();

// Clears the screen and repaints the next frame whole.
Cmd ClearScreen();

// Writes bytes to the terminal as they are, after the next frame: sequences meant for the
// terminal rather than the screen, such as an OSC 52 clipboard write.
Cmd Passthrough(std::string bytes);

}  // namespace term
