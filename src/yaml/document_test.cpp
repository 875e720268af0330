/*
 * Passes short YAML texts to Parse and checks what comes back: the tree with what followed it, or
 * the message of a refusal. Tests of the tree walk from root() through children(), whose spans and
 * node pointers belong to the Document, so it stays in a local variable while they are read. Tests
 * of refusals compare whole messages through ParseError, so line, column and wording are all fixed
 * here.
 */
#include "yaml/document.h"

#include <gtest/gtest.h>

#include <string>

namespace yaml {
namespace {

// Gives "parsed" on success, so an unexpected success shows as a readable mismatch and accepted
// texts can use the same helper.
std::string ParseError(const std::string& text) {
  base::Result<Document> document = Parse(text);
  return document ? std::string("parsed") : document.error().message();
}

TEST(YamlDocument, BuildsTheTreeOfTheFirstDocument) {
  base::Result<Document> document =
      Parse("# todo\n- id: a1\n  text: \"5\"\n  tags: [x, ~]\n- &t {id: b}\n- *t\n");
  ASSERT_TRUE(document) << document.error().message();
  const Node* root = document->root();
  ASSERT_NE(root, nullptr);
  ASSERT_EQ(root->kind, Kind::kSequence);
  const auto items = document->children(*root);
  ASSERT_EQ(items.size(), 3u);
  const auto first = document->children(*items[0]);
  // Keys and values alternate: three fields give six children, with the values at 1, 3 and 5.
  ASSERT_EQ(first.size(), 6u);
  EXPECT_EQ(first[0]->text, "id");
  EXPECT_EQ(first[1]->text, "a1");
  EXPECT_EQ(first[1]->line, 2);
  EXPECT_TRUE(first[1]->plain);
  EXPECT_EQ(first[3]->text, "5");
  EXPECT_FALSE(first[3]->plain);
  EXPECT_EQ(first[3]->line, 3);
  const auto tags = document->children(*first[5]);
  ASSERT_EQ(tags.size(), 2u);
  EXPECT_TRUE(tags[0]->IsScalar());
  EXPECT_TRUE(tags[1]->IsNull());
  // Compares addresses: the alias places the anchored node itself, not an equal copy.
  EXPECT_EQ(items[1], items[2]);
  EXPECT_FALSE(document->second_document_line());
}

TEST(YamlDocument, KeepsBytesThatAreNotUtf8AsTheyAre) {
  // A branch named in another encoding, written quoted and plain.
  const std::string stray =
      "feat\xff"
      "2J\xfe";
  // A stray byte passes through libyaml as a code point, 0xFE as U+10FFFE, and is turned back
  // before the handler sees it. The space after \xfe also ends the hex escape, which would
  // otherwise take in the b.
  base::Result<Document> document = Parse("branch: \"" + stray + "\"\nplain: a\xfe b");
  ASSERT_TRUE(document) << document.error().message();
  const auto fields = document->children(*document->root());
  ASSERT_EQ(fields.size(), 4u);
  EXPECT_EQ(fields[1]->text, stray);
  EXPECT_EQ(fields[3]->text, "a\xfe b");
}

TEST(YamlDocument, EmptyTextsHaveNoRoot) {
  for (const char* text : {"", "\n", "# only a comment\n"}) {
    base::Result<Document> document = Parse(text);
    ASSERT_TRUE(document) << text;
    EXPECT_EQ(document->root(), nullptr) << text;
  }
}

TEST(YamlDocument, ReportsLaterDocumentsAndTheirSyntaxErrors) {
  base::Result<Document> two = Parse("a: 1\n---\nb: 2\n");
  ASSERT_TRUE(two);
  EXPECT_EQ(two->second_document_line(), 2);
  EXPECT_FALSE(two->later_error());

  base::Result<Document> broken = Parse("a: 1\n---\n[oops\n");
  // The first document is complete by then, so the error is kept beside its tree and Parse still
  // succeeds.
  ASSERT_TRUE(broken);
  ASSERT_TRUE(broken->later_error());
  EXPECT_EQ(broken->later_error()->message(), "line 4, column 1: end of sequence flow not found");
}

TEST(YamlDocument, RefusesMalformedTextWithItsLine) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"display: [UTC\n", "line 2, column 1: end of sequence flow not found"},
      {"a: {b: 1\n", "line 2, column 1: end of map flow not found"},
      {"a: *missing\n", "line 1, column 4: unknown anchor \"missing\""},
      {"a: \"open\n",
       "line 2, column 1: found unexpected end of stream (while scanning a quoted "
       "scalar started on line 1)"},
      {"a: b\n c: d\n", "line 2, column 3: mapping values are not allowed in this context"},
      {"a: b\x01\n", "line 1: control characters are not allowed"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseError(c.text), c.message) << c.text;
  }
}

TEST(YamlDocument, BoundsWhatAliasesExpandTo) {
  // Each level doubles the one before: 2^40 copies of the anchored text if expanded.
  std::string laughs = "a0: &a0 [\"" + std::string(100, 'x') + "\"]\n";
  for (int i = 1; i <= 40; ++i) {
    laughs += "a" + std::to_string(i) + ": &a" + std::to_string(i) + " [*a" +
              std::to_string(i - 1) + ", *a" + std::to_string(i - 1) + "]\n";
  }
  EXPECT_EQ(ParseError(laughs),
            "line 7, column 15: aliases expand to more than 10 times the size of the text");

  // One large anchored text repeated many times, as in a todo file that grew by aliases.
  std::string wide = "- &big {text: " + std::string(10'000, 'y') + "}\n";
  for (int i = 0; i < 20; ++i) {
    wide += "- *big\n";
  }
  EXPECT_EQ(ParseError(wide),
            "line 12, column 3: aliases expand to more than 10 times the size of the text");

  // Ordinary use of aliases stays well inside the bound.
  EXPECT_EQ(ParseError("base: &b {x: 1}\none: *b\ntwo: *b\n"), "parsed");
}

TEST(YamlDocument, RefusesNestingTooDeepToWalk) {
  // The 257th bracket finds 256 collections open and is refused before the handler hears of it.
  EXPECT_EQ(ParseError(std::string(300, '[') + std::string(300, ']')),
            "line 1, column 257: nesting deeper than 256 levels");
  EXPECT_EQ(ParseError(std::string(200, '[') + std::string(200, ']')), "parsed");
}

}  // namespace
}  // namespace yaml
