/*
 * Checks ReadCommonShapes by writing its events and libyaml's out as strings and comparing the
 * two. Texts that it accepts must give the same string through both readers, while a refusal must
 * come before the first event. Two tests use fixed texts, one list to be accepted and one to be
 * refused. The other two generate texts from seeded random engines, one by joining loose pieces
 * into lines and one by letting ShapeWriter nest nodes recursively. Those two skip refused texts,
 * so they also count the accepted ones and require a minimum.
 */
#include "yaml/common_shapes.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <random>
#include <string>

#include "yaml/event_reader.h"

namespace yaml {
namespace {

constexpr std::size_t kDepth = 256;

// Every event with everything a handler is given: kind, text (escaped), plain flag and line.
class Transcript final : public EventHandler {
 public:
  void Scalar(std::string_view text, bool plain, int line, std::string_view anchor) override {
    out += fmt::format("{}{:?}@{}{} ", plain ? "" : "q", text, line, anchor);
  }
  void Start(Kind kind, int line, std::string_view anchor) override {
    out += fmt::format("{}@{}{} ", kind == Kind::kMapping ? "{" : "[", line, anchor);
  }
  // Start has already written the kind, so one closing mark serves sequences and mappings alike.
  void End() override { out += "} "; }

  std::string out;
};

// The events libyaml gives, or its error.
std::string ThroughLibyaml(std::string_view text) {
  Transcript transcript;
  base::Result<LaterDocuments> later = ReadFirstDocumentWithLibyaml(text, transcript);
  if (!later) {
    // A transcript begins with a quote, q or a bracket, or is empty, so this text can never equal
    // one. If the common shapes accept what libyaml rejects, the comparison fails.
    return "error: " + later.error().message();
  }
  // ReadCommonShapes has no way to report later documents, so a text that has them, or an error
  // after its first document, must not compare equal to a plain transcript.
  if (later->second_document_line || later->error) {
    return "later documents";
  }
  return transcript.out;
}

// The events of the common shapes, or nullopt when the text is left to libyaml.
std::optional<std::string> Quickly(std::string_view text) {
  Transcript transcript;
  if (!ReadCommonShapes(text, kDepth, transcript)) {
    // A refused text is meant to be read again by libyaml, so events already handed over would
    // reach the handler twice.
    EXPECT_EQ(transcript.out, "") << "events handed over before giving up on " << text;
    return std::nullopt;
  }
  return transcript.out;
}

TEST(YamlCommonShapes, ReadsTheirShapesAsLibyamlDoes) {
  const char* const kTexts[] = {
      "",
      "# only a comment\n\n",
      "scalar",
      "  indented scalar  # and a comment\n",
      "- id: ae3779b97f4a7c15\n  text: Follow up on review\n  status: open\n"
      "  created_at: 2026-12-18T03:53:41.617012958Z\n- id: \"1234\"\n  text: |-\n"
      "    two\n    lines\n  status: done\n",
      // Keys of every kind, and values left out.
      "a: 1\n'b': 2\n\"c\" : 3\nd:\ne:   # nothing\nf: ~\n",
      "a b: c d  \n-x: y\nurl: http://example.com:80/path#frag\nk: a#b\nk2: 'x' # c\n",
      // Sequences in a key's column, nested, compact and empty.
      "k:\n- a\n-\n- - b\n  - c\n-   d: 1\n    e: 2\nz: end\n",
      "-\n  a: 1\n  b:\n    - x\n-\n- # empty entry\n-  \n",
      "top:\n    deep:\n        deeper: value\n    back: here\n",
      // Quoted texts with escapes.
      "s: 'it''s'\nd: \"tab\\there \\\"q\\\" \\\\ \\/ \\x41\\u00e9\\U0001F600 "
      "\\N\\_\\L\\P\\0\\e\"\n",
      "d: \"a\tb  \"\ns: ' lead and trail  '\ne: ''\nf: \"\"\n",
      // Flow collections on one line.
      "f: [a, b c, -1, 'q', \"d\", [], {}, [x, [y]], ]\n",
      "- {id: 7, text: \"a, b\", when: 2026-12-18T03:53:41Z, empty: , last: }\n- [ ]\n",
      // Literal blocks: chomping, blank lines inside and around, deeper lines, ends.
      "a: |\n  one\n\n  two\n    deeper\n  \n\nb: |+\n  kept\n\n\nc: |-\n  stripped\n\n",
      "- |\n\n  after a blank line\n  # not a comment\n- |  # header comment\n   x\n# a comment\n",
      "t: |\n  last line without a line feed",
      "t: |+\n  x\n\n  \n",
      "unicode: Grüße, 日本語 — ok\n\"ключ\": значение\n",
      "a: b\n   # a deeper comment ends the scalar\nc: d\n",
      "a:\n  # comment before the value\n  b\n",
      "- a\n# comment\n- b\n",
      "---x: y\n...z: w\n",
  };
  for (const char* text : kTexts) {
    SCOPED_TRACE(text);
    // An empty optional is unequal to any string, so this fails on a refusal as well as on
    // differing events. For the empty text the result must be an empty string, not nullopt.
    EXPECT_EQ(Quickly(text), ThroughLibyaml(text));
  }
}

TEST(YamlCommonShapes, LeavesEverythingElseToLibyaml) {
  // Being listed here does not mean being invalid: folded scalars, anchors and tags are good YAML
  // that is merely outside the shapes. The byte-order mark is a separate literal because the a
  // after it would otherwise be read as another digit of the hex escape.
  const char* const kTexts[] = {
      // Other shapes.
      "a: b\n  continued\n",
      "- a\n  b\n",
      "plain\nnext\n",
      "a: >\n  folded\n",
      "a: &x 1\nb: *x\n",
      "a: !tag b\n",
      "? complex\n: key\n",
      "[a,\n b]\n",
      "{a: 1,\n b: 2}\n",
      "a: \"two\n lines\"\n",
      "a: |2\n   x\n",
      "a: |\n      \n  x\n",
      "--- \na: 1\n",
      "a: 1\n...\n",
      "%YAML 1.1\n---\na\n",
      "a: [b]: c\n",
      "{a, b}\n",
      "[a: b]\n",
      "a: 'q'#c\n",
      // Characters libyaml treats apart.
      "a: b\r\n",
      "\xEF\xBB\xBF"
      "a: b\n",
      "a: \xC2\x85\n",
      "a: \xE2\x80\xA8\n",
      "a:\tb\n",
      "\ta: b\n",
      "a: b\t\n",
      "a: \x01\n",
      "a: \x7F\n",
      // Faults, which libyaml reports.
      "a: b: c\n",
      "- a\nb: c\n",
      "a: 1\n b: 2\n",
      "a: 'open\n",
      "a: \"\\q\"\n",
      "a: \"\\uD800\"\n",
      "[a, , b]\n",
      "a: - b\n",
      "a: |\n",
      "a: |\n\n",
  };
  for (const char* text : kTexts) {
    SCOPED_TRACE(text);
    EXPECT_EQ(Quickly(text), std::nullopt);
  }
  // 257 nested flow sequences on one line, one level more than kDepth allows; apart from the depth
  // the text is a common shape.
  const std::string deep = std::string(kDepth + 1, '[') + std::string(kDepth + 1, ']');
  EXPECT_EQ(Quickly(deep), std::nullopt);
}

// Lines put together from pieces that are valid YAML, invalid YAML, or in between: whatever the
// common shapes accept, libyaml must read the same way.
TEST(YamlCommonShapes, AgreeWithLibyamlOnGeneratedTexts) {
  // Repeated pieces are weights: no indent has 2 chances in 7, no lead 3 in 8 and no key 3 in 12,
  // which keeps simple lines frequent among the odd ones.
  const std::array<std::string_view, 7> kIndents = {"", "", " ", "  ", "  ", "    ", "\t"};
  const std::array<std::string_view, 8> kLeads = {"", "", "", "- ", "-", "-  ", "- - ", "#"};
  const std::array<std::string_view, 12> kKeys = {
      "", "", "", "a:", "b :", "'q':", "\"d\":", "key: ", "a:b", "- x:", "k:", "-5:"};
  const std::array<std::string_view, 32> kValues = {"",           "",
                                                    " x",         " x y  ",
                                                    " -5",        " a:b",
                                                    " a #c",      " a#b",
                                                    " 'it''s'",   " \"e\\n\\u00e9\"",
                                                    " [a, b]",    " {a: 1, b: [x]}",
                                                    " |",         " |-",
                                                    " |+",        " # c",
                                                    " >",         " &a x",
                                                    " ~",         "\t",
                                                    " :",         " ?",
                                                    " , x",       " [a,",
                                                    " {a: }",     " [-1, 'x']",
                                                    " \"a\"b",    " 'x' y",
                                                    "  z",        " [a]: b",
                                                    " \"\\x4G\"", " Grüße"};
  // The fixed seed lets a failing text come up again when the same build is rerun.
  std::mt19937 random(20261218);
  const auto pick = [&](const auto& pieces) {
    return pieces[std::uniform_int_distribution<std::size_t>(0, pieces.size() - 1)(random)];
  };
  int agreed = 0;
  for (int round = 0; round < 20'000; ++round) {
    std::string text;
    const int lines = std::uniform_int_distribution<int>(1, 7)(random);
    for (int line = 0; line < lines; ++line) {
      text += fmt::format("{}{}{}{}\n", pick(kIndents), pick(kLeads), pick(kKeys), pick(kValues));
    }
    // About one text in four loses its last line feed, to cover scalars and blocks that end with
    // the text. There is at least one line, so the string is never empty here.
    if (random() % 4 == 0) {
      text.pop_back();
    }
    const std::optional<std::string> quickly = Quickly(text);
    // The check runs one way only: a refusal is always allowed, but an accepted text must match
    // libyaml, even where libyaml gives an error.
    if (quickly) {
      ASSERT_EQ(*quickly, ThroughLibyaml(text)) << text;
      ++agreed;
    }
  }
  // The pieces make texts of the common shapes often enough for the comparison to mean much.
  EXPECT_GT(agreed, 2'000);
}

// Random documents of the common shapes, nested in every way they allow.
class ShapeWriter {
 public:
  // The engine runs on from one document to the next, so a document depends on the seed and on all
  // draws before it.
  explicit ShapeWriter(unsigned seed) : random_(seed) {}

  std::string Document() {
    text_.clear();
    // A parent of -1 stands for no enclosing collection, so a literal block at the top may be
    // indented by as little as one column.
    Node(0, -1, 0);
    return text_;
  }

 private:
  // A node whose lines start at column indent, inside a block collection at parent.
  void Node(int indent, int parent, int depth) {
    // Past depth 4 only a single value is written. Together with the depth < 5 tests in Mapping
    // and Sequence, this ends the recursion.
    const int kind = depth > 4 ? 2 : Below(3);
    if (kind == 0) {
      Mapping(indent, depth);
    } else if (kind == 1) {
      Sequence(indent, depth);
    } else {
      Line(indent, Value(parent));
    }
  }

  void Mapping(int indent, int depth) {
    const int pairs = 1 + Below(3);
    for (int i = 0; i < pairs; ++i) {
      Filler(indent);
      // Nothing keeps keys distinct, so a mapping may hold the same key twice.
      const std::string key = Pick(kKeys);
      const int shape = Below(4);
      if (shape == 0 && depth < 5) {
        Line(indent, key + ":");
        // YAML lets a sequence that is a mapping's value start in the key's own column; any other
        // nested node goes one to three columns deeper.
        if (Below(3) == 0) {
          Sequence(indent, depth + 1);
        } else {
          // The node's column and its parent's are passed separately because a literal block is
          // indented relative to the parent, not to the line its header stands on.
          Node(indent + 1 + Below(3), indent, depth + 1);
        }
      } else {
        Line(indent, key + ": " + Value(indent));
      }
    }
  }

  void Sequence(int indent, int depth) {
    const int entries = 1 + Below(3);
    for (int i = 0; i < entries; ++i) {
      Filler(indent);
      const int shape = Below(4);
      if (shape == 0 && depth < 5) {
        // A compact mapping after the dash.
        const int inner = indent + 2 + Below(2);
        // The padding brings the first key to column inner, where the later keys must line up:
        // with indent 2 and inner 5, two spaces follow the dash.
        text_ += std::string(static_cast<std::size_t>(indent), ' ') + "-" +
                 std::string(static_cast<std::size_t>(inner - indent - 1), ' ');
        const std::size_t keys = text_.size();
        Mapping(inner, depth + 1);
        // Mapping indents its first line too, though the dash and padding already fill those
        // columns. With indent 0 and inner 2, "- " followed by "  id: x" becomes "- id: x".
        text_.erase(keys, static_cast<std::size_t>(inner));
      } else if (shape == 1 && depth < 5) {
        Line(indent, "-");
        Node(indent + 1 + Below(3), indent, depth + 1);
      } else {
        Line(indent, "- " + Value(indent));
      }
    }
  }

  // A value that ends its line, with the lines of a literal block after it.
  std::string Value(int parent) {
    // Cases 4 and 5 fall to the default, so with case 0 half of the values are plain scalars.
    switch (Below(6)) {
      case 0:
        return Pick(kPlain);
      case 1:
        return Pick(kQuoted);
      case 2:
        return Pick(kFlow);
      case 3: {
        std::string block = Pick(kLiteralHeads);
        // Block text must be deeper than the parent: parent 0 gives columns 2 to 4, and parent -1
        // gives 1 to 3.
        const int indent = std::max(parent + 1, 0) + 1 + Below(3);
        // Runs one to four times. Each line brings its line feed in front, since Line adds the one
        // that ends the value.
        for (int line = Below(4); line >= 0; --line) {
          // A quarter of the text lines go one or two columns deeper. The first line with text
          // sets the block's indentation, so extra columns there leave later, shallower lines
          // outside the block.
          const int extra = Below(4) == 0 ? 1 + Below(2) : 0;
          block += Below(5) == 0
                       ? "\n"
                       : "\n" + std::string(static_cast<std::size_t>(indent + extra), ' ') +
                             Pick(kPlain);
        }
        return block;
      }
      default:
        return Pick(kPlain) + (Below(4) == 0 ? "  # note" : "");
    }
  }

  void Line(int indent, const std::string& content) {
    text_ += std::string(static_cast<std::size_t>(indent), ' ') + content + "\n";
  }

  // Blank and comment lines now and then.
  void Filler(int indent) {
    if (Below(6) == 0) {
      // The comment may start up to two columns deeper than the next line. After a literal block,
      // one that is deep enough is part of the block's text rather than a comment.
      text_ += Below(2) == 0
                   ? "\n"
                   : std::string(static_cast<std::size_t>(Below(indent + 3)), ' ') + "# c\n";
    }
  }

  // Gives 0 to n - 1, as the distribution includes both bounds; n must be at least 1.
  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  template <typename Pieces>
  std::string Pick(const Pieces& pieces) {
    return std::string(pieces[static_cast<std::size_t>(Below(static_cast<int>(pieces.size())))]);
  }

  static constexpr std::array<std::string_view, 6> kKeys = {"id",    "text", "'q k'",
                                                            "\"d\"", "a b",  "-k"};
  // Colons and hashes here stay part of the scalar because no space follows the colon or precedes
  // the hash. The spaces after tail are dropped from a plain scalar but kept in a literal block.
  static constexpr std::array<std::string_view, 10> kPlain = {
      "x",     "two words", "-5",
      "a:b",   "a#b",       "http://h:1/p",
      "Grüße", "~",         "2026-12-18T03:53:41Z",
      "tail  "};
  static constexpr std::array<std::string_view, 5> kQuoted = {
      "'it''s'", "\"e\\n\\u00e9 \\\"q\\\"\"", "''", "\" pad \"", "'#not: a comment'"};
  static constexpr std::array<std::string_view, 4> kFlow = {"[a, b]", "{a: 1, b: [x, y]}", "[]",
                                                            "{k: , 'q': \"v\"}"};
  static constexpr std::array<std::string_view, 4> kLiteralHeads = {"|", "|-", "|+", "|  # h"};

  std::mt19937 random_;
  std::string text_;
};

TEST(YamlCommonShapes, AgreeWithLibyamlOnGeneratedDocuments) {
  ShapeWriter writer(1218);
  int read = 0;
  for (int round = 0; round < 5'000; ++round) {
    const std::string text = writer.Document();
    // May be an error text, since some generated documents are not valid YAML; such a document
    // passes only if the common shapes refuse it.
    const std::string expected = ThroughLibyaml(text);
    const std::optional<std::string> quickly = Quickly(text);
    if (quickly) {
      ASSERT_EQ(*quickly, expected) << text;
      ++read;
    }
  }
  // More than four fifths of the documents must be accepted, or a reader that refused nearly
  // everything would pass.
  EXPECT_GT(read, 4'000);
}

}  // namespace
}  // namespace yaml
