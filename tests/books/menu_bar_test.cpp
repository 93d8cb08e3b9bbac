// The menu bars: every segment and its colours, cell by cell.
#include "books/menu_bars.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "books/screen_rows.h"
#include "console/kit.h"
#include "console/test_console.h"

namespace books {
namespace {

using console::ColorPair;
using console::MessageRow;
using console::Screen;
using console::ScreenCols;
using console::ScreenRows;
using console::TestConsole;

// A run of neighbouring cells in one colour. A bar's segments are joined left to right with no
// gaps, so blanks between choices must be part of some segment's text.
struct Segment {
  char color;  // 'N' normal, 'R' reverse
  std::string text;
};

// One bar with one choice made. Row and col count from 1 and give the cell where the first segment
// starts; the name labels failures.
struct BarCase {
  const char* name;
  void (*show)(Screen&, char);
  char choice;
  int row, col;
  std::vector<Segment> segments;
};

// These 31 characters put JOURNAL ENTRIES (J) in columns 32 to 50 of the main bar.
const std::string MainLead = "KORVAT1 v1.20        MAIN MENU-";

// Draws the bar on a fresh, cleared screen and compares its whole row with two strings built from
// the segments, one of characters and one of colour letters.
void ExpectBar(const BarCase& c, char choice) {
  TestConsole con;
  Screen screen(con);
  screen.Clear();
  // Starting the others far from their place makes a bar that merely wrote at the cursor fail the
  // row check. Another bar drawn from the cursor would have to join this condition.
  if (c.show == ShowMainBar) screen.Locate(c.row, c.col);  // the main bar starts at the cursor
  else screen.Locate(20, 40);  // the others place themselves
  c.show(screen, choice);

  // Cells left of the bar are expected blank and normal: with col 3, two of them come before the
  // first segment.
  std::string text(c.col - 1, ' ');
  std::string colors(c.col - 1, 'N');
  for (const Segment& s : c.segments) {
    text += s.text;
    colors += std::string(s.text.size(), s.color);
  }
  // Checked before the resize, which would otherwise cut an overlong expectation to 80 without
  // notice.
  ASSERT_LE(text.size(), 80u) << c.name;
  text.resize(80, ' ');
  colors.resize(80, 'N');
  EXPECT_EQ(screen.RowText(c.row), text) << c.name;
  // A colour that is neither normal nor reverse becomes B, which no segment uses, so it shows up
  // as a mismatch.
  std::string actual;
  for (int col = 1; col <= ScreenCols; ++col)
    actual += screen.At(c.row, col).color == ColorPair::Reverse ? 'R'
              : screen.At(c.row, col).color == ColorPair::Normal ? 'N'
                                                                  : 'B';
  EXPECT_EQ(actual, colors) << c.name;
  // The bar ends its line: the cursor at the start of the next row, the normal colours.
  EXPECT_EQ(screen.Row(), c.row + 1) << c.name;
  EXPECT_EQ(screen.Col(), 1) << c.name;
  EXPECT_EQ(screen.Color(), ColorPair::Normal) << c.name;
  // Nothing else on the screen.
  for (int r = 1; r <= ScreenRows; ++r)
    if (r != c.row) {
      EXPECT_EQ(screen.RowText(r), std::string(80, ' ')) << c.name;
    }
}

// In the two MODIFY (M) cases under a sub-menu the highlight includes the blank before the word:
// on the journal bar, 2 + 13 cells precede it, so it starts in column 16.
TEST(MenuBars, SegmentsAndColoursCellByCell) {
  const BarCase cases[] = {
      {"main J", ShowMainBar, 'J', TitleRow, 1,
       {{'N', MainLead}, {'R', "JOURNAL ENTRIES (J)"}, {'N', "    UPDATE ACCOUNTS (U): "},
        {'R', "J"}}},
      {"main U", ShowMainBar, 'U', TitleRow, 1,
       {{'N', MainLead + "JOURNAL ENTRIES (J)    "}, {'R', "UPDATE ACCOUNTS (U)"}, {'N', ": "},
        {'R', "U"}}},
      {"journal I", ShowJournalBar, 'I', MenuRow, 3,
       {{'R', "INSERT (I)"}, {'N', "    MODIFY (M): "}, {'R', "I"}}},
      {"journal M", ShowJournalBar, 'M', MenuRow, 3,
       {{'N', "INSERT (I)   "}, {'R', " MODIFY (M)"}, {'N', ": "}, {'R', "M"}}},
      {"accounts A", ShowAccountsBar, 'A', MenuRow, 3,
       {{'R', "ADD (A)"}, {'N', "    MODIFY (M)    LIST (L): "}, {'R', "A"}}},
      {"accounts M", ShowAccountsBar, 'M', MenuRow, 3,
       {{'N', "ADD (A)   "}, {'R', " MODIFY (M)"}, {'N', "    LIST (L): "}, {'R', "M"}}},
      {"accounts L", ShowAccountsBar, 'L', MenuRow, 3,
       {{'N', "ADD (A)    MODIFY (M)    "}, {'R', "LIST (L)"}, {'N', ": "}, {'R', "L"}}},
      {"recurrence I", ShowRecurrenceBar, 'I', MessageRow, 1,
       {{'R', "INSERT (I)"}, {'N', "    MONTHLY (M)    WEEKLY (W)    REVERSE (R): "},
        {'R', "I"}}},
      {"recurrence M", ShowRecurrenceBar, 'M', MessageRow, 1,
       {{'N', "INSERT (I)    "}, {'R', "MONTHLY (M)"}, {'N', "    WEEKLY (W)    REVERSE (R): "},
        {'R', "M"}}},
      {"recurrence W", ShowRecurrenceBar, 'W', MessageRow, 1,
       {{'N', "INSERT (I)    MONTHLY (M)    "}, {'R', "WEEKLY (W)"}, {'N', "    REVERSE (R): "},
        {'R', "W"}}},
      {"recurrence R", ShowRecurrenceBar, 'R', MessageRow, 1,
       {{'N', "INSERT (I)    MONTHLY (M)    WEEKLY (W)    "}, {'R', "REVERSE (R)"},
        {'N', ": "}, {'R', "R"}}},
  };
  // Both runs compare with the same segments, whose last one is a capital, so a bar given j must
  // still show J.
  for (const BarCase& c : cases) {
    ExpectBar(c, c.choice);
    // The chosen letter may come in lower case as typed; the bar is the same.
    ExpectBar(c, static_cast<char>(c.choice - 'A' + 'a'));
  }
}

}  // namespace
}  // namespace books
