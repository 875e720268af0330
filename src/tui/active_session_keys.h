#pragma once

// The keys of the active-session view: scrolling and selecting the timeline, hiding an event,
// and, without a session, the open-session prompt. Keys the model routes first ("ctrl+c",
// "esc", "q") never reach these handlers.

#include <string_view>

#include "term/cmd.h"

namespace tui {

class Model;

// A key while a session is shown; the command to run, or none.
term::Cmd activeSessionKeyHandler(std::string_view key, Model& m);

// A key while no session is shown: the open-session prompt's keys while it is open, else "l"
// (session list) and "o" (open a session).
term::Cmd noSessionKeyHandler(std::string_view key, Model& m);

// Moves the selection by step (+1 or -1) over the visible events, wrapping at both ends, and
// scrolls the new card's first line into view.
void handleEventNavigation(int step, Model& m);

// Opens the hide question for the selected event when it may be hidden.
void handleDeleteEvent(Model& m);

// Answers the hide question with yes: the command appending the "Edit" event that hides the
// event and reloading the session, or none (with the reason in ErrorMessage when one applies).
term::Cmd handleDeleteConfirm(Model& m);

// Opens the open-session prompt with an empty input and the cursor blinking.
term::Cmd openSessionPrompt(Model& m);

// Submits the open-session prompt: the command creating the session, or none when the message
// is blank (with the usage line in ErrorMessage).
term::Cmd handleOpenSessionPrompt(Model& m);

}  // namespace tui
