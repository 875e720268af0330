#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"

namespace cli {

// Where a command writes: a file descriptor (the process's standard output or error), written at
// once with no buffer to flush, or a string that collects the text (tests). The process never
// starts the C++ stream library for its three standard streams: that costs every run time and
// fresh memory and gives nothing these two operations need.
class OutputStream {
 public:
  // Collects what is written; text() returns it.
  OutputStream() = default;
  explicit OutputStream(int fd) : fd_(fd) {}

  // Writes all of text, going on after short writes and interrupted calls; the system's error,
  // with its errno as code, when it cannot.
  base::Status Write(std::string_view text);
  const std::string& text() const { return text_; }

 private:
  std::optional<int> fd_;
  std::string text_;
};

// What a command reads: a file descriptor (the process's standard input) read through a buffer,
// or a fixed text (tests).
class InputStream {
 public:
  explicit InputStream(int fd) : fd_(fd) {}
  explicit InputStream(std::string text = {}) : buffer_(std::move(text)), ended_(true) {}

  // Everything not yet read.
  base::Result<std::string> ReadAll();
  // The next byte; nothing at the end of the input.
  base::Result<std::optional<char>> Get();

 private:
  // Reads more into the buffer unless the input has ended; false at its end.
  base::Result<bool> Fill();

  std::optional<int> fd_;
  std::string buffer_;
  size_t next_ = 0;
  bool ended_ = false;
};

}  // namespace cli
