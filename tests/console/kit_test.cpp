// The message line, the program exit, the waits for a key and the notice screen.
#include "console/kit.h"
#include "console/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "console/test_console.h"

namespace console {
namespace {

// Text may be at most 80 characters long: the subtraction is unsigned, so a longer one would wrap
// round to a huge count.
std::string Pad(const std::string& text) { return text + std::string(80 - text.size(), ' '); }

// Columns count from 1 and both ends are included. RowText compares characters only, so a cell
// cleared in the wrong colours shows up only here.
void ExpectRowColours(const Screen& screen, int row, int from, int to, ColorPair color) {
  for (int c = from; c <= to; ++c)
    EXPECT_EQ(screen.At(row, c).color, color) << "row " << row << " column " << c;
}

TEST(MessageLine, ShowMessageClearsALongerMessageAndBeeps) {
  TestConsole con;
  Screen screen(con);
  // 79 characters is the full width the message line clears, so any cell the second, shorter
  // message fails to blank would still hold an L.
  const std::string longer(79, 'L');
  ShowMessage(screen, longer);
  EXPECT_EQ(screen.BeepCount(), 1);
  EXPECT_EQ(screen.RowText(MessageRow), Pad(longer));
  ShowMessage(screen, "SHORT");
  EXPECT_EQ(screen.BeepCount(), 2);
  EXPECT_EQ(screen.RowText(MessageRow), Pad("SHORT"));
  ExpectRowColours(screen, MessageRow, 1, 5, ColorPair::Bright);
  // Only the five cells under SHORT are bright. The rest of the row, bright under the longer
  // message, has to be back in the normal colours.
  ExpectRowColours(screen, MessageRow, 6, 80, ColorPair::Normal);
  EXPECT_EQ(screen.Color(), ColorPair::Normal);
  EXPECT_EQ(screen.Row(), MessageRow);
  // The cursor stays just after the text: five letters from column 1 leave it at column 6.
  EXPECT_EQ(screen.Col(), 6);
}

TEST(MessageLine, QuietAndNormalVariantsDoNotBeep) {
  // Both functions have the same signature, so one table runs the same checks on each and only the
  // expected text colour differs.
  struct Case {
    void (*show)(Screen&, const std::string&);
    ColorPair textColor;
  };
  for (const Case& c : {Case{ShowMessageQuiet, ColorPair::Bright},
                        Case{ShowMessageNormal, ColorPair::Normal}}) {
    TestConsole con;
    Screen screen(con);
    // The row is soiled in characters and colours alike, so printing the message without clearing
    // the cells after it would fail one of the row checks.
    screen.SetColor(ColorPair::Reverse);
    screen.PrintAt(MessageRow, 1, std::string(79, '#'));
    // A clear that ran past column 80 would wrap onto the next row and damage this text.
    screen.PrintAt(MessageRow + 1, 1, "BELOW");
    c.show(screen, "ERROR - INVALID DATE");
    EXPECT_EQ(screen.BeepCount(), 0);
    EXPECT_EQ(screen.RowText(MessageRow), Pad("ERROR - INVALID DATE"));
    // The message is 20 characters long, so its colour ends at column 20 and the cleared part
    // begins at 21.
    ExpectRowColours(screen, MessageRow, 1, 20, c.textColor);
    ExpectRowColours(screen, MessageRow, 21, 79, ColorPair::Normal);
    EXPECT_EQ(screen.RowText(MessageRow + 1), Pad("BELOW"));
    EXPECT_EQ(screen.Color(), ColorPair::Normal);
  }
}

TEST(MessageLine, ClearRowBlanks79CellsInTheNormalColours) {
  TestConsole con;
  Screen screen(con);
  screen.SetColor(ColorPair::Reverse);
  // Filling all 80 columns shows where the clear stops: column 80 must keep both its x and its
  // reverse colours. It also moves the cursor on to row 10, so the later check of row 9 proves
  // that ClearRow places it.
  screen.PrintAt(9, 1, std::string(80, 'x'));
  ClearRow(screen, 9);
  EXPECT_EQ(screen.RowText(9), std::string(79, ' ') + "x");
  ExpectRowColours(screen, 9, 1, 79, ColorPair::Normal);
  EXPECT_EQ(screen.At(9, 80).color, ColorPair::Reverse);
  EXPECT_EQ(screen.Row(), 9);
  EXPECT_EQ(screen.Col(), 1);
  EXPECT_EQ(screen.Color(), ColorPair::Normal);
}

TEST(EndProgram, AfterABreakShowsBreakOnRow2OfAClearedScreen) {
  TestConsole con;
  Screen screen(con);
  screen.SetColor(ColorPair::Reverse);
  screen.PrintAt(1, 1, "KORVAT1 v1.20");
  // Longer than the 11 characters of the break text, so printing over it without a clear would
  // leave a tail on row 2.
  screen.PrintAt(2, 1, "SOMETHING LONGER THAN THE BREAK TEXT");
  try {
    EndProgram(screen, true);
    // EndProgram leaves by throwing, so reaching this line means that control came back to the
    // caller.
    FAIL() << "EndProgram returned";
  } catch (const ProgramEnd& end) {
    EXPECT_TRUE(end.afterBreak);
  }
  EXPECT_EQ(screen.RowText(1), std::string(80, ' '));
  EXPECT_EQ(screen.RowText(2), Pad("** BREAK **"));
  for (int r = 3; r <= ScreenRows; ++r) EXPECT_EQ(screen.RowText(r), std::string(80, ' '));
  ExpectRowColours(screen, 2, 1, 80, ColorPair::Normal);
  EXPECT_EQ(screen.Color(), ColorPair::Normal);
  EXPECT_TRUE(con.Snapshots().empty());  // the end waits for no key
}

TEST(EndProgram, WithoutABreakLeavesACleanScreen) {
  TestConsole con;
  Screen screen(con);
  screen.PrintAt(1, 1, "KORVAT1 v1.20        MAIN MENU-");
  try {
    EndProgram(screen, false);
    FAIL() << "EndProgram returned";
  } catch (const ProgramEnd& end) {
    EXPECT_FALSE(end.afterBreak);
  }
  // Row 2 is included: without a break no break text is printed.
  for (int r = 1; r <= ScreenRows; ++r) EXPECT_EQ(screen.RowText(r), std::string(80, ' '));
}

TEST(Waits, WaitForAnyKeyTakesAnyKeyCtrlCIncluded) {
  TestConsole con;
  // Ctrl-C arrives as character code 3 and is handed back like the function key after it, not
  // turned into a program end.
  con.Type("\x03").Press(ExtKey(keys::F1));
  Screen screen(con);
  EXPECT_EQ(WaitForAnyKey(screen), CharKey(3));
  EXPECT_EQ(WaitForAnyKey(screen), ExtKey(keys::F1));
  EXPECT_EQ(con.Snapshots().size(), 2u);
}

TEST(Waits, DiscardWaitingKeysTakesAtMost100) {
  // The counts cover no key, fewer than the limit, exactly the limit and more than it: of 150
  // waiting keys, 50 must remain.
  for (int waiting : {0, 7, 100, 150}) {
    TestConsole con;
    con.Press(CharKey('k'), waiting);
    Screen screen(con);
    DiscardWaitingKeys(screen);
    EXPECT_EQ(con.KeysLeft(), static_cast<std::size_t>(waiting > 100 ? waiting - 100 : 0))
        << waiting << " keys waiting";
    // Discarding only polls; a wait for a key would have left a snapshot.
    EXPECT_TRUE(con.Snapshots().empty());
  }
}

// A notice of some program: the kit knows nothing of what it says.
const std::string_view SomeLines[] = {"A program that keeps a list.", "", "Esc ends it."};

TEST(NoticeScreen, FrameCentredTitleLinesAndPrompt) {
  TestConsole con;
  con.Type("x");
  // Otherwise the discard at the start of the notice would swallow the x and the wait would find
  // the script empty.
  con.SetPollTakesKeys(false);  // the key is typed only once the prompt is up
  Screen screen(con);
  screen.PrintAt(24, 1, "left over");
  NoticeScreen(screen, "LISTKEEPER - Version 2.5", SomeLines);
  // An assertion that stops the test, because the next line indexes the first snapshot.
  ASSERT_EQ(con.Snapshots().size(), 1u);
  const Snapshot& shot = con.Snapshots()[0];
  EXPECT_EQ(shot.RowText(1), std::string(80, ' '));
  EXPECT_EQ(shot.RowText(2), std::string(79, '*') + " ");
  EXPECT_EQ(shot.RowText(22), std::string(79, '*') + " ");
  // 24 characters in the 77 columns inside the frame: 26 blanks before, 27 after.
  EXPECT_EQ(shot.RowText(3), Pad("*" + std::string(26, ' ') + "LISTKEEPER - Version 2.5" +
                                 std::string(27, ' ') + "*"));
  // The underline is as wide as the title, 24 characters, and has the same blanks on either side.
  EXPECT_EQ(shot.RowText(4),
            Pad("*" + std::string(26, ' ') + std::string(24, '=') + std::string(27, ' ') + "*"));
  const std::string inside(77, ' ');
  EXPECT_EQ(shot.RowText(5), Pad("*" + inside + "*"));
  // One blank, 28 characters of text and 48 blanks fill the 77 columns inside the frame.
  EXPECT_EQ(shot.RowText(6), Pad("* A program that keeps a list." + std::string(48, ' ') + "*"));
  EXPECT_EQ(shot.RowText(7), Pad("*" + inside + "*"));
  EXPECT_EQ(shot.RowText(8), Pad("* Esc ends it." + std::string(64, ' ') + "*"));
  for (int r = 9; r <= 21; ++r) EXPECT_EQ(shot.RowText(r), Pad("*" + inside + "*")) << r;
  EXPECT_EQ(shot.RowText(23), Pad("  Press any key to continue..."));
  EXPECT_EQ(shot.RowText(24), std::string(80, ' '));
  for (int r = 1; r <= ScreenRows; ++r)
    for (int c = 1; c <= ScreenCols; ++c)
      ASSERT_EQ(shot.cells[r - 1][c - 1].color, ColorPair::Normal) << r << "," << c;
  EXPECT_EQ(con.KeysLeft(), 0u);
}

TEST(NoticeScreen, WhatDoesNotFitInsideTheFrameIsLeftOut) {
  // The list holds views, so this string has to outlive the call that draws them.
  const std::string longLine(90, 'L');
  std::vector<std::string_view> lines(17, "line");
  lines[0] = longLine;
  lines[16] = "seventeenth";
  TestConsole con;
  con.Type("x");
  con.SetPollTakesKeys(false);
  Screen screen(con);
  NoticeScreen(screen, std::string(90, 'T'), lines);
  const Snapshot& shot = con.Snapshots().at(0);
  // Title and lines keep a blank column inside each side of the frame; 16 lines fill rows 6
  // to 21, the 17th has no row.
  EXPECT_EQ(shot.RowText(3), Pad("* " + std::string(75, 'T') + " *"));
  EXPECT_EQ(shot.RowText(4), Pad("* " + std::string(75, '=') + " *"));
  EXPECT_EQ(shot.RowText(6), Pad("* " + std::string(75, 'L') + " *"));
  EXPECT_EQ(shot.RowText(21), Pad("* line" + std::string(72, ' ') + "*"));
  // The bottom border is whole, so the seventeenth line was not written over it.
  EXPECT_EQ(shot.RowText(22), std::string(79, '*') + " ");
}

TEST(NoticeScreen, KeysTypedAheadDoNotSkipIt) {
  TestConsole con;
  // Exactly as many keys as one discard takes, so the z is the first one left for the wait.
  con.Press(CharKey('a'), 100).Type("z");
  Screen screen(con);
  NoticeScreen(screen, "T", SomeLines);
  // The hundred waiting keys are thrown away; the wait took the one typed after them.
  ASSERT_EQ(con.Snapshots().size(), 1u);
  EXPECT_EQ(con.KeysLeft(), 0u);
  EXPECT_EQ(con.Snapshots()[0].RowText(23).substr(2, 28), "Press any key to continue...");
}

TEST(NoticeScreen, WaitsForAKeyWhenNoneIsTyped) {
  TestConsole con;
  Screen screen(con);
  // With no key in the script the wait throws instead of hanging, which proves that the notice
  // does not return by itself.
  EXPECT_THROW(NoticeScreen(screen, "T", SomeLines), ScriptExhausted);
}

}  // namespace
}  // namespace console

namespace console {
namespace {

// The one operand a full-screen program takes: given, missing, one too many, or empty (which
// would mean the current directory by mistake).
TEST(CommandLine, TakesOneOperandAndRefusesAnEmptyOne) {
  // The operand is checked for refused command lines too: with two operands the first has already
  // been stored when the status becomes 2. After "--" a word that starts with a dash is an
  // operand, while "-x" alone is refused.
  const struct {
    std::vector<std::string> args;
    int status;  // -1: go on
    std::string operand;
  } cases[] = {
      {{}, -1, ""},
      {{"books"}, -1, "books"},
      {{"--", "-books"}, -1, "-books"},
      {{""}, 2, ""},
      {{"a", "b"}, 2, "a"},
      {{"-x"}, 2, ""},
  };
  for (const auto& c : cases) {
    std::vector<std::string> words = {"korvat1"};
    words.insert(words.end(), c.args.begin(), c.args.end());
    // The pointers lead into the strings of words, so they are gathered only once that vector has
    // stopped growing.
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    std::string operand;
    testing::internal::CaptureStderr();
    const int status = HandleCommandLine(static_cast<int>(argv.size()), argv.data(), "korvat1",
                                         "1.20", "", "DIR", &operand);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, c.status) << testing::PrintToString(c.args) << said;
    EXPECT_EQ(operand, c.operand) << testing::PrintToString(c.args);
    // Just the empty operand has its message compared in full; for the other cases the captured
    // text only helps to explain a failure.
    if (c.args == std::vector<std::string>{""}) {
      EXPECT_EQ(said, "korvat1: an empty DIR names nothing (try --help)\n");
    }
  }
}

}  // namespace
}  // namespace console
