#pragma once

#include <string_view>

#include "base/result.h"
#include "base/time.h"
#include "session/store.h"

namespace actions {

// Closes the session id of store (its "Stop" event) and detaches the repository's open todos at
// root from it. Fails with CloseSession's error; the session is closed whatever happens to its
// todos, so a todo file that cannot be changed is no failure here.
base::Status CloseSession(const session::Store& store, std::string_view root, std::string_view id,
                          const base::Clock& clock);

}  // namespace actions
