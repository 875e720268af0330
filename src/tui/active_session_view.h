#pragma once

// Drawing the active-session view: the framed header, the visible part of the timeline, the
// no-session screen and the block pinned to the bottom of the screen. Pure functions of the
// model.

#include <string>
#include <string_view>
#include <vector>

namespace tui {

class Model;

// The whole screen with a session: header, timeline, padding, bottom block.
std::string renderActiveSession(const Model& m);

// The whole screen without a session: "No active session" centred above the bottom block.
std::string renderNoSession(const Model& m);

// The framed header (title, author, branch, start time, running duration); empty without a
// session.
std::string renderHeader(const Model& m);

// "(unknown)" when both are blank, else the name, the e-mail, or "name <email>".
std::string formatAuthor(std::string_view name, std::string_view email);

// The pinned bottom block: open-session prompt, palette (when include_palette), hide question,
// transient messages and the footer, joined with "\n".
std::string renderBottomSection(bool include_palette, const Model& m);

// Lines of the bottom block with the palette included.
int bottomSectionHeight(const Model& m);

// The error, notification and information lines, each cut to width (80 when below 1).
std::vector<std::string> renderTransientMessages(int width, const Model& m);

// The framed one-line prompt for a new session's message.
std::string renderOpenSessionPrompt(const Model& m);

// The framed question " Hide selected event? y/n ".
std::string renderDeleteConfirmation(const Model& m);

// Lines the view draws above its padding: the header and the visible timeline (0 without a
// session).
int countContentLines(const Model& m);

}  // namespace tui
