/*
 * Gathers the branch, configuration, author, store and time in turn, returns at the first failure,
 * and writes the session as the last step. A failure to load the configuration therefore comes
 * before the store is opened.
 */
#include "actions/open_session.h"

#include <utility>

#include "session/active.h"
#include "session/store.h"

namespace actions {

base::Result<session::Session> OpenSession(const std::string& root, std::string_view message,
                                           const ConfigLoader& load_config,
                                           const base::Clock& clock, const git::EnvLookup& env) {
  base::Result<std::string> branch = git::CurrentBranch(root);
  if (!branch) {
    return branch.error();
  }
  base::Result<config::Config> config = load_config();
  if (!config) {
    return config.error();
  }
  // The callback lets the configuration ask for git's identity when it needs it, and turns git's
  // type into the configuration's.
  base::Result<config::Identity> author =
      config->ResolveAuthorIdentity([&root, &env]() -> base::Result<config::Identity> {
        base::Result<git::Identity> identity = git::AuthorIdentity(root, env);
        if (!identity) {
          return identity.error();
        }
        return config::Identity{identity->name, identity->email};
      });
  if (!author) {
    return author.error();
  }
  base::Result<session::Store> store = session::New(root, clock);
  if (!store) {
    return store.error();
  }
  // One reading of the clock gives both the ID and the start time, so they always agree.
  const base::TimePoint now = clock();
  // The ID drops fractions of a second while the start time keeps them: 09:30:15.5 gives an ID
  // ending in T093015Z. Two openings within one second would form the same ID.
  session::Session record{base::FormatUTC(now, "%Y-%m-%dT%H%M%SZ"),
                          std::move(author->name),
                          std::move(author->email),
                          now,
                          *std::move(branch),
                          "active"};
  if (base::Status opened = session::OpenSession(&*store, message, record); !opened) {
    return opened.error();
  }
  return record;
}

}  // namespace actions
