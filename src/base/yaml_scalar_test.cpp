/*
 * Table-driven checks pin the exact bytes that YamlScalar and YamlLiteralBlock return, so a change
 * that still gives valid YAML but picks another style fails here. The scalar tests divide input
 * into text returned unchanged, text that only gains quotes, and text that also needs escapes. The
 * block tests cover the header and indentation, then the inputs for which the result must be a
 * one-line double-quoted scalar instead.
 */
#include "base/yaml_scalar.h"

#include <gtest/gtest.h>

namespace base {
namespace {

// Several of these are near misses of the quoting rules. "a:b" has no space after the colon and
// "a#b" none before the hash, so neither starts a mapping or a comment. "2025-03-14T093015Z" lacks
// the colons of a timestamp, and a quote mark matters only as the first character.
TEST(YamlScalar, KeepsOrdinaryTextPlain) {
  for (const char* text :
       {"main", "feature/login-form", "Ada Lovelace", "ada@example.com", "v1.2 beta", "a:b", "a#b",
        "http://example.com/x", "über 日本", "It's fine", "say \"hi\"", "...", "1 000", "yesterday",
        "nullable", "2025-03-14T093015Z", "2025-03-14-notes"}) {
    EXPECT_EQ(YamlScalar(text), text) << text;
  }
}

// Todo IDs are 16 lower-case hexadecimal digits; only those a reader takes for a number are
// quoted.
TEST(YamlScalar, QuotesHexadecimalIdsOnlyWhenTheyReadAsNumbers) {
  // A single "e" with digits on both sides makes a float, so "12345e6789012345" is quoted.
  // "123456789012345e" has no exponent digits and "1e2e345678901234" has a second "e", so both
  // stay plain. Likewise a "0b" prefix counts only when binary digits alone follow, which the
  // final "a" of "0b0110110011001a" prevents.
  const struct {
    const char* id;
    bool quoted;
  } cases[] = {
      {"3c1572ea6b43a69c", false}, {"deadbeefcafef00d", false}, {"0123456789abcdef", false},
      {"1234567890abcdef", false}, {"12e4a00000000000", false}, {"1e00000000000000", true},
      {"1234567890123456", true},  {"0000000000000000", true},  {"0123456701234567", true},
      {"12345e6789012345", true},  {"0e12345678901234", true},  {"0b01101100110011", true},
      {"0b0110110011001a", false}, {"e123456789012345", false}, {"1234567890123e45", true},
      {"123456789012345e", false}, {"1e2e345678901234", false},
  };
  for (const auto& c : cases) {
    // Hexadecimal digits never need an escape, so the quoted form is the id with one quote mark
    // added at each end.
    EXPECT_EQ(YamlScalar(c.id), c.quoted ? "\"" + std::string(c.id) + "\"" : c.id) << c.id;
  }
}

TEST(YamlScalar, QuotesTextThatAReaderWouldTakeForAnotherTypeOrSyntax) {
  // Plain, these would come back as another value or break the syntax. "1:20", for example, is a
  // base-60 integer in YAML 1.1 and would be read as 80, and "NO" would be read as false.
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"", "\"\""},
      // Numbers in every base and notation either YAML version knows.
      {"123", "\"123\""},
      {"1.5", "\"1.5\""},
      {"0x1F", "\"0x1F\""},
      {"0o17", "\"0o17\""},
      {"0b101", "\"0b101\""},
      {"1_000", "\"1_000\""},
      {"1:20", "\"1:20\""},
      {"+12", "\"+12\""},
      {".5", "\".5\""},
      {"1e3", "\"1e3\""},
      {".inf", "\".inf\""},
      {"+.INF", "\"+.INF\""},
      {".NaN", "\".NaN\""},
      // Booleans and nulls of YAML 1.1 and 1.2, in any case.
      {"true", "\"true\""},
      {"False", "\"False\""},
      {"yes", "\"yes\""},
      {"NO", "\"NO\""},
      {"on", "\"on\""},
      {"Off", "\"Off\""},
      {"y", "\"y\""},
      {"N", "\"N\""},
      {"null", "\"null\""},
      {"NULL", "\"NULL\""},
      {"~", "\"~\""},
      // Dates and timestamps.
      {"2025-03-14", "\"2025-03-14\""},
      {"2025-3-4", "\"2025-3-4\""},
      {"2025-03-14T09:30:15Z", "\"2025-03-14T09:30:15Z\""},
      {"2025-03-14 09:30", "\"2025-03-14 09:30\""},
      // YAML 1.1 value and merge keys.
      {"=", "\"=\""},
      {"<<", "\"<<\""},
      // Surrounding spaces, leading indicators, mapping and comment markers.
      {" lead", "\" lead\""},
      {"trail ", "\"trail \""},
      {"- x", "\"- x\""},
      {"---", "\"---\""},
      {"? x", "\"? x\""},
      {":x", "\":x\""},
      {"[a]", "\"[a]\""},
      {"{a}", "\"{a}\""},
      {",a", "\",a\""},
      {"#tag", "\"#tag\""},
      {"&anchor", "\"&anchor\""},
      {"*alias", "\"*alias\""},
      {"!tag", "\"!tag\""},
      {"|", "\"|\""},
      {">", "\">\""},
      {"'q'", "\"'q'\""},
      {"\"q\"", "\"\\\"q\\\"\""},
      {"%x", "\"%x\""},
      {"@x", "\"@x\""},
      {"`x`", "\"`x`\""},
      {"a: b", "\"a: b\""},
      {"a #b", "\"a #b\""},
      {"end:", "\"end:\""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(YamlScalar(c.in), c.out) << c.in;
  }
}

TEST(YamlScalar, EscapesControlCharactersAndUnicodeLineBreaks) {
  // The input is a std::string with an explicit length where it holds a NUL, since a C string
  // would end there: "nul\0x" is five bytes. NUL, tab, line feed and carriage return take their
  // short escapes, other control characters two upper-case hexadecimal digits, and the characters
  // beyond ASCII four. In the expected "\0x" the x is ordinary text, because the YAML escape \0
  // takes no digits.
  const struct {
    std::string in;
    const char* out;
  } cases[] = {
      {"one\ntwo", "\"one\\ntwo\""},
      {"tab\there", "\"tab\\there\""},
      {"cr\r", "\"cr\\r\""},
      {std::string("nul\0x", 5), "\"nul\\0x\""},
      {"bell\a", "\"bell\\x07\""},
      {"del\x7f", "\"del\\x7F\""},
      {"back\\slash\n", "\"back\\\\slash\\n\""},
      {"next\u0085line", "\"next\\u0085line\""},
      {"line\u2028sep", "\"line\\u2028sep\""},
      {"\uFEFFbom", "\"\\uFEFFbom\""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(YamlScalar(c.in), c.out) << c.in;
  }
}

TEST(YamlScalar, QuotesInvalidUtf8WithoutChangingItsBytes) {
  // The byte 0xFF occurs in no valid UTF-8 sequence. The YAML escape \xFF would stand for the
  // character U+00FF, which is different text, so the raw byte is kept between the quotes.
  EXPECT_EQ(YamlScalar("bad\xff"), "\"bad\xff\"");
}

TEST(YamlLiteralBlock, ChoosesTheChompingThatRestoresTrailingLineFeeds) {
  // The line feed that the caller adds after the scalar counts as the last one of the text.
  // "one\ntwo\n\n\n" ends in three, so the "|+" result ends in two; with a single trailing line
  // feed the "|" result ends in none. "|-" makes a reader drop the caller's line feed.
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"one\ntwo", "|-\n  one\n  two"},
      {"one\ntwo\n", "|\n  one\n  two"},
      {"one\ntwo\n\n\n", "|+\n  one\n  two\n\n"},
      {"single", "|-\n  single"},
      // Empty lines stay empty, leading ones included; later lines keep their own indentation.
      {"\n\nfirst\n\n  indented\n\tand tab", "|-\n\n\n  first\n\n    indented\n  \tand tab"},
      // Text that would be syntax anywhere else is plain content inside the block.
      {"- x\n#y\na: b\n---\n\"q\" 'q' \\", "|-\n  - x\n  #y\n  a: b\n  ---\n  \"q\" 'q' \\"},
      {"über\n日本", "|-\n  über\n  日本"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(YamlLiteralBlock(c.in, 2), c.out) << c.in;
  }
  EXPECT_EQ(YamlLiteralBlock("a\nb", 4), "|-\n    a\n    b");
  // An indent of 0 is raised to 1, because the content has to stand deeper than its key.
  EXPECT_EQ(YamlLiteralBlock("a\nb", 0), "|-\n a\n b");
}

TEST(YamlLiteralBlock, FallsBackToDoubleQuotedWhenABlockCannotHoldTheText) {
  // A reader takes the block's indentation from the first non-empty line, so spaces that open "\n
  // lead" would be lost as indentation. A carriage return before a line feed would be read as part
  // of one line break, and a text of line feeds alone has no line to set the indentation.
  const struct {
    std::string in;
    const char* out;
  } cases[] = {
      {"", "\"\""},
      {"\n\n", "\"\\n\\n\""},
      {" lead\nx", "\" lead\\nx\""},
      {"\n  lead", "\"\\n  lead\""},
      {"\tlead\nx", "\"\\tlead\\nx\""},
      {"trail \nx", "\"trail \\nx\""},
      {"x\ntrail\t", "\"x\\ntrail\\t\""},
      {"x\n   \ny", "\"x\\n   \\ny\""},
      {"crlf\r\nx", "\"crlf\\r\\nx\""},
      {std::string("nul\0\nx", 6), "\"nul\\0\\nx\""},
      {"bell\a\nx", "\"bell\\x07\\nx\""},
      {"line\u2028sep\nx", "\"line\\u2028sep\\nx\""},
      {"bad\xff\nx", "\"bad\xff\\nx\""},
  };
  for (const auto& c : cases) {
    // The indent has no effect on these results, which stay on one line.
    EXPECT_EQ(YamlLiteralBlock(c.in, 2), c.out) << c.in;
  }
}

}  // namespace
}  // namespace base
