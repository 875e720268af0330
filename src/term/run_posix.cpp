#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "term/decoder.h"
#include "term/renderer.h"
#include "term/run.h"
#include "term/signals.h"

namespace term {

namespace {

base::Error SystemError(const std::string& what, int err) {
  const std::error_code code(err, std::generic_category());
  return base::Error::FromCode("term: " + what + ": " + code.message(), code);
}

// A pipe that wakes the loop's poll when a worker queues a message.
class WakePipe {
 public:
  WakePipe() {
    // Both ends are non-blocking: Drain's read must return once the pipe is empty, and a writer
    // must not hang when it is full. On failure both ends become -1, which ok() reports and the
    // destructor skips.
    if (::pipe2(fds_, O_NONBLOCK | O_CLOEXEC) != 0) {
      fds_[0] = fds_[1] = -1;
    }
  }
  ~WakePipe() {
    for (const int fd : fds_) {
      if (fd >= 0) {
        ::close(fd);
      }
    }
  }
  WakePipe(const WakePipe&) = delete;
  WakePipe& operator=(const WakePipe&) = delete;

  bool ok() const { return fds_[0] >= 0; }
  int read_fd() const { return fds_[0]; }
  int write_fd() const { return fds_[1]; }
  // The bytes carry no data, so any number of wake-ups collapse into one. A byte written after the
  // drain stays in the pipe and ends the next poll at once.
  void Drain() const {
    char buffer[256];
    while (::read(fds_[0], buffer, sizeof(buffer)) > 0) {
    }
  }

 private:
  int fds_[2];
};

// The poll timeout until the earliest deadline, rounded up so the loop does not spin through
// the last fraction of a millisecond; -1 (wait for input) without a deadline.
int TimeoutMs(std::optional<TimePoint> deadline, TimePoint now) {
  if (!deadline) {
    return -1;
  }
  if (*deadline <= now) {
    return 0;
  }
  const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*deadline - now);
  // The cap keeps the value within int. A timer further off than a minute just makes the loop
  // wake, find nothing due and wait again.
  return static_cast<int>(std::min<std::chrono::milliseconds::rep>(wait.count(), 60'000));
}

// An empty optional means no deadline. It compares less than any time, so a plain std::min would
// wrongly pick it.
std::optional<TimePoint> Earliest(std::optional<TimePoint> a, std::optional<TimePoint> b) {
  if (!a) {
    return b;
  }
  if (!b) {
    return a;
  }
  return std::min(*a, *b);
}

// Everything a running program owns, and the steps of its loop.
class Session {
 public:
  Session(Model& model, const RunOptions& options, Terminal& terminal, SignalHandlers& signals,
          WakePipe& wake)
      : model_(model),
        options_(options),
        terminal_(terminal),
        signals_(signals),
        wake_(wake),
        program_(model) {
    // The write's result is ignored because a full pipe is already readable and wakes poll anyway.
    program_.SetWakeHook([fd = wake.write_fd()] {
      const char byte = 1;
      (void)!::write(fd, &byte, 1);
    });
  }

  base::Status Loop() {
    // Gives the renderer its size before the first frame, and queues the size message before the
    // program starts.
    SendSize();
    program_.Start();
    bool dirty = true;
    TimePoint next_frame = Clock::now();
    while (true) {
      // DeliverReady stands on the left of the || so that it runs even when a frame is already
      // due; the other way round, short-circuiting would skip delivery.
      dirty = program_.DeliverReady() > 0 || dirty;
      if (program_.quitting()) {
        return {};
      }
      if (program_.TakeClearScreen()) {
        renderer_.Invalidate();
        dirty = true;
      }
      TimePoint now = Clock::now();
      // With the default interval, a change 5 ms after a frame is not drawn yet: next_frame
      // becomes the deadline, poll waits up to 12 ms (11.667 rounded up), and the frame then shows
      // everything delivered by that time.
      if (dirty && now >= next_frame) {
        if (base::Status status = terminal_.Write(renderer_.Render(model_.View())); !status) {
          return status;
        }
        dirty = false;
        next_frame = now + options_.frame_interval;
      }
      // After the frame, so the terminal takes these between whole screens.
      if (std::string passthrough = program_.TakePassthrough(); !passthrough.empty()) {
        if (base::Status status = terminal_.Write(passthrough); !status) {
          return status;
        }
      }
      std::optional<TimePoint> deadline = Earliest(program_.NextTimer(), decoder_.Deadline());
      if (dirty) {
        deadline = Earliest(deadline, next_frame);
      }
      pollfd fds[] = {
          {terminal_.in_fd(), POLLIN, 0}, {wake_.read_fd(), POLLIN, 0}, {signals_.fd(), POLLIN, 0}};
      // Interruption by a signal is not a failure: the pass goes on and Take below fetches the
      // event. Take runs on every pass, so the third descriptor's revents need no check.
      if (::poll(fds, 3, TimeoutMs(deadline, now)) < 0 && errno != EINTR) {
        return SystemError("poll", errno);
      }
      now = Clock::now();
      // Hang-ups and errors also go to ReadInput, whose read turns them into a status; left
      // unread, they would make poll return at once forever.
      if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
        if (base::Status status = ReadInput(now); !status) {
          return status;
        }
      }
      // Comes after the read, so bytes that have already arrived reach the decoder before it gives
      // up on an unfinished sequence.
      for (Msg& msg : decoder_.Expire(now)) {
        program_.Send(std::move(msg));
      }
      if ((fds[1].revents & POLLIN) != 0) {
        wake_.Drain();
      }
      for (const SignalEvent event : signals_.Take()) {
        if (base::Status status = HandleSignal(event); !status) {
          return status;
        }
        dirty = true;
      }
    }
  }

 private:
  // Reads once per pass; whatever exceeds the buffer keeps the descriptor readable for the next
  // poll. An interrupted or empty read counts as success with no messages.
  base::Status ReadInput(TimePoint now) {
    char buffer[4096];
    const ssize_t n = ::read(terminal_.in_fd(), buffer, sizeof(buffer));
    if (n == 0) {
      return base::Error("term: read terminal input: end of input");
    }
    if (n < 0) {
      return errno == EINTR || errno == EAGAIN ? base::Status()
                                               : SystemError("read terminal input", errno);
    }
    for (Msg& msg : decoder_.Feed(std::string_view(buffer, static_cast<size_t>(n)), now)) {
      program_.Send(std::move(msg));
    }
    return {};
  }

  // For a stop, the call spans the whole pause: execution resumes after StopProcess and goes
  // straight on to Reapply. A SIGCONT that ended the pause also arrives as its own kContinue event
  // and repeats the set-up and repaint.
  base::Status HandleSignal(SignalEvent event) {
    if (event == SignalEvent::kStop) {
      // Give the shell a normal terminal while stopped, then take it back.
      if (base::Status status = terminal_.Restore(); !status) {
        return status;
      }
      signals_.StopProcess();
    }
    if (event == SignalEvent::kStop || event == SignalEvent::kContinue) {
      if (base::Status status = terminal_.Reapply(); !status) {
        return status;
      }
      // Whatever the screen shows now is not our last frame.
      renderer_.Invalidate();
    }
    SendSize();
    return {};
  }

  // The size may also have changed while the process was stopped, hence after every signal.
  void SendSize() {
    // If the size cannot be read, the last known one stays in use. An unchanged size sends nothing
    // to the model.
    if (base::Result<WindowSizeMsg> size = terminal_.Size()) {
      if (*size != last_size_) {
        last_size_ = *size;
        renderer_.Resize(size->width, size->height);
        program_.Send(*size);
      }
    }
  }

  Model& model_;
  const RunOptions& options_;
  Terminal& terminal_;
  SignalHandlers& signals_;
  WakePipe& wake_;
  Program program_;
  Renderer renderer_;
  Decoder decoder_;
  WindowSizeMsg last_size_;
};

}  // namespace

base::Status Run(Model& model, const RunOptions& options) {
  base::Result<std::unique_ptr<SignalHandlers>> signals = SignalHandlers::Install();
  if (!signals) {
    return signals.error();
  }
  base::Result<std::unique_ptr<Terminal>> terminal =
      Terminal::Open(options.in_fd, options.out_fd, options.modes);
  if (!terminal) {
    return terminal.error();
  }
  WakePipe wake;
  if (!wake.ok()) {
    return SystemError("create wake pipe", errno);
  }
  base::Status status;
  base::Status restored;
  {
    // The session (and its Program, which unhooks the wake pipe) ends before the pipe closes.
    Session session(model, options, **terminal, **signals, wake);
    status = session.Loop();
    // The shell's terminal comes back before the Program waits for the commands still running.
    restored = (*terminal)->Restore();
  }
  return status ? restored : status;
}

}  // namespace term
