// A small program on the terminal runtime for the pseudo-terminal tests: it shows on screen the
// last message of each kind that reached it. "q" quits, "x" throws an exception nobody catches,
// "w" runs a command on a worker, "c" clears the screen.

#include <cstdio>
#include <stdexcept>
#include <string>

#include "term/cmd.h"
#include "term/msg.h"
#include "term/run.h"

namespace {

struct TimerFired {};
struct WorkerDone {
  std::string text;
};

class EchoModel : public term::Model {
 public:
  term::Cmd Init() override {
    return term::Tick(std::chrono::milliseconds(10),
                      [](term::TimePoint) { return term::App(TimerFired{}); });
  }

  term::Cmd Update(const term::Msg& msg) override {
    if (const auto* key = term::MsgAs<term::KeyMsg>(msg)) {
      if (key->key == "q") {
        return term::Quit();
      }
      if (key->key == "x") {
        throw std::runtime_error("echo_app: x pressed");
      }
      if (key->paste) {
        paste_ = term::Describe(msg);
        return {};
      }
      key_ = term::Describe(msg);
      if (key->key == "w") {
        return [] { return term::App(WorkerDone{"done"}); };
      }
      if (key->key == "c") {
        return term::ClearScreen();
      }
    } else if (term::MsgAs<term::MouseMsg>(msg) != nullptr) {
      mouse_ = term::Describe(msg);
    } else if (term::MsgAs<term::WindowSizeMsg>(msg) != nullptr) {
      size_ = term::Describe(msg);
    } else if (term::MsgAs<TimerFired>(msg) != nullptr) {
      timer_ = "fired";
    } else if (const auto* done = term::MsgAs<WorkerDone>(msg)) {
      worker_ = done->text;
    }
    return {};
  }

  std::string View() const override {
    return "size: " + size_ + "\nkey: " + key_ + "\nmouse: " + mouse_ + "\npaste: " + paste_ +
           "\ntimer: " + timer_ + "\nworker: " + worker_ +
           // SGR 1 bold, 7 reverse, 38;2 / 48;2 24-bit foreground / background.
           "\n\x1b[1mbold\x1b[0m \x1b[7mreverse\x1b[0m \x1b[38;2;255;0;0;48;2;0;0;255mcolour"
           "\x1b[0m";
  }

 private:
  std::string size_;
  std::string key_;
  std::string mouse_;
  std::string paste_;
  std::string timer_ = "waiting";
  std::string worker_ = "idle";
};

}  // namespace

int main() {
  EchoModel model;
  if (const base::Status status = term::Run(model); !status) {
    std::fprintf(stderr, "echo_app: %s\n", status.error().message().c_str());
    return 1;
  }
  return 0;
}
