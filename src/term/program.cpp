#include "term/program.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

namespace term {

// The one piece of state shared with worker threads. Workers hold it by shared_ptr: the last
// one lets go of it after the Program, which waited for it to finish, is gone.
struct Program::Queue {
  std::mutex mutex;
  std::condition_variable ready;
  std::condition_variable idle;  // the last running worker finished
  std::deque<Entry> entries;
  std::function<void()> wake;
  size_t running = 0;  // workers started and not yet finished
  bool closed = false;

  void Push(Entry entry) {
    std::lock_guard<std::mutex> lock(mutex);
    PushLocked(std::move(entry));
  }

  // A worker's result; the worker counts as finished once it is queued (or dropped).
  void Finish(Entry entry) {
    std::lock_guard<std::mutex> lock(mutex);
    PushLocked(std::move(entry));
    if (--running == 0) {
      idle.notify_all();
    }
  }

  void PushLocked(Entry entry) {
    if (closed) {
      return;
    }
    entries.push_back(std::move(entry));
    ready.notify_one();
    // Called under the lock so that a hook removed by SetWakeHook(nullptr) is never called
    // afterwards with a descriptor its owner has closed.
    if (wake) {
      wake();
    }
  }

  // The oldest entry; with `until`, waits up to then (real time) for one to arrive.
  std::optional<Entry> Pop(std::optional<Clock::time_point> until) {
    std::unique_lock<std::mutex> lock(mutex);
    if (until) {
      ready.wait_until(lock, *until, [this] { return !entries.empty(); });
    }
    if (entries.empty()) {
      return std::nullopt;
    }
    Entry entry = std::move(entries.front());
    entries.pop_front();
    return entry;
  }
};

Program::Program(Model& model, std::function<TimePoint()> now)
    : model_(model), now_(std::move(now)), queue_(std::make_shared<Queue>()) {}

Program::~Program() {
  std::unique_lock<std::mutex> lock(queue_->mutex);
  queue_->closed = true;
  queue_->entries.clear();
  queue_->wake = nullptr;
  // A command still running may be using the process's globals, which exit() destroys soon
  // after a quit: no worker may outlive the program that started it.
  queue_->idle.wait(lock, [this] { return queue_->running == 0; });
}

void Program::Start() {
  Exec(model_.Init(), nullptr);
}

void Program::Send(Msg msg) {
  queue_->Push(Entry{std::move(msg), nullptr});
}

void Program::SetWakeHook(std::function<void()> hook) {
  std::lock_guard<std::mutex> lock(queue_->mutex);
  queue_->wake = std::move(hook);
}

std::string Program::TakePassthrough() {
  return std::exchange(passthrough_, std::string());
}

bool Program::TakeClearScreen() {
  const bool requested = clear_requested_;
  clear_requested_ = false;
  return requested;
}

std::optional<TimePoint> Program::NextTimer() const {
  if (timers_.empty()) {
    return std::nullopt;
  }
  return timers_.begin()->first;
}

bool Program::Step(Duration wait) {
  if (quitting_) {
    return false;
  }
  QueueDueTimers();
  const Clock::time_point until = Clock::now() + wait;
  // Entries without a message (a command that produced none) are applied and skipped, so one
  // Step always stands for one message the model saw.
  while (std::optional<Entry> entry = queue_->Pop(until)) {
    if (Handle(std::move(*entry))) {
      return true;
    }
  }
  return false;
}

int Program::DeliverReady() {
  int delivered = 0;
  QueueDueTimers();
  while (!quitting_) {
    std::optional<Entry> entry = queue_->Pop(std::nullopt);
    if (!entry) {
      break;
    }
    delivered += Handle(std::move(*entry)) ? 1 : 0;
  }
  return delivered;
}

void Program::QueueDueTimers() {
  const TimePoint now = now_();
  while (!timers_.empty() && timers_.begin()->first <= now) {
    Timer timer = std::move(timers_.begin()->second);
    timers_.erase(timers_.begin());
    queue_->Push(Entry{timer.make(now), std::move(timer.done)});
  }
}

bool Program::Handle(Entry entry) {
  if (!entry.msg) {
    if (entry.done) {
      entry.done();
    }
    return false;
  }
  const Msg& msg = *entry.msg;
  if (std::holds_alternative<QuitMsg>(msg)) {
    // Nothing after a quit runs, not even the rest of a sequence.
    quitting_ = true;
    return true;
  }
  if (std::holds_alternative<ClearScreenMsg>(msg)) {
    clear_requested_ = true;
  } else if (const auto* passthrough = std::get_if<PassthroughMsg>(&msg)) {
    passthrough_ += passthrough->bytes;
  } else {
    Exec(model_.Update(msg), nullptr);
  }
  if (entry.done) {
    entry.done();
  }
  return true;
}

void Program::Exec(const Cmd& cmd, std::function<void()> done) {
  const Cmd::Node* node = cmd.node();
  if (node == nullptr) {
    if (done) {
      done();
    }
    return;
  }
  if (const auto* func = std::get_if<Cmd::Func>(node)) {
    // One detached thread per command: commands are few (user actions, timers' follow-ups) and
    // may block on disk or child processes, so a fixed pool could starve.
    {
      std::lock_guard<std::mutex> lock(queue_->mutex);
      ++queue_->running;
    }
    try {
      std::thread([queue = queue_, func = *func, done = std::move(done)]() mutable {
        std::optional<Msg> msg = func();
        // What the command holds is let go while it still counts as running.
        func = nullptr;
        queue->Finish(Entry{std::move(msg), std::move(done)});
      }).detach();
    } catch (...) {
      // No worker started: none must be waited for.
      std::lock_guard<std::mutex> lock(queue_->mutex);
      --queue_->running;
      throw;
    }
  } else if (const auto* msg = std::get_if<Msg>(node)) {
    queue_->Push(Entry{*msg, std::move(done)});
  } else if (const auto* timer = std::get_if<Cmd::Timer>(node)) {
    timers_.emplace(now_() + timer->delay, Timer{timer->make, std::move(done)});
  } else if (const auto* group = std::get_if<Cmd::Group>(node)) {
    if (group->in_order) {
      ExecSequence(cmd, 0, std::move(done));
      return;
    }
    // A batch is done when every one of its commands is; continuations run on this thread
    // only, so a plain shared counter suffices.
    auto remaining = std::make_shared<size_t>(group->cmds.size());
    for (const Cmd& child : group->cmds) {
      std::function<void()> child_done;
      if (done) {
        child_done = [remaining, done] {
          if (--*remaining == 0) {
            done();
          }
        };
      }
      Exec(child, std::move(child_done));
    }
  }
}

void Program::ExecSequence(const Cmd& sequence, size_t index, std::function<void()> done) {
  const auto& cmds = std::get<Cmd::Group>(*sequence.node()).cmds;
  if (index == cmds.size()) {
    if (done) {
      done();
    }
    return;
  }
  Exec(cmds[index], [this, sequence, index, done = std::move(done)] {
    ExecSequence(sequence, index + 1, done);
  });
}

}  // namespace term
