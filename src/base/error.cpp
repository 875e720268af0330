/*
 * Builds error records and searches the trees they form. A record is filled while still private,
 * then shared as const, so copies can point at it without locks. Causes exist before the error
 * that holds them, so the recursive searches cannot meet a cycle.
 */
#include "base/error.h"

namespace base {

Error::Error(std::string message) {
  auto data = std::make_shared<Data>();
  data->message = std::move(message);
  data_ = std::move(data);
}

Error Error::WithCauses(std::string message, std::vector<Error> causes) {
  auto data = std::make_shared<Data>();
  data->message = std::move(message);
  data->causes = std::move(causes);
  return Error(std::move(data));
}

Error Error::FromCode(std::string message, std::error_code code) {
  auto data = std::make_shared<Data>();
  data->message = std::move(message);
  data->code = code;
  return Error(std::move(data));
}

Error Wrap(const Error& cause, std::string_view op) {
  std::string message(op);
  message += ": ";
  message += cause.message();
  return Error::WithCauses(std::move(message), {cause});
}

bool Is(const Error& err, const Error& sentinel) {
  // Compares the record and not the text, so two errors built separately from the same message do
  // not match.
  if (err.SameAs(sentinel)) {
    return true;
  }
  for (const Error& cause : err.causes()) {
    if (Is(cause, sentinel)) {
      return true;
    }
  }
  return false;
}

bool HasCode(const Error& err, std::errc code) {
  // The comparison goes through the standard error conditions, so a system code matches its
  // portable equivalent. An error made without a code holds zero and matches no errc value.
  if (err.code() == code) {
    return true;
  }
  for (const Error& cause : err.causes()) {
    if (HasCode(cause, code)) {
      return true;
    }
  }
  return false;
}

}  // namespace base
