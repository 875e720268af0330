#include "term/key_parser.h"

#include <algorithm>
#include <string>
#include <vector>

#include "term/key_names.h"

namespace term {

namespace {

constexpr char kEsc = '\x1b';
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD for undecodable bytes
// A CSI longer than this without its final byte is noise, not a sequence still arriving.
constexpr size_t kMaxSequence = 64;

enum class Scan { kDone, kIncomplete, kMalformed };

Token KeyToken(size_t used, KeyMsg key) {
  return Token{used, Msg(std::move(key)), false};
}

void AddAlt(Token& token) {
  if (KeyMsg* key = token.msg ? std::get_if<KeyMsg>(&*token.msg) : nullptr;
      key != nullptr && !key->alt && !key->paste) {
    key->key = "alt+" + key->key;
    key->alt = true;
  }
}

// Numeric parameters separated by ';'. A leading private marker ('<', '=', '>', '?') is
// returned apart; sub-parameters after ':' are ignored; a missing number is -1.
std::vector<int> Numbers(std::string_view params, char* marker) {
  *marker = 0;
  if (!params.empty() && params[0] >= '<' && params[0] <= '?') {
    *marker = params[0];
    params.remove_prefix(1);
  }
  std::vector<int> out;
  int value = -1;
  bool in_sub = false;
  for (const char c : params) {
    if (c == ';') {
      out.push_back(value);
      value = -1;
      in_sub = false;
    } else if (c == ':') {
      in_sub = true;
    } else if (c >= '0' && c <= '9' && !in_sub) {
      value = std::min((value < 0 ? 0 : value) * 10 + (c - '0'), 1000000);
    }
  }
  out.push_back(value);
  return out;
}

int At(const std::vector<int>& numbers, size_t i, int fallback) {
  return i < numbers.size() && numbers[i] >= 0 ? numbers[i] : fallback;
}

// ESC [ parameters (0x30-0x3f) intermediates (0x20-0x2f) final (0x40-0x7e).
Scan ScanCsi(std::string_view in, std::string_view* params, char* final, size_t* used) {
  size_t i = 2;
  while (i < in.size() && in[i] >= 0x30 && in[i] <= 0x3f) {
    ++i;
  }
  *params = in.substr(2, i - 2);
  while (i < in.size() && in[i] >= 0x20 && in[i] <= 0x2f) {
    ++i;
  }
  if (i >= in.size()) {
    return i > kMaxSequence ? Scan::kMalformed : Scan::kIncomplete;
  }
  if (in[i] < 0x40 || in[i] > 0x7e) {
    return Scan::kMalformed;
  }
  *final = in[i];
  *used = i + 1;
  return Scan::kDone;
}

Scan ParseCsi(std::string_view in, Token* token) {
  std::string_view params;
  char final = 0;
  size_t used = 0;
  if (const Scan scan = ScanCsi(in, &params, &final, &used); scan != Scan::kDone) {
    return scan;
  }
  *token = Token{used, std::nullopt, false};
  char marker = 0;
  const std::vector<int> n = Numbers(params, &marker);
  if (marker == '<' && (final == 'M' || final == 'm')) {
    // SGR mouse (1006): CSI < code ; x ; y M for a press or motion, m for a release, with
    // one-based decimal coordinates, so columns past 223 survive.
    token->msg = MouseReport(At(n, 0, 0), At(n, 1, 1) - 1, At(n, 2, 1) - 1, final == 'm');
    return Scan::kDone;
  }
  if (marker != 0) {
    return Scan::kDone;  // replies to queries we never send
  }
  if (final == 'M' && params.empty()) {
    // X10 mouse: CSI M then three raw bytes, each value + 32; a terminal without SGR sends it.
    if (in.size() < used + 3) {
      return Scan::kIncomplete;
    }
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(in[used + i]) - 32; };
    token->msg = MouseReport(byte(0), byte(1) - 1, byte(2) - 1, false);
    token->used = used + 3;
    return Scan::kDone;
  }
  if (const char* name = CursorKeyName(final)) {
    token->msg = ModifiedKey(name, At(n, 1, 1));
  } else if (final == 'Z') {
    token->msg = NamedKey("shift+tab");  // CBT, what terminals send for Shift+Tab
  } else if (final >= 'a' && final <= 'd') {
    // rxvt: Shift+arrow as CSI a..d.
    token->msg = ModifiedKey(CursorKeyName(static_cast<char>(final - 'a' + 'A')), 2);
  } else if (final == '~' && At(n, 0, 0) == 200) {
    token->paste_start = true;  // bracketed paste (2004) begins
  } else if (final == '~' || final == '^' || final == '@') {
    // rxvt marks Ctrl with '^' and Ctrl+Shift with '@' instead of a parameter. Its Shift form
    // ends in '$', an intermediate byte that cannot be told from a sequence still arriving.
    const int mods = final == '^' ? 5 : (final == '@' ? 6 : At(n, 1, 1));
    if (const char* name = TildeKeyName(At(n, 0, 0))) {
      token->msg = ModifiedKey(name, mods);
    }
  }
  return Scan::kDone;
}

// SS3: ESC O [modifier digits] final. Keys in application cursor mode, F1-F4, rxvt's Ctrl+arrows.
Scan ParseSs3(std::string_view in, Token* token) {
  size_t i = 2;
  while (i < in.size() && ((in[i] >= '0' && in[i] <= '9') || in[i] == ';')) {
    ++i;
  }
  if (i >= in.size()) {
    return Scan::kIncomplete;
  }
  const char final = in[i];
  if (final < 0x40 || final > 0x7e) {
    return Scan::kMalformed;
  }
  char marker = 0;
  const std::vector<int> n = Numbers(in.substr(2, i - 2), &marker);
  *token = Token{i + 1, std::nullopt, false};
  if (const char* name = CursorKeyName(final)) {
    token->msg = ModifiedKey(name, At(n, n.size() - 1, 1));
  } else if (final >= 'a' && final <= 'd') {
    token->msg = ModifiedKey(CursorKeyName(static_cast<char>(final - 'a' + 'A')), 5);
  } else if (final == 'M') {
    token->msg = NamedKey("enter");  // keypad Enter
  }
  return Scan::kDone;
}

std::optional<Token> ParseUtf8(std::string_view in, bool forced) {
  const auto lead = static_cast<unsigned char>(in[0]);
  const size_t len = lead >= 0xc2 && lead <= 0xdf   ? 2
                     : lead >= 0xe0 && lead <= 0xef ? 3
                     : lead >= 0xf0 && lead <= 0xf4 ? 4
                                                    : 0;
  if (len == 0) {
    return KeyToken(1, RuneKey(kReplacement));
  }
  size_t have = 1;
  while (have < len && have < in.size() && (static_cast<unsigned char>(in[have]) & 0xc0) == 0x80) {
    ++have;
  }
  if (have == len) {
    return KeyToken(len, RuneKey(in.substr(0, len)));
  }
  if (have == in.size() && !forced) {
    return std::nullopt;  // the rest of the character is in the next read
  }
  return KeyToken(have, RuneKey(kReplacement));
}

std::optional<Token> ParseEscape(std::string_view in, bool forced) {
  if (in.size() == 1) {
    return forced ? std::optional<Token>(KeyToken(1, NamedKey("esc"))) : std::nullopt;
  }
  if (in[1] == '[' || in[1] == 'O') {
    Token token;
    const Scan scan = in[1] == '[' ? ParseCsi(in, &token) : ParseSs3(in, &token);
    if (scan == Scan::kDone) {
      return token;
    }
    if (scan == Scan::kIncomplete && !forced) {
      return std::nullopt;
    }
    // Not a sequence after all: Alt+[ or Alt+O, and what followed is typed text.
  }
  if (in[1] == kEsc) {
    // ESC ESC [ ... is Alt with a sequence key (some terminals send Alt+Up so); a second ESC
    // on its own is a second Esc press.
    if (in.size() == 2 && !forced) {
      return std::nullopt;
    }
    if (in.size() == 2 || (in[2] != '[' && in[2] != 'O')) {
      return KeyToken(1, NamedKey("esc"));
    }
  }
  std::optional<Token> inner = ParseToken(in.substr(1), forced);
  if (!inner) {
    return std::nullopt;
  }
  inner->used += 1;
  AddAlt(*inner);
  return inner;
}

}  // namespace

std::optional<Token> ParseToken(std::string_view input, bool forced) {
  const auto c = static_cast<unsigned char>(input[0]);
  if (c == 0x1b) {
    return ParseEscape(input, forced);
  }
  if (c < 0x20 || c == 0x7f) {
    return KeyToken(1, ControlKey(c));
  }
  if (c < 0x80) {
    return KeyToken(1, RuneKey(input.substr(0, 1)));
  }
  return ParseUtf8(input, forced);
}

}  // namespace term
