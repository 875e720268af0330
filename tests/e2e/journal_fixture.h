#pragma once

// A repository with a journal written straight to disk, for the commands that read it: the
// closed session "Fix the parser" (one note corrected, one hidden, a blocker), the active session
// "Cache with Redis" on feat/cache, and three todos.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "handoff_fixture.h"
#include "session/events.h"

namespace e2e {

inline constexpr char kClosedID[] = "2025-03-14T093015Z";
inline constexpr char kActiveID[] = "2025-03-15T100000Z";

// Todo IDs: open and attributed to the closed session, done and attributed to it, open and
// attributed to the active session.
inline constexpr char kTestsTodo[] = "1111aaaa2222bbbb";
inline constexpr char kReviewTodo[] = "3333cccc4444dddd";
inline constexpr char kTTLTodo[] = "5555eeee6666ffff";

class JournalFixture : public testing::Test {
 protected:
  // Writes the closed session, the active one when with_active, and the todos, on a repository
  // with one commit from before both sessions.
  void WriteJournal(bool with_active = true) const;

  RunResult Run(const std::vector<std::string>& args) const { return repo_.Run(args); }
  RunResult Shell(const std::string& command_line) const {
    return repo_.tavrin.RunShell(command_line, repo_.root());
  }
  // The session's events as every reader sees them.
  std::vector<session::SessionEvent> Events(const std::string& id) const;

  HandoffRepo repo_;
};

}  // namespace e2e
