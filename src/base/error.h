#pragma once

#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <typeinfo>
#include <vector>

namespace base {

// An immutable error value: a full message, zero or more reachable causes, an optional system
// error code and an optional typed payload. Copies share one immutable record, so an Error is
// cheap to copy and safe to hand to another thread. Identity (for sentinels) is the record.
class Error {
 public:
  // A plain error with the given message.
  explicit Error(std::string message);

  // The full message, causes included where the message was built from them.
  const std::string& message() const { return data_->message; }
  // Causes kept reachable for Is/As/HasCode, in order.
  const std::vector<Error>& causes() const { return data_->causes; }
  const std::error_code& code() const { return data_->code; }
  const std::any& payload() const { return data_->payload; }

  // The message "cause_text" is given whole; the causes stay reachable.
  static Error WithCauses(std::string message, std::vector<Error> causes);
  // An error carrying a system error code, as from a failed system call.
  static Error FromCode(std::string message, std::error_code code);
  // An error carrying a typed payload that As<T> finds anywhere in a chain, and optional causes
  // that stay reachable.
  template <typename T>
  static Error WithPayload(std::string message, T payload, std::vector<Error> causes = {}) {
    auto data = std::make_shared<Data>();
    data->message = std::move(message);
    data->payload = std::move(payload);
    data->causes = std::move(causes);
    return Error(std::move(data));
  }

  bool SameAs(const Error& other) const { return data_ == other.data_; }

 private:
  struct Data {
    std::string message;
    std::vector<Error> causes;
    std::error_code code;
    std::any payload;
  };
  explicit Error(std::shared_ptr<const Data> data) : data_(std::move(data)) {}

  std::shared_ptr<const Data> data_;
};

// "op: " + the cause's message, with the cause reachable.
Error Wrap(const Error& cause, std::string_view op);

// True when err or any error reachable from it is the sentinel itself.
bool Is(const Error& err, const Error& sentinel);

// True when err or any reachable cause carries the given system error code.
bool HasCode(const Error& err, std::errc code);

// The first payload of type T in err's chain (depth first), or nullptr.
template <typename T>
const T* As(const Error& err) {
  if (const T* found = std::any_cast<T>(&err.payload())) {
    return found;
  }
  for (const Error& cause : err.causes()) {
    if (const T* found = As<T>(cause)) {
      return found;
    }
  }
  return nullptr;
}

}  // namespace base
