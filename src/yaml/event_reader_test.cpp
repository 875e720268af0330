#include "yaml/event_reader.h"

#include <gtest/gtest.h>

#include <string>

namespace yaml {
namespace {

// Writes the events it receives as a flow text: scalars as they are ("~" for null), "[...]"
// for a sequence, "{...}" for a mapping, with the line of each scalar after an "@".
class Transcript final : public EventHandler {
 public:
  void Scalar(std::string_view text, bool plain, int line, std::string_view /*anchor*/) override {
    Separate();
    out += IsNullScalar(text, plain) ? "~" : std::string(text);
    out += "@" + std::to_string(line);
  }
  void Start(Kind kind, int /*line*/, std::string_view /*anchor*/) override {
    Separate();
    out += kind == Kind::kMapping ? "{" : "[";
    closers_ += kind == Kind::kMapping ? '}' : ']';
    first_ = true;
  }
  void End() override {
    out += closers_.back();
    closers_.pop_back();
    first_ = false;
  }

  std::string out;

 private:
  void Separate() {
    if (!first_ && !out.empty()) {
      out += " ";
    }
    first_ = false;
  }
  std::string closers_;
  bool first_ = true;
};

std::string Read(const std::string& text) {
  Transcript transcript;
  base::Result<LaterDocuments> later = ReadFirstDocument(text, transcript);
  return later ? transcript.out : later.error().message();
}

TEST(YamlEventReader, AnAliasRepeatsTheNodeAsItWasWhenNamed) {
  EXPECT_EQ(Read("a: &x 1\nb: &y [*x, ~]\nc: &x 2\nd: *y\ne: *x\n"),
            "{a@1 1@1 b@2 [1@1 ~@2] c@3 2@3 d@4 [1@1 ~@2] e@5 2@3}");
  // The anchor of a collection names it from its end: an inner anchor of the same name is
  // overridden then.
  EXPECT_EQ(Read("- &x [&x in]\n- *x\n"), "[[in@1] [in@1]]");
  EXPECT_EQ(Read("- &x [*x]\n"), "line 1, column 7: unknown anchor \"x\"");
}

TEST(YamlEventReader, GivesBytesThatAreNotUtf8AsTheyAreWhereverTheyStand) {
  // Stray bytes at every place within and after the eight-byte words the UTF-8 check reads.
  for (std::size_t lead = 0; lead < 20; ++lead) {
    const std::string text = std::string(lead, 'a') + "\xff\xe2\x82\xac\xfe";
    EXPECT_EQ(Read("- &k " + text + "\n- *k\n"), "[" + text + "@1 " + text + "@1]") << lead;
  }
}

}  // namespace
}  // namespace yaml
