/*
 * Drives the decoder with raw terminal bytes and compares the messages as text. Most cases go
 * through a table whose rows are each decoded by a fresh decoder and then expired, so bytes still
 * waiting at the end show up as messages too. Cases about timing or split input call Feed,
 * Deadline and Expire directly. Times are passed in by hand, so no case sleeps or depends on a
 * clock.
 */
#include "term/decoder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/strings.h"

namespace term {
namespace {

using std::chrono::milliseconds;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// The decoder only compares times with one another, so the cases depend on offsets from this point
// and not on its value.
const TimePoint kStart = TimePoint() + std::chrono::hours(1);

std::vector<std::string> Describe(const std::vector<Msg>& msgs) {
  std::vector<std::string> out;
  out.reserve(msgs.size());
  for (const Msg& msg : msgs) {
    out.push_back(term::Describe(msg));
  }
  return out;
}

// Feeds each read 1 ms after the one before, then lets any waiting bytes expire.
std::vector<std::string> DecodeReads(const std::vector<std::string>& reads) {
  // A new decoder for each call keeps waiting bytes or an open paste from reaching the next row.
  Decoder decoder;
  std::vector<Msg> msgs;
  TimePoint now = kStart;
  for (const std::string& read : reads) {
    for (Msg& msg : decoder.Feed(read, now)) {
      msgs.push_back(std::move(msg));
    }
    now += milliseconds(1);
  }
  // The last read came 1 ms before now, so this is past its deadline: a single read at 0 ms
  // expires at 51 ms. It yields nothing when no bytes wait or a paste is still open.
  for (Msg& msg : decoder.Expire(now + Decoder::kEscTimeout)) {
    msgs.push_back(std::move(msg));
  }
  return Describe(msgs);
}

struct Case {
  // A C string ends at its first NUL, so a row cannot hold that byte; ctrl+@ has a case of its
  // own.
  const char* bytes;
  std::vector<std::string> want;
};

// Each row arrives as one read. The quoted bytes in the failure message tell which row went wrong.
void ExpectTable(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    EXPECT_THAT(DecodeReads({c.bytes}), ElementsAreArray(c.want))
        << "bytes " << base::Quote(c.bytes);
  }
}

// The modifier parameter is 1 plus a mask of 1 Shift, 2 Alt and 4 Ctrl: 6 gives mask 5,
// ctrl+shift, and 8 gives mask 7, all three. Names list them in the order alt, ctrl, shift,
// whatever the sequence. The trailing "alt" in the expected text is the message's flag, apart from
// its name.
TEST(Decoder, CursorKeysWithModifiersInCsiAndSs3Forms) {
  ExpectTable({
      {"\x1b[A", {"key \"up\""}},
      {"\x1b[B", {"key \"down\""}},
      {"\x1b[C", {"key \"right\""}},
      {"\x1b[D", {"key \"left\""}},
      {"\x1b[H", {"key \"home\""}},
      {"\x1b[F", {"key \"end\""}},
      {"\x1bOA", {"key \"up\""}},
      {"\x1bOD", {"key \"left\""}},
      {"\x1bOH", {"key \"home\""}},
      {"\x1bOF", {"key \"end\""}},
      {"\x1b[1;2A", {"key \"shift+up\""}},
      {"\x1b[1;5B", {"key \"ctrl+down\""}},
      {"\x1b[1;6C", {"key \"ctrl+shift+right\""}},
      {"\x1b[1;3D", {"key \"alt+left\" alt"}},
      {"\x1b[1;8H", {"key \"alt+ctrl+shift+home\" alt"}},
      {"\x1b[1;2F", {"key \"shift+end\""}},
      {"\x1bO5A", {"key \"ctrl+up\""}},
      {"\x1bO1;2H", {"key \"shift+home\""}},
      {"\x1bO2F", {"key \"shift+end\""}},
      {"\x1bOb", {"key \"ctrl+down\""}},
      {"\x1b[c", {"key \"shift+right\""}},
      {"\x1b[1~", {"key \"home\""}},
      {"\x1b[4~", {"key \"end\""}},
      {"\x1b[7~", {"key \"home\""}},
      {"\x1b[8~", {"key \"end\""}},
      {"\x1b[1;5~", {"key \"ctrl+home\""}},
      {"\x1b\x1b[A", {"key \"alt+up\" alt"}},
  });
}

// Control bytes map to letters by offset, so 0x1a is 'a' + 25, ctrl+z. CR is enter but LF is
// ctrl+j, as the two bytes differ in raw mode. The backslash of 0x1c appears doubled because the
// description quotes the name.
TEST(Decoder, NamedKeysAndControlCharacters) {
  ExpectTable({
      {"\x1b[Z", {"key \"shift+tab\""}},
      {"\x1b[5~", {"key \"pgup\""}},
      {"\x1b[6~", {"key \"pgdown\""}},
      {"\x1b[5;5~", {"key \"ctrl+pgup\""}},
      {"\x1b[6^", {"key \"ctrl+pgdown\""}},
      {"\x1b[3~", {"key \"delete\""}},
      {"\x1b[2~", {"key \"insert\""}},
      {"\x1bOP", {"key \"f1\""}},
      {"\x1b[15~", {"key \"f5\""}},
      {"\x1b[24;2~", {"key \"shift+f12\""}},
      {"\r", {"key \"enter\""}},
      {"\t", {"key \"tab\""}},
      {"\x7f", {"key \"backspace\""}},
      {"\x03", {"key \"ctrl+c\""}},
      {"\x01\x1a", {"key \"ctrl+a\"", "key \"ctrl+z\""}},
      {"\x08", {"key \"ctrl+h\""}},
      {"\n", {"key \"ctrl+j\""}},
      {"\x1c", {"key \"ctrl+\\\\\""}},
      {"q ", {"key \"q\" runes \"q\"", "key \" \" runes \" \""}},
  });
}

// The name and the flag carry Alt, while runes hold the bare character. A character of several
// bytes joins the ESC as a whole, as "é" does here.
TEST(Decoder, AltCombinations) {
  ExpectTable({
      {"\x1bx", {"key \"alt+x\" runes \"x\" alt"}},
      {"\x1bX", {"key \"alt+X\" runes \"X\" alt"}},
      {"\x1b\r", {"key \"alt+enter\" alt"}},
      {"\x1b\x7f", {"key \"alt+backspace\" alt"}},
      {"\x1b\x03", {"key \"alt+ctrl+c\" alt"}},
      {"\x1b\xc3\xa9", {"key \"alt+é\" runes \"é\" alt"}},
      // Not sequences after all: ESC [ and ESC O followed by something no sequence has.
      {"\x1b[\x01", {"key \"alt+[\" runes \"[\" alt", "key \"ctrl+a\""}},
      {"\x1bO\r", {"key \"alt+O\" runes \"O\" alt", "key \"enter\""}},
  });
}

// The explicit length matters: built from the literal alone, the string would be empty and nothing
// would be decoded.
TEST(Decoder, NulIsCtrlAt) {
  Decoder decoder;
  EXPECT_THAT(Describe(decoder.Feed(std::string("\0", 1), kStart)), ElementsAre("key \"ctrl+@\""));
}

TEST(Decoder, LoneEscWaitsForTheTimeout) {
  Decoder decoder;
  EXPECT_THAT(decoder.Feed("\x1b", kStart), IsEmpty());
  ASSERT_TRUE(decoder.Deadline().has_value());
  EXPECT_EQ(*decoder.Deadline(), kStart + Decoder::kEscTimeout);
  // The deadline is inclusive: at 49 ms the ESC still waits, at exactly 50 ms it is decoded. With
  // nothing left waiting, there is no deadline either.
  EXPECT_THAT(decoder.Expire(kStart + milliseconds(49)), IsEmpty());
  EXPECT_THAT(Describe(decoder.Expire(kStart + milliseconds(50))), ElementsAre("key \"esc\""));
  EXPECT_FALSE(decoder.Deadline().has_value());
}

TEST(Decoder, EscFollowedWithinTheTimeoutIsAnAltSequence) {
  Decoder decoder;
  EXPECT_THAT(decoder.Feed("\x1b", kStart), IsEmpty());
  EXPECT_THAT(Describe(decoder.Feed("b", kStart + milliseconds(20))),
              ElementsAre("key \"alt+b\" runes \"b\" alt"));
  // Each Feed restarts the wait, so the limit applies to the gap between reads and not to the
  // sequence as a whole. Here the gaps are 1 ms.
  EXPECT_THAT(decoder.Feed("\x1b", kStart + milliseconds(30)), IsEmpty());
  EXPECT_THAT(decoder.Feed("[1;", kStart + milliseconds(31)), IsEmpty());
  EXPECT_THAT(Describe(decoder.Feed("5A", kStart + milliseconds(32))),
              ElementsAre("key \"ctrl+up\""));
}

// The deadline was at 50 ms, so the feed at 80 ms decodes the old ESC before it appends "b".
// Appending first would turn the two into alt+b.
TEST(Decoder, EscFollowedAfterTheTimeoutIsEscThenTheKey) {
  Decoder decoder;
  EXPECT_THAT(decoder.Feed("\x1b", kStart), IsEmpty());
  // No Expire call in between: the feed itself notices that the ESC's time ran out.
  EXPECT_THAT(Describe(decoder.Feed("b", kStart + milliseconds(80))),
              ElementsAre("key \"esc\"", "key \"b\" runes \"b\""));
}

// Once time runs out, ESC takes just the next byte as an Alt key and the rest decodes as ordinary
// characters. Two ESCs are the exception: they give two esc keys, not an Alt combination.
TEST(Decoder, UnfinishedSequencesExpireAsTypedText) {
  EXPECT_THAT(DecodeReads({"\x1b["}), ElementsAre("key \"alt+[\" runes \"[\" alt"));
  EXPECT_THAT(DecodeReads({"\x1b[1;"}),
              ElementsAre("key \"alt+[\" runes \"[\" alt", "key \"1\" runes \"1\"",
                          "key \";\" runes \";\""));
  EXPECT_THAT(DecodeReads({"\x1b\x1b"}), ElementsAre("key \"esc\"", "key \"esc\""));
}

TEST(Decoder, Utf8RunesSplitAcrossReads) {
  // "é" (2 bytes), "€" (3), "😀" (4), split at every possible point.
  EXPECT_THAT(DecodeReads({"\xc3", "\xa9"}), ElementsAre("key \"é\" runes \"é\""));
  EXPECT_THAT(DecodeReads({"\xe2", "\x82", "\xac"}), ElementsAre("key \"€\" runes \"€\""));
  // The first read delivers "a" at once and keeps only the two bytes of the unfinished character,
  // which the next read completes ahead of "z".
  EXPECT_THAT(
      DecodeReads({"a\xf0\x9f", "\x98\x80z"}),
      ElementsAre("key \"a\" runes \"a\"", "key \"😀\" runes \"😀\"", "key \"z\" runes \"z\""));
  Decoder decoder;
  EXPECT_THAT(decoder.Feed("\xe2\x82", kStart), IsEmpty());
  EXPECT_THAT(Describe(decoder.Feed("\xac", kStart + milliseconds(5))),
              ElementsAre("key \"€\" runes \"€\""));
}

// The expected bytes are U+FFFD in UTF-8. The byte that cuts a character short is still decoded by
// itself, so "z" survives, and an unfinished two-byte start gives one replacement, not one for
// each byte.
TEST(Decoder, InvalidUtf8BecomesReplacementCharacters) {
  EXPECT_THAT(DecodeReads({"\xff"}), ElementsAre("key \"\xEF\xBF\xBD\" runes \"\xEF\xBF\xBD\""));
  // A character cut short by another byte, and one whose rest never comes.
  EXPECT_THAT(DecodeReads({"\xc3z"}),
              ElementsAre("key \"\xEF\xBF\xBD\" runes \"\xEF\xBF\xBD\"", "key \"z\" runes \"z\""));
  EXPECT_THAT(DecodeReads({"\xe2\x82"}),
              ElementsAre("key \"\xEF\xBF\xBD\" runes \"\xEF\xBF\xBD\""));
}

// Reports count cells from one and messages from zero, so 10;5 becomes 9,4. The button code adds
// up flags: 20 is 16 + 4, ctrl and shift on the left button, and 73 is 64 + 8 + 1, wheel down with
// alt. A final "m" instead of "M" marks the release.
TEST(Decoder, SgrMouseReports) {
  ExpectTable({
      {"\x1b[<0;10;5M", {"mouse 9,4 left press"}},
      {"\x1b[<0;10;5m", {"mouse 9,4 left release"}},
      {"\x1b[<2;1;1M", {"mouse 0,0 right press"}},
      {"\x1b[<1;3;3M", {"mouse 2,2 middle press"}},
      {"\x1b[<32;300;120M", {"mouse 299,119 left motion"}},
      {"\x1b[<35;224;2M", {"mouse 223,1 none motion"}},
      {"\x1b[<64;250;7M", {"mouse 249,6 wheelup press"}},
      {"\x1b[<65;1000;7M", {"mouse 999,6 wheeldown press"}},
      {"\x1b[<20;5;5M", {"mouse 4,4 left press shift ctrl"}},
      {"\x1b[<73;5;5M", {"mouse 4,4 wheeldown press alt"}},
      {"\x1b[<128;5;5M", {"mouse 4,4 backward press"}},
  });
  // Split across reads, and between keys.
  EXPECT_THAT(
      DecodeReads({"a\x1b[<0;2", "30;4", "0Mb"}),
      ElementsAre("key \"a\" runes \"a\"", "mouse 229,39 left press", "key \"b\" runes \"b\""));
}

// In "#+%" the bytes are 35, 43 and 37; less 32 they give button 3, column 11 and row 5, hence a
// release at 9 + 1 = 10 and 4 from zero.
TEST(Decoder, X10MouseReports) {
  // CSI M, then button + 32, column + 32, row + 32 (one-based); button 3 is a release.
  ExpectTable({
      {"\x1b[M !!", {"mouse 0,0 left press"}},
      {"\x1b[M#+%", {"mouse 10,4 none release"}},
      {"\x1b[M`**", {"mouse 9,9 wheelup press"}},
  });
}

TEST(Decoder, BracketedPasteIsOneMessageWithLineBreaksAndEscapeBytes) {
  // The arrow sequence inside the paste stays text, and so does the ESC directly before the end
  // marker: the search finds the whole marker, which starts at the second ESC.
  EXPECT_THAT(DecodeReads({"\x1b[200~one\r\ntwo\rthree\nfour\x1b[Aq\x1b\x1b[201~"}),
              ElementsAre("paste \"one\\ntwo\\nthree\\nfour\\x1b[Aq\\x1b\""));
  const std::vector<Msg> msgs = [] {
    Decoder decoder;
    return decoder.Feed("x\x1b[200~a\r\nb\x1b[201~y", kStart);
  }();
  ASSERT_EQ(msgs.size(), 3u);
  // Index 1 is the paste, between the keys "x" and "y". Its runes hold the text alone, while its
  // key wraps the same text in brackets.
  const KeyMsg& paste = std::get<KeyMsg>(msgs[1]);
  EXPECT_TRUE(paste.paste);
  EXPECT_FALSE(paste.alt);
  EXPECT_EQ(paste.runes, "a\nb");
  EXPECT_EQ(paste.key, "[a\nb]");
  EXPECT_EQ(Describe(msgs[2]), "key \"y\" runes \"y\"");
}

TEST(Decoder, PasteSplitAcrossReadsWaitsForItsEndMarker) {
  Decoder decoder;
  EXPECT_THAT(decoder.Feed("\x1b[20", kStart), IsEmpty());
  // The CR ending this read and the LF starting the next must give one line break. They do because
  // line ends are converted only when the whole paste is there.
  EXPECT_THAT(decoder.Feed("0~first\r", kStart + milliseconds(1)), IsEmpty());
  // Inside a paste nothing expires, however long the next part takes.
  EXPECT_FALSE(decoder.Deadline().has_value());
  EXPECT_THAT(decoder.Expire(kStart + std::chrono::seconds(5)), IsEmpty());
  // A trailing ESC may begin the end marker, so it is held back and not added to the text. The
  // next reads grow it to "[201" and then "~", and none of it ends up in the paste.
  EXPECT_THAT(decoder.Feed("\nsecond\x1b", kStart + std::chrono::seconds(6)), IsEmpty());
  EXPECT_THAT(decoder.Feed("[201", kStart + std::chrono::seconds(6)), IsEmpty());
  EXPECT_THAT(Describe(decoder.Feed("~\x1b[B", kStart + std::chrono::seconds(6))),
              ElementsAre("paste \"first\\nsecond\"", "key \"down\""));
}

// A sequence with no message must still be consumed to its final byte; otherwise its parameters
// would come out as typed keys. Only the plain "a" after the last one remains.
TEST(Decoder, UnknownSequencesAreDropped) {
  // Focus reports, a cursor position style reply with a private marker, kitty's CSI u.
  EXPECT_THAT(DecodeReads({"\x1b[I\x1b[?1;2c\x1b[97;5ua"}), ElementsAre("key \"a\" runes \"a\""));
}

}  // namespace
}  // namespace term
