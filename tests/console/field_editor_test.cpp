// EditField: the character filters, overtype and insert, deleting, the leave-keys per mode.
#include "console/field_editor.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "console/kit.h"
#include "console/test_console.h"

namespace console {
namespace {

// Where the test field starts, counted from 1. FieldOnScreen reads this place only, so a test that
// edits elsewhere has to look at the rows itself.
constexpr int FieldRow = 10, FieldCol = 20;

// What one edit left behind: how the field was left, the text, and the beeps counted.
struct EditRun {
  ExitCode exitCode = ExitEnter;
  std::string buffer;
  int beeps = 0;
};

// Draws the field as callers do (reverse colours, cursor on the first cell), then edits it.
EditRun Edit(Screen& screen, const std::string& initial, NavigationMode mode,
             const CharClass& chars, int row = FieldRow, int col = FieldCol) {
  screen.SetColor(ColorPair::Reverse);
  screen.PrintAt(row, col, initial);
  // The colour is set back before the edit, so reverse cells that the tests find on newly drawn
  // characters come from EditField itself.
  screen.SetColor(ColorPair::Normal);
  screen.Locate(row, col);
  EditRun run;
  // EditField changes the buffer in place, and the buffer's length is the width of the field;
  // callers therefore pass blanks for an empty field.
  run.buffer = initial;
  run.exitCode = EditField(screen, run.buffer, mode, chars);
  // The count belongs to the screen, so it equals the beeps of this edit only as long as a test
  // uses a new screen for each run.
  run.beeps = screen.BeepCount();
  return run;
}

// RowText counts from 0 and columns from 1, hence FieldCol - 1.
std::string FieldOnScreen(const Screen& screen, int width) {
  return screen.RowText(FieldRow).substr(FieldCol - 1, width);
}

// Both ends are included. The upper end must lie below the largest char value, or c could never
// pass it and the loop would not end.
std::string Range(char from, char to) {
  std::string s;
  for (char c = from; c <= to; ++c) s += c;
  return s;
}

// ---- the character classes ----

TEST(CharClasses, EachClassAcceptsExactlyItsCharacters) {
  const std::string digits = Range('0', '9'), upper = Range('A', 'Z'), lower = Range('a', 'z');
  struct Case {
    const char* name;
    const CharClass& chars;
    std::string accepted;  // in code order
  };
  // The expected strings are compared as a whole and must be in code order, so '-' and '.' stand
  // before the digits, and '*' too. TextChars leaves out the double quote, the apostrophe, the
  // backquote and the tilde.
  const Case cases[] = {
      {"DateChars", DateChars, "/" + digits},
      {"CodeChars", CodeChars, digits + upper + lower},
      {"SideChars", SideChars, "CDcd"},
      {"AmountChars", AmountChars, "-." + digits},
      {"DigitChars", DigitChars, digits},
      {"TextChars", TextChars, " !#$%&" + Range('(', '_') + Range('a', '}')},
      {"LetterChars", LetterChars, upper + lower},
      {"TypeChars", TypeChars, "ACELNORVXacelnorvx"},
      {"GroupCodeChars", GroupCodeChars, "*" + digits + upper + lower},
  };
  for (const Case& c : cases) {
    std::string accepted;
    // All 256 codes are tried, so a class that lets in a control code or a byte above 127 fails as
    // well.
    for (int code = 0; code < 256; ++code)
      if (Accepts(c.chars, code)) accepted += static_cast<char>(code);
    EXPECT_EQ(accepted, c.accepted) << c.name;
  }
}

TEST(CharClasses, TheExclusionWinsOverRangeAndExtras) {
  // "@" lies in the range of CodeChars and "%" among the extras of TextChars: a class whose
  // excluded set names them refuses them.
  EXPECT_FALSE(Accepts(CodeChars, '@'));
  // The four parts are the lowest and highest character of the range, the extras and the excluded
  // set. Here '%' is an extra and '5' lies in the range, but both are excluded and so refused; '4'
  // is in the range and not excluded.
  EXPECT_FALSE(Accepts(CharClass{'0', '9', "%", "%5"}, '%'));
  EXPECT_FALSE(Accepts(CharClass{'0', '9', "%", "%5"}, '5'));
  EXPECT_TRUE(Accepts(CharClass{'0', '9', "%", "%5"}, '4'));
}

// The filter looks at one character at a time and not at the form of the text. For the date,
// "1a2-/%9" loses a, - and % with a beep each, and the other four close up to "12/9". A refused
// key neither changes the buffer nor moves the cursor. Letters keep the case in which they were
// typed.
TEST(EditFieldFilter, TypedKeysGoThroughTheClassFilter) {
  struct Case {
    const char* name;
    const CharClass& chars;
    std::string typed;
    std::string expected;  // the buffer afterwards
    int beeps;
  };
  const Case cases[] = {
      {"date", DateChars, "1a2-/%9", "12/9    ", 3},
      {"code", CodeChars, "a-B@9_", "aB9     ", 3},
      {"side", SideChars, "xdC", "dC      ", 1},
      {"amount", AmountChars, "-1.5e,", "-1.5    ", 2},
      {"digit", DigitChars, "1%x2", "12      ", 2},
      {"text", TextChars, "A \"b'`}~", "A b}    ", 4},
      {"letter", LetterChars, "a1Z-[", "aZ      ", 3},
      {"type", TypeChars, "cBx@Q", "cx      ", 3},
      {"group", GroupCodeChars, "*a-?", "*a      ", 2},
  };
  for (const Case& c : cases) {
    TestConsole con;
    con.Type(c.typed + "\r");
    Screen screen(con);
    // Eight blanks are wider than any of the accepted texts, so the rule for the last cell plays
    // no part here.
    EditRun run = Edit(screen, std::string(8, ' '), NavigationMode::RowFirst, c.chars);
    EXPECT_EQ(run.exitCode, ExitEnter) << c.name;
    EXPECT_EQ(run.buffer, c.expected) << c.name;
    EXPECT_EQ(FieldOnScreen(screen, 8), c.expected) << c.name;
    EXPECT_EQ(run.beeps, c.beeps) << c.name;
  }
}

TEST(EditFieldFilter, KeysOutsideTheCharactersAndUnnamedExtendedKeysBeep) {
  TestConsole con;
  // Code 127 is refused here and does not act as a deleting key; Backspace is code 8 for the
  // editor.
  con.Press(CharKey(0)).Press(CharKey(200)).Press(CharKey(127)).Press(CharKey(1));
  for (int scan : {keys::F1, keys::F2, keys::Home, keys::PageUp, keys::PageDown,
                   keys::Unknown, int('/')})
    con.Press(ExtKey(scan));  // an extended key never types a character, "/" scan included
  con.Type("\r");
  Screen screen(con);
  EditRun run = Edit(screen, "12/3", NavigationMode::RowFirst, DateChars);
  EXPECT_EQ(run.exitCode, ExitEnter);
  EXPECT_EQ(run.buffer, "12/3");
  // Four character keys and seven extended keys, with one beep each; the closing Enter is silent.
  EXPECT_EQ(run.beeps, 11);
  // No key moved the cursor off the first cell.
  for (const Snapshot& shot : con.Snapshots()) EXPECT_EQ(shot.col, FieldCol);
}

// ---- typing, overtype and insert ----

TEST(EditFieldTyping, OvertypeReplacesAndMovesRightInTheReverseColours) {
  TestConsole con;
  con.Type("xy\r");
  Screen screen(con);
  EditRun run = Edit(screen, "ABCD", NavigationMode::RowFirst, LetterChars);
  EXPECT_EQ(run.buffer, "xyCD");
  EXPECT_EQ(FieldOnScreen(screen, 4), "xyCD");
  for (int c = FieldCol; c < FieldCol + 4; ++c)
    EXPECT_EQ(screen.At(FieldRow, c).color, ColorPair::Reverse);
  // One snapshot per key read, taken before the key acts: shots[1] shows the field after x,
  // shots[2] after y.
  const auto& shots = con.Snapshots();
  ASSERT_EQ(shots.size(), 3u);
  EXPECT_EQ(shots[1].col, FieldCol + 1);
  EXPECT_EQ(shots[2].col, FieldCol + 2);
  EXPECT_EQ(run.beeps, 0);
}

// The cursor cannot leave the field by typing. Three Rights lead to cell 4, where Z replaces D and
// Q then replaces Z, in insert mode as well, since nothing to the right is left to shift.
TEST(EditFieldTyping, OnTheLastCellACharacterReplacesTheLastAndTheCursorStays) {
  for (bool insert : {false, true}) {
    TestConsole con;
    con.Press(ExtKey(keys::Right), 3);
    if (insert) con.Press(ExtKey(keys::Ins));
    con.Type("ZQ\r");
    Screen screen(con);
    EditRun run = Edit(screen, "ABCD", NavigationMode::RowFirst, LetterChars);
    EXPECT_EQ(run.buffer, "ABCQ") << "insert " << insert;
    EXPECT_EQ(FieldOnScreen(screen, 4), "ABCQ");
    // The last snapshot but one was taken as Q was about to be read and so shows the effect of Z.
    // Counting from the end fits both runs, though the insert run has one key more.
    const Snapshot& afterZ = con.Snapshots()[con.Snapshots().size() - 2];
    EXPECT_EQ(afterZ.RowText(FieldRow).substr(FieldCol - 1, 4), "ABCZ");
    EXPECT_EQ(afterZ.col, FieldCol + 3);
    EXPECT_EQ(con.Snapshots().back().col, FieldCol + 3);
    EXPECT_EQ(run.beeps, 0);
    // Nothing was written past the field.
    EXPECT_EQ(screen.At(FieldRow, FieldCol + 4).ch, ' ');
  }
}

TEST(EditFieldTyping, InsertShiftsTheRestRightAndDropsTheLastCharacter) {
  TestConsole con;
  // Right goes to cell 2 and Ins switches insert on. X pushes "BCD" along and gives "AXBC" with
  // the cursor on cell 3; Y then gives "AXYB", so C is lost too. The width of the field never
  // changes.
  con.Press(ExtKey(keys::Right)).Press(ExtKey(keys::Ins)).Type("X").Type("Y\r");
  Screen screen(con);
  EditRun run = Edit(screen, "ABCD", NavigationMode::RowFirst, LetterChars);
  const auto& shots = con.Snapshots();
  ASSERT_EQ(shots.size(), 5u);
  EXPECT_EQ(shots[3].RowText(FieldRow).substr(FieldCol - 1, 4), "AXBC");  // the D is lost
  EXPECT_EQ(shots[3].col, FieldCol + 2);
  EXPECT_EQ(shots[3].shape, CursorShape::Insert);
  EXPECT_EQ(run.buffer, "AXYB");
  EXPECT_EQ(FieldOnScreen(screen, 4), "AXYB");
  for (int c = FieldCol; c < FieldCol + 4; ++c)
    EXPECT_EQ(screen.At(FieldRow, c).color, ColorPair::Reverse);
  // The cursor must be visible again after the tail of the field has been redrawn.
  EXPECT_TRUE(shots[4].cursorVisible);
}

TEST(EditFieldTyping, InsAndF3ToggleTheCursorShape) {
  TestConsole con;
  con.Press(ExtKey(keys::Ins)).Press(ExtKey(keys::Ins)).Press(ExtKey(keys::F3)).Type("\r");
  Screen screen(con);
  Edit(screen, "ABCD", NavigationMode::RowFirst, LetterChars);
  // The shape in a snapshot shows the mode before the next key: Ins switches insert on, the second
  // Ins off, and F3 on again.
  const auto& shots = con.Snapshots();
  ASSERT_EQ(shots.size(), 4u);
  EXPECT_EQ(shots[0].shape, CursorShape::Overtype);
  EXPECT_EQ(shots[1].shape, CursorShape::Insert);
  EXPECT_EQ(shots[2].shape, CursorShape::Overtype);
  EXPECT_EQ(shots[3].shape, CursorShape::Insert);
  EXPECT_EQ(screen.BeepCount(), 0);
}

// The cursor stands on cell 2 with insert on when the key comes. The Z after it tells the modes
// apart: after Left it lands on A and gives "ZBCD", where insert would have given "ZABC".
// Backspace first removes A, leaving "BCD " with the cursor on cell 1, and Z then replaces B.
TEST(EditFieldTyping, MovingAndDeletingSwitchInsertOff) {
  struct Case {
    const char* name;
    Key key;
    std::string expected;  // after Right, Ins, the key and "Z"
  };
  const Case cases[] = {{"Left", ExtKey(keys::Left), "ZBCD"},
                        {"F5", ExtKey(keys::F5), "ZBCD"},
                        {"Right", ExtKey(keys::Right), "ABZD"},
                        {"F6", ExtKey(keys::F6), "ABZD"},
                        {"Backspace", CharKey(8), "ZCD "},
                        {"Del", ExtKey(keys::Del), "AZD "},
                        {"F4", ExtKey(keys::F4), "AZD "}};
  for (const Case& c : cases) {
    TestConsole con;
    con.Press(ExtKey(keys::Right)).Press(ExtKey(keys::Ins)).Press(c.key).Type("Z\r");
    Screen screen(con);
    EditRun run = Edit(screen, "ABCD", NavigationMode::RowFirst, LetterChars);
    // Snapshot 2 was taken after Right and Ins, snapshot 3 after the key under test.
    EXPECT_EQ(con.Snapshots()[2].shape, CursorShape::Insert) << c.name;
    EXPECT_EQ(con.Snapshots()[3].shape, CursorShape::Overtype) << c.name;
    // Z overtypes: nothing is pushed along.
    EXPECT_EQ(run.buffer, c.expected) << c.name;
    EXPECT_EQ(FieldOnScreen(screen, 4), c.expected) << c.name;
    EXPECT_EQ(run.beeps, 0) << c.name;
  }
}

TEST(EditFieldTyping, LeftAndRightMoveInsideTheField) {
  TestConsole con;
  con.Press(ExtKey(keys::Right), 2).Press(ExtKey(keys::Left)).Press(ExtKey(keys::F6));
  con.Press(ExtKey(keys::F5), 2).Type("\r");
  Screen screen(con);
  EditRun run = Edit(screen, "ABCD", NavigationMode::RowFirst, LetterChars);
  std::vector<int> cols;
  for (const Snapshot& shot : con.Snapshots()) cols.push_back(shot.col - FieldCol + 1);
  // Cells as seen before each of the seven keys: two Rights lead to 3, Left back to 2, F6 to 3,
  // and two F5 to 1. F5 and F6 thus act like Left and Right.
  EXPECT_EQ(cols, (std::vector<int>{1, 2, 3, 2, 3, 2, 1}));
  EXPECT_EQ(run.buffer, "ABCD");
  EXPECT_EQ(run.beeps, 0);
}

// ---- Backspace and Del ----

TEST(EditFieldDeleting, BackspaceAndDelCloseTheGapWithABlankAtTheEnd) {
  struct Case {
    const char* name;
    int rights;  // cell = rights + 1
    Key key;
    std::string expected;
    int cursorCell;
  };
  // Backspace removes the character before the cursor and steps onto its cell: on cell 3 it
  // removes B and lands on cell 2. On cell 1 there is nothing before it, so it removes the
  // character under the cursor and stays. Del removes the one under the cursor and never moves,
  // even on the last cell.
  const Case cases[] = {
      {"Backspace on cell 3", 2, CharKey(8), "ACD ", 2},
      {"Backspace on cell 1", 0, CharKey(8), "BCD ", 1},
      {"Backspace on cell 4", 3, CharKey(8), "ABD ", 3},
      {"Del on cell 2", 1, ExtKey(keys::Del), "ACD ", 2},
      {"Del on cell 4", 3, ExtKey(keys::Del), "ABC ", 4},
      {"F4 on cell 1", 0, ExtKey(keys::F4), "BCD ", 1},
  };
  for (const Case& c : cases) {
    TestConsole con;
    // A count of 0 presses no Right, which leaves the cursor on cell 1.
    con.Press(ExtKey(keys::Right), c.rights).Press(c.key).Type("\r");
    Screen screen(con);
    EditRun run = Edit(screen, "ABCD", NavigationMode::RowFirst, LetterChars);
    EXPECT_EQ(run.buffer, c.expected) << c.name;
    EXPECT_EQ(FieldOnScreen(screen, 4), c.expected) << c.name;
    for (int col = FieldCol; col < FieldCol + 4; ++col)
      EXPECT_EQ(screen.At(FieldRow, col).color, ColorPair::Reverse) << c.name;
    // Taken just before Enter was read, so it holds the cursor position that the deleting key
    // left.
    const Snapshot& after = con.Snapshots().back();
    EXPECT_EQ(after.col - FieldCol + 1, c.cursorCell) << c.name;
    EXPECT_EQ(after.row, FieldRow);
    EXPECT_TRUE(after.cursorVisible) << c.name;
    EXPECT_EQ(run.beeps, 0) << c.name;
  }
}

TEST(EditFieldDeleting, RepeatedBackspaceEmptiesTheField) {
  TestConsole con;
  // From cell 4 the text goes "ABD ", "AD  ", "D   " while the cursor walks to cell 1; the fourth
  // Backspace then removes D there and the fifth finds only blanks.
  con.Press(ExtKey(keys::Right), 3).Type("\b\b\b\b\b\r");
  Screen screen(con);
  EditRun run = Edit(screen, "ABCD", NavigationMode::RowFirst, LetterChars);
  EXPECT_EQ(run.buffer, "    ");
  EXPECT_EQ(con.Snapshots().back().col, FieldCol);
}

// ---- the leave-keys per navigation mode ----

TEST(EditFieldExits, LeaveKeysPerNavigationMode) {
  constexpr int Beeps = 0;  // not offered: beeps, and the Enter after it leaves with 1
  struct Case {
    const char* name;
    Key key;
    int rights;    // cursor moves before the key (3 = the last cell of the 4-cell field)
    int exits[4];  // FormFirst, FormOther, RowFirst, RowOther
  };
  // The numbers are the exit codes. Enter, Tab, End, Ctrl-End and Esc leave in all four modes.
  // Going back (3) needs one of the Other modes, Up (5) works only in FormOther, and Down (6) in
  // both Form modes. Left and Right leave only from the edge of the field and then count as going
  // back and going on.
  const Case cases[] = {
      {"Enter", CharKey(13), 0, {1, 1, 1, 1}},
      {"Tab", CharKey(9), 1, {2, 2, 2, 2}},
      {"Ctrl-Right", ExtKey(keys::CtrlRight), 0, {2, 2, 2, 2}},
      {"Shift-Tab", ExtKey(keys::ShiftTab), 1, {Beeps, 3, Beeps, 3}},
      {"Ctrl-Left", ExtKey(keys::CtrlLeft), 2, {Beeps, 3, Beeps, 3}},
      {"End", ExtKey(keys::End), 1, {4, 4, 4, 4}},
      {"F8", ExtKey(keys::F8), 0, {4, 4, 4, 4}},
      {"Up", ExtKey(keys::Up), 0, {Beeps, 5, Beeps, Beeps}},
      {"F7", ExtKey(keys::F7), 2, {Beeps, 5, Beeps, Beeps}},
      {"Down", ExtKey(keys::Down), 0, {6, 6, Beeps, Beeps}},
      {"F9", ExtKey(keys::F9), 3, {6, 6, Beeps, Beeps}},
      {"Ctrl-End", ExtKey(keys::CtrlEnd), 1, {7, 7, 7, 7}},
      {"F10", ExtKey(keys::F10), 0, {7, 7, 7, 7}},
      {"Esc", CharKey(27), 2, {8, 8, 8, 8}},
      {"Left on the first cell", ExtKey(keys::Left), 0, {Beeps, 3, Beeps, 3}},
      {"F5 on the first cell", ExtKey(keys::F5), 0, {Beeps, 3, Beeps, 3}},
      {"Right on the last cell", ExtKey(keys::Right), 3, {2, 2, 2, 2}},
      {"F6 on the last cell", ExtKey(keys::F6), 3, {2, 2, 2, 2}},
  };
  for (const Case& c : cases) {
    // The order must match the columns of exits, since m indexes both.
    const NavigationMode modes[] = {NavigationMode::FormFirst, NavigationMode::FormOther,
                                    NavigationMode::RowFirst, NavigationMode::RowOther};
    for (int m = 0; m < 4; ++m) {
      const NavigationMode mode = modes[m];
      const int expected = c.exits[m];
      TestConsole con;
      // The Enter at the end is read only if the key before it was refused; this is how the two
      // branches below are told apart.
      con.Press(ExtKey(keys::Right), c.rights).Press(c.key).Type("\r");
      Screen screen(con);
      EditRun run = Edit(screen, "ABCD", mode, LetterChars);
      const std::string what = std::string(c.name) + " in mode " + std::to_string(m);
      if (expected == Beeps) {
        EXPECT_EQ(run.exitCode, ExitEnter) << what;
        EXPECT_EQ(run.beeps, 1) << what;
        // A refused key leaves the cursor where it was; the last snapshot was taken after the beep
        // and before Enter.
        EXPECT_EQ(con.Snapshots().back().col, FieldCol + c.rights) << what;
      } else {
        EXPECT_EQ(static_cast<int>(run.exitCode), expected) << what;
        EXPECT_EQ(run.beeps, 0) << what;
        EXPECT_EQ(con.KeysLeft(), 1u) << what;  // the Enter after the key was not read
      }
      // Leaving with Esc does not restore or clear anything by itself: the buffer is the same
      // whichever way the field is left.
      EXPECT_EQ(run.buffer, "ABCD") << what;
    }
  }
}

TEST(EditFieldExits, EveryLeaveRestoresOvertypeAndTheNormalColours) {
  // FormOther is the one mode in which all of these keys leave the field; in the others Shift-Tab
  // or Down may only beep.
  for (Key leave : {CharKey(13), CharKey(9), CharKey(27), ExtKey(keys::F10),
                    ExtKey(keys::Down), ExtKey(keys::ShiftTab)}) {
    TestConsole con;
    // Ins comes first so that there is an insert shape to put back; without it the check on the
    // shape would prove nothing.
    con.Press(ExtKey(keys::Ins)).Press(leave);
    Screen screen(con);
    EditRun run = Edit(screen, "ABCD", NavigationMode::FormOther, LetterChars);
    EXPECT_GT(run.exitCode, 0);
    EXPECT_EQ(screen.Shape(), CursorShape::Overtype) << leave.code;
    EXPECT_EQ(screen.Color(), ColorPair::Normal) << leave.code;
    EXPECT_TRUE(screen.CursorVisible());
    // The field stays on the screen as last drawn, in the reverse colours.
    EXPECT_EQ(FieldOnScreen(screen, 4), "ABCD");
    EXPECT_EQ(screen.At(FieldRow, FieldCol).color, ColorPair::Reverse);
  }
}

TEST(EditFieldExits, TheCursorIsShownAtTheStartOfEveryCall) {
  TestConsole con;
  con.Type("\r");
  Screen screen(con);
  // The helper does not switch the cursor on, so it can only be EditField that makes it visible
  // before the first key is read.
  screen.ShowCursor(false);
  Edit(screen, "AB", NavigationMode::RowFirst, LetterChars);
  ASSERT_EQ(con.Snapshots().size(), 1u);
  EXPECT_TRUE(con.Snapshots()[0].cursorVisible);
  EXPECT_EQ(con.Snapshots()[0].shape, CursorShape::Overtype);
  EXPECT_EQ(con.Snapshots()[0].row, FieldRow);
  EXPECT_EQ(con.Snapshots()[0].col, FieldCol);
}

TEST(EditFieldExits, CtrlCEndsTheProgramWithBreak) {
  TestConsole con;
  // x and y are typed into the field before the break, and the z behind it must stay unread.
  con.Type("xy\x03z");
  Screen screen(con);
  try {
    Edit(screen, "ABCD", NavigationMode::FormOther, LetterChars);
    FAIL() << "EditField returned";
  } catch (const ProgramEnd& end) {
    EXPECT_TRUE(end.afterBreak);
  }
  EXPECT_EQ(screen.RowText(2).substr(0, 12), "** BREAK ** ");
  // The whole field row is blank, so the half-edited text is gone from the screen along with the
  // rest.
  EXPECT_EQ(screen.RowText(FieldRow), std::string(80, ' '));
  EXPECT_EQ(screen.Shape(), CursorShape::Overtype);
  EXPECT_EQ(con.KeysLeft(), 1u);
}

TEST(EditFieldExits, AFieldRunningPastColumn80GoesOnOnTheNextRow) {
  TestConsole con;
  con.Type("wxyz").Press(ExtKey(keys::Left)).Type("\b\r");
  Screen screen(con);
  // From column 78 the cells lie in columns 78, 79 and 80 of row 7 and in column 1 of row 8.
  // Typing "wxyz" ends on that fourth cell. After Left and Backspace the text is "wyz ", so the z
  // moves from row 8 up to column 80 and its old cell becomes a reverse blank.
  EditRun run = Edit(screen, "    ", NavigationMode::RowFirst, LetterChars, 7, 78);
  // Left goes back to cell 3 on row 7; Backspace deletes cell 2 and pulls the rest back.
  EXPECT_EQ(run.buffer, "wyz ");
  EXPECT_EQ(screen.RowText(7).substr(77), "wyz");
  EXPECT_EQ(screen.RowText(8).substr(0, 2), "  ");
  EXPECT_EQ(screen.At(8, 1).color, ColorPair::Reverse);
  const Snapshot& last = con.Snapshots().back();
  EXPECT_EQ(last.row, 7);
  EXPECT_EQ(last.col, 79);
  EXPECT_EQ(con.Snapshots()[4].row, 8);  // after the fourth letter: the last cell, row 8
  EXPECT_EQ(con.Snapshots()[4].col, 1);
}

// ---- the text helpers ----

TEST(TextHelpers, HasInnerBlank) {
  // Only a blank with text on both sides counts; leading and trailing blanks do not, nor do an
  // empty or an all-blank text.
  const std::pair<const char*, bool> cases[] = {
      {"A B ", true}, {"AB  ", false}, {"  AB", false}, {"    ", false}, {"", false},
      {"ABCD", false}, {" A  B ", true}, {"A", false}, {" A ", false}};
  for (const auto& [text, inner] : cases) EXPECT_EQ(HasInnerBlank(text), inner) << text;
}

TEST(TextHelpers, UpperCaseTextChangesOnlyLowerCaseLetters) {
  // The backquote and '{' are the neighbours of a and z, '@' and '[' those of A and Z, so a range
  // that is off by one shows up. The byte above 127 must pass unchanged too.
  std::string text = "azAZ09 *-{`@[\xe9";
  UpperCaseText(text);
  EXPECT_EQ(text, "AZAZ09 *-{`@[\xe9");
}

}  // namespace
}  // namespace console
