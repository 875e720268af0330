#pragma once

// The model–update–view loop: one thread owns the model and hands it one message at a time;
// commands run elsewhere and report back through a locked queue.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "term/cmd.h"
#include "term/msg.h"

namespace term {

// An application: its state, how a message changes it, and how it looks.
class Model {
 public:
  virtual ~Model() = default;
  // The command to run when the program starts; none by default.
  virtual Cmd Init() { return Cmd(); }
  // Applies msg to the model; returns the command to run next, or none.
  virtual Cmd Update(const Msg& msg) = 0;
  // The whole screen: lines separated by "\n", escape sequences allowed.
  virtual std::string View() const = 0;
};

// Drives a Model. Not thread-safe except for Send: everything else belongs to the thread that
// owns the model. A test steps it one message at a time; Run (run.h) drives it on a terminal.
class Program {
 public:
  // now is the clock timers are measured against; tests pass a fake one.
  explicit Program(Model& model, std::function<TimePoint()> now = &Clock::now);
  // Waits for the commands still running on workers; their messages are dropped.
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Runs the model's Init command.
  void Start();

  // Queues msg for the model. Safe from any thread.
  void Send(Msg msg);

  // Delivers one message: the oldest queued one, after timers due by now() have joined the end
  // of the queue in the order they fall due. When nothing is ready, waits up to wait (real
  // time) for a worker's message. Returns whether a message was delivered; false once quitting.
  bool Step(Duration wait = Duration::zero());

  // Delivers every queued message and every timer due by now(), without waiting, until the
  // queue is empty or the program quits. Returns how many messages were delivered.
  int DeliverReady();

  // When the earliest pending timer falls due, if any.
  std::optional<TimePoint> NextTimer() const;

  // Whether a Quit command's message has been delivered.
  bool quitting() const { return quitting_; }

  // Whether a ClearScreen message was delivered since the last call; clears the flag.
  bool TakeClearScreen();

  // The bytes of Passthrough commands delivered since the last call, in order; clears them.
  std::string TakePassthrough();

  // hook is called, from whatever thread queued a message, after each Send or worker result,
  // so that a loop blocked on other input wakes up. It runs under the queue's lock and must be
  // quick (a write to a pipe). nullptr removes it.
  void SetWakeHook(std::function<void()> hook);

 private:
  struct Entry {
    std::optional<Msg> msg;  // nullopt: a command that finished without a message
    std::function<void()> done;
  };
  struct Timer {
    Cmd::MakeMsg make;
    std::function<void()> done;
  };
  struct Queue;

  void Exec(const Cmd& cmd, std::function<void()> done);
  void ExecSequence(const Cmd& sequence, size_t index, std::function<void()> done);
  void QueueDueTimers();
  // Applies one entry; returns whether it carried a message.
  bool Handle(Entry entry);

  Model& model_;
  std::function<TimePoint()> now_;
  std::shared_ptr<Queue> queue_;
  std::multimap<TimePoint, Timer> timers_;
  bool quitting_ = false;
  bool clear_requested_ = false;
  std::string passthrough_;
};

}  // namespace term
