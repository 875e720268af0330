#pragma once

// A repository for handoff tests: commits dated 2024-01-01, so that every crafted session (all
// start in 2025) has them as its base, and helpers that craft session files and read handoffs.

#include <string>
#include <vector>

#include "harness.h"

namespace e2e {

// The ID, start time and title of the sessions the tests craft.
inline constexpr char kSessionID[] = "2025-03-14T093015Z";
inline constexpr char kSessionTitle[] = "Fix the parser";

class HandoffRepo {
 public:
  // Runs git in the repository with the fixed commit dates; fails the test on a non-zero exit.
  std::string Git(const std::vector<std::string>& args) const;
  // Stages everything and commits it.
  void Commit(const std::string& message) const;
  // git's own name for the repository's top directory, as error messages show it.
  std::string Top() const;

  // Writes .tavrin/sessions/<id>.md: the front matter (author Ada Lovelace, branch main), the
  // start event with the title, then the events text; with crlf every line ends in "\r\n".
  void WriteSession(const std::string& id, const std::string& events = "", bool crlf = false) const;
  // .tavrin/handoffs/<name>.md as written.
  std::string Handoff(const std::string& name) const;
  // The confirmation the command prints for a session of this fixture.
  static std::string Confirmation(const std::string& id, const std::string& path,
                                  bool closed = false);

  RunResult Run(const std::vector<std::string>& args) const { return tavrin.Run(args, root()); }
  const std::string& root() const { return repo.root(); }
  std::string Write(const std::string& relative, const std::string& content) const {
    return repo.WriteFile(relative, content);
  }

  testsupport::TempRepo repo;
  Tavrin tavrin;
};

// One event of a crafted session at 2025-03-14 09:<minute> UTC.
std::string Event(const std::string& type, const std::string& minute, const std::string& body);

// The header line and empty line of this fixture's sessions.
std::string DocumentHeader(const std::string& id = kSessionID, const std::string& state = "active");

}  // namespace e2e
