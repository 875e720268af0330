#pragma once

// Session and todo files written straight into a test repository, so that tests of the reading
// commands control every time in them.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "base/strings.h"
#include "testing/temp_dir.h"
#include "testing/temp_repo.h"

// A namespace of their own keeps these helpers apart from other fixtures' functions of the same
// name, which one test binary links together.
namespace e2e::stored {

// One event as the store appends it: "\n## <type> - <time> UTC\n\n<body>\n". time is
// "YYYY-MM-DD HH:MM"; an empty time writes the heading without one.
inline std::string Event(const std::string& type, const std::string& time,
                         const std::string& body) {
  const std::string heading = time.empty() ? "## " + type : "## " + type + " - " + time + " UTC";
  return "\n" + heading + "\n\n" + body + "\n";
}

// A session in the store's layout: front matter, the Start event with the message, then events.
struct StoredSession {
  std::string id = "2025-03-14T093015Z";
  std::string author = "Ada Lovelace";
  std::string email = "ada@example.com";
  std::string started = "2025-03-14T09:30:15Z";
  std::string branch = "main";
  std::string start_message = "Fix the parser";
  std::string events;
};

inline std::string SessionPath(const testsupport::TempRepo& repo, const std::string& id) {
  return repo.Join(".tavrin/sessions/" + id + ".md");
}

// Writes the session's file; with crlf every line ends in "\r\n", as an editor on Windows saves it.
inline void WriteSession(const testsupport::TempRepo& repo, const StoredSession& session,
                         bool crlf = false) {
  std::string text = "---\nid: " + session.id + "\nauthor: " + session.author + "\n";
  if (!session.email.empty()) {
    text += "email: " + session.email + "\n";
  }
  text += "started: " + session.started + "\nbranch: " + session.branch +
          "\nstatus: active\n---\n\n## Start\n\n" + session.start_message + "\n" + session.events;
  if (crlf) {
    text = base::ReplaceAll(text, "\n", "\r\n");
  }
  repo.WriteFile(".tavrin/sessions/" + session.id + ".md", text);
}

// The configuration file below the test's HOME.
inline void WriteConfig(const std::string& home, const std::string& yaml) {
  std::error_code ec;
  std::filesystem::create_directories(home + "/.config/tavrin", ec);
  ASSERT_FALSE(ec) << ec.message();
  std::ofstream(home + "/.config/tavrin/config.yml") << yaml;
}

// The lines of text, each without its "\n".
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  return lines;
}

// text with the value of the first line starting with prefix replaced by "<masked>", after
// checking that the value matches pattern: for a value that depends on the clock, such as the
// duration of an open session.
inline std::string MaskValue(const std::string& text, const std::string& prefix,
                             const std::string& pattern) {
  std::string masked;
  bool done = false;
  for (const std::string& line : Lines(text)) {
    if (!done && line.starts_with(prefix)) {
      done = true;
      EXPECT_TRUE(std::regex_match(line.substr(prefix.size()), std::regex(pattern))) << line;
      masked += prefix + "<masked>\n";
    } else {
      masked += line + "\n";
    }
  }
  EXPECT_TRUE(done) << "no line starts with " << prefix;
  return masked;
}

// A duration as status and list print it.
inline const char kDurationPattern[] = "less than 1m|[0-9]+[dhm]( [0-9]+[hm])?";

}  // namespace e2e::stored
