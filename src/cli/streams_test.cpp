#include "cli/streams.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "cli/runtime.h"

namespace cli {
namespace {

// A pipe holding text, its writing end closed, so reading it ends where the text does.
class PipedInput {
 public:
  explicit PipedInput(const std::string& text) {
    int fds[2];
    EXPECT_EQ(::pipe(fds), 0);
    EXPECT_EQ(::write(fds[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
    ::close(fds[1]);
    fd_ = fds[0];
  }
  ~PipedInput() { ::close(fd_); }
  PipedInput(const PipedInput&) = delete;
  PipedInput& operator=(const PipedInput&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_ = -1;
};

// Answers read line by line from a descriptor and from a string alike: the line feed is not part
// of the answer, an endless line stops at the limit with the rest left to read, the end of the
// input ends a partial line and is reported.
TEST(Streams, AnswersAndTheRestReadAlikeFromADescriptorAndAString) {
  const std::string long_line(kMaxAnswerBytes + 10, 'z');
  const std::string text = "yes\n\n" + long_line + "\nlast";
  PipedInput pipe(text);
  InputStream from_fd(pipe.fd());
  InputStream from_string(text);
  for (InputStream* in : {&from_fd, &from_string}) {
    const auto next = [in] {
      base::Result<AnswerLine> line = ReadAnswerLine(*in);
      EXPECT_TRUE(line.has_value());
      return line ? *line : AnswerLine{};
    };
    AnswerLine line = next();
    EXPECT_EQ(line.text, "yes");
    EXPECT_FALSE(line.ended_input);
    EXPECT_EQ(next().text, "");
    EXPECT_EQ(next().text, std::string(kMaxAnswerBytes, 'z'));
    base::Result<std::string> rest = in->ReadAll();
    ASSERT_TRUE(rest.has_value());
    EXPECT_EQ(*rest, "zzzzzzzzzz\nlast");
    line = next();
    EXPECT_EQ(line.text, "");
    EXPECT_TRUE(line.ended_input);
  }
}

TEST(Streams, AnUnreadableInputIsAnError) {
  InputStream closed(-1);
  EXPECT_FALSE(closed.ReadAll().has_value());
  EXPECT_FALSE(ReadAnswerLine(closed).has_value());
}

TEST(Streams, OutputReachesTheDescriptorWhole) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  OutputStream out(fds[1]);
  ASSERT_TRUE(out.Write("first ").has_value());
  ASSERT_TRUE(out.Write("second").has_value());
  ::close(fds[1]);
  std::string got(32, '\0');
  got.resize(static_cast<size_t>(::read(fds[0], got.data(), got.size())));
  ::close(fds[0]);
  EXPECT_EQ(got, "first second");

  OutputStream collected;
  ASSERT_TRUE(collected.Write("a").has_value());
  ASSERT_TRUE(collected.Write("b").has_value());
  EXPECT_EQ(collected.text(), "ab");
}

}  // namespace
}  // namespace cli
