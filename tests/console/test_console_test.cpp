// The test console: the key script, the snapshots, the error when the script runs out.
#include "console/test_console.h"

#include <gtest/gtest.h>

#include <string>

namespace console {
namespace {

TEST(TestConsole, TypeMakesEveryCharacterAKeyWithItsCode) {
  TestConsole con;
  // The hex escape ends at Z because Z is not a hex digit; a letter from A to F there would be
  // read as part of the code.
  con.Type("a\r\x1b\t\b\x03Z");
  con.Press(ExtKey(keys::F10)).Press(CharKey('x'), 3);
  Screen screen(con);
  const Key expected[] = {CharKey('a'), CharKey(13), CharKey(27), CharKey(9), CharKey(8),
                          CharKey(3),   CharKey('Z'), ExtKey(68), CharKey('x'), CharKey('x'),
                          CharKey('x')};
  // Repeats count one by one: 7 typed characters, 1 extended key and 3 times x make 11.
  EXPECT_EQ(con.KeysLeft(), std::size(expected));
  for (const Key& key : expected) EXPECT_EQ(screen.ReadKey(), key);
  EXPECT_EQ(con.KeysLeft(), 0u);
}

TEST(TestConsole, TypeKeepsBytesAbove127AsCodesAbove127) {
  TestConsole con;
  // Where char is signed this byte is -23, so it has to pass through unsigned char to come out as
  // 233.
  con.Type("\xe9");
  Screen screen(con);
  EXPECT_EQ(screen.ReadKey(), CharKey(0xe9));
}

TEST(TestConsole, EveryWaitRecordsASnapshotBeforeTheKeyIsHandedOut) {
  TestConsole con;
  con.Type("12");
  Screen screen(con);
  screen.SetColor(ColorPair::Reverse);
  screen.PrintAt(3, 5, "HI");
  screen.SetCursorShape(CursorShape::Insert);
  screen.Beep();
  screen.ReadKey();
  // Changes from here on come after the first wait, so they may show up only in the second
  // snapshot.
  screen.ShowCursor(false);
  screen.SetColor(ColorPair::Normal);
  screen.PrintAt(3, 5, "ho");
  screen.ReadKey();

  ASSERT_EQ(con.Snapshots().size(), 2u);
  const Snapshot& first = con.Snapshots()[0];
  EXPECT_EQ(first.RowText(3).substr(0, 8), "    HI  ");
  // Cells are indexed from 0 while PrintAt and RowText count from 1: row 3, column 5 is
  // cells[2][4]. Two characters printed from column 5 leave the cursor on column 7.
  EXPECT_EQ(first.cells[2][4].color, ColorPair::Reverse);
  EXPECT_EQ(first.row, 3);
  EXPECT_EQ(first.col, 7);
  EXPECT_TRUE(first.cursorVisible);
  EXPECT_EQ(first.shape, CursorShape::Insert);
  EXPECT_EQ(first.beeps, 1);
  const Snapshot& second = con.Snapshots()[1];
  EXPECT_EQ(second.RowText(3).substr(0, 8), "    ho  ");
  EXPECT_EQ(second.cells[2][4].color, ColorPair::Normal);
  EXPECT_FALSE(second.cursorVisible);
}

TEST(TestConsole, AnEmptyScriptStopsTheProgramWithTheScreenInTheMessage) {
  TestConsole con;
  Screen screen(con);
  screen.PrintAt(2, 1, "WAITING HERE");
  screen.PrintAt(25, 1, "LAST ROW");
  try {
    screen.ReadKey();
    // FAIL returns from the test, so the snapshot checks at the end run only after the exception
    // was caught.
    FAIL() << "no exception";
  } catch (const ScriptExhausted& e) {
    const std::string what = e.what();
    const std::string head =
        "the program waits for a key but the key script is empty; screen:\n";
    // This has to be an ASSERT: with a message shorter than the head, the substr below would throw
    // std::out_of_range.
    ASSERT_EQ(what.substr(0, head.size()), head);
    std::string rows;
    // Each row ends in a newline, the last one included, so the message must hold the full screen
    // down to row 25.
    for (int r = 1; r <= ScreenRows; ++r) rows += screen.RowText(r) + "\n";
    EXPECT_EQ(what.substr(head.size()), rows);
  }
  // The screen the program waited on is kept as a snapshot too.
  ASSERT_EQ(con.Snapshots().size(), 1u);
  EXPECT_EQ(con.Snapshots()[0].RowText(2).substr(0, 12), "WAITING HERE");
}

TEST(TestConsole, PollTakesScriptKeysOnlyWhenAllowedAndNeverWaits) {
  TestConsole con;
  Screen screen(con);
  Key key;
  EXPECT_FALSE(screen.PollKey(key));  // empty script: no key, no exception
  con.Type("ab");
  con.SetPollTakesKeys(false);
  EXPECT_FALSE(screen.PollKey(key));
  // A refused poll must leave the script untouched, so that both keys are still there once polling
  // is allowed.
  EXPECT_EQ(con.KeysLeft(), 2u);
  con.SetPollTakesKeys(true);
  ASSERT_TRUE(screen.PollKey(key));
  EXPECT_EQ(key, CharKey('a'));
  EXPECT_EQ(con.KeysLeft(), 1u);
  EXPECT_TRUE(con.Snapshots().empty());  // polling is not a wait
}

}  // namespace
}  // namespace console
