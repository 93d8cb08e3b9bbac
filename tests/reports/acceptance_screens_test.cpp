// KORVAT2 as a user meets it before any report: refusals, the report menu with its reverse
// flags, the parameter screen with its messages, summary row, back moves and the zero-start
// question, and the screen at the end of production.
#include "acceptance_support.h"

namespace {

using accept::Cols;
using console::ColorPair;
using console::ExtKey;
using rtest::Book;
using rtest::ProgramRun;
namespace keys = console::keys;

const std::string TitleLine = "KORVAT2 v1.20        FINANCIAL REPORTS";
// The text is 68 columns long, trailing blank included, which puts the one-letter input cell in
// column 69.
const std::string MenuLine =
    " JOURNAL (J)    BALANCE (B)    INCOME (I)    LEDGER (L)    ALL (A): ";

// Screen rows are compared over their full width, so leftovers to the right of the expected text
// fail the test too.
std::string Row80(const std::string& text) { return accept::Pad(text, 80); }

// Colours of the cells from..to of one row, as one letter each: N, R, B.
std::string Colors(const console::Screen& s, int row, int from, int to) {
  // Both ends are 1-based and inclusive. A colour that is neither Normal nor Reverse comes out as
  // B.
  std::string out;
  for (int c = from; c <= to; ++c) {
    const ColorPair p = s.At(row, c).color;
    out += p == ColorPair::Normal ? 'N' : p == ColorPair::Reverse ? 'R' : 'B';
  }
  return out;
}
// The same for a stored snapshot, whose cells are indexed from 0 while the arguments stay 1-based.
std::string Colors(const console::Snapshot& s, int row, int from, int to) {
  std::string out;
  for (int c = from; c <= to; ++c) {
    const ColorPair p = s.cells[row - 1][c - 1].color;
    out += p == ColorPair::Normal ? 'N' : p == ColorPair::Reverse ? 'R' : 'B';
  }
  return out;
}

// The colour pattern of the menu line (columns 1-69) for the given reverse items.
std::string MenuColors(bool j, bool b, bool i, bool l, bool a, bool cell) {
  // The segment widths are those of the item texts, 11 for "JOURNAL (J)" and 7 for "ALL (A)". With
  // the gaps they add up to 69 letters, the last one for the input cell.
  auto seg = [](bool on, int n) { return std::string(n, on ? 'R' : 'N'); };
  return "N" + seg(j, 11) + "NNNN" + seg(b, 11) + "NNNN" + seg(i, 10) + "NNNN" + seg(l, 10) +
         "NNNN" + seg(a, 7) + "NN" + (cell ? "R" : "N");
}

class AcceptanceScreens : public rtest::InTempDir {
 protected:
  // CASH 3, SALE 4; entries 03/15/87 and 04/10/87.
  void SetUp() override {
    // The base class goes first, before the Book creates any files. The two entry dates are what
    // the period tests rely on: one entry in March, one in April, nothing between them.
    rtest::InTempDir::SetUp();
    Book b;
    const int cash = b.Account("CASH", "CA", "Cash");
    const int sale = b.Account("SALE", "RV", "Sales");
    b.Entry(870315, {{cash, 'D', "500"}, {sale, 'C', "500"}});
    b.Entry(870410, {{cash, 'D', "20"}, {sale, 'C', "20"}});
  }
};

// Has no books of its own, so each test starts without files and creates just what it needs.
class AcceptanceRefusal : public rtest::InTempDir {};

TEST_F(AcceptanceRefusal, BothFilesMissingShowsOnlyTheJournalTextAndLeavesNoFiles) {
  ProgramRun run;
  // The blank answers the opening notice. The program must then end by itself; scriptEnded would
  // be true if it had asked for another key.
  run.con.Type(" ");
  run.Go();
  ASSERT_FALSE(run.scriptEnded);
  EXPECT_EQ(run.Row(1), Row80(TitleLine));
  EXPECT_EQ(Colors(run.screen, 1, 1, 39), std::string(21, 'N') + std::string(17, 'R') + "N");
  // With both files missing the journal text wins. The break text directly below it leaves no room
  // for a second message about the accounts.
  EXPECT_EQ(run.Row(4),
            Row80("REPORTS CAN NOT BE PRODUCED SINCE THERE ARE NO JOURNAL ENTRIES"));
  EXPECT_EQ(Colors(run.screen, 4, 1, 62), std::string(62, 'B'));
  EXPECT_EQ(run.Row(5), Row80("** BREAK **"));
  EXPECT_EQ(Colors(run.screen, 5, 1, 12), std::string(11, 'R') + "N");
  EXPECT_EQ(run.screen.Color(), ColorPair::Normal);
  // Looking for the books must not create empty ones.
  EXPECT_FALSE(rtest::Exists("ACCOUNTS.DAT"));
  EXPECT_FALSE(rtest::Exists("JOURNAL.DAT"));
}

TEST_F(AcceptanceRefusal, EachMissingOrEmptyBookGivesItsText) {
  const std::string noAccounts = "REPORTS CAN NOT BE PRODUCED SINCE THERE ARE NO ACCOUNT CODES";
  const std::string noEntries = "REPORTS CAN NOT BE PRODUCED SINCE THERE ARE NO JOURNAL ENTRIES";
  struct Case {
    const char* name;
    bool otherAccount;  // an account besides RETE
    bool entry;         // a stored entry
    bool removeAccounts;
    std::string text;
  };
  const Case cases[] = {
      {"only the retained-earnings account, with an entry", false, true, false, noAccounts},
      {"accounts but an empty journal", true, false, false, noEntries},
      {"no accounts file, a journal with an entry", true, true, true, noAccounts},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      Book b;
      // Without another account both sides of the entry go to account 2, the retained-earnings
      // account. The journal is then not empty, and only the lack of other accounts can cause the
      // refusal.
      const int cash = c.otherAccount ? b.Account("CASH", "CA", "Cash") : 2;
      if (c.entry) b.Entry(870101, {{cash, 'D', "1"}, {2, 'C', "1"}});
    }
    // Done after the Book is gone, so that the journal keeps its entry while the account file is
    // missing.
    if (c.removeAccounts) std::filesystem::remove("ACCOUNTS.DAT");
    ProgramRun run;
    run.con.Type(" ");
    run.Go();
    ASSERT_FALSE(run.scriptEnded);
    EXPECT_EQ(run.Row(4), Row80(c.text));
    EXPECT_EQ(run.Row(5), Row80("** BREAK **"));
    EXPECT_EQ(run.Row(2), Row80(""));
    EXPECT_EQ(rtest::Exists("ACCOUNTS.DAT"), !c.removeAccounts);
    EXPECT_TRUE(rtest::Exists("JOURNAL.DAT"));
    // Clears the books for the next case, which would otherwise start on top of these. Removing a
    // file that is already gone is no error here: remove just returns false.
    std::filesystem::remove("ACCOUNTS.DAT");
    std::filesystem::remove("JOURNAL.DAT");
  }
}

TEST_F(AcceptanceScreens, MenuShowsEachChosenReportInReverse) {
  ProgramRun run;
  run.con.Type(" ");
  run.Go();
  // Here the script is meant to run out: the program is waiting at the menu, and the screen is
  // checked in that state.
  ASSERT_TRUE(run.scriptEnded);
  EXPECT_EQ(run.Row(1), Row80(TitleLine));
  EXPECT_EQ(run.Row(2), Row80(MenuLine));
  EXPECT_EQ(Colors(run.screen, 2, 1, 70), MenuColors(0, 0, 0, 0, 0, true) + "N");
  EXPECT_EQ(run.screen.Row(), 2);
  EXPECT_EQ(run.screen.Col(), 69);

  // Enter with nothing chosen asks again; J and B are shown in reverse as they are chosen.
  ProgramRun second;
  // Six keys cause seven waits. Snapshot n shows the screen just before key n is read, counted
  // from 0, so snapshot 3 has the J typed but not yet confirmed, and snapshot 4 shows it chosen.
  second.con.Type(" \rJ\rb\r");
  second.Go();
  ASSERT_TRUE(second.scriptEnded);
  const auto& snaps = second.con.Snapshots();
  ASSERT_GE(snaps.size(), 7u);
  // Waits: notice, Enter, J, its Enter, b, its Enter, then the menu again.
  EXPECT_EQ(Colors(snaps[2], 2, 1, 69), MenuColors(0, 0, 0, 0, 0, true));
  EXPECT_EQ(Colors(snaps[4], 2, 1, 69), MenuColors(1, 0, 0, 0, 0, true));
  EXPECT_EQ(snaps[3].RowText(2), Row80(MenuLine + "J"));
  EXPECT_EQ(Colors(second.screen, 2, 1, 69), MenuColors(1, 1, 0, 0, 0, true));
  // A blank row 9 shows that the parameter screen has not started: two chosen reports still need
  // an empty Enter.
  EXPECT_EQ(second.Row(9), Row80(""));
}

TEST_F(AcceptanceScreens, ChoicesThatStartTheParameterScreen) {
  struct Case {
    std::string keys;
    std::string colors;  // the menu line on the parameter screen, columns 1-69
  };
  // A choice of some reports needs a closing empty Enter. ALL starts at once, and so does the
  // fourth single choice, which also turns ALL to reverse. The input cell is no longer in reverse
  // on the parameter screen.
  const Case cases[] = {
      {"J\rB\r\r", MenuColors(1, 1, 0, 0, 0, false)},
      {"a\r", MenuColors(1, 1, 1, 1, 1, false)},
      {"L\rI\rJ\rB\r", MenuColors(1, 1, 1, 1, 1, false)},
      {"I\r\r", MenuColors(0, 0, 1, 0, 0, false)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    ProgramRun run;
    run.con.Type(" " + c.keys);
    run.Go();
    ASSERT_TRUE(run.scriptEnded);
    EXPECT_EQ(run.Row(1), Row80(TitleLine));
    EXPECT_EQ(run.Row(2), Row80(MenuLine));
    EXPECT_EQ(Colors(run.screen, 2, 1, 69), c.colors);
    EXPECT_EQ(run.Row(9), Row80("TITLE : "));
    // The prompt takes 8 columns and the title field 70, so the field covers columns 9 to 78 and
    // the cursor starts at its first cell.
    EXPECT_EQ(Colors(run.screen, 9, 1, 79), std::string(8, 'N') + std::string(70, 'R') + "N");
    EXPECT_EQ(run.screen.Row(), 9);
    EXPECT_EQ(run.screen.Col(), 9);
  }
}

TEST_F(AcceptanceScreens, EscOnTheMenuEndsWithAClearScreen) {
  ProgramRun run;
  // Esc arrives while J is typed but not confirmed; it ends the program rather than just emptying
  // the cell.
  run.con.Type(" J\x1b");
  run.Go();
  ASSERT_FALSE(run.scriptEnded);
  EXPECT_EQ(run.status, 0);
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(run.Row(r), Row80("")) << r;
}

TEST_F(AcceptanceScreens, CtrlCInAFieldBreaksAndLeavesNoWorkingFiles) {
  ProgramRun run;
  // The first question after the menu is the title, so the date text lands there and Ctrl-C
  // reaches the begin date question, before any production.
  run.con.Type(" A\r03/01/87\r\x03");
  run.Go();
  ASSERT_FALSE(run.scriptEnded);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.Row(1), Row80(""));
  EXPECT_EQ(run.Row(2), Row80("** BREAK **"));
  for (const char* f : {"A1.TEM", "J.TEM", "JRL.TEM"}) EXPECT_FALSE(rtest::Exists(f)) << f;
}

TEST_F(AcceptanceScreens, ParameterMessagesAndTheQuestionAskedAgain) {
  struct Case {
    std::string keys;  // after the title
    std::string message;
    std::string question;
  };
  // Gets as far as the end date question. The Z is needed because no starting-values file exists
  // for 03/01/87.
  const std::string toEnd = "03/01/87\rZ\r";
  // The limits show in pairs. An end date equal to the begin date is refused, but an entry on the
  // begin date itself counts, as 03/15/87 to 03/16/87 shows. 49 lines are refused and 50 accepted.
  // An empty message also means that no earlier one is left on row 4.
  const Case cases[] = {
      {"3/32/87\r", "ERROR - INVALID DATE", "BEGIN DATE : "},
      {"1/1/90\r", "ERROR - NO JOURNAL ENTRIES AFTER 1/1/90", "BEGIN DATE : "},
      {toEnd + "3/1/8/7\r", "INVALID DATE", "END DATE : "},
      {toEnd + "3/1/87\r", "END DATE MUST BE AFTER BEGIN DATE", "END DATE : "},
      {"1/1/87\rZ\r2/1/87\r", "NO JOURNAL ENTRIES BEFORE 2/1/87", "END DATE : "},
      // The texts as typed, blanks included, until production starts.
      {"3/20/87\rZ\r3/31/87\r", "NO JOURNAL ENTRIES BETWEEN 3/20/87  AND 3/31/87",
       "END DATE : "},
      {toEnd + "03/31/87\r49\r", "INVALID NUMBER OF LINES", "LINE PER PAGE : "},
      {toEnd + "03/31/87\r1000\r", "", "CLOSE EXPENSE AND REVENUE ACCOUNTS [Y/N]: "},
      {toEnd + "03/31/87\r50\r", "", "CLOSE EXPENSE AND REVENUE ACCOUNTS [Y/N]: "},
      {toEnd + "03/31/87\r999\r\r", "",
       "CREATE FILE WITH STARTING VALUES FOR NEXT PERIOD [Y/N]: "},
      {"03/15/87\rZ\r03/16/87\r", "", "LINE PER PAGE : "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    ProgramRun run;
    run.con.Type(" J\r\rT\r" + c.keys);
    run.Go();
    ASSERT_TRUE(run.scriptEnded);
    EXPECT_EQ(run.Row(4), Row80(c.message));
    if (!c.message.empty()) {
      EXPECT_EQ(Colors(run.screen, 4, 1, static_cast<int>(c.message.size())),
                std::string(c.message.size(), 'B'));
      EXPECT_GE(run.screen.BeepCount(), 1);
    }
    // Only the start of the row is compared, since the answer field behind the question may hold
    // text. The cursor must be back in the first cell of that field.
    EXPECT_EQ(run.Row(9).substr(0, c.question.size()), c.question);
    EXPECT_EQ(run.screen.Row(), 9);
    EXPECT_EQ(run.screen.Col(), static_cast<int>(c.question.size()) + 1);
  }
}

TEST_F(AcceptanceScreens, MissingStartingValuesFileAsksChangeOrZero) {
  ProgramRun run;
  run.con.Type(" J\r\rT\r1/1/87\r");
  run.Go();
  ASSERT_TRUE(run.scriptEnded);
  // The file name comes from the begin date with zeros filled in: 1/1/87 gives 010187.
  EXPECT_EQ(run.Row(4), Row80("BG010187.DAT REQUIRED FOR STARTING ACCOUNT VALUES "));
  EXPECT_EQ(Colors(run.screen, 4, 1, 49), std::string(49, 'B'));
  EXPECT_EQ(run.Row(9),
            Row80(Cols({{1, "BEGIN DATE : 1/1/87"}, {30, "PRESS \"C\" TO CHANGE DATE OR"}})));
  EXPECT_EQ(run.Row(10), Row80(std::string(29, ' ') + "\"Z\" IF ALL ACCOUNTS START AT ZERO : "));
  // 29 blanks and 36 characters of text end at column 65, so the one-letter cell is column 66.
  EXPECT_EQ(Colors(run.screen, 10, 64, 67), "NNRN");
  EXPECT_EQ(run.screen.Row(), 10);
  EXPECT_EQ(run.screen.Col(), 66);

  // Enter alone is refused; C asks the begin date again with rows 9 and 10 cleared.
  ProgramRun change;
  // The empty Enter after the date answers the C-or-Z question and is refused. The small c then
  // works like C.
  change.con.Type(" J\r\rT\r1/1/87\r\rc\r");
  change.Go();
  ASSERT_TRUE(change.scriptEnded);
  EXPECT_GE(change.screen.BeepCount(), 2);
  EXPECT_EQ(change.Row(4), Row80(""));
  // The date typed before stays in its field to be edited. It is not in the summary on row 7 yet,
  // because it has not been accepted.
  EXPECT_EQ(change.Row(9), Row80("BEGIN DATE : 1/1/87"));
  EXPECT_EQ(change.Row(10), Row80(""));
  EXPECT_EQ(change.Row(7), Row80(""));

  // Esc goes back to an empty menu.
  ProgramRun esc;
  esc.con.Type(" J\r\rT\r1/1/87\r\x1b");
  esc.Go();
  ASSERT_TRUE(esc.scriptEnded);
  EXPECT_EQ(esc.Row(2), Row80(MenuLine));
  // J was chosen before Esc and is no longer in reverse, so going back drops the choice.
  EXPECT_EQ(Colors(esc.screen, 2, 1, 69), MenuColors(0, 0, 0, 0, 0, true));
  EXPECT_EQ(esc.Row(9), Row80(""));
}

TEST_F(AcceptanceScreens, SummaryRowCollectsTheAnswers) {
  ProgramRun run;
  run.con.Type(" J\r\rMy books\r3/1/87\rZ\r3/31/87\r50\ry\r");
  run.Go();
  ASSERT_TRUE(run.scriptEnded);
  EXPECT_EQ(run.Row(5), Row80("    My books"));
  EXPECT_EQ(Colors(run.screen, 5, 4, 75), "N" + std::string(70, 'R') + "N");
  // Dates fill eight reverse columns and the page length three, aligned right, which is why 50 has
  // an extra blank before it. There is no START part yet, as that question is still open.
  EXPECT_EQ(run.Row(7), Row80(Cols({{1, "FROM 3/1/87"}, {15, "TO 3/31/87"}, {30, "LINES  50"},
                                     {50, "CLOSE Y"}})));
  EXPECT_EQ(Colors(run.screen, 7, 1, 57),
            "NNNNN" + std::string(8, 'R') + "N" + "NNN" + std::string(8, 'R') + "NNNN" +
                "NNNNNN" + "RRR" + std::string(11, 'N') + "NNNNNN" + "R" + "N");
  // The Y in the field was not typed: it is the preset answer to this question.
  EXPECT_EQ(run.Row(9),
            Row80("CREATE FILE WITH STARTING VALUES FOR NEXT PERIOD [Y/N]: Y"));
  EXPECT_EQ(Colors(run.screen, 9, 56, 58), "NRN");
}

TEST_F(AcceptanceScreens, BlankAnswersAndLowerCaseLetters) {
  struct Case {
    std::string close, start;  // keys typed into the two one-letter fields
    std::string summaryEnd;    // row 7 from column 50
  };
  // The preset answers are N for closing and Y for the starting-values file. Erasing a preset or
  // typed letter with backspace leaves a blank field, which counts as the preset, not as the
  // letter last typed.
  const Case cases[] = {
      {"", "", "CLOSE N   START Y"},
      {"\b", "\b", "CLOSE N   START Y"},
      {"y", "n", "CLOSE Y   START N"},
      {"Y\b", "n\b", "CLOSE N   START Y"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.close + "|" + c.start);
    ProgramRun run;
    // The program ends after the last answer; the keyboard check sees no keys.
    run.con.Type(" J\r\rT\r3/1/87\rZ\r3/31/87\r\r" + c.close + "\r" + c.start + "\r");
    run.Go();
    ASSERT_FALSE(run.scriptEnded);
    // 17 characters from index 49, that is columns 50 to 66, cover both answers. They are still on
    // screen after production.
    EXPECT_EQ(run.Row(7).substr(49, 17), c.summaryEnd);
  }
}

TEST_F(AcceptanceScreens, BackMovesBetweenQuestions) {
  struct Case {
    std::vector<console::Key> keys;  // after the menu
    std::string question;
    std::string message;
  };
  // Arrow and Shift-Tab keys are not characters, so each case is a list of keys, put together from
  // typed text and single extended keys.
  auto chars = [](const std::string& t) {
    std::vector<console::Key> k;
    for (char ch : t) k.push_back(console::CharKey(static_cast<unsigned char>(ch)));
    return k;
  };
  auto cat = [](std::vector<console::Key> a, const std::vector<console::Key>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const auto up = std::vector<console::Key>{ExtKey(keys::Up)};
  const auto shiftTab = std::vector<console::Key>{ExtKey(keys::ShiftTab)};
  // Ends at the page length question, with the period already accepted.
  const auto toLines = chars("T\r3/1/87\rZ\r3/31/87\r");
  // Shift-Tab on the title stays there, as no question comes before it. Going back from the end
  // date leads to the begin date, not to the Z question between them. Elsewhere one key goes back
  // one question.
  const Case cases[] = {
      {cat(chars("T"), shiftTab), "TITLE : ", ""},
      {cat(chars("T\r"), up), "TITLE : ", ""},
      // The date is not checked on the way back.
      {cat(chars("T\r3/99/87"), up), "TITLE : ", ""},
      {cat(chars("T\r3/1/87\rZ\r3/0/87"), shiftTab), "BEGIN DATE : ", ""},
      // The page length is checked first.
      {cat(toLines, cat(chars("10"), up)), "LINE PER PAGE : ", "INVALID NUMBER OF LINES"},
      {cat(toLines, cat(chars("60"), up)), "END DATE : ", ""},
      {cat(toLines, cat(chars("\r"), up)), "LINE PER PAGE : ", ""},
      {cat(toLines, cat(chars("\r\r"), shiftTab)), "CLOSE EXPENSE AND REVENUE ACCOUNTS [Y/N]: ",
       ""},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    ProgramRun run;
    run.con.Type(" J\r\r");
    for (const auto& k : cases[i].keys) run.con.Press(k);
    run.Go();
    ASSERT_TRUE(run.scriptEnded);
    EXPECT_EQ(run.Row(9).substr(0, cases[i].question.size()), cases[i].question);
    EXPECT_EQ(run.Row(4), Row80(cases[i].message));
  }
}

TEST_F(AcceptanceScreens, EscOnAQuestionGivesAnEmptyMenuAndFreshParameters) {
  ProgramRun run;
  // The literal is split after \x1b because B is a hexadecimal digit and would otherwise become
  // part of the escape. Esc is pressed on the closing question, and B then starts a new choice.
  run.con.Type(" J\r\rOLD TITLE\r3/1/87\rZ\r3/31/87\r70\r\x1b" "B\r\r");
  run.Go();
  ASSERT_TRUE(run.scriptEnded);
  EXPECT_EQ(Colors(run.screen, 2, 1, 69), MenuColors(0, 1, 0, 0, 0, false));
  EXPECT_EQ(run.Row(9), Row80("TITLE : "));
  EXPECT_EQ(run.Row(5), Row80(""));
  EXPECT_EQ(run.Row(7), Row80(""));
  // The first cell of the title field is blank, so OLD TITLE is not offered again.
  EXPECT_EQ(run.screen.At(9, 9).ch, ' ');
}

TEST_F(AcceptanceScreens, ProductionEndsWithTheCompletedText) {
  ProgramRun run;
  // The two empty answers take the presets, 66 lines and no closing, and N declines the
  // starting-values file.
  run.con.Type(" J\r\rT\r3/1/87\rZ\r3/31/87\r\r\rN\r");
  run.Go();
  ASSERT_FALSE(run.scriptEnded);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.Row(1), Row80(TitleLine));
  EXPECT_EQ(run.Row(7), Row80(Cols({{1, "FROM 3/1/87"}, {15, "TO 3/31/87"}, {30, "LINES  66"},
                                     {50, "CLOSE N"}, {60, "START N"}})));
  EXPECT_EQ(run.Row(9), Row80(""));
  EXPECT_EQ(run.Row(11), Row80("FINANCIAL REPORTS COMPLETED"));
  EXPECT_EQ(Colors(run.screen, 11, 1, 80), std::string(80, 'N'));
  // The progress text was on row 11 while the journal was walked.
  ASSERT_FALSE(run.con.pollRows.empty());
  // pollRows counts from 0, so index 10 is row 11. It was captured at a keyboard check, before the
  // completed text replaced the progress text.
  EXPECT_EQ(run.con.pollRows[10], Row80("PRODUCTION OF FINANCIAL REPORTS IN PROGRESS"));
  EXPECT_TRUE(rtest::Exists("JOURNAL.PRT"));
  EXPECT_FALSE(rtest::Exists("INCOME.PRT"));
  // The file would carry the day after the end date: 03/31/87 gives 040187.
  EXPECT_FALSE(rtest::Exists("BG040187.DAT"));
  for (const char* f : {"A1.TEM", "J.TEM", "JRL.TEM"}) EXPECT_FALSE(rtest::Exists(f)) << f;
}

TEST_F(AcceptanceScreens, KeysDuringProductionDecideWhetherWorkingFilesStay) {
  struct Case {
    const char* name;
    std::vector<console::Key> keys;
    bool kept;
  };
  // A single arrow key is enough to keep the files, but the two-key sequence counts only from its
  // first key on. A plain letter has no effect.
  const Case cases[] = {
      {"an arrow key", {ExtKey(keys::Up)}, true},
      {"a plain letter", {console::CharKey('x')}, false},
      {"the two-key sequence", {console::CharKey(reports::KeepFilesFirstKey),
                                console::CharKey(reports::KeepFilesSecondKey)}, true},
      {"its second key alone", {console::CharKey(reports::KeepFilesSecondKey)}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // As many keys as the case has are set apart for production; the ones typed before them answer
    // the dialog.
    ProgramRun run(c.keys.size());
    run.con.Type(" A\rT\r3/1/87\rZ\r3/31/87\r\r\rN\r");
    for (const auto& k : c.keys) run.con.Press(k);
    run.Go();
    ASSERT_FALSE(run.scriptEnded);
    // The keys must have been read even when they change nothing; otherwise a case that expects no
    // files would prove little.
    EXPECT_EQ(run.con.KeysLeft(), 0u);
    EXPECT_EQ(rtest::Exists("A1.TEM"), c.kept);
    EXPECT_EQ(rtest::Exists("J.TEM"), c.kept);
    // Files kept by one case would make the next one look as if it had kept them too.
    std::filesystem::remove("A1.TEM");
    std::filesystem::remove("J.TEM");
  }
}

TEST_F(AcceptanceScreens, CtrlCDuringProductionBreaksWithoutAStartingValuesFile) {
  ProgramRun run(1);
  // The last answer is left empty, which means Y, so a finished run would write BG040187.DAT. The
  // final key is Ctrl-C, the one key counted for production, and it has to stop the run before
  // that file exists.
  run.con.Type(" A\rT\r3/1/87\rZ\r3/31/87\r\r\r\r\x03");
  run.Go();
  ASSERT_FALSE(run.scriptEnded);
  EXPECT_EQ(run.Row(2), Row80("** BREAK **"));
  EXPECT_FALSE(rtest::Exists("BG040187.DAT"));
  for (const char* f : {"A1.TEM", "J.TEM", "JRL.TEM"}) EXPECT_FALSE(rtest::Exists(f)) << f;
}

}  // namespace
