#include "actions/close_session.h"

#include "todo/store.h"

namespace actions {

base::Status CloseSession(const session::Store& store, std::string_view root, std::string_view id,
                          const base::Clock& clock) {
  if (base::Status closed = store.CloseSession(id); !closed) {
    return closed;
  }
  // A damaged todo file must not turn a successful close into a reported failure, so this
  // step's errors are dropped.
  if (base::Result<todo::Store> todos = todo::NewStore(root, clock)) {
    (void)todos->ClearSessionAttribution(id);
  }
  return {};
}

}  // namespace actions
