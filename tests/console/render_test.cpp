// The grid to terminal bytes: what a change of the screen sends.
#include "console/render.h"

#include <gtest/gtest.h>

#include <string>

namespace console {
namespace {

Frame BlankFrame() {
  Frame frame;
  for (auto& row : frame.cells) row.fill(Cell{' ', ColorPair::Normal});
  return frame;
}

void Put(Frame& frame, int row, int col, std::string_view text,
         ColorPair color = ColorPair::Normal) {
  for (char c : text) frame.cells[row - 1][col++ - 1] = Cell{c, color};
}

// A frame drawn once, so that the next one is drawn as a change.
RenderState StateAfter(const Frame& frame) {
  RenderState state;
  RenderFrame(state, frame, false);
  return state;
}

TEST(RenderTest, FirstFrameClearsInNormalColoursAndDrawsEveryCell) {
  Frame frame = BlankFrame();
  Put(frame, 1, 1, "AB");
  Put(frame, 4, 10, "X", ColorPair::Bright);
  frame.row = 4;
  frame.col = 11;
  RenderState state;
  std::string expected = "\x1b[0;37;40m\x1b[H\x1b[2J\x1b[?25l";
  for (int r = 1; r <= ScreenRows; ++r) {
    expected += "\x1b[" + std::to_string(r) + ";1H";
    if (r == 1) {
      expected += "AB" + std::string(78, ' ');
    } else if (r == 4) {
      expected += std::string(9, ' ') + "\x1b[0;97;40mX\x1b[0;37;40m" + std::string(70, ' ');
    } else {
      expected += std::string(80, ' ');
    }
  }
  expected += "\x1b[4;11H\x1b[?25h\x1b[4 q";
  EXPECT_EQ(RenderFrame(state, frame, false), expected);
  EXPECT_TRUE(state.valid);
}

TEST(RenderTest, UnchangedFrameSendsOnlyTheCursorPosition) {
  Frame frame = BlankFrame();
  Put(frame, 2, 3, "HELLO");
  RenderState state = StateAfter(frame);
  EXPECT_EQ(RenderFrame(state, frame, false), "\x1b[1;1H");
}

TEST(RenderTest, ChangedCellsAreSentAsRunsWithTheirColours) {
  Frame before = BlankFrame();
  Put(before, 4, 1, "ERROR - INVALID DATE", ColorPair::Bright);
  RenderState state = StateAfter(before);

  Frame after = before;
  Put(after, 4, 1, "                    ");  // the message row cleared
  Put(after, 6, 5, "D", ColorPair::Reverse);
  after.row = 6;
  after.col = 6;
  after.beeps = 2;
  EXPECT_EQ(RenderFrame(state, after, false),
            "\x1b[?25l"
            "\x1b[4;1H\x1b[0;37;40m                    "
            "\x1b[6;5H\x1b[0;30;47mD\x1b[0;37;40m"
            "\a\a"
            "\x1b[6;6H\x1b[?25h");
  // The state is the new frame: sending it again changes nothing.
  EXPECT_EQ(RenderFrame(state, after, false).find("D"), std::string::npos);
}

TEST(RenderTest, ShortGapsAreRewrittenLongGapsAreJumped) {
  Frame before = BlankFrame();
  Put(before, 3, 1, "abcdefghijklmnopqrstuvwxyz");
  RenderState state = StateAfter(before);
  Frame after = before;
  after.cells[2][0].ch = 'A';   // column 1
  after.cells[2][4].ch = 'E';   // three unchanged cells between: rewritten
  after.cells[2][20].ch = 'U';  // fifteen between: the cursor jumps
  EXPECT_EQ(RenderFrame(state, after, false),
            "\x1b[?25l\x1b[3;1H\x1b[0;37;40mAbcdE\x1b[3;21HU\x1b[1;1H\x1b[?25h");
}

TEST(RenderTest, CursorVisibilityAndShapeAreSentWhenTheyChange) {
  Frame frame = BlankFrame();
  RenderState state = StateAfter(frame);
  frame.shape = CursorShape::Insert;
  EXPECT_EQ(RenderFrame(state, frame, false), "\x1b[1;1H\x1b[2 q");
  frame.cursorVisible = false;
  EXPECT_EQ(RenderFrame(state, frame, false), "\x1b[1;1H\x1b[?25l");
  frame.shape = CursorShape::Overtype;
  frame.cursorVisible = true;
  EXPECT_EQ(RenderFrame(state, frame, false), "\x1b[1;1H\x1b[?25h\x1b[4 q");
  // A hidden cursor is not shown while cells are drawn, and stays hidden.
  frame.cursorVisible = false;
  RenderFrame(state, frame, false);
  Put(frame, 1, 1, "Z");
  EXPECT_EQ(RenderFrame(state, frame, false), "\x1b[1;1H\x1b[0;37;40mZ\x1b[1;1H");
}

TEST(RenderTest, LinuxConsoleGetsItsOwnCursorShapesAndBoldBright) {
  Frame frame = BlankFrame();
  Put(frame, 1, 1, "M", ColorPair::Bright);
  frame.shape = CursorShape::Insert;
  RenderState state;
  std::string bytes = RenderFrame(state, frame, true);
  EXPECT_NE(bytes.find("\x1b[0;1;37;40mM"), std::string::npos) << bytes;
  EXPECT_TRUE(bytes.ends_with("\x1b[?8c")) << bytes;
  frame.shape = CursorShape::Overtype;
  EXPECT_EQ(RenderFrame(state, frame, true), "\x1b[1;1H\x1b[?2c");
}

TEST(RenderTest, InvalidStateRedrawsEverythingAfterAClear) {
  Frame frame = BlankFrame();
  Put(frame, 25, 80, "Q", ColorPair::Reverse);
  RenderState state = StateAfter(frame);
  state.valid = false;  // e.g. after a resize
  std::string bytes = RenderFrame(state, frame, false);
  EXPECT_TRUE(bytes.starts_with("\x1b[0;37;40m\x1b[H\x1b[2J")) << bytes;
  EXPECT_NE(bytes.find("\x1b[25;1H" + std::string(79, ' ') + "\x1b[0;30;47mQ"), std::string::npos)
      << bytes;
}

TEST(RenderTest, BytesThatAreNotPrintableNeverReachTheTerminal) {
  Frame frame = BlankFrame();
  frame.cells[0][0].ch = '\x1b';
  frame.cells[0][1].ch = '\x07';
  frame.cells[0][2].ch = static_cast<char>(0xe4);
  RenderState state = StateAfter(BlankFrame());
  EXPECT_EQ(RenderFrame(state, frame, false), "\x1b[?25l\x1b[1;1H\x1b[0;37;40m???\x1b[1;1H\x1b[?25h");
}

TEST(RenderTest, ClippedFrameDrawsWhatFitsOfTheUsedRows) {
  Frame frame = BlankFrame();
  Put(frame, 2, 1, "** BREAK **");
  Put(frame, 3, 5, "AB", ColorPair::Reverse);
  Put(frame, 3, 8, "CD", ColorPair::Bright);
  Put(frame, 3, 11, "cut off");
  Put(frame, 5, 1, "below the terminal");
  // 4 rows of 12 columns: rows 1 to 4 of the frame, 12 cells each, row 5 dropped.
  EXPECT_EQ(ClippedFrameBytes(frame, 4, 12, false),
            "\x1b[0;37;40m\x1b[H\x1b[2J"
            "\x1b[1;1H" + std::string(12, ' ') +
            "\x1b[2;1H** BREAK ** "
            "\x1b[3;1H    \x1b[0;30;47mAB\x1b[0;37;40m \x1b[0;97;40mCD\x1b[0;37;40m cu"
            "\x1b[4;1H" + std::string(12, ' '));
  // A frame that ends in another colour hands the normal colours back; the Linux console gets
  // its own bright.
  Frame bright = BlankFrame();
  Put(bright, 1, 1, "M", ColorPair::Bright);
  EXPECT_EQ(ClippedFrameBytes(bright, 1, 1, true),
            "\x1b[0;37;40m\x1b[H\x1b[2J\x1b[1;1H\x1b[0;1;37;40mM\x1b[0;37;40m");
  EXPECT_EQ(ClippedFrameBytes(BlankFrame(), 10, 10, false), "\x1b[0;37;40m\x1b[H\x1b[2J");
}

TEST(RenderTest, LastUsedRowCountsReverseBlanks) {
  Frame frame = BlankFrame();
  EXPECT_EQ(LastUsedRow(frame.cells), 0);
  Put(frame, 2, 1, "** BREAK **");
  EXPECT_EQ(LastUsedRow(frame.cells), 2);
  Put(frame, 9, 40, " ", ColorPair::Reverse);
  EXPECT_EQ(LastUsedRow(frame.cells), 9);
}

TEST(RenderTest, RestoreBytesPutTheShellPromptBelowTheLastRowInTheDefaultColours) {
  // SGR 0 and the terminal's own cursor shape; below the last row everything is erased in the
  // default colours, so the shell's lines carry none of the program's.
  EXPECT_EQ(RestoreBytes(2, false), "\x18\x1b[0m\x1b[0 q\x1b[?25h\x1b[2;1H\r\n\x1b[J");
  EXPECT_EQ(RestoreBytes(0, false), "\x18\x1b[0m\x1b[0 q\x1b[?25h\x1b[H\x1b[J");
  EXPECT_EQ(RestoreBytes(-1, false), "\x18\x1b[0m\x1b[0 q\x1b[?25h");
  EXPECT_EQ(RestoreBytes(25, true),
            "\x18\x1b[0m\x1b[?0c\x1b[10]\x1b[11]\x1b[?25h\x1b[25;1H\r\n\x1b[J");
  EXPECT_EQ(BellSetupBytes(true), "\x1b[10;800]\x1b[11;55]");
  EXPECT_EQ(BellSetupBytes(false), "");
}

}  // namespace
}  // namespace console
