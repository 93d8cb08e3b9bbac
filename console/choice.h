// One-key choices, and menu lines printed in segments of alternating colours.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "console/screen.h"

namespace console {

struct ChoiceResult {
  char choice = 0;      // the key typed, capitalised; '@' for Enter as the first key
  int lastKeyCode = 0;  // 27 after Esc; 0 for an extended key
  bool Escaped() const { return lastKeyCode == 27; }
};

// `allowedKeys` may end with "\r": Enter as the first key then gives '@'.
// `previous` is the value `choice` keeps after an Esc.
ChoiceResult ChooseKey(Screen& screen, const std::string& allowedKeys, char previous = 0);
// Prints the prompt in the normal colours at the cursor, one reverse blank, cursor back on it,
// then ChooseKey.
ChoiceResult ShowChoicePrompt(Screen& screen, const std::string& prompt,
                              const std::string& allowedKeys, char previous = 0);

// Prints segments alternating normal and reverse colours from the cursor; starts with a normal
// segment; ends with NewLine and the normal colours. A menu bar that shows the option chosen
// in reverse video is printed so.
void PrintSegments(Screen& screen, std::initializer_list<std::string_view> normalReverse);

}  // namespace console
