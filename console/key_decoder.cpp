// The key decoder: xterm, VT, rxvt and Linux console key sequences to PC keys.
#include "console/key_decoder.h"

#include <array>

namespace console {

namespace {

constexpr unsigned char EscByte = 0x1b;
constexpr std::size_t MaxParams = 16;

struct SequenceKey {
  std::string_view params;
  char final;
  int scan;
};

// CSI sequences: ESC [ params final.
constexpr std::array CsiKeys{
    SequenceKey{"", 'A', keys::Up},          SequenceKey{"", 'B', keys::Down},
    SequenceKey{"", 'C', keys::Right},       SequenceKey{"", 'D', keys::Left},
    SequenceKey{"", 'H', keys::Home},        SequenceKey{"", 'F', keys::End},
    SequenceKey{"", 'Z', keys::ShiftTab},    SequenceKey{"1;5", 'C', keys::CtrlRight},
    SequenceKey{"1;5", 'D', keys::CtrlLeft}, SequenceKey{"1;5", 'F', keys::CtrlEnd},
    SequenceKey{"1", '~', keys::Home},       SequenceKey{"7", '~', keys::Home},
    SequenceKey{"4", '~', keys::End},        SequenceKey{"8", '~', keys::End},
    SequenceKey{"8", '^', keys::CtrlEnd},    SequenceKey{"2", '~', keys::Ins},
    SequenceKey{"3", '~', keys::Del},        SequenceKey{"5", '~', keys::PageUp},
    SequenceKey{"6", '~', keys::PageDown},   SequenceKey{"11", '~', keys::F1},
    SequenceKey{"12", '~', keys::F2},        SequenceKey{"13", '~', keys::F3},
    SequenceKey{"14", '~', keys::F4},        SequenceKey{"15", '~', keys::F5},
    SequenceKey{"17", '~', keys::F6},        SequenceKey{"18", '~', keys::F7},
    SequenceKey{"19", '~', keys::F8},        SequenceKey{"20", '~', keys::F9},
    SequenceKey{"21", '~', keys::F10},
};

// SS3 sequences: ESC O final (application cursor keys, VT function keys, rxvt Ctrl-arrows).
constexpr std::array Ss3Keys{
    SequenceKey{"", 'A', keys::Up},     SequenceKey{"", 'B', keys::Down},
    SequenceKey{"", 'C', keys::Right},  SequenceKey{"", 'D', keys::Left},
    SequenceKey{"", 'H', keys::Home},   SequenceKey{"", 'F', keys::End},
    SequenceKey{"", 'P', keys::F1},     SequenceKey{"", 'Q', keys::F2},
    SequenceKey{"", 'R', keys::F3},     SequenceKey{"", 'S', keys::F4},
    SequenceKey{"", 'c', keys::CtrlRight}, SequenceKey{"", 'd', keys::CtrlLeft},
};

template <std::size_t N>
int Lookup(const std::array<SequenceKey, N>& table, std::string_view params, unsigned char final) {
  for (const auto& k : table) {
    if (k.final == static_cast<char>(final) && k.params == params) return k.scan;
  }
  return keys::Unknown;
}

bool IsParam(unsigned char b) { return b >= 0x20 && b <= 0x3f; }  // parameters, intermediates
bool IsFinal(unsigned char b) { return b >= 0x40 && b <= 0x7e; }

int Utf8Continuations(unsigned char lead) {
  if (lead >= 0xc2 && lead <= 0xdf) return 1;
  if (lead >= 0xe0 && lead <= 0xef) return 2;
  if (lead >= 0xf0 && lead <= 0xf4) return 3;
  return 0;  // a stray continuation byte or a byte no UTF-8 text holds: a key on its own
}

}  // namespace

Key KeyDecoder::TakeKey() {
  Key key = keys_.front();
  keys_.pop_front();
  return key;
}

void KeyDecoder::Feed(std::string_view bytes) {
  for (char c : bytes) Feed(static_cast<unsigned char>(c));
}

void KeyDecoder::Ground(unsigned char byte) {
  if (byte == EscByte) {
    state_ = State::Escape;
  } else if (byte == '\n') {
    Emit(CharKey(keys::Enter));
  } else if (byte == 0x7f) {
    Emit(CharKey(keys::Backspace));
  } else if (byte < 0x80) {
    Emit(CharKey(byte));
  } else {
    utf8Lead_ = byte;
    utf8Left_ = Utf8Continuations(byte);
    if (utf8Left_ == 0) {
      Emit(CharKey(byte));
    } else {
      state_ = State::Utf8;
    }
  }
}

void KeyDecoder::Feed(unsigned char byte) {
  switch (state_) {
    case State::Ground:
      Ground(byte);
      return;

    case State::Escape:
      if (byte == '[' || byte == 'O') {
        state_ = byte == '[' ? State::Csi : State::Ss3;
        params_.clear();
        tooLong_ = false;
        return;
      }
      // Esc followed by anything else was the Esc key typed just before another key.
      Emit(CharKey(keys::Esc));
      state_ = State::Ground;
      Ground(byte);
      return;

    case State::Csi:
      if (byte == '[' && params_.empty()) {
        state_ = State::CsiBracket;  // Linux console F1-F5: ESC [ [ A..E
      } else if (IsParam(byte) && byte != '$') {
        if (params_.size() < MaxParams) {
          params_.push_back(static_cast<char>(byte));
        } else {
          tooLong_ = true;  // swallowed up to its final byte, and unknown
        }
      } else if (IsFinal(byte) || byte == '$') {
        // "$" ends the rxvt Shift sequences (ESC [ 2 $) instead of being an intermediate.
        FinishCsi(byte);
      } else {
        // A control or non-ASCII byte cannot be inside a sequence: the sequence is broken off
        // and the byte is a key of its own.
        Emit(ExtKey(keys::Unknown));
        state_ = State::Ground;
        Ground(byte);
      }
      return;

    case State::CsiBracket:
      state_ = State::Ground;
      if (byte >= 'A' && byte <= 'E') {
        Emit(ExtKey(keys::F1 + (byte - 'A')));
      } else if (IsFinal(byte) || IsParam(byte)) {
        Emit(ExtKey(keys::Unknown));
      } else {
        Emit(ExtKey(keys::Unknown));
        Ground(byte);
      }
      return;

    case State::Ss3:
      if (byte >= '0' && byte <= '?') {
        if (params_.size() < MaxParams) {
          params_.push_back(static_cast<char>(byte));
        } else {
          tooLong_ = true;
        }
      } else if (IsFinal(byte)) {
        FinishSs3(byte);
      } else {
        Emit(ExtKey(keys::Unknown));
        state_ = State::Ground;
        Ground(byte);
      }
      return;

    case State::Utf8:
      if (byte >= 0x80 && byte <= 0xbf) {
        if (--utf8Left_ == 0) {
          Emit(CharKey(utf8Lead_));
          state_ = State::Ground;
        }
        return;
      }
      // Cut off: what came so far is the one foreign key, the new byte starts afresh.
      Emit(CharKey(utf8Lead_));
      state_ = State::Ground;
      Ground(byte);
      return;
  }
}

void KeyDecoder::FinishCsi(unsigned char final) {
  state_ = State::Ground;
  Emit(ExtKey(tooLong_ ? keys::Unknown : Lookup(CsiKeys, params_, final)));
}

void KeyDecoder::FinishSs3(unsigned char final) {
  state_ = State::Ground;
  Emit(ExtKey(tooLong_ ? keys::Unknown : Lookup(Ss3Keys, params_, final)));
}

void KeyDecoder::Timeout() {
  switch (state_) {
    case State::Ground:
      return;
    case State::Escape:
      Emit(CharKey(keys::Esc));
      break;
    case State::Csi:
    case State::Ss3:
      if (params_.empty() && !tooLong_) {
        // Esc and then "[" or "O" typed by hand: two keys.
        Emit(CharKey(keys::Esc));
        Emit(CharKey(state_ == State::Csi ? '[' : 'O'));
      } else {
        Emit(ExtKey(keys::Unknown));
      }
      break;
    case State::CsiBracket:
      Emit(ExtKey(keys::Unknown));
      break;
    case State::Utf8:
      Emit(CharKey(utf8Lead_));
      break;
  }
  state_ = State::Ground;
}

}  // namespace console
