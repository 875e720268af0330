#pragma once

// The input decoder: terminal bytes in, key and mouse messages out, fed incrementally as reads
// arrive.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "term/msg.h"

namespace term {

// Understands: UTF-8 characters (also split across reads), control keys ("ctrl+a", "enter",
// "tab", "backspace"), Alt as an ESC prefix ("alt+x"), CSI and SS3 keys with xterm modifier
// parameters ("ctrl+up", "shift+home"), rxvt's variants, SGR mouse reports (mode 1006, any
// coordinate) and legacy X10 ones, and bracketed pastes (mode 2004) as one message.
//
// An ESC is ambiguous: the Esc key, or the start of a sequence or an Alt combination. Bytes
// that may still grow into a sequence wait; when nothing more arrives within the timeout
// (measured on the times passed to Feed), Expire decodes them as they stand.
class Decoder {
 public:
  static constexpr Duration kEscTimeout = std::chrono::milliseconds(50);

  explicit Decoder(Duration esc_timeout = kEscTimeout) : esc_timeout_(esc_timeout) {}

  // The messages completed by bytes that arrived at now, in order. Waiting bytes whose timeout
  // had already passed at now are decoded as they stand first.
  std::vector<Msg> Feed(std::string_view bytes, TimePoint now);

  // When the waiting bytes stop waiting; nullopt when nothing waits. Inside a paste nothing
  // expires: the paste waits for its end marker.
  std::optional<TimePoint> Deadline() const;

  // When the deadline has passed at now: the waiting bytes decoded as they stand — a lone ESC
  // is "esc"; an unfinished sequence is "alt+" its second byte, then the rest as typed.
  // Otherwise nothing.
  std::vector<Msg> Expire(TimePoint now);

 private:
  // Decodes pending_ from the front; with forced, nothing is left waiting except inside a paste.
  void Decode(bool forced, std::vector<Msg>& out);
  // Consumes paste bytes of pending_ from pos up to the end marker; returns false when the
  // marker has not arrived yet (pos then stops before any bytes that may begin it).
  bool ConsumePaste(size_t& pos, std::vector<Msg>& out);

  Duration esc_timeout_;
  std::string pending_;  // bytes not decoded yet
  TimePoint last_input_{};
  bool in_paste_ = false;
  std::string paste_;  // the paste's text so far
};

}  // namespace term
