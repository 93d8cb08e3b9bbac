// The account listings: pages of 17 lines, the three modes, their prompts and errors, and the
// print file.
#include <string>
#include <vector>

#include "account_test_helpers.h"
#include "console/kit.h"

namespace {

using namespace account_tests;
using console::ColorPair;
using console::Screen;
using console::TestConsole;

const std::string Heading = " CODE  TYPE  DESCRIPTION                     GROUP  REFERENCE ";
const std::string PagePrompt = "  MORE (M)    END (E)    CONTINUE WITHOUT STOPPING (C): ";

Screen RunKeys(TestConsole& con, const std::string& keys) {
  con.Type(ToAccountsMenu);
  TypeKeys(con, keys);
  Screen screen(con);
  RunUntilScriptEnds(con, screen);
  return screen;
}

// RETE plus `count` - 1 accounts A01, A02, ... (all before RETE).
void MakeChartOf(int count) {
  MakeEmptyBooks();
  for (int i = 1; i < count; ++i) {
    std::string code = "A" + std::string(i < 10 ? "0" : "") + std::to_string(i);
    Add(code, "CA", "Account " + code);
  }
}

std::string LineOf(int i) {
  std::string code = "A" + std::string(i < 10 ? "0" : "") + std::to_string(i);
  return FormRow(code, "CA", "Account " + code);
}
const std::string ReteLine = FormRow("RETE", "OE", "Retained earnings");

TEST(AccountListing, SeventeenAccountsFillOnePageWithoutAPrompt) {
  TempDir dir;
  MakeChartOf(17);
  TestConsole con;
  Screen screen = RunKeys(con, "L\rA\r\r\r");
  const auto& save = con.Snapshots()[con.Snapshots().size() - 2];  // waiting for the answer
  EXPECT_EQ(save.RowText(5), Padded("LIST BY ALPHABET START AT:             "
                                    "SAVE LISTING?   YES(Y)    NO(N): "));
  EXPECT_EQ(save.cells[4][8].color, ColorPair::Reverse);  // "ALPHABET"
  EXPECT_EQ(save.cells[4][72].color, ColorPair::Reverse);  // the answer cell, column 73
  EXPECT_EQ(save.col, 73);
  EXPECT_EQ(screen.RowText(6), Padded(Heading));
  for (int i = 1; i <= 16; ++i) EXPECT_EQ(screen.RowText(6 + i), Padded(LineOf(i))) << i;
  EXPECT_EQ(screen.RowText(23), Padded(ReteLine));
  EXPECT_EQ(screen.RowText(4), Padded(""));
  // Back in the start field.
  EXPECT_EQ(screen.Row(), 5);
  EXPECT_EQ(screen.Col(), 28);
}

TEST(AccountListing, EighteenthAccountComesAfterThePagePrompt) {
  TempDir dir;
  MakeChartOf(18);
  TestConsole con;
  con.Type(ToAccountsMenu).Type("L\rA\r\rN\r");
  Screen screen(con);
  con.Type("M\r");
  RunUntilScriptEnds(con, screen);
  const auto& shots = con.Snapshots();
  const auto& prompt = shots[shots.size() - 3];  // waiting for M
  EXPECT_EQ(prompt.RowText(4), Padded(PagePrompt));
  EXPECT_EQ(prompt.row, 4);
  EXPECT_EQ(prompt.col, 57);
  EXPECT_EQ(prompt.RowText(23), Padded(LineOf(17)));
  // After M: the last account on row 7, the rest of the page blank, the prompt cleared.
  EXPECT_EQ(screen.RowText(7), Padded(ReteLine));
  for (int row = 8; row <= 23; ++row) EXPECT_EQ(screen.RowText(row), Padded("")) << row;
  EXPECT_EQ(screen.RowText(4), Padded(""));
}

// The answers at a page end, with 40 accounts (three pages) and the listing saved.
TEST(AccountListing, PageAnswers) {
  for (const std::string answer : {"\r", "c\r", "E\r"}) {
    SCOPED_TRACE(answer);
    TempDir dir;
    MakeChartOf(40);
    TestConsole con;
    con.Type(ToAccountsMenu).Type("L\rA\r\rY\r").Type(answer);
    Screen screen(con);
    RunUntilScriptEnds(con, screen);
    const std::string printed = FileBytes("ACCOUNTS.PRT");
    const std::size_t headSize = 4 + Heading.size() + 2, lineSize = 58;
    if (answer == "c\r") {
      // To the end without another prompt; the print file holds every line once.
      std::string expected = "\r\n\r\n" + Heading + "\r\n";
      for (int i = 1; i <= 39; ++i) expected += LineOf(i) + "\r\n";
      expected += ReteLine + "\r\n";
      EXPECT_EQ(printed, expected);
      EXPECT_EQ(screen.RowText(7), Padded(LineOf(35)));
      EXPECT_EQ(screen.RowText(12), Padded(ReteLine));
      EXPECT_EQ(screen.RowText(13), Padded(""));
      EXPECT_EQ(screen.RowText(4), Padded(""));
      EXPECT_EQ(screen.Col(), 28);  // back in the start field
    } else if (answer == "\r") {
      // Enter answers M: the second page, then the next prompt.
      EXPECT_EQ(screen.RowText(7), Padded(LineOf(18)));
      EXPECT_EQ(screen.RowText(23), Padded(LineOf(34)));
      EXPECT_EQ(screen.RowText(4), Padded(PagePrompt));
      EXPECT_EQ(printed.size(), headSize + 34 * lineSize);
    } else {
      // E: back to the mode choice; the lines written so far stay in the print file.
      EXPECT_EQ(screen.RowText(5).substr(0, 56),
                "LIST BY ALPHABET (A)    GROUP ACCOUNTS (G)    TYPE (T): ");
      EXPECT_EQ(screen.RowText(7), Padded(""));
      EXPECT_EQ(screen.Col(), 57);
      EXPECT_EQ(printed.size(), headSize + 17 * lineSize);
    }
  }
}

TEST(AccountListing, StartCodeChoosesTheFirstLine) {
  struct Case {
    const char* start;
    std::string firstLine;  // row 7, or the message on row 4
    bool error;
  };
  const Case cases[] = {
      {"A05", LineOf(5), false},  // exactly that code
      {"a055", LineOf(6), false},  // between two codes: the next greater one
      {"Z", "ERROR - NO ACCOUNTS AFTER \"Z   \"", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    TempDir dir;
    MakeChartOf(8);
    TestConsole con;
    Screen screen = RunKeys(con, std::string("L\rA\r") + c.start + "\r" + (c.error ? "" : "\r"));
    if (c.error) {
      EXPECT_EQ(screen.RowText(4), Padded(c.firstLine));
      EXPECT_EQ(screen.Col(), 28);  // the start prompt again, with the code kept
      EXPECT_EQ(screen.RowText(5).substr(27, 4), "Z   ");
    } else {
      EXPECT_EQ(screen.RowText(7), Padded(c.firstLine));
    }
  }
}

// Groups: G1 with 16 members fills a page; G2 would be the 18th line, so it opens the next
// page with its members. A group without members is listed alone. Members are found along the
// whole chain, also before the start code.
TEST(AccountListing, GroupsWithTheirMembersAndAPageBreakBeforeAGroup) {
  TempDir dir;
  MakeEmptyBooks();
  const int g1 = Add("G1", "CA", "Group one", '*', 16);
  for (int i = 1; i <= 16; ++i) {
    std::string code = "M" + std::string(i < 10 ? "0" : "") + std::to_string(i);
    Add(code, "CA", "Member " + code, '#', g1);
  }
  const int g2 = Add("G2", "EX", "Group two", '*', 2);
  Add("X1", "EX", "Late member", '#', g2);
  Add("B1", "EX", "Early member", '#', g2);
  Add("G3", "RV", "Empty group", '*', 0);
  TestConsole con;
  con.Type(ToAccountsMenu).Type("L\rG\r\r\r");
  Screen screen(con);
  con.Type("M\r");
  RunUntilScriptEnds(con, screen);
  const auto& shots = con.Snapshots();
  const auto& firstPage = shots[shots.size() - 3];
  EXPECT_EQ(firstPage.RowText(5).substr(0, 25), "LIST BY GROUPS START AT: ");
  EXPECT_EQ(firstPage.RowText(7), Padded(FormRow("G1", "CA", "Group one", "****")));
  EXPECT_EQ(firstPage.RowText(8), Padded(FormRow("M01", "CA", "Member M01", "G1")));
  EXPECT_EQ(firstPage.RowText(23), Padded(FormRow("M16", "CA", "Member M16", "G1")));
  EXPECT_EQ(firstPage.RowText(4), Padded(PagePrompt));
  EXPECT_EQ(screen.RowText(7), Padded(FormRow("G2", "EX", "Group two", "****")));
  EXPECT_EQ(screen.RowText(8), Padded(FormRow("B1", "EX", "Early member", "G2")));
  EXPECT_EQ(screen.RowText(9), Padded(FormRow("X1", "EX", "Late member", "G2")));
  EXPECT_EQ(screen.RowText(10), Padded(FormRow("G3", "RV", "Empty group", "****")));
  EXPECT_EQ(screen.RowText(11), Padded(""));
  EXPECT_EQ(screen.Col(), 26);  // back in the start field after "GROUPS"
}

TEST(AccountListing, GroupStartCodeAfterTheMembers) {
  TempDir dir;
  MakeEmptyBooks();
  const int g = Add("G", "CA", "Group", '*', 1);
  Add("A", "CA", "Member before the start", '#', g);
  TestConsole con;
  Screen screen = RunKeys(con, "L\rG\rB\r\r");
  EXPECT_EQ(screen.RowText(7), Padded(FormRow("G", "CA", "Group", "****")));
  EXPECT_EQ(screen.RowText(8), Padded(FormRow("A", "CA", "Member before the start", "G")));
  EXPECT_EQ(screen.RowText(9), Padded(""));
}

// A member count larger than the members found: the walk reaches the chain's end and the
// listing goes on with the account after the group account.
TEST(AccountListing, GroupCountLargerThanItsMembersDoesNotStopTheListing) {
  TempDir dir;
  MakeEmptyBooks();
  const int g = Add("G", "CA", "Group", '*', 3);
  Add("M", "CA", "Only member", '#', g);
  Add("H", "CA", "Second group", '*', 0);
  TestConsole con;
  Screen screen = RunKeys(con, "L\rG\r\r\r");
  EXPECT_EQ(screen.RowText(7), Padded(FormRow("G", "CA", "Group", "****")));
  EXPECT_EQ(screen.RowText(8), Padded(FormRow("M", "CA", "Only member", "G")));
  EXPECT_EQ(screen.RowText(9), Padded(FormRow("H", "CA", "Second group", "****")));
  EXPECT_EQ(screen.RowText(10), Padded(""));
  EXPECT_EQ(screen.Col(), 26);
}

TEST(AccountListing, GroupErrors) {
  {
    TempDir dir;
    MakeChartOf(3);
    TestConsole con;
    Screen screen = RunKeys(con, "L\rG\r");
    // The mode choice again, with the message.
    EXPECT_EQ(screen.RowText(4), Padded("NO GROUP ACCOUNTS"));
    EXPECT_EQ(screen.RowText(5).substr(0, 56),
              "LIST BY ALPHABET (A)    GROUP ACCOUNTS (G)    TYPE (T): ");
    EXPECT_EQ(screen.Col(), 57);
  }
  {
    TempDir dir;
    MakeEmptyBooks();
    Add("G", "CA", "Group", '*', 0);
    TestConsole con;
    Screen screen = RunKeys(con, "L\rG\rH\r");
    EXPECT_EQ(screen.RowText(4), Padded("ERROR - NO GROUP ACCOUNTS AFTER \"H   \""));
    EXPECT_EQ(screen.Col(), 26);
  }
}

// By type CN: contra accounts with their reference, members of a CN group with the group.
TEST(AccountListing, ByTypeShowsReferencesAndGroups) {
  TempDir dir;
  MakeEmptyBooks();
  const int dep = Add("DEP", "CN", "Depreciation");
  const int eqp = Add("EQP", "NA", "Equipment", ' ', 0, dep);
  Patch(dep, ' ', 0, eqp);
  const int cng = Add("CNG", "CN", "Contra group", '*', 1);
  const int land = Add("LAND", "NA", "Land", ' ', 0, cng);
  Patch(cng, '*', 1, land);
  Add("CN1", "CN", "Contra member", '#', cng);
  TestConsole con;
  Screen screen = RunKeys(con, "L\rT\rcn\r\r");
  const auto& save = con.Snapshots()[con.Snapshots().size() - 2];  // waiting for the answer
  EXPECT_EQ(save.RowText(5), Padded("LIST BY TYPE CN" + std::string(24, ' ') +
                                    " SAVE LISTING?   YES(Y)    NO(N): "));
  EXPECT_EQ(save.cells[4][13].color, ColorPair::Reverse);  // the type, column 14
  EXPECT_EQ(save.cells[4][39].color, ColorPair::Normal);   // the type field is gone
  EXPECT_EQ(save.cells[4][73].color, ColorPair::Reverse);  // the answer cell, column 74
  // Code order: CNG before CN1 (digits after letters).
  EXPECT_EQ(screen.RowText(7), Padded(FormRow("CNG", "CN", "Contra group", "****", "LAND")));
  EXPECT_EQ(screen.RowText(8), Padded(FormRow("CN1", "CN", "Contra member", "CNG")));
  EXPECT_EQ(screen.RowText(9), Padded(FormRow("DEP", "CN", "Depreciation", "", "EQP")));
  EXPECT_EQ(screen.RowText(10), Padded(""));
  // Back to an empty type prompt.
  EXPECT_EQ(screen.RowText(5).substr(0, 41), "LIST BY TYPE CA NA CL NL OE RV EX CN :   ");
  EXPECT_EQ(screen.Col(), 40);
}

TEST(AccountListing, TypeErrors) {
  struct Case {
    const char* type;
    const char* message;
  };
  const Case cases[] = {
      {"X", "ERROR - INVALID TYPE"},
      {"", "ERROR - INVALID TYPE"},
      {"ab", "ERROR - INVALID TYPE"},
      {"ex", "ERROR - NO ACCOUNTS OF TYPE \"EX\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    TempDir dir;
    MakeChartOf(3);
    TestConsole con;
    Screen screen = RunKeys(con, std::string("L\rT\r") + c.type + "\r");
    EXPECT_EQ(screen.RowText(4), Padded(c.message));
    EXPECT_EQ(screen.RowText(5).substr(0, 41), "LIST BY TYPE CA NA CL NL OE RV EX CN :   ");
    EXPECT_EQ(screen.Col(), 40);
  }
}

// The answer to the save prompt is shown in reverse video at its place in the prompt text; the
// type listing's prompt has a leading blank. Seen while the page prompt waits.
TEST(AccountListing, SaveAnswerIsShownAtItsPlaceInThePrompt) {
  struct Case {
    const char* keys;  // mode, start code or type, answer
    int answerColumn;
    const char* answer;
    int otherColumn;  // the option not chosen, left in the normal colours
    char cell;        // what the answer cell shows
  };
  const Case cases[] = {
      {"A\r\ry\r", 56, "YES(Y)", 66, 'y'},
      {"A\r\r\r", 66, "NO(N)", 56, ' '},  // Enter as the first key answers N
      {"T\rca\rN\r", 67, "NO(N)", 57, 'N'},
      {"T\rca\rY\r", 57, "YES(Y)", 67, 'Y'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    TempDir dir;
    MakeChartOf(19);  // 18 CA accounts and RETE: either listing reaches a page end
    TestConsole con;
    Screen screen = RunKeys(con, std::string("L\r") + c.keys);
    EXPECT_EQ(screen.RowText(4), Padded(PagePrompt));
    const bool byType = c.keys[0] == 'T';
    const int promptCol = 40, cellCol = byType ? 74 : 73;
    EXPECT_EQ(screen.RowText(5).substr(promptCol - 1, cellCol - promptCol),
              byType ? " SAVE LISTING?   YES(Y)    NO(N): " : "SAVE LISTING?   YES(Y)    NO(N): ");
    EXPECT_EQ(screen.RowText(5)[cellCol - 1], c.cell);
    EXPECT_EQ(screen.At(5, cellCol).color, ColorPair::Reverse);
    const int length = static_cast<int>(std::string(c.answer).size());
    EXPECT_EQ(screen.RowText(5).substr(c.answerColumn - 1, length), c.answer);
    for (int col = c.answerColumn; col < c.answerColumn + length; ++col)
      EXPECT_EQ(screen.At(5, col).color, ColorPair::Reverse) << col;
    EXPECT_EQ(screen.At(5, c.answerColumn - 1).color, ColorPair::Normal);
    EXPECT_EQ(screen.At(5, c.answerColumn + length).color, ColorPair::Normal);
    EXPECT_EQ(screen.At(5, c.otherColumn).color, ColorPair::Normal);
    EXPECT_EQ(screen.At(5, promptCol + (byType ? 1 : 0)).color, ColorPair::Normal);  // "SAVE"
  }
}

// Esc at every prompt and field of the listing goes back to the accounts menu; the lines
// already saved stay in the print file.
TEST(AccountListing, EscapeAtEachPromptGoesBackToTheAccountsMenu) {
  struct Case {
    const char* keys;
    std::size_t printedLines;  // listing lines in ACCOUNTS.PRT afterwards
  };
  const Case cases[] = {
      {"L\r\x1b", 0},              // the mode choice
      {"L\rA\r\x1b", 0},          // the start field
      {"L\rG\r\x1b", 0},          // the start field of the group listing
      {"L\rT\r\x1b", 0},          // the type field
      {"L\rA\r\r\x1b", 0},        // the save prompt
      {"L\rT\rca\ry\x1b", 0},     // the save prompt after the echo
      {"L\rA\r\rY\r\x1b", 17},    // the page prompt
      {"L\rA\r\rY\rm\x1b", 17},   // the page prompt after the echo
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    TempDir dir;
    MakeChartOf(19);
    Add("GRP", "CA", "A group", '*', 0);
    TestConsole con;
    Screen screen = RunKeys(con, c.keys);
    EXPECT_EQ(screen.RowText(2), Padded("  ADD (A)    MODIFY (M)    LIST (L): "));
    EXPECT_EQ(screen.At(2, 38).color, ColorPair::Reverse);
    for (int row = 3; row <= 25; ++row) EXPECT_EQ(screen.RowText(row), Padded("")) << row;
    EXPECT_EQ(screen.Row(), 2);
    EXPECT_EQ(screen.Col(), 38);
    const std::string printed = FileBytes("ACCOUNTS.PRT");
    if (c.printedLines == 0)
      EXPECT_EQ(printed, "");
    else
      EXPECT_EQ(printed.size(), 4 + Heading.size() + 2 + c.printedLines * 58);
  }
}

// Two saved listings in one visit are appended after what the file already held.
TEST(AccountListing, TwoSavedListingsAreAppended) {
  TempDir dir;
  MakeChartOf(3);
  {
    std::ofstream earlier("ACCOUNTS.PRT", std::ios::binary);
    earlier << "EARLIER\r\n";
  }
  TestConsole con;
  // Alphabet from A02, saved; then the same prompt again: from the start, saved; Esc.
  con.Type(ToAccountsMenu).Type("L\rA\rA02\ry\r");
  TypeKeys(con, "||||\rY\r\x1b");
  Screen screen(con);
  RunUntilScriptEnds(con, screen);
  const std::string head = "\r\n\r\n" + Heading + "\r\n";
  EXPECT_EQ(FileBytes("ACCOUNTS.PRT"), "EARLIER\r\n" + head + LineOf(2) + "\r\n" + ReteLine +
                                           "\r\n" + head + LineOf(1) + "\r\n" + LineOf(2) +
                                           "\r\n" + ReteLine + "\r\n");
  // Esc went back to the accounts menu.
  EXPECT_EQ(screen.RowText(2), Padded("  ADD (A)    MODIFY (M)    LIST (L): "));
}

}  // namespace
