// The screen grid: printing, wrapping, the end of the screen, the hand-over to the back end.
#include "console/screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/test_console.h"

namespace console {
namespace {

// A back end that notes the order of the calls it receives.
class RecordingBackend : public Backend {
 public:
  std::vector<std::string> calls;
  int beepsSeenAtPresent = -1;
  void Present(const Screen& screen) override {
    calls.push_back("present");
    beepsSeenAtPresent = screen.BeepCount();
  }
  Key WaitKey(const Screen&) override {
    calls.push_back("wait");
    return CharKey('k');
  }
  bool PollKey(const Screen&, Key& key) override {
    calls.push_back("poll");
    key = CharKey('p');
    return true;
  }
};

std::string Pad(const std::string& text) { return text + std::string(80 - text.size(), ' '); }

TEST(Screen, StartsBlankWithTheCursorHomeInTheNormalColours) {
  TestConsole con;
  Screen screen(con);
  EXPECT_EQ(screen.Row(), 1);
  EXPECT_EQ(screen.Col(), 1);
  EXPECT_EQ(screen.Color(), ColorPair::Normal);
  for (int r = 1; r <= ScreenRows; ++r) EXPECT_EQ(screen.RowText(r), std::string(80, ' '));
}

TEST(Screen, PrintUsesTheColoursInForceAndAdvances) {
  TestConsole con;
  Screen screen(con);
  screen.Locate(3, 10);
  screen.SetColor(ColorPair::Reverse);
  screen.Print("AB");
  screen.SetColor(ColorPair::Bright);
  screen.Print("C");
  EXPECT_EQ(screen.Row(), 3);
  EXPECT_EQ(screen.Col(), 13);
  EXPECT_EQ(screen.RowText(3), Pad(std::string(9, ' ') + "ABC"));
  EXPECT_EQ(screen.At(3, 9).color, ColorPair::Normal);
  EXPECT_EQ(screen.At(3, 10).color, ColorPair::Reverse);
  EXPECT_EQ(screen.At(3, 11).color, ColorPair::Reverse);
  EXPECT_EQ(screen.At(3, 12).color, ColorPair::Bright);
  EXPECT_EQ(screen.At(3, 13).color, ColorPair::Normal);
}

TEST(Screen, TextPastColumn80GoesOnAtColumn1OfTheNextRow) {
  TestConsole con;
  Screen screen(con);
  screen.PrintAt(7, 79, "WXYZ");
  EXPECT_EQ(screen.RowText(7).substr(78), "WX");
  EXPECT_EQ(screen.RowText(8), Pad("YZ"));
  EXPECT_EQ(screen.Row(), 8);
  EXPECT_EQ(screen.Col(), 3);
  // Exactly to column 80: the cursor waits at the start of the next row.
  screen.PrintAt(10, 78, "abc");
  EXPECT_EQ(screen.Row(), 11);
  EXPECT_EQ(screen.Col(), 1);
}

TEST(Screen, NothingScrollsTextPastRow25IsDropped) {
  TestConsole con;
  Screen screen(con);
  screen.PrintAt(1, 1, "TOP");
  screen.PrintAt(25, 78, "12345");
  EXPECT_EQ(screen.RowText(25).substr(77), "123");
  EXPECT_EQ(screen.RowText(1), Pad("TOP"));  // row 1 did not move away
  EXPECT_EQ(screen.RowText(24), std::string(80, ' '));
  screen.Print("more");
  EXPECT_EQ(screen.RowText(25).substr(77), "123");
  // NewLine on the last row leads nowhere either; Locate starts printing again.
  screen.PrintAt(25, 1, "x");
  screen.NewLine();
  screen.Print("lost");
  EXPECT_EQ(screen.RowText(25).substr(0, 5), "x    ");
  screen.PrintAt(25, 2, "y");
  EXPECT_EQ(screen.RowText(25).substr(0, 3), "xy ");
  // A row below the screen is past its end as well.
  screen.PrintAt(26, 1, "gone");
  EXPECT_EQ(screen.RowText(25).substr(0, 3), "xy ");
  EXPECT_EQ(screen.Row(), 25);
}

TEST(Screen, BytesOutsidePrintableAsciiAreDrawnAsQuestionMarks) {
  TestConsole con;
  Screen screen(con);
  std::string text = "A";
  text += '\x1b';
  text += "[2J";
  text += '\x07';
  text += '\x7f';
  text += "\xc3\xa9";  // two bytes of a UTF-8 letter
  text += '~';
  text += ' ';
  screen.Print(text);
  EXPECT_EQ(screen.RowText(1), Pad("A?[2J????~ "));
  EXPECT_EQ(screen.Col(), 12);
}

TEST(Screen, NewLineGoesToColumn1OfTheNextRow) {
  TestConsole con;
  Screen screen(con);
  screen.PrintAt(4, 20, "abc");
  screen.NewLine();
  EXPECT_EQ(screen.Row(), 5);
  EXPECT_EQ(screen.Col(), 1);
}

TEST(Screen, ClearBlanksEveryCellInTheNormalColoursAndHomesTheCursor) {
  TestConsole con;
  Screen screen(con);
  screen.SetColor(ColorPair::Reverse);
  screen.PrintAt(12, 40, "XYZ");
  screen.PrintAt(25, 80, "Q");
  screen.Clear();
  EXPECT_EQ(screen.Row(), 1);
  EXPECT_EQ(screen.Col(), 1);
  for (int r = 1; r <= ScreenRows; ++r)
    for (int c = 1; c <= ScreenCols; ++c)
      ASSERT_EQ(screen.At(r, c), (Cell{' ', ColorPair::Normal})) << r << "," << c;
  // After a clear the screen prints again from the top.
  screen.Print("ok");
  EXPECT_EQ(screen.RowText(1), Pad("ok"));
}

TEST(Screen, ReadKeyPresentsBeforeItWaitsAndPollAsksTheBackEnd) {
  RecordingBackend backend;
  Screen screen(backend);
  screen.Beep();
  EXPECT_EQ(screen.ReadKey(), CharKey('k'));
  EXPECT_EQ(backend.beepsSeenAtPresent, 1);
  Key key;
  EXPECT_TRUE(screen.PollKey(key));
  EXPECT_EQ(key, CharKey('p'));
  screen.Present();
  EXPECT_EQ(backend.calls, (std::vector<std::string>{"present", "wait", "poll", "present"}));
}

// A back end whose screen cannot be seen (a terminal too small): it hands out only Ctrl-C.
class HiddenBackend : public TestConsole {
 public:
  bool visible = false;
  bool Visible() const override { return visible; }
};

TEST(Screen, CtrlCWhileTheScreenCannotBeSeenIsTheBreakWhereverTheProgramWaits) {
  for (bool poll : {false, true}) {
    HiddenBackend backend;
    backend.Type("\x03");
    Screen screen(backend);
    screen.PrintAt(5, 1, "NOTICE");
    try {
      Key key;
      if (poll) {
        screen.PollKey(key);
      } else {
        screen.ReadKey();
      }
      FAIL() << "the key was handed to the program, poll " << poll;
    } catch (const ProgramEnd& end) {
      EXPECT_TRUE(end.afterBreak);
    }
    EXPECT_EQ(screen.RowText(2), Pad("** BREAK **"));
    EXPECT_EQ(screen.RowText(5), std::string(80, ' '));
  }
  // Once the screen can be seen, Ctrl-C is a key like any other, taken by whoever waits.
  HiddenBackend backend;
  backend.visible = true;
  backend.Type("\x03");
  Screen screen(backend);
  EXPECT_EQ(screen.ReadKey(), CharKey(keys::CtrlC));
}

TEST(Screen, BeepsAreCountedAndHandedOverOnce) {
  TestConsole con;
  Screen screen(con);
  screen.Beep();
  screen.Beep();
  EXPECT_EQ(screen.BeepCount(), 2);
  EXPECT_EQ(screen.TakePendingBeeps(), 2);
  EXPECT_EQ(screen.TakePendingBeeps(), 0);
  screen.Beep();
  EXPECT_EQ(screen.TakePendingBeeps(), 1);
  EXPECT_EQ(screen.BeepCount(), 3);
}

}  // namespace
}  // namespace console
