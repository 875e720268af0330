/*
 * Output goes straight to a descriptor, or into a string when there is none. Input passes through
 * one buffer: Fill appends a chunk, and Get and ReadAll consume from next_ onwards, so their calls
 * can be mixed without losing bytes.
 */
#include "cli/streams.h"

#include "platform/files.h"

namespace cli {

base::Status OutputStream::Write(std::string_view text) {
  if (!fd_) {
    text_ += text;
    return {};
  }
  return platform::WriteToDescriptor(*fd_, text);
}

base::Result<bool> InputStream::Fill() {
  constexpr size_t kChunk = 4096;
  // A text-backed stream starts out ended, so its empty fd_ is never dereferenced below.
  if (ended_) {
    return false;
  }
  buffer_.erase(0, next_);
  next_ = 0;
  const size_t had = buffer_.size();
  buffer_.resize(had + kChunk);
  base::Result<size_t> got = platform::ReadFromDescriptor(*fd_, buffer_.data() + had, kChunk);
  // Cuts the unfilled tail; after a failed read the earlier unread bytes remain.
  buffer_.resize(had + (got ? *got : 0));
  if (!got) {
    return got.error();
  }
  ended_ = *got == 0;
  return !ended_;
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
  for (base::Result<bool> more = Fill(); !more || *more; more = Fill()) {
    if (!more) {
      return more.error();
    }
  }
  std::string rest = buffer_.substr(next_);
  next_ = buffer_.size();
  return rest;
}

}  // namespace cli
