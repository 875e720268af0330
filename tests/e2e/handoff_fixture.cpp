#include "handoff_fixture.h"

#include <gtest/gtest.h>

#include "base/strings.h"
#include "platform/process.h"

namespace e2e {

std::string HandoffRepo::Git(const std::vector<std::string>& args) const {
  std::vector<std::string> argv = {"git"};
  argv.insert(argv.end(), args.begin(), args.end());
  platform::ProcessOptions options;
  options.cwd = root();
  options.extra_env = testsupport::IsolatedGitEnv();
  options.extra_env.push_back("GIT_AUTHOR_DATE=2024-01-01T00:00:00Z");
  options.extra_env.push_back("GIT_COMMITTER_DATE=2024-01-01T00:00:00Z");
  auto run = platform::RunCaptured(argv, options);
  if (!run) {
    ADD_FAILURE() << run.error().message();
    return {};
  }
  if (run->exit_code != 0) {
    ADD_FAILURE() << "git " << testing::PrintToString(args) << " failed: " << run->err;
  }
  return run->out;
}

void HandoffRepo::Commit(const std::string& message) const {
  Git({"add", "-A"});
  Git({"commit", "-q", "-m", message});
}

std::string HandoffRepo::Top() const {
  return std::string(base::TrimSpace(Git({"rev-parse", "--show-toplevel"})));
}

void HandoffRepo::WriteSession(const std::string& id, const std::string& events, bool crlf) const {
  std::string text = "---\nid: " + id +
                     "\nauthor: Ada Lovelace\nstarted: 2025-03-14T09:30:15.5Z\nbranch: main\n"
                     "status: active\n---\n\n## Start\n\n" +
                     kSessionTitle + "\n" + events;
  if (crlf) {
    text = base::ReplaceAll(text, "\n", "\r\n");
  }
  Write(".tavrin/sessions/" + id + ".md", text);
}

std::string HandoffRepo::Handoff(const std::string& name) const {
  return testsupport::ReadFileOrFail(repo.Join(".tavrin/handoffs/" + name + ".md"));
}

std::string HandoffRepo::Confirmation(const std::string& id, const std::string& path, bool closed) {
  return "Handoff written\n  session: " + std::string(kSessionTitle) + " (" + id +
         ")\n  branch: main " + (closed ? "(closed)" : "(active)") + "\n  path: " + path + "\n";
}

std::string Event(const std::string& type, const std::string& minute, const std::string& body) {
  return "\n## " + type + " - 2025-03-14 09:" + minute + " UTC\n\n" + body + "\n";
}

std::string DocumentHeader(const std::string& id, const std::string& state) {
  return "# Handoff: main \u2014 " + id + " (Ada Lovelace) [" + state + "]\n\n";
}

}  // namespace e2e
