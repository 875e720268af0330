#pragma once

// A real repository and the tavrin binary, with the session store at hand to read back what the
// commands wrote.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "harness.h"
#include "session/events.h"
#include "session/store.h"

namespace e2e {

class SessionFixture : public testing::Test {
 protected:
  RunResult Run(const std::vector<std::string>& args) const {
    return tavrin_.Run(args, repo_.root());
  }

  // Every session of the repository, latest first.
  std::vector<session::SessionRecord> Sessions() const {
    auto sessions = Store().ListSessions();
    EXPECT_TRUE(sessions.has_value()) << sessions.error().message();
    return sessions ? *sessions : std::vector<session::SessionRecord>{};
  }

  // Opens a session through the binary and returns its ID, read from the one session file.
  std::string Open(const std::string& message) const {
    const RunResult run = Run({"open", message});
    EXPECT_EQ(run.status, 0) << run.err;
    const std::vector<session::SessionRecord> sessions = Sessions();
    return sessions.empty() ? std::string() : sessions.front().ID;
  }

  // The session's events as every reader sees them.
  std::vector<session::SessionEvent> Events(const std::string& id) const {
    auto body = Store().ReadSessionBody(id);
    EXPECT_TRUE(body.has_value()) << body.error().message();
    return session::ParseSessionEvents(body ? *body : std::string());
  }

  std::string SessionFile(const std::string& id) const {
    return repo_.Join(".tavrin/sessions/" + id + ".md");
  }

  session::Store Store() const { return session::New(repo_.root()).value(); }

  // Writes an executable shell script into the test's scratch directory and returns its path.
  std::string Script(const std::string& name, const std::string& body) const {
    const std::string path = scratch_.WriteFile(name, "#!/bin/sh\n" + body);
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return path;
  }

  Tavrin tavrin_;
  testsupport::TempRepo repo_;
  testsupport::TempDir scratch_;
};

// The three lines of a session confirmation with styles off.
inline std::string SessionBlock(const std::string& action_line, const std::string& title,
                                const std::string& id, const std::string& branch, bool closed) {
  return action_line + "\n  session: " + title + " (" + id + ")\n  branch: " + branch +
         (closed ? " (closed)\n" : " (active)\n");
}

}  // namespace e2e
