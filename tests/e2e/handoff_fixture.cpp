/*
 * Builds repositories with fixed commit dates and crafted sessions, and the texts that the handoff
 * command is expected to print for them. The git helpers go through Git, and the session title is
 * shared by WriteSession and Confirmation, so both change together.
 */
#include "handoff_fixture.h"

#include <gtest/gtest.h>

#include "base/strings.h"
#include "session_file_fixture.h"

namespace e2e {

std::string HandoffRepo::Git(const std::vector<std::string>& args) const {
  return repo.Git(
      args, {"GIT_AUTHOR_DATE=2024-01-01T00:00:00Z", "GIT_COMMITTER_DATE=2024-01-01T00:00:00Z"});
}

void HandoffRepo::Commit(const std::string& message) const {
  // Session files written before this call would be committed too, so tests write them afterwards.
  // Git fails the test if there is nothing to commit.
  Git({"add", "-A"});
  Git({"commit", "-q", "-m", message});
}

std::string HandoffRepo::Top() const {
  return std::string(base::TrimSpace(Git({"rev-parse", "--show-toplevel"})));
}

void HandoffRepo::WriteSession(const std::string& id, const std::string& events, bool crlf) const {
  stored::StoredSession session;
  session.id = id;
  session.email = "";
  session.started = "2025-03-14T09:30:15.5Z";
  session.start_message = kSessionTitle;
  session.events = events;
  stored::WriteSession(repo, session, crlf);
}

std::string HandoffRepo::Handoff(const std::string& name) const {
  return testsupport::ReadFileOrFail(repo.Join(".tavrin/handoffs/" + name + ".md"));
}

std::string HandoffRepo::Confirmation(const std::string& id, const std::string& path, bool closed) {
  return "Handoff written\n  session: " + std::string(kSessionTitle) + " (" + id +
         ")\n  branch: main " + (closed ? "(closed)" : "(active)") + "\n  path: " + path + "\n";
}

std::string Event(const std::string& type, const std::string& minute, const std::string& body) {
  // A minute of "40" gives the heading time 2025-03-14 09:40.
  return stored::Event(type, "2025-03-14 09:" + minute, body);
}

std::string DocumentHeader(const std::string& id, const std::string& state) {
  return "# Handoff: main \u2014 " + id + " (Ada Lovelace) [" + state + "]\n\n";
}

}  // namespace e2e
