#include "cli/streams.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace cli {

namespace {

base::Error SystemError(int err) {
  return base::Error::FromCode(std::strerror(err), std::error_code(err, std::generic_category()));
}

}  // namespace

base::Status OutputStream::Write(std::string_view text) {
  if (!fd_) {
    text_ += text;
    return {};
  }
  while (!text.empty()) {
    const ssize_t written = ::write(*fd_, text.data(), text.size());
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (written <= 0) {
      return SystemError(written < 0 ? errno : EIO);
    }
    text.remove_prefix(static_cast<size_t>(written));
  }
  return {};
}

base::Result<bool> InputStream::Fill() {
  constexpr size_t kChunk = 4096;
  while (!ended_) {
    buffer_.erase(0, next_);
    next_ = 0;
    const size_t had = buffer_.size();
    buffer_.resize(had + kChunk);
    const ssize_t got = ::read(*fd_, buffer_.data() + had, kChunk);
    const int err = errno;
    buffer_.resize(had + static_cast<size_t>(got > 0 ? got : 0));
    if (got < 0 && err == EINTR) {
      continue;
    }
    if (got < 0) {
      return SystemError(err);
    }
    ended_ = got == 0;
    if (got > 0) {
      return true;
    }
  }
  return false;
}

base::Result<std::optional<char>> InputStream::Get() {
  if (next_ == buffer_.size()) {
    base::Result<bool> more = Fill();
    if (!more) {
      return more.error();
    }
    if (!*more) {
      return std::optional<char>();
    }
  }
  return std::optional<char>(buffer_[next_++]);
}

base::Result<std::string> InputStream::ReadAll() {
  while (true) {
    base::Result<bool> more = Fill();
    if (!more) {
      return more.error();
    }
    if (!*more) {
      break;
    }
  }
  std::string rest = buffer_.substr(next_);
  next_ = buffer_.size();
  return rest;
}

}  // namespace cli
