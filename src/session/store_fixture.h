#pragma once

// Shared by the session tests: a store on a fresh temp directory with a clock the test sets.

#include <gtest/gtest.h>

#include <string>

#include "base/time.h"
#include "session/session.h"
#include "session/store.h"
#include "testing/temp_dir.h"

namespace session {

inline base::TimePoint At(std::string_view rfc3339) {
  return base::ParseRFC3339(rfc3339).value();
}

class StoreFixture : public ::testing::Test {
 protected:
  StoreFixture() : store_(New(dir_.path(), [this] { return now_; }).value()) {}

  std::string SessionPath(const std::string& id) const {
    return dir_.Join(".tavrin/sessions/" + id + ".md");
  }

  // A session started at the given time with plain front-matter values.
  static Session MakeSession(const std::string& id, std::string_view started) {
    return Session{id, "Ada Lovelace", "ada@example.com", At(started), "main", "active"};
  }

  // Writes a session through the store and fails the test when that fails.
  void Write(const std::string& id, std::string_view started,
             std::string_view message = "Fix the login form") {
    base::Status written = store_.WriteSession(MakeSession(id, started), message);
    ASSERT_TRUE(written) << written.error().message();
  }

  testsupport::TempDir dir_;
  base::TimePoint now_ = At("2025-03-14T09:05:59Z");
  Store store_;
};

}  // namespace session
