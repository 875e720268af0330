/*
 * Gives each command handler a body that only reports the command as not implemented. Every
 * handler passes its invocation to Pending, and the error it returns becomes the command's status.
 * Env is left unnamed throughout, so nothing is read from the environment or written to the
 * output, and flags and arguments have no influence on the result.
 */
#include "cli/handlers.h"

namespace cli {

namespace {

// The command's own path opens the message, so the handlers need no text of their own: a path of
// "tavrin note" gives "tavrin note is not implemented yet".
base::Status Pending(const Invocation& invocation) {
  return base::Error(invocation.command().Path() + " is not implemented yet");
}

}  // namespace

base::Status RunOpen(const Invocation& invocation, Env&) {
  return Pending(invocation);
}
base::Status RunNote(const Invocation& invocation, Env&) {
  return Pending(invocation);
}
base::Status RunBlock(const Invocation& invocation, Env&) {
  return Pending(invocation);
}
base::Status RunStatus(const Invocation& invocation, Env&) {
  return Pending(invocation);
}
base::Status RunClose(const Invocation& invocation, Env&) {
  return Pending(invocation);
}
base::Status RunList(const Invocation& invocation, Env&) {
  return Pending(invocation);
}
base::Status RunHandoff(const Invocation& invocation, Env&) {
  return Pending(invocation);
}
base::Status RunConfigPath(const Invocation& invocation, Env&) {
  return Pending(invocation);
}
base::Status RunConfigEdit(const Invocation& invocation, Env&) {
  return Pending(invocation);
}
base::Status RunEdit(const Invocation& invocation, Env&) {
  return Pending(invocation);
}
base::Status RunTodoList(const Invocation& invocation, Env&) {
  return Pending(invocation);
}
base::Status RunTodoAdd(const Invocation& invocation, Env&) {
  return Pending(invocation);
}
base::Status RunTodoEdit(const Invocation& invocation, Env&) {
  return Pending(invocation);
}
base::Status RunTodoDone(const Invocation& invocation, Env&) {
  return Pending(invocation);
}
base::Status RunTodoReopen(const Invocation& invocation, Env&) {
  return Pending(invocation);
}
base::Status RunTodoDelete(const Invocation& invocation, Env&) {
  return Pending(invocation);
}
base::Status RunTodoPrune(const Invocation& invocation, Env&) {
  return Pending(invocation);
}
base::Status RunSkillInstall(const Invocation& invocation, Env&) {
  return Pending(invocation);
}
base::Status RunSkillUninstall(const Invocation& invocation, Env&) {
  return Pending(invocation);
}

}  // namespace cli
