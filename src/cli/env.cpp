#include "cli/env.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "platform/dirs.h"

namespace cli {

Env NewProcessEnv() {
  std::error_code ec;
  const std::filesystem::path cwd = std::filesystem::current_path(ec);
  style::EnvLookup lookup = [](std::string_view name) {
    return platform::GetEnv(std::string(name).c_str());
  };
  const style::ColorProfile out_profile = style::DetectProfile(platform::IsTerminal(1), lookup);
  const style::ColorProfile err_profile = style::DetectProfile(platform::IsTerminal(2), lookup);
  Env env(std::cout, std::cerr, std::cin);
  env.getenv = std::move(lookup);
  env.cwd = ec ? std::string() : cwd.string();
  env.out_profile = out_profile;
  env.err_profile = err_profile;
  return env;
}

base::Status WriteOut(Env& env, std::string_view text) {
  // errno is the only trace of why a stream failed; clear it so a stale value is not reported.
  errno = 0;
  env.out << text;
  env.out.flush();
  if (env.out) {
    return {};
  }
  const int saved = errno;
  if (saved == 0) {
    return base::Error("write output: the output stream failed");
  }
  base::Error failure = base::Error::FromCode(std::string("write output: ") + std::strerror(saved),
                                              std::error_code(saved, std::generic_category()));
  if (saved == EPIPE) {
    return base::Error::WithPayload(failure.message(), OutputClosed{}, {failure});
  }
  return failure;
}

}  // namespace cli
