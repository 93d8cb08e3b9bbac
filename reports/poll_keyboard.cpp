// The keyboard check of production: Ctrl-C ends the run, other keys drive keepWorkFiles; the
// look itself is made as keyboard_check.h says.
#include <chrono>

#include "console/kit.h"
#include "reports/korvat2.h"

namespace reports {

namespace {

long long SteadyClockMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// A clock that has always moved on far enough.
long long EveryLookClock() {
  static long long now = 0;
  return now += 1000000;
}

void LookAtKeyboard(console::Screen& screen, Korvat2State& state) {
  console::Key key;
  if (!screen.PollKey(key)) return;
  if (!key.extended && key.code == console::keys::CtrlC) console::EndProgram(screen, true);
  // Any other key only drives keepWorkFiles: an extended key keeps the working files at once,
  // the two-key sequence keeps them once both keys have come, in their order.
  if (key.extended ||
      (state.keepWorkFiles == KeepWorkFiles::No && key.code == KeepFilesFirstKey)) {
    state.keepWorkFiles = KeepWorkFiles::FirstKeyTyped;
  }
  if (key.extended ||
      (state.keepWorkFiles == KeepWorkFiles::FirstKeyTyped && key.code == KeepFilesSecondKey)) {
    state.keepWorkFiles = KeepWorkFiles::Yes;
  }
}

void Look(console::Screen& screen, Korvat2State& state, long long now) {
  KeyboardCheck& check = state.keyboard;
  check.passStart = false;
  check.passedOver = false;
  check.lastLook = now;
  LookAtKeyboard(screen, state);
}

long long Now(const KeyboardCheck& check) {
  return check.clock != nullptr ? check.clock() : SteadyClockMs();
}

}  // namespace

KeyboardCheck EveryCheckLooks() {
  KeyboardCheck check;
  check.clock = EveryLookClock;
  check.stride = 1;
  return check;
}

void PollKeyboard(console::Screen& screen, Korvat2State& state) {
  KeyboardCheck& check = state.keyboard;
  if (!check.passStart) {
    if (++check.checks < check.stride) {
      check.passedOver = true;
      return;
    }
    check.checks = 0;
    const long long now = Now(check);
    if (now - check.lastLook < check.intervalMs) {
      check.passedOver = true;
      return;
    }
    Look(screen, state, now);
    return;
  }
  Look(screen, state, Now(check));
}

void StartPass(Korvat2State& state) {
  state.keyboard.passStart = true;
  state.keyboard.checks = 0;
}

void EndPass(console::Screen& screen, Korvat2State& state) {
  if (state.keyboard.passedOver) Look(screen, state, Now(state.keyboard));
}

}  // namespace reports
