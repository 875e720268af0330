#include "tui/active_session_view.h"

#include <fmt/format.h>

#include <algorithm>

#include "base/strings.h"
#include "style/place.h"
#include "tui/footer.h"
#include "tui/model.h"
#include "tui/text_fit.h"
#include "tui/text_lines.h"
#include "tui/theme.h"
#include "tui/timeline.h"

namespace tui {

namespace {

// Cells the open-session prompt puts around the typed text: " Open session: " before it, the
// cursor cell and a space after it, and the frame.
constexpr std::string_view kOpenPrompt = " Open session: ";
constexpr int kOpenPromptChrome = 15 + 1 + 1 + 2;

std::string JoinLines(const std::vector<std::string>& parts) {
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) {
      out += '\n';
    }
    out += parts[i];
  }
  return out;
}

// Lines the timeline may use when the header has header_lines lines and the bottom block
// bottom_lines.
int TimelineHeight(const Model& m, int header_lines, int bottom_lines) {
  return std::max(std::max(m.Height - bottom_lines, 0) - header_lines - 1, 0);
}

}  // namespace

std::string formatAuthor(std::string_view name, std::string_view email) {
  name = base::TrimSpace(name);
  email = base::TrimSpace(email);
  if (name.empty() && email.empty()) {
    return "(unknown)";
  }
  if (name.empty()) {
    return std::string(email);
  }
  if (email.empty()) {
    return std::string(name);
  }
  return fmt::format("{} <{}>", name, email);
}

std::string renderHeader(const Model& m) {
  if (!m.ActiveSession) {
    return {};
  }
  const session::SessionRecord& s = *m.ActiveSession;
  std::string text;
  if (!m.Title.empty()) {
    text += titleStyle.Render(m.Title, m.profile) + " " +
            sessionIDStyle.Render("(" + s.ID + ")", m.profile) + "\n\n";
  }
  // The duration is computed at every drawing, so it advances whenever the screen redraws.
  const std::string duration = formatDuration(m.wallClock() - s.Started);
  const std::string author = formatAuthor(s.Author, s.Email);
  const std::string started = m.displayTime.DateTime(s.Started);
  if (m.Width < 80) {
    for (const std::string& line : {"Author: " + author, "Branch: " + s.Branch,
                                    "Started: " + started, "Duration: " + duration}) {
      text += metaStyle.Render(line, m.profile) + "\n";
    }
  } else {
    text += metaStyle.Render(fmt::format("Author: {}  ·  Branch: {}  ·  Started: {}  ·  "
                                         "Duration: {}",
                                         author, s.Branch, started, duration),
                             m.profile) +
            "\n";
  }
  return panelStyle.Render(text, m.profile);
}

std::string renderOpenSessionPrompt(const Model& m) {
  const std::string cursor = m.Palette->CursorVisible ? cursorStyle.Render(" ", m.profile) : "";
  // The end of the input, where typing happens, stays inside the screen.
  const std::string input =
      m.Width > 0 ? renderInputTail(m.OpenInput, std::max(m.Width - kOpenPromptChrome, 1))
                  : m.OpenInput;
  return promptBoxStyle.Render(std::string(kOpenPrompt) + input + cursor + " ", m.profile);
}

std::string renderDeleteConfirmation(const Model& m) {
  return promptBoxStyle.Render(" Hide selected event? y/n ", m.profile);
}

std::vector<std::string> renderTransientMessages(int width, const Model& m) {
  if (width < 1) {
    width = 80;
  }
  std::vector<std::string> lines;
  const auto add = [&](const std::string& rendered) {
    for (std::string_view line : base::Split(rendered, "\n")) {
      lines.push_back(clampPreviewLine(line, width));
    }
  };
  if (!m.ErrorMessage.empty()) {
    add(errorStyle.Render(" ERROR: " + m.ErrorMessage, m.profile));
  }
  if (!m.HandoffMsg.empty()) {
    add(mutedStyle.Render(" " + m.HandoffMsg, m.profile));
  }
  if (!m.NoSessionMsg.empty()) {
    add(mutedStyle.Render(m.NoSessionMsg, m.profile));
  }
  return lines;
}

std::string renderBottomSection(bool include_palette, const Model& m) {
  std::vector<std::string> parts;
  if (m.CurrentView == ViewActiveSession && !m.ActiveSession && m.OpenPromptOpen) {
    parts.push_back(renderOpenSessionPrompt(m));
  }
  if (include_palette && m.Palette->Open) {
    parts.push_back(m.Palette->View(m.profile));
  }
  if (m.DeleteConfirmEvent > 0) {
    parts.push_back(renderDeleteConfirmation(m));
  }
  for (std::string& line : renderTransientMessages(m.Width, m)) {
    parts.push_back(std::move(line));
  }
  parts.push_back(renderFooter(m));
  return JoinLines(parts);
}

int bottomSectionHeight(const Model& m) {
  return countLines(renderBottomSection(true, m));
}

int countContentLines(const Model& m) {
  if (!m.ActiveSession) {
    return 0;
  }
  const int header = countLines(renderHeader(m));
  if (m.Events.size() <= 1) {
    return header;
  }
  return header + renderedTimelineLineCount(TimelineHeight(m, header, bottomSectionHeight(m)), m);
}

std::string renderActiveSession(const Model& m) {
  const std::string header = renderHeader(m);
  const std::string bottom = renderBottomSection(true, m);
  const int bottom_lines = countLines(bottom);
  std::string content = header;
  if (m.Events.size() > 1) {
    const std::string timeline =
        renderTimeline(TimelineHeight(m, countLines(header), bottom_lines), m);
    if (!timeline.empty()) {
      content += "\n" + timeline;
    }
  }
  const int content_lines = countLines(content);
  int padding = m.Height - content_lines - bottom_lines;
  if (m.Height - bottom_lines < 0) {
    padding = -content_lines;
  }
  padding = std::max(padding, 0);
  std::string screen = content + std::string(static_cast<size_t>(padding), '\n');
  if (!bottom.empty()) {
    screen += "\n" + bottom;
  }
  return screen;
}

std::string renderNoSession(const Model& m) {
  const std::string bottom = renderBottomSection(true, m);
  const int area_height = std::max(m.Height - countLines(bottom), 1);
  std::string screen = style::Place(m.Width, area_height, style::Align::kCenter,
                                    style::Align::kCenter, "No active session");
  const int placed = countLines(screen);
  if (placed < area_height) {
    screen += std::string(static_cast<size_t>(area_height - placed), '\n');
  }
  return screen + "\n" + bottom;
}

}  // namespace tui
