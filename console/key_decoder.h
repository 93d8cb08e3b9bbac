// Turns the bytes a terminal sends for keys into PC keys. Pure: it is fed bytes and told when
// the wait after an Esc is over, and never reads a clock or a file itself.
#pragma once

#include <deque>
#include <string>
#include <string_view>

#include "console/screen.h"

namespace console {

// How long a lone Esc byte waits for the rest of a key sequence before it counts as the Esc
// key.
constexpr int EscWaitMs = 50;

// A character that is not ASCII (one UTF-8 sequence, or a stray byte above 127) arrives as one
// character key with a code from 128 to 255 (the sequence's first byte), which no field and no
// choice accepts.
constexpr bool IsForeignKey(Key key) { return !key.extended && key.code >= 128; }

class KeyDecoder {
 public:
  // Takes one byte from the terminal; every key it completes goes to the queue.
  void Feed(unsigned char byte);
  void Feed(std::string_view bytes);
  // No byte has come for EscWaitMs: what is held is finished as it stands (a lone Esc is the
  // Esc key, a cut-off sequence is an unknown key).
  void Timeout();
  // True while the bytes of an unfinished sequence are held (the caller then waits at most
  // EscWaitMs for the next byte, and calls Timeout when none came).
  bool Pending() const { return state_ != State::Ground; }

  bool HasKey() const { return !keys_.empty(); }
  Key TakeKey();

 private:
  enum class State { Ground, Escape, Csi, CsiBracket, Ss3, Utf8 };

  void Ground(unsigned char byte);
  void FinishCsi(unsigned char final);
  void FinishSs3(unsigned char final);
  void Emit(Key key) { keys_.push_back(key); }

  State state_ = State::Ground;
  std::string params_;     // parameter bytes of a CSI or SS3 sequence
  bool tooLong_ = false;   // more parameter bytes than any known key has
  int utf8Lead_ = 0;       // first byte of a UTF-8 sequence
  int utf8Left_ = 0;       // continuation bytes still expected
  std::deque<Key> keys_;
};

}  // namespace console
