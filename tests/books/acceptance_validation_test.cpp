// Validation of a finished journal entry from the outside: the messages, their colours, the
// field the cursor returns to, the entries that pass, and the accounts created in-line.
#include "acceptance_support.h"

namespace {

using namespace acceptance;

// The prompt is 56 characters long, so its answer cell is column 57. The tests below take its
// appearance on row 4 as the sign that an entry passed validation.
const std::string RecurrencePrompt = "INSERT (I)    MONTHLY (M)    WEEKLY (W)    REVERSE (R): ";

// Chart: RETE 2, CASH 3, SALE 4, GRP 5 (group, CA), MEMB 6 (member of GRP).
void ChartWithGroup() {
  // The order of this list fixes the record numbers: the 5 in MEMB is the record of GRP, and the 1
  // in GRP counts its single member. An account inserted before GRP would make the 5 point at the
  // wrong record.
  WriteChart({{"CASH", "CA", "Cash"},
              {"SALE", "RV", "Sales"},
              {"GRP", "CA", "Group of assets", '*', 1, 0},
              {"MEMB", "CA", "Member", '#', 5, 0}});
}

TEST(AcceptValidation, RuleMessagesAndTheFieldAtFault) {
  struct Case {
    std::vector<LineKeys> lines;
    std::string message;
    // Where the cursor must wait after the refusal. Entry line n stands on screen row 5 + n;
    // column 10 is the account field, 34 the D or C field and 41 the amount.
    int row, col;
    bool bright;
  };
  const Case cases[] = {
      {{}, "ERROR - LESS THAN TWO ENTRIES ", 7, 10, true},
      {{{"CASH", "D", "5", ""}}, "ERROR - LESS THAN TWO ENTRIES ", 7, 10, true},
      {{{"", "D", "5", ""}}, "ERROR - ACCOUNT CODE MISSING", 6, 10, false},
      {{{"~CAS", "D", "5", ""}}, "ERROR - INVALID ACCOUNT CODE ", 6, 10, true},
      {{{"C~AS", "D", "5", ""}}, "ERROR - INVALID ACCOUNT CODE ", 6, 10, true},
      {{{"CASH", "", "5", ""}}, "ERROR - D OR C MISSING", 6, 34, true},
      {{{"CASH", "D", "", "12"}}, "ERROR - AMOUNT MISSING", 6, 41, true},
      {{{"CASH", "D", "1.2.3", ""}}, "ERROR - INVALID AMOUNT", 6, 41, true},
      {{{"CASH", "D", "1~2", ""}}, "ERROR - INVALID AMOUNT", 6, 41, true},
      {{{"CASH", "D", "1.234", ""}}, "ERROR - TOO MANY DIGITS PAST DECIMAL", 6, 41, true},
      {{{"CASH", "D", "10000000", ""}}, "ERROR - NUMBER TOO LARGE", 6, 41, true},
      {{{"CASH", "D", "-10000000", ""}}, "ERROR - NUMBER TOO LARGE", 6, 41, true},
      {{{"CASH", "D", "5", ""}, {"GRP", "C", "5", ""}},
       "ERROR - GROUP ACCOUNTS NOT VALID IN JOURNAL ENTRIES", 7, 10, true},
      {{{"CASH", "D", "5", ""}, {"SALE", "C", "5", ""}, {"", "", "", ""}, {"SALE", "", "", ""}},
       "ERROR - D OR C MISSING", 9, 34, true},
      {{{"CASH", "D", "100", ""}, {"SALE", "C", "99.5", ""}},
       "ERROR - DEBITS ($ 100 ) AND CREDITS ($ 99.5 ) NOT EQUAL", 6, 41, true},
      {{{"CASH", "D", "100.01", ""}, {"SALE", "C", "100", ""}},
       "ERROR - DEBITS ($ 100.01 ) AND CREDITS ($ 100 ) NOT EQUAL", 6, 41, true},
      {{{"CASH", "D", "-.5", ""}, {"SALE", "C", ".5", ""}},
       "ERROR - DEBITS ($-.5 ) AND CREDITS ($ .5 ) NOT EQUAL", 6, 41, true},
  };
  for (const auto& c : cases) {
    // Each case gets its own directory and files, so nothing one case writes can reach the next.
    WorkDir dir;
    ChartWithGroup();
    WriteJournal({});
    TestConsole con;
    con.Type(" J\rI\r03/15/87\r");
    TypeLines(con, c.lines);
    Finish(con);
    Screen screen(con);
    // Entries that pass give the same result in the tests below, so this value does not tell a
    // refusal from an acceptance; row 4 does.
    EXPECT_EQ(RunProgram(con, screen), -100) << c.message;
    EXPECT_EQ(screen.RowText(4), Pad(c.message)) << c.message;
    // The length counts a trailing blank where the message has one. "ERROR - LESS THAN TWO ENTRIES
    // " is 30 characters, so columns 1 to 30 must be bright and 31 to 80 normal. The padded text
    // comparison cannot see that blank; only the colour check does.
    int len = static_cast<int>(c.message.size());
    EXPECT_TRUE(Colored(screen, 4, 1, len,
                        c.bright ? ColorPair::Bright : ColorPair::Normal))
        << c.message;
    EXPECT_TRUE(Colored(screen, 4, len + 1, 80, ColorPair::Normal)) << c.message;
    EXPECT_EQ(screen.Row(), c.row) << c.message;
    EXPECT_EQ(screen.Col(), c.col) << c.message;
    // These refusals are silent, unlike those at the type and description fields of a new account,
    // which beep.
    EXPECT_EQ(screen.BeepCount(), 0) << c.message;
    // The expected size is the same whether no line or four lines were typed, so a refused entry
    // must not make the journal grow.
    EXPECT_EQ(FileBytes("JOURNAL.DAT").size(), 36u) << c.message;
  }
}

// A message of a second Finish replaces a longer one completely; the form keeps its texts.
TEST(AcceptValidation, CorrectingAndFinishingAgain) {
  WorkDir dir;
  ChartWithGroup();
  WriteJournal({});
  TestConsole con;
  con.Type(" J\rI\r03/15/87\r");
  TypeLines(con, {{"CASH", "D", "100", ""}, {"SALE", "C", "99.5", ""}});
  Finish(con);      // not equal: cursor on the amount of line 1
  // The cursor is back on the first cell of the amount, so these five characters overwrite the old
  // "100" completely.
  con.Type("1.234");
  Finish(con);      // too many digits
  // Typing over "1.234" leaves "99.54", with the cursor on the 4. Del removes that digit and gives
  // "99.5", which equals the credit; without it the totals would still differ.
  con.Type("99.5");
  con.Press(ExtKey(keys::Del));
  Finish(con);      // passes
  Screen screen(con);
  EXPECT_EQ(RunProgram(con, screen), -100);
  const auto& shots = con.Snapshots();
  ASSERT_GE(shots.size(), 3u);
  EXPECT_EQ(screen.RowText(4), Pad(RecurrencePrompt));
  EXPECT_EQ(screen.At(4, 57).color, ColorPair::Reverse);
  EXPECT_TRUE(Colored(screen, 4, 1, 56, ColorPair::Normal));
  EXPECT_EQ(screen.Row(), 4);
  EXPECT_EQ(screen.Col(), 57);
  EXPECT_EQ(screen.RowText(6), Pad(LineRow("CASH", "D", "99.5", "")));
}

TEST(AcceptValidation, EntriesThatPass) {
  // The amounts show how loosely numbers are read: a lone "." balances a lone "-", "12-3" balances
  // 12, and "5." balances 5. In binary floating point 0.1 + 0.2 is not exactly 0.3, so comparing
  // raw sums for equality would refuse the fourth entry. Codes and the D or C letter may be lower
  // case, and a member account is accepted although its group account is not.
  const std::vector<std::vector<LineKeys>> cases = {
      {{"CASH", "D", "0", ""}, {"SALE", "C", "0", ""}},
      {{"CASH", "D", ".", ""}, {"SALE", "C", "-", ""}},
      {{"CASH", "D", "-5", ""}, {"SALE", "C", "-5", ""}},
      {{"CASH", "D", "0.1", ""}, {"CASH", "D", "0.2", ""}, {"SALE", "C", "0.3", ""}},
      {{"CASH", "D", "1234567.89", ""}, {"SALE", "C", "1234567.89", ""}},
      {{"CASH", "D", "12-3", ""}, {"SALE", "C", "12", ""}},
      {{"CASH", "D", "5", ""}, {"", "", "", ""}, {"SALE", "C", "5", ""}},
      {{"MEMB", "D", "5", ""}, {"sale", "c", "5.", "9999"}},
  };
  for (const auto& lines : cases) {
    WorkDir dir;
    ChartWithGroup();
    WriteJournal({});
    TestConsole con;
    con.Type(" J\rI\r03/15/87\r");
    TypeLines(con, lines);
    Finish(con);
    Screen screen(con);
    EXPECT_EQ(RunProgram(con, screen), -100) << lines[0].amount;
    EXPECT_EQ(screen.RowText(4), Pad(RecurrencePrompt)) << lines[0].amount << lines[1].amount;
  }
}

// With p the place of the "." in the 11 cells, a blank must stand in p+1..p+3 while p <= 8.
TEST(AcceptValidation, DigitsPastTheDecimalPointDependOnItsPlace) {
  const std::string tooMany = "ERROR - TOO MANY DIGITS PAST DECIMAL";
  struct Case {
    std::string amount, message;
  };
  // In "1.23" the point is in cell 2 and cell 5 is blank, so it passes; in "1.234" cells 3 to 5
  // are all filled. "1234567.123" has the point in cell 8 and fills cells 9 to 11. With the point
  // in cell 9 only two cells remain, so the rule does not apply: "00000001.12" passes, and
  // "12345678.12" is refused for its size instead.
  const Case cases[] = {{"1.23", RecurrencePrompt},
                        {"1.234", tooMany},
                        {"1234.5678", tooMany},
                        {"1234567.123", tooMany},
                        {"0000000.123", tooMany},
                        {"00000001.12", RecurrencePrompt},
                        {"12345678.12", "ERROR - NUMBER TOO LARGE"},
                        {"9999999.99", RecurrencePrompt}};
  for (const auto& c : cases) {
    WorkDir dir;
    ChartWithGroup();
    WriteJournal({});
    TestConsole con;
    con.Type(" J\rI\r03/15/87\r");
    // The same amount on both sides keeps the totals equal, so a refusal can only come from the
    // amount itself.
    TypeLines(con, {{"CASH", "D", c.amount, ""}, {"SALE", "C", c.amount, ""}});
    Finish(con);
    Screen screen(con);
    EXPECT_EQ(RunProgram(con, screen), -100);
    EXPECT_EQ(screen.RowText(4), Pad(c.message)) << c.amount;
  }
}

const std::string MissingTail = " DOES NOT EXIST PRESS N IF NEW OR PRESS C TO CORRECT: ";

TEST(AcceptValidation, NewAccountFromTheJournal) {
  WorkDir dir;
  WriteChart({{"CASH", "CA", "Cash"}});
  WriteJournal({});
  std::string accountsBefore = FileBytes("ACCOUNTS.DAT");
  TestConsole con;
  con.Type(" J\rI\r03/15/87\r");
  TypeLines(con, {{"CASH", "D", "500", ""}, {"sale", "C", "500", ""}, {"SALE", "D", "1", ""},
                  {"CASH", "C", "1", ""}});
  Finish(con);
  con.Type("N\r");          // snapshot: type field
  con.Type("cn\r");         // refused: CN
  con.Type("XX\r");         // refused: not a type
  con.Type("rv\r");         // description field
  con.Type("\r");           // blank: beep
  con.Press(ExtKey(keys::Up));  // Up: asked again
  con.Type("Sales\r");
  Screen screen(con);
  EXPECT_EQ(RunProgram(con, screen), -100);
  const auto& shots = con.Snapshots();
  // Find the snapshots by their row 4.
  auto findShot = [&](const std::string& start) -> const console::Snapshot* {
    // Searching for the start at position 0 only is a prefix test, and the earliest matching
    // snapshot is returned.
    for (const auto& s : shots)
      if (s.RowText(4).rfind(start, 0) == 0) return &s;
    return nullptr;
  };
  const auto* ask = findShot("ACCOUNT CODE SALE");
  ASSERT_NE(ask, nullptr);
  EXPECT_EQ(ask->RowText(4), Pad("ACCOUNT CODE SALE" + MissingTail));
  // "ACCOUNT CODE " takes 13 columns, the code 4 and the tail 54, so the answer cell is column 72.
  int cell = 13 + 4 + static_cast<int>(MissingTail.size()) + 1;
  for (int c = 1; c <= 80; ++c) {
    bool reverse = (c >= 14 && c <= 17) || c == cell;
    EXPECT_EQ(ask->cells[3][c - 1].color, reverse ? ColorPair::Reverse : ColorPair::Normal) << c;
  }
  EXPECT_EQ(ask->row, 4);
  EXPECT_EQ(ask->col, cell);

  std::vector<const console::Snapshot*> typeShots;
  for (const auto& s : shots)
    if (s.RowText(4).rfind("SALE TYPE: ", 0) == 0) typeShots.push_back(&s);
  // One snapshot is taken for each key waited for. "cn" and "XX", each with Enter, account for
  // six, and the seventh is the wait after the second refusal.
  ASSERT_GE(typeShots.size(), 7u);
  const auto& typeField = *typeShots[0];
  EXPECT_EQ(typeField.RowText(4), Pad("SALE TYPE:    CA NA CL NL OE RV EX"));
  EXPECT_EQ(typeField.row, 4);
  EXPECT_EQ(typeField.col, 12);
  for (int c = 1; c <= 34; ++c) {
    bool reverse = c <= 4 || c == 12 || c == 13;
    EXPECT_EQ(typeField.cells[3][c - 1].color, reverse ? ColorPair::Reverse : ColorPair::Normal)
        << c;
  }
  // After "cn" and Enter: the CN message at column 41, bright, with a beep; the field again.
  const console::Snapshot* cnShot = nullptr;
  const console::Snapshot* invalidShot = nullptr;
  for (const auto* s : typeShots) {
    // Index 40 is column 41, where the refusal text starts, to the right of the list of types that
    // ends in column 34.
    std::string tail = s->RowText(4).substr(40);
    if (!cnShot && tail.rfind("FOR TYPE CN GOTO UPDATE ACCOUNTS", 0) == 0) cnShot = s;
    if (!invalidShot && tail.rfind("INVALID TYPE", 0) == 0) invalidShot = s;
  }
  ASSERT_NE(cnShot, nullptr);
  ASSERT_NE(invalidShot, nullptr);
  std::string refused = cnShot->RowText(4).substr(11, 2);
  EXPECT_TRUE(refused == "CN" || refused == "cn") << refused;
  EXPECT_EQ(cnShot->cells[3][40].color, ColorPair::Bright);
  // The CN message has 32 characters, so index 71, column 72, is its last one.
  EXPECT_EQ(cnShot->cells[3][71].color, ColorPair::Bright);
  EXPECT_EQ(cnShot->row, 4);
  EXPECT_EQ(cnShot->col, 12);
  EXPECT_GE(cnShot->beeps, 1);
  // "INVALID TYPE" and 22 blanks cover the longer CN message.
  EXPECT_EQ(invalidShot->RowText(4).substr(40), Pad("INVALID TYPE", 40));
  EXPECT_EQ(invalidShot->cells[3][40].color, ColorPair::Bright);
  EXPECT_EQ(invalidShot->beeps, cnShot->beeps + 1);

  std::vector<const console::Snapshot*> descShots;
  for (const auto& s : shots)
    if (s.RowText(4).rfind("SALE  RV  DESCRIPTION:", 0) == 0) descShots.push_back(&s);
  ASSERT_GE(descShots.size(), 3u);
  EXPECT_EQ(descShots[0]->RowText(4), Pad("SALE  RV  DESCRIPTION:"));
  for (int c = 1; c <= 80; ++c) {
    // The code is in columns 1 to 4, the type in 7 and 8, and the 30-cell description field in 23
    // to 52.
    bool reverse = c <= 4 || c == 7 || c == 8 || (c >= 23 && c <= 52);
    EXPECT_EQ(descShots[0]->cells[3][c - 1].color, reverse ? ColorPair::Reverse : ColorPair::Normal)
        << c;
  }
  EXPECT_EQ(descShots[0]->col, 23);
  EXPECT_EQ(descShots[1]->beeps, descShots[0]->beeps + 1);  // blank description
  EXPECT_EQ(descShots[2]->beeps, descShots[1]->beeps);      // Up: asked again, no beep
  EXPECT_EQ(descShots[2]->col, 23);

  // The account is appended and chained after RETE; line 3 finds it and asks nothing more.
  EXPECT_EQ(screen.RowText(4), Pad(RecurrencePrompt));
  std::string a = FileBytes("ACCOUNTS.DAT");
  ASSERT_EQ(a.size(), 4u * 46);
  EXPECT_EQ(Record(a, 1, 46), Words({4, 3, 2, 0, 0, 0, 0, 0, 0}) + std::string(28, '\0'));
  // RETE keeps its first 41 bytes and only the following two-byte link changes, to record 4. The
  // last three bytes of the record are not compared.
  EXPECT_EQ(Record(a, 2, 46).substr(0, 43), Record(accountsBefore, 2, 46).substr(0, 41) +
                                                Words({4}));
  // Code and type are stored in upper case although both were typed in lower case. The fields add
  // up to 4 + 2 + 30 + 1 + 6 = 43 bytes, and the last zero word lies where RETE holds its link, so
  // SALE ends the chain.
  EXPECT_EQ(Record(a, 4, 46).substr(0, 43),
            "SALE" + std::string("RV") + Pad("Sales", 30) + " " + Words({0, 0, 0}));
  // SALE sorts after RETE, so the record of CASH needs no new link.
  EXPECT_EQ(Record(a, 3, 46), Record(accountsBefore, 3, 46));
}

TEST(AcceptValidation, EscapeOrCorrectAtTheMissingAccount) {
  struct Case {
    std::string keys;
    bool backOnLine;  // C: the account field of line 2
  };
  // The Esc cases stop one step later each time. Even with the type already accepted, nothing may
  // be written before the description is entered.
  const Case cases[] = {
      {"\x1b", false},            // Esc at the N/C prompt
      {"N\r\x1b", false},         // Esc in the type field
      {"N\rcn\r\x1b", false},     // Esc after the CN refusal
      {"N\rEX\r\x1b", false},     // Esc in the description field
      {"C\r", true},
  };
  for (const auto& c : cases) {
    WorkDir dir;
    WriteChart({{"CASH", "CA", "Cash"}});
    WriteJournal({});
    std::string accountsBefore = FileBytes("ACCOUNTS.DAT");
    std::string journalBefore = FileBytes("JOURNAL.DAT");
    TestConsole con;
    con.Type(" J\rI\r03/15/87\r");
    TypeLines(con, {{"CASH", "D", "5", ""}, {"NEWA", "C", "5", ""}});
    Finish(con);
    con.Type(c.keys);
    Screen screen(con);
    EXPECT_EQ(RunProgram(con, screen), -100);
    EXPECT_EQ(FileBytes("ACCOUNTS.DAT"), accountsBefore) << c.keys;
    EXPECT_EQ(FileBytes("JOURNAL.DAT"), journalBefore) << c.keys;
    if (c.backOnLine) {
      // Answering C leaves the question and its answer on row 4 while the cursor returns to the
      // code to be corrected.
      EXPECT_EQ(screen.RowText(4), Pad("ACCOUNT CODE NEWA" + MissingTail + "C"));
      EXPECT_EQ(screen.Row(), 7);
      EXPECT_EQ(screen.Col(), 10);
    } else {
      // Esc gives up the whole entry, not just the new account, and goes back to the choice
      // between inserting and modifying.
      EXPECT_EQ(screen.RowText(2), Pad("  INSERT (I)    MODIFY (M): ")) << c.keys;
      EXPECT_EQ(screen.RowText(5), Pad("")) << c.keys;
    }
  }
}

}  // namespace
