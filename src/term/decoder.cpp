#include "term/decoder.h"

#include "base/strings.h"
#include "term/key_parser.h"

namespace term {

namespace {

// Bracketed paste (mode 2004) ends with CSI 201 ~. Every byte before it, ESC included, is text.
constexpr std::string_view kPasteEnd = "\x1b[201~";

// How many bytes at the end of text could be the start of the paste end marker.
size_t MarkerPrefixAtEnd(std::string_view text) {
  for (size_t n = std::min(text.size(), kPasteEnd.size() - 1); n > 0; --n) {
    if (text.substr(text.size() - n) == kPasteEnd.substr(0, n)) {
      return n;
    }
  }
  return 0;
}

}  // namespace

std::vector<Msg> Decoder::Feed(std::string_view bytes, TimePoint now) {
  std::vector<Msg> out;
  if (const std::optional<TimePoint> deadline = Deadline(); deadline && now >= *deadline) {
    Decode(true, out);
  }
  pending_.append(bytes);
  last_input_ = now;
  Decode(false, out);
  return out;
}

std::optional<TimePoint> Decoder::Deadline() const {
  if (pending_.empty() || in_paste_) {
    return std::nullopt;
  }
  return last_input_ + esc_timeout_;
}

std::vector<Msg> Decoder::Expire(TimePoint now) {
  std::vector<Msg> out;
  if (const std::optional<TimePoint> deadline = Deadline(); deadline && now >= *deadline) {
    Decode(true, out);
  }
  return out;
}

void Decoder::Decode(bool forced, std::vector<Msg>& out) {
  size_t pos = 0;
  while (pos < pending_.size()) {
    if (in_paste_) {
      if (!ConsumePaste(pos, out)) {
        break;
      }
      continue;
    }
    std::optional<Token> token = ParseToken(std::string_view(pending_).substr(pos), forced);
    if (!token) {
      break;
    }
    pos += token->used;
    if (token->paste_start) {
      in_paste_ = true;
      paste_.clear();
    } else if (token->msg) {
      out.push_back(std::move(*token->msg));
    }
  }
  pending_.erase(0, pos);
}

bool Decoder::ConsumePaste(size_t& pos, std::vector<Msg>& out) {
  const std::string_view rest = std::string_view(pending_).substr(pos);
  const size_t end = rest.find(kPasteEnd);
  if (end == std::string_view::npos) {
    // Keep a possible start of the marker back: it may be completed by the next read.
    const size_t keep = MarkerPrefixAtEnd(rest);
    paste_.append(rest.substr(0, rest.size() - keep));
    pos += rest.size() - keep;
    return false;
  }
  paste_.append(rest.substr(0, end));
  pos += end + kPasteEnd.size();
  in_paste_ = false;
  // Terminals send a pasted line break as CR (xterm turns LF into CR so that shells see Enter);
  // applications want "\n".
  std::string text = base::ReplaceAll(base::ReplaceAll(paste_, "\r\n", "\n"), "\r", "\n");
  paste_.clear();
  out.push_back(KeyMsg{"[" + text + "]", text, false, true});
  return true;
}

}  // namespace term
