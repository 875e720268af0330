// What a reader sees while another writer appends to or creates session files: only whole
// events and whole files. The writers run on a thread of this process; the file locks they take
// conflict across open files exactly as across processes.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "session/events.h"
#include "session/store_fixture.h"

namespace session {
namespace {

using SessionStoreVisibility = StoreFixture;

// Each body spans several pages, so every append crosses pages of the file: the kernel makes
// such a write visible one page at a time to readers that do not wait for it.
std::string LongBody(int n) {
  return fmt::format("note {} begins\n{}\nnote {} ends", n, std::string(16000, 'x'), n);
}

TEST_F(SessionStoreVisibility, ReadersNeverSeeAHalfAppendedEvent) {
  // Many small sessions instead of one large one keep every read short, so the reader samples
  // the file often while the writer is busy.
  constexpr int kSessions = 50;
  constexpr int kNotes = 8;
  std::atomic<int> current = -1;
  std::thread writer([&] {
    for (int s = 0; s < kSessions; ++s) {
      const std::string id = fmt::format("s{:02d}", s);
      base::Status written = store_.WriteSession(MakeSession(id, "2025-03-14T09:00:00Z"), "go");
      EXPECT_TRUE(written) << written.error().message();
      current = s;
      for (int n = 0; n < kNotes; ++n) {
        base::Status appended = store_.AppendEvent(id, "Note", LongBody(n));
        EXPECT_TRUE(appended) << appended.error().message();
      }
    }
    current = kSessions;
  });
  int torn = 0;
  int reads = 0;
  for (int s = current; s < kSessions && torn == 0; s = current) {
    if (s < 0) {
      continue;
    }
    base::Result<std::string> content = store_.ReadSessionContent(fmt::format("s{:02d}", s));
    ASSERT_TRUE(content.has_value()) << content.error().message();
    // A whole file ends with the start message or with the closing line of a note.
    torn += content->ends_with("\n\ngo\n") || content->ends_with(" ends\n") ? 0 : 1;
    ++reads;
  }
  writer.join();
  EXPECT_EQ(torn, 0) << "one of " << reads << " reads saw a half-written event";
  const std::vector<SessionEvent> events =
      ParseSessionEvents(store_.ReadSessionBody("s00").value());
  ASSERT_EQ(events.size(), kNotes + 1u);
  EXPECT_EQ(events.back().Body, LongBody(kNotes - 1));
}

TEST_F(SessionStoreVisibility, ListingNeverSeesAHalfCreatedSession) {
  constexpr int kSessions = 200;
  // A start message longer than a page makes each new file take more than one page.
  const std::string message(6000, 'm');
  std::atomic<bool> done = false;
  std::thread writer([&] {
    for (int n = 0; n < kSessions; ++n) {
      base::Status written = store_.WriteSession(
          MakeSession(fmt::format("s{:03d}", n), "2025-03-14T09:00:00Z"), message);
      EXPECT_TRUE(written) << written.error().message();
    }
    done = true;
  });
  int failures = 0;
  std::string first_failure;
  while (!done && failures == 0) {
    base::Result<std::vector<SessionRecord>> sessions = store_.ListSessions();
    if (!sessions) {
      ++failures;
      first_failure = sessions.error().message();
    }
  }
  writer.join();
  EXPECT_EQ(failures, 0) << first_failure;
  EXPECT_EQ(store_.ListSessions().value().size(), size_t{kSessions});
  EXPECT_EQ(store_.ReadSessionStartMessage("s000").value(), message);
}

}  // namespace
}  // namespace session
