// The parameter screen: its checks and messages, the starting-values question, the back moves
// and the summary row.
#include "run_support.h"

namespace {

using console::ColorPair;
using console::ExtKey;
using console::Key;
using rtest::Book;
using rtest::ProgramRun;
namespace keys = console::keys;

// Cuts trailing blanks only. Leading ones stay, so a comparison still checks the column where the
// text begins; a blank row gives an empty string.
std::string Trim(const std::string& s) {
  const auto end = s.find_last_not_of(' ');
  return end == std::string::npos ? "" : s.substr(0, end + 1);
}

// One key per character, with "\r" for Enter and "\x1b" for Esc. The cast keeps characters above
// 127 from becoming negative key codes.
std::vector<Key> Chars(const std::string& text) {
  std::vector<Key> out;
  for (char c : text) out.push_back(console::CharKey(static_cast<unsigned char>(c)));
  return out;
}
// Lets a case mix typed text and extended keys in one expression. The left side is taken by value,
// so the shared prefixes such as toEnd stay unchanged.
std::vector<Key> operator+(std::vector<Key> a, const std::vector<Key>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
std::vector<Key> Ext(int scan) { return {ExtKey(scan)}; }

class ParametersTest : public rtest::InTempDir {
 protected:
  void SetUp() override {
    rtest::InTempDir::SetUp();
    Book b;
    const int cash = b.Account("CASH", "CA", "Cash");
    const int sale = b.Account("SALE", "RV", "Sales");
    // The later entry is stored first. The messages below depend on these two dates: nothing
    // before 03/15/87, nothing after 04/10/87 and nothing between them.
    b.Entry(870410, {{cash, 'D', "20"}, {sale, 'C', "20"}});
    b.Entry(870315, {{cash, 'D', "500"}, {sale, 'C', "500"}});
  }

  // Journal only, title "T", then the given keys.
  void Start(ProgramRun& run, const std::vector<Key>& after) {
    run.con.Type(" J\r\rT\r");
    for (const Key& k : after) run.con.Press(k);
    run.Go();
  }
};

TEST_F(ParametersTest, EachCheckShowsItsMessageAndAsksAgain) {
  struct Case {
    std::string keys;  // after the title
    std::string message;
    std::string prompt;  // the question asked when the keys have run out
  };
  // Z answers the starting-values question, which comes up because no BG file exists. toEnd stops
  // at the end date and toLines at the line count.
  const std::string toEnd = "03/01/87\rZ\r";
  const std::string toLines = toEnd + "03/31/87\r";
  // Both period limits are inclusive: 03/15/87 is accepted as begin and as end because an entry
  // has that date. The end date must still be later than the begin date, so the same day is
  // refused. For lines, 49 is refused and 50 accepted; 000 is refused too, while Enter alone takes
  // the offered value.
  const Case cases[] = {
      {"13/01/87\r", "ERROR - INVALID DATE", "BEGIN DATE : "},
      {"05/01/87\r", "ERROR - NO JOURNAL ENTRIES AFTER 05/01/87", "BEGIN DATE : "},
      {"13/01/87\r03/01/87\rZ\r", "", "END DATE : "},
      {toEnd + "02/30/87\r", "INVALID DATE", "END DATE : "},
      {toEnd + "03/01/87\r", "END DATE MUST BE AFTER BEGIN DATE", "END DATE : "},
      {toEnd + "02/28/87\r", "END DATE MUST BE AFTER BEGIN DATE", "END DATE : "},
      {"01/01/87\rZ\r02/01/87\r", "NO JOURNAL ENTRIES BEFORE 02/01/87", "END DATE : "},
      {"03/20/87\rZ\r03/31/87\r", "NO JOURNAL ENTRIES BETWEEN 03/20/87 AND 03/31/87",
       "END DATE : "},
      {"03/15/87\rZ\r03/16/87\r", "", "LINE PER PAGE : "},
      {"01/01/87\rZ\r03/15/87\r", "", "LINE PER PAGE : "},
      {toLines + "49\r", "INVALID NUMBER OF LINES", "LINE PER PAGE : "},
      {toLines + "000\r", "INVALID NUMBER OF LINES", "LINE PER PAGE : "},
      {toLines + "50\r", "", "CLOSE EXPENSE AND REVENUE ACCOUNTS [Y/N]: "},
      {toLines + "999\r", "", "CLOSE EXPENSE AND REVENUE ACCOUNTS [Y/N]: "},
      {toLines + "\r", "", "CLOSE EXPENSE AND REVENUE ACCOUNTS [Y/N]: "},
      {toLines + "\r\r", "", "CREATE FILE WITH STARTING VALUES FOR NEXT PERIOD [Y/N]: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    ProgramRun run;
    Start(run, Chars(c.keys));
    ASSERT_TRUE(run.scriptEnded);
    // A later valid answer must also clear the message, which the case of 13/01/87 followed by
    // 03/01/87 checks with an empty text.
    EXPECT_EQ(Trim(run.Row(4)), c.message);
    if (!c.message.empty()) {
      EXPECT_EQ(run.screen.At(4, 1).color, ColorPair::Bright);
    }
    EXPECT_EQ(run.Row(9).substr(0, c.prompt.size()), c.prompt);
    // The cursor waits on the first cell of the field, right after the prompt.
    EXPECT_EQ(run.con.Snapshots().back().row, 9);
    // Columns count from 1: "BEGIN DATE : " has 13 characters, so the cursor stands in column 14.
    EXPECT_EQ(run.con.Snapshots().back().col, static_cast<int>(c.prompt.size()) + 1);
  }
}

TEST_F(ParametersTest, MissingStartingValuesAsksForChangeOrZero) {
  ProgramRun run;
  Start(run, Chars("03/01/87\r"));
  ASSERT_TRUE(run.scriptEnded);
  // The text has 50 characters with its last blank, and 30 more fill the row to 80.
  EXPECT_EQ(run.Row(4), "BG030187.DAT REQUIRED FOR STARTING ACCOUNT VALUES " + std::string(30, ' '));
  EXPECT_EQ(run.screen.BeepCount(), 1);
  EXPECT_EQ(Trim(run.Row(9)), "BEGIN DATE : 03/01/87        PRESS \"C\" TO CHANGE DATE OR");
  EXPECT_EQ(Trim(run.Row(10)),
            std::string(29, ' ') + "\"Z\" IF ALL ACCOUNTS START AT ZERO :");
  const console::Snapshot& wait = run.con.Snapshots().back();
  EXPECT_EQ(wait.row, 10);
  // The second line of the question begins in column 30 and has 35 characters; after one blank the
  // answer field is in column 66. The cells array counts from 0, hence the - 1 below.
  EXPECT_EQ(wait.col, 30 + 36);
  EXPECT_EQ(wait.cells[9][30 + 36 - 1].color, ColorPair::Reverse);

  struct Case {
    std::string keys;
    std::string prompt;
  };
  // C returns to the begin date with the typed date still in the field, and Z goes on to the end
  // date, in either case of letter. Another letter or an empty answer leaves the question
  // standing. Both ways out clear the second row of the question and the message.
  const Case answers[] = {
      {"C\r", "BEGIN DATE : 03/01/87"},
      {"c\r", "BEGIN DATE : 03/01/87"},
      {"Z\r", "END DATE :"},
      {"X\rz\r", "END DATE :"},
      {"\rZ\r", "END DATE :"},  // Enter alone is no answer
  };
  for (const Case& c : answers) {
    SCOPED_TRACE(c.keys);
    ProgramRun again;
    Start(again, Chars("03/01/87\r" + c.keys));
    ASSERT_TRUE(again.scriptEnded);
    EXPECT_EQ(Trim(again.Row(9)), c.prompt);
    EXPECT_EQ(Trim(again.Row(10)), "");
    EXPECT_EQ(Trim(again.Row(4)), "");
  }
  // Esc goes back to the menu.
  ProgramRun esc;
  Start(esc, Chars("03/01/87\r\x1b"));
  ASSERT_TRUE(esc.scriptEnded);
  // The cursor waiting on row 2 shows that the menu is active again.
  EXPECT_EQ(esc.con.Snapshots().back().row, 2);
  EXPECT_EQ(Trim(esc.Row(9)), "");
}

TEST_F(ParametersTest, StartingValuesFileOfTheBeginDate) {
  // An empty file counts as missing and is removed.
  rtest::WriteBytes("BG030187.DAT", "");
  {
    ProgramRun run;
    Start(run, Chars("03/01/87\r"));
    EXPECT_EQ(run.Row(4).substr(0, 12), "BG030187.DAT");
    // The check happens as soon as the date is entered, so the empty file is already gone while
    // the question waits.
    EXPECT_FALSE(rtest::Exists("BG030187.DAT"));
  }
  // A file that is there: no question, straight on to the end date.
  rtest::WriteStartingValues("BG030187.DAT", 870101, {0, 0, 0});
  const std::string before = rtest::ReadBytes("BG030187.DAT");
  {
    ProgramRun run;
    Start(run, Chars("03/01/87\r"));
    EXPECT_EQ(Trim(run.Row(4)), "");
    EXPECT_EQ(Trim(run.Row(9)), "END DATE :");
    EXPECT_EQ(Trim(run.Row(7)), "FROM 03/01/87");
    EXPECT_EQ(run.screen.BeepCount(), 0);
  }
  // The parameter screen must leave an existing file byte for byte as it was.
  EXPECT_EQ(rtest::ReadBytes("BG030187.DAT"), before);
}

TEST_F(ParametersTest, BackMoves) {
  struct Case {
    const char* name;
    std::vector<Key> keys;
    std::string row9;  // the question asked, with its current value
    std::string message;
  };
  const std::vector<Key> toEnd = Chars("03/01/87\rZ\r");
  const std::vector<Key> toLines = toEnd + Chars("03/31/87\r");
  // Up and Shift-Tab both go back. The two dates are left without a check, so even 99/99/99 does
  // not hold the user, but a line count is checked first and 49 keeps the question. Going back
  // shows the earlier answer, with a small y already turned into Y.
  const Case cases[] = {
      {"title asks itself again", Ext(keys::Up), "TITLE : T", ""},
      {"begin to title", Ext(keys::ShiftTab), "TITLE : T", ""},
      {"back before the begin date is checked", Chars("13/01/87") + Ext(keys::Up),
       "TITLE : T", ""},
      {"end to begin", toEnd + Ext(keys::ShiftTab), "BEGIN DATE : 03/01/87", ""},
      {"end back before its check", toEnd + Chars("99/99/99") + Ext(keys::Up),
       "BEGIN DATE : 03/01/87", ""},
      {"lines checked before back", toLines + Chars("49") + Ext(keys::ShiftTab),
       "LINE PER PAGE : 49", "INVALID NUMBER OF LINES"},
      {"lines to end", toLines + Chars("50") + Ext(keys::ShiftTab), "END DATE : 03/31/87", ""},
      {"close to lines", toLines + Chars("\r") + Ext(keys::Up), "LINE PER PAGE : 66", ""},
      {"start to close", toLines + Chars("\ry\r") + Ext(keys::ShiftTab),
       "CLOSE EXPENSE AND REVENUE ACCOUNTS [Y/N]: Y", ""},
      {"down accepts", Chars("03/01/87") + Ext(keys::Down) + Chars("Z\r"), "END DATE :", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramRun run;
    Start(run, c.keys);
    ASSERT_TRUE(run.scriptEnded);
    EXPECT_EQ(Trim(run.Row(9)), c.row9);
    EXPECT_EQ(Trim(run.Row(4)), c.message);
  }
}

TEST_F(ParametersTest, EscOnEveryQuestionReturnsToTheMenu) {
  // The paths stop at begin date, end date, line count, CLOSE and starting-values file in turn.
  // Start types a title each time, so Esc on the title question needs its own run below.
  const std::vector<std::vector<Key>> paths = {
      {},
      Chars("03/01/87\rZ\r"),
      Chars("03/01/87\rZ\r03/31/87\r"),
      Chars("03/01/87\rZ\r03/31/87\r\r"),
      Chars("03/01/87\rZ\r03/31/87\r\r\r"),
  };
  for (const auto& path : paths) {
    ProgramRun run;
    Start(run, path + Chars("\x1b"));
    ASSERT_TRUE(run.scriptEnded);
    EXPECT_EQ(run.con.Snapshots().back().row, 2) << path.size();
    EXPECT_EQ(Trim(run.Row(9)), "");
    EXPECT_EQ(run.screen.At(2, 2).color, ColorPair::Normal);
  }
  // On the title question too.
  ProgramRun run;
  run.con.Type(" J\r\r\x1b");
  run.Go();
  EXPECT_EQ(run.con.Snapshots().back().row, 2);
}

TEST_F(ParametersTest, LineCountAskedAgainReplacesTheWholeSummaryNumber) {
  struct Case {
    std::string first;          // the first answer
    std::vector<Key> second;    // typed over it after going back
    std::string summary;        // row 7 when the CLOSE question is asked again
  };
  // The field reopens with the old number and typing overwrites it from the first cell: 66 over
  // 100 gives 660, and Del removes the last 0. In the third case 120 covers the offered 66
  // completely.
  const Case cases[] = {
      {"100", Chars("66") + Ext(keys::Del), "LINES  66"},
      {"999", Chars("50") + Ext(keys::Del), "LINES  50"},
      {"", Chars("120"), "LINES  120"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    ProgramRun run;
    Start(run, Chars("03/01/87\rZ\r03/31/87\r" + c.first + "\r") + Ext(keys::Up) +
                   c.second + Chars("\r"));
    ASSERT_TRUE(run.scriptEnded);
    EXPECT_EQ(Trim(run.Row(9)), "CLOSE EXPENSE AND REVENUE ACCOUNTS [Y/N]: N");
    EXPECT_EQ(Trim(run.Row(7)), "FROM 03/01/87 TO 03/31/87    " + c.summary);
    // The number's cells are reverse, the cell after it normal.
    const int end = 29 + static_cast<int>(c.summary.size());
    EXPECT_EQ(run.screen.At(7, end).color, ColorPair::Reverse);
    EXPECT_EQ(run.screen.At(7, end + 1).color, ColorPair::Normal);
  }
}

TEST_F(ParametersTest, SummaryRowAndAnswersOfTheLastTwoQuestions) {
  struct Case {
    std::vector<Key> close, start;
    std::string summary;  // row 7 when production starts
  };
  // Enter alone gives N for closing and Y for the next period's file. Deleting the offered letter
  // and pressing Enter gives the same answers, and small letters are shown as capitals.
  const Case cases[] = {
      {Chars("\r"), Chars("\r"), "           CLOSE N   START Y"},
      {Chars("y\r"), Chars("n\r"), "           CLOSE Y   START N"},
      {Ext(keys::Del) + Chars("\r"), Ext(keys::Del) + Chars("\r"), "           CLOSE N   START Y"},
      {Chars("Y\r"), Chars("N\r"), "           CLOSE Y   START N"},
  };
  for (const Case& c : cases) {
    ProgramRun run;
    Start(run, Chars("03/01/87\rZ\r03/31/87\r75\r") + c.close + c.start);
    ASSERT_FALSE(run.scriptEnded);
    ASSERT_FALSE(run.con.pollRows.empty());
    // These rows were recorded during production and count from 0, so rows[6] is screen row 7.
    const std::vector<std::string>& rows = run.con.pollRows;
    EXPECT_EQ(Trim(rows[4]), "    T");
    EXPECT_EQ(Trim(rows[6]), "FROM 03/01/87 TO 03/31/87    LINES  75" + c.summary);
    EXPECT_EQ(Trim(rows[8]), "");
    EXPECT_EQ(Trim(rows[10]), "PRODUCTION OF FINANCIAL REPORTS IN PROGRESS");
  }
  // The answers are in reverse video, their labels normal.
  ProgramRun run;
  // Stops at the last question, when the CLOSE answer is already in the summary row. The indexes
  // follow from the text: "FROM " puts the begin date at 5, and date and " TO " put the end date
  // at 5 + 8 + 4 = 17.
  Start(run, Chars("03/01/87\rZ\r03/31/87\r\r\r"));
  const console::Snapshot& q6 = run.con.Snapshots().back();
  EXPECT_EQ(q6.cells[4][4].color, ColorPair::Reverse);   // title at row 5, column 5
  EXPECT_EQ(q6.cells[6][0].color, ColorPair::Normal);    // "FROM "
  EXPECT_EQ(q6.cells[6][5].color, ColorPair::Reverse);   // begin date
  EXPECT_EQ(q6.cells[6][17].color, ColorPair::Reverse);  // end date
  EXPECT_EQ(q6.cells[6][35].color, ColorPair::Reverse);  // the blank before the lines
  EXPECT_EQ(q6.cells[6][55].color, ColorPair::Reverse);  // CLOSE answer
  EXPECT_EQ(q6.cells[6][29].color, ColorPair::Normal);   // "LINES "
}

}  // namespace
