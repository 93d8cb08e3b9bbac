// Key scripts for the test console, written as text with one set of escape letters, the same
// in every suite:
//
//   ~   Right arrow: passes over a cell and leaves it as it is (a blank inside a code)
//   |   Del
//   <   Shift-Tab: the Previous exit
//   ^   End
//   !   F10: Finish
//
// Every other character is the character key of its own code: "\r" Enter, "\t" Tab,
// "\b" Backspace, "\x1b" Esc, "\x03" Ctrl-C. Text that must hold one of the five letters as
// itself goes in with TestConsole::Type; other keys with TestConsole::Press.
#pragma once

#include <string>
#include <string_view>

#include "console/screen.h"
#include "console/test_console.h"

namespace support {

inline console::TestConsole& TypeKeys(console::TestConsole& con, std::string_view keys) {
  std::string text;  // character keys, typed together
  auto press = [&](int scan) {
    con.Type(text);
    text.clear();
    con.Press(console::ExtKey(scan));
  };
  for (char c : keys) {
    switch (c) {
      case '~': press(console::keys::Right); break;
      case '|': press(console::keys::Del); break;
      case '<': press(console::keys::ShiftTab); break;
      case '^': press(console::keys::End); break;
      case '!': press(console::keys::F10); break;
      default: text += c;
    }
  }
  con.Type(text);
  return con;
}

}  // namespace support
