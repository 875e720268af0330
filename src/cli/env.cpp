/*
 * Assembles the environment a command runs in from the process's own streams, variables and
 * working directory, and turns a failed write into an error that tells a vanished pipe reader
 * apart from other failures.
 */
#include "cli/env.h"

#include <filesystem>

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
  // Env holds references to these streams, so they are static to outlive the returned value;
  // repeated calls share the same three.
  static OutputStream out(1);
  static OutputStream err(2);
  static InputStream in(0);
  Env env(out, err, in);
  env.getenv = std::move(lookup);
  env.cwd = ec ? std::string() : cwd.string();
  env.out_profile = out_profile;
  env.err_profile = err_profile;
  return env;
}

base::Status WriteOut(Env& env, std::string_view text) {
  base::Status written = env.out.Write(text);
  if (written) {
    return {};
  }
  base::Error failure = base::Wrap(written.error(), "write output");
  if (base::HasCode(failure, std::errc::broken_pipe)) {
    return base::Error::WithPayload(failure.message(), OutputClosed{}, {failure});
  }
  return failure;
}

}  // namespace cli
