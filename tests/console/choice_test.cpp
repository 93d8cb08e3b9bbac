// One-key choices: the letter, its echo, Enter to confirm, Backspace to take it back; lines
// printed in segments.
#include "console/choice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/kit.h"
#include "console/test_console.h"

namespace console {
namespace {

// The prompt ends in a blank, so the letter the user types does not touch the colon. The string
// must stay above CellCol, because constants at this level are initialised in the order they are
// written.
const std::string MainPrompt =
    "KORVAT1 v1.20        MAIN MENU-JOURNAL ENTRIES (J)    UPDATE ACCOUNTS (U): ";
// Columns count from 1, so a prompt of n characters printed from column 1 ends in column n and the
// choice cell is n + 1.
const int CellCol = static_cast<int>(MainPrompt.size()) + 1;  // the choice cell on row 1

// One scripted dialogue: the keys to press, the letters the prompt accepts, and the result, beeps
// and screen cell that must follow.
struct Case {
  const char* name;
  std::string allowed;
  std::vector<Key> keys;
  char expectedChoice;
  int expectedLastKey;
  int expectedBeeps;
  char cellAfter;  // what the choice cell shows at the end
};

// The cast to unsigned char keeps bytes above 127 from turning into negative key codes where char
// is signed.
std::vector<Key> Chars(const std::string& text) {
  std::vector<Key> keys;
  for (char c : text) keys.push_back(CharKey(static_cast<unsigned char>(c)));
  return keys;
}

// Mixes typed text with extended keys, which no string can hold; a braced key such as {left}
// counts as a part of its own.
std::vector<Key> Join(std::initializer_list<std::vector<Key>> parts) {
  std::vector<Key> keys;
  for (const auto& part : parts) keys.insert(keys.end(), part.begin(), part.end());
  return keys;
}

TEST(ChooseKey, ScriptsAndTheirChoices) {
  const Key left = ExtKey(keys::Left);
  // The allowed string holds both cases of a letter; the echo shows the letter as typed while the
  // result is its capital. A "\r" in that string permits Enter at the first step, which then
  // yields '@'. Once a letter is echoed even an allowed one is refused: in "ju\bu\r" the first u
  // beeps, Backspace clears the j, and the second u is taken, so there is one beep.
  const Case cases[] = {
      {"j and Enter", "JUju", Chars("j\r"), 'J', 13, 0, 'j'},
      {"capital U and Enter", "JUju", Chars("U\r"), 'U', 13, 0, 'U'},
      {"x beeps, then j", "JUju", Chars("xj\r"), 'J', 13, 1, 'j'},
      {"u after j beeps and j stays", "JUju", Chars("ju\r"), 'J', 13, 1, 'j'},
      {"Backspace takes j back, then u", "JUju", Chars("ju\bu\r"), 'U', 13, 1, 'u'},
      {"Left takes j back, then u", "JUju", Join({Chars("j"), {left}, Chars("u\r")}), 'U', 13,
       0, 'u'},
      {"Enter first chooses the default", "NYny\r", Chars("\r"), '@', 13, 0, ' '},
      {"Enter first beeps without a default", "JUju", Chars("\rj\r"), 'J', 13, 1, 'j'},
      {"Enter confirms a letter when a default exists", "NYny\r", Chars("y\r"), 'Y', 13, 0,
       'y'},
      {"Esc first keeps the previous choice", "JUju", Chars("\x1b"), 'U', 27, 0, ' '},
      {"Esc after the echo cancels; the letter stays", "JUju", Chars("j\x1b"), 'U', 27, 0, 'j'},
      {"Esc after taking the letter back", "JUju", Chars("j\b\x1b"), 'U', 27, 0, ' '},
      {"keys at the first step that are no choice", "JUju",
       Join({{ExtKey(keys::F1), ExtKey(keys::Up), left, ExtKey(keys::Unknown), CharKey(8),
              CharKey(0), CharKey(200), CharKey('\t')},
             Chars("u\r")}),
       'U', 13, 8, 'u'},
      {"function keys and arrows at the second step", "JUju",
       Join({Chars("j"),
             {ExtKey(keys::F10), ExtKey(keys::Down), ExtKey(keys::Right), ExtKey(keys::Del)},
             Chars("J\r")}),
       'J', 13, 5, 'j'},
      {"a digit is chosen as it is", "12", Chars("2\r"), '2', 13, 0, '2'},
  };
  for (const Case& c : cases) {
    // A new console and screen for each script, so that beeps, colours and unread keys of one case
    // cannot leak into the next.
    TestConsole con;
    for (const Key& key : c.keys) con.Press(key);
    Screen screen(con);
    // The last argument is the previous choice. It is 'U' throughout, so the Esc cases must give
    // 'U' back even when a j was already echoed.
    ChoiceResult result = ShowChoicePrompt(screen, MainPrompt, c.allowed, 'U');
    EXPECT_EQ(result.choice, c.expectedChoice) << c.name;
    EXPECT_EQ(result.lastKeyCode, c.expectedLastKey) << c.name;
    EXPECT_EQ(result.Escaped(), c.expectedLastKey == 27) << c.name;
    EXPECT_EQ(screen.BeepCount(), c.expectedBeeps) << c.name;
    EXPECT_EQ(con.KeysLeft(), 0u) << c.name;
    EXPECT_EQ(screen.At(1, CellCol).ch, c.cellAfter) << c.name;
    // The cell keeps its reverse colour whether it holds a letter or a blank, and the cell to its
    // right must stay untouched.
    EXPECT_EQ(screen.At(1, CellCol).color, ColorPair::Reverse) << c.name;
    EXPECT_EQ(screen.At(1, CellCol + 1), (Cell{' ', ColorPair::Normal})) << c.name;
    EXPECT_EQ(screen.RowText(1).substr(0, MainPrompt.size()), MainPrompt) << c.name;
    EXPECT_EQ(screen.Color(), ColorPair::Normal) << c.name;
    // The cursor is after the echoed letter, or on the empty cell.
    EXPECT_EQ(screen.Col(), CellCol + (c.cellAfter == ' ' ? 0 : 1)) << c.name;
  }
}

TEST(ChooseKey, PromptCellEchoAndTakeBackKeyByKey) {
  TestConsole con;
  // Five keys in all: a refused letter, an accepted one, the take-back, a second letter and Enter.
  con.Type("x").Type("j").Type("\b").Type("u\r");
  Screen screen(con);
  ShowChoicePrompt(screen, MainPrompt, "JUju");
  // The console keeps one snapshot per key read, showing the screen just before that key acts. So
  // shots[0] is the bare prompt and shots[n] shows the effect of the nth key.
  const auto& shots = con.Snapshots();
  ASSERT_EQ(shots.size(), 5u);
  // The snapshot arrays count from 0 while screen columns count from 1, hence the c - 1.
  for (int c = 1; c < CellCol; ++c) EXPECT_EQ(shots[0].cells[0][c - 1].color, ColorPair::Normal);
  // The empty reverse cell with the cursor on it.
  EXPECT_EQ(shots[0].cells[0][CellCol - 1], (Cell{' ', ColorPair::Reverse}));
  EXPECT_EQ(shots[0].col, CellCol);
  EXPECT_TRUE(shots[0].cursorVisible);
  // "x" beeps and nothing is echoed.
  EXPECT_EQ(shots[1].cells[0][CellCol - 1], (Cell{' ', ColorPair::Reverse}));
  EXPECT_EQ(shots[1].beeps, 1);
  EXPECT_EQ(shots[1].col, CellCol);
  // "j" is echoed in reverse; the cursor moves past it.
  EXPECT_EQ(shots[2].cells[0][CellCol - 1], (Cell{'j', ColorPair::Reverse}));
  EXPECT_EQ(shots[2].col, CellCol + 1);
  // Backspace: a reverse blank and the cursor back on it.
  EXPECT_EQ(shots[3].cells[0][CellCol - 1], (Cell{' ', ColorPair::Reverse}));
  EXPECT_EQ(shots[3].col, CellCol);
  // "u" echoed in reverse again.
  EXPECT_EQ(shots[4].cells[0][CellCol - 1], (Cell{'u', ColorPair::Reverse}));
  EXPECT_EQ(shots[4].row, 1);
  EXPECT_EQ(shots[4].col, CellCol + 1);
}

TEST(ChooseKey, CtrlCAtEitherStepEndsTheProgramWithBreak) {
  // The break is tried before a letter, after the echo, and at the first step again once the j has
  // been taken back.
  for (const char* script : {"\x03", "j\x03", "xj\b\x03"}) {
    TestConsole con;
    con.Type(std::string(script) + "j\r");
    Screen screen(con);
    try {
      ShowChoicePrompt(screen, MainPrompt, "JUju");
      FAIL() << "returned for " << script;
    } catch (const ProgramEnd& end) {
      EXPECT_TRUE(end.afterBreak);
    }
    // The prompt has been cleared away and the break message stands on row 2.
    EXPECT_EQ(screen.RowText(1), std::string(80, ' '));
    EXPECT_EQ(screen.RowText(2).substr(0, 12), "** BREAK ** ");
    // The j and the Enter behind Ctrl-C are still queued, which shows that reading stopped at the
    // break.
    EXPECT_EQ(con.KeysLeft(), 2u);
  }
}

TEST(ChooseKey, WorksAtTheCursorWithoutThePrompt) {
  TestConsole con;
  con.Type("m\r");
  Screen screen(con);
  // ChooseKey prints no prompt of its own, so the cell is wherever the caller has left the cursor:
  // here column 40, and 41 after the echo.
  screen.Locate(MessageRow, 40);
  ChoiceResult result = ChooseKey(screen, "IMWRimwr");
  EXPECT_EQ(result.choice, 'M');
  EXPECT_EQ(screen.At(MessageRow, 40), (Cell{'m', ColorPair::Reverse}));
  EXPECT_EQ(screen.Row(), MessageRow);
  EXPECT_EQ(screen.Col(), 41);
}

TEST(PrintSegments, AlternatesFromNormalAndEndsTheLine) {
  TestConsole con;
  Screen screen(con);
  // Starting from Bright shows that the first segment is printed in Normal whatever colour was set
  // before.
  screen.SetColor(ColorPair::Bright);
  screen.Locate(7, 5);
  // Segments with an even index are Normal, those with an odd index Reverse. The empty one at
  // index 2 prints nothing but still takes its turn, so "CD" and "E" are both Reverse and form one
  // run of three cells.
  PrintSegments(screen, {"ab", "CD", "", "E", "fg"});
  EXPECT_EQ(screen.RowText(7).substr(0, 12), "    abCDEfg ");
  const ColorPair expected[] = {ColorPair::Normal, ColorPair::Normal, ColorPair::Reverse,
                                ColorPair::Reverse, ColorPair::Reverse, ColorPair::Normal,
                                ColorPair::Normal};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(screen.At(7, 5 + i).color, expected[i]) << i;
  // The line is ended after the last segment: the cursor goes from row 7 to column 1 of row 8.
  EXPECT_EQ(screen.Row(), 8);
  EXPECT_EQ(screen.Col(), 1);
  EXPECT_EQ(screen.Color(), ColorPair::Normal);
}

}  // namespace
}  // namespace console
