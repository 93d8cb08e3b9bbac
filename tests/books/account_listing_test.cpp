// The account listings: the prompts, pages of 17 lines and their page end, the three modes
// with their lines and refusals, Escape, and the print file ACCOUNTS.PRT.
#include <string>
#include <vector>

#include "books/korvat1_screens.h"

namespace {

using namespace books_test;

const std::string PagePrompt = "  MORE (M)    END (E)    CONTINUE WITHOUT STOPPING (C): ";
const std::string ModeChoice = "LIST BY ALPHABET (A)    GROUP ACCOUNTS (G)    TYPE (T): ";
const std::string AlphabetPrompt = "LIST BY ALPHABET START AT: ";
const std::string GroupsPrompt = "LIST BY GROUPS START AT: ";
const std::string TypePrompt = "LIST BY TYPE CA NA CL NL OE RV EX CN : ";
// The print file's lines before the listing lines of one saved listing.
const std::string PrintHead = "\r\n\r\n" + AccountHeading + "\r\n";

// RETE plus `count` - 1 accounts A01, A02, ... (all before RETE).
void ChartOf(support::Book& book, int count) {
  for (int i = 1; i < count; ++i) {
    const std::string code = "A" + std::string(i < 10 ? "0" : "") + std::to_string(i);
    book.Account(code, "CA", "Account " + code);
  }
}

std::string LineOf(int i) {
  const std::string code = "A" + std::string(i < 10 ? "0" : "") + std::to_string(i);
  return FormRow(code, "CA", "Account " + code);
}
const std::string ReteLine = FormRow("RETE", "OE", "Retained earnings");

// CASH 3 (contra CN1), G1 4 (group of 2), ZM1 5 and AM2 6 (members of G1), CN1 7 (reference
// CASH), BANK 8 (contra CNG), CNG 9 (CN group, reference BANK), CNM 10 (member of CNG).
void GroupChart() {
  support::Book book;
  book.Account("CASH", "CA", "Cash");
  book.Group("G1", "CA", "Group one");
  book.Member("ZM1", "CA", "Member Z", "G1");
  book.Member("AM2", "CA", "Member A", "G1");
  book.Contra("CN1", "Contra of cash", "CASH");
  book.Account("BANK", "CA", "Bank");
  book.ContraGroup("CNG", "Contra group", "BANK");
  book.Member("CNM", "CN", "Contra member", "CNG");
}

// Runs korvat1 over the keys after the accounts menu; the screen shows where it waits next.
void RunListingKeys(TestConsole& con, Screen& screen, const std::string& keys) {
  con.Type(ToAccountsMenu);
  TypeKeys(con, keys);
  EXPECT_EQ(support::RunKorvat1(con, screen), StillWaiting);
}

using AccountListing = support::InTempDirTest;

TEST_F(AccountListing, ModeChoiceAndStartPrompt) {
  support::Book book;
  ChartOf(book, 3);
  TestConsole con;
  Screen screen(con);
  RunListingKeys(con, screen, "L\rA\r");
  const auto& shots = con.Snapshots();
  const Snapshot& modes = shots[shots.size() - 3];  // waiting for A
  EXPECT_EQ(modes.RowText(5), Pad(ModeChoice));
  EXPECT_EQ(modes.col, 57);
  EXPECT_EQ(modes.cells[4][56].color, ColorPair::Reverse);
  EXPECT_EQ(modes.RowText(2), Pad(AccountsMenuPrompt + "L"));
  EXPECT_TRUE(Colored(modes, 2, 28, 35, ColorPair::Reverse));  // "LIST (L)"
  EXPECT_EQ(modes.cells[1][26].color, ColorPair::Normal);
  EXPECT_EQ(modes.cells[1][35].color, ColorPair::Normal);
  EXPECT_EQ(screen.RowText(5), Pad(AlphabetPrompt));
  EXPECT_TRUE(Colored(screen, 5, 1, 8, ColorPair::Normal));
  EXPECT_TRUE(Colored(screen, 5, 9, 16, ColorPair::Reverse));  // "ALPHABET"
  EXPECT_TRUE(Colored(screen, 5, 17, 27, ColorPair::Normal));
  EXPECT_TRUE(Colored(screen, 5, 28, 31, ColorPair::Reverse));
  EXPECT_EQ(screen.Row(), 5);
  EXPECT_EQ(screen.Col(), 28);
}

// Exactly 17 accounts: one full page and no page prompt; the start prompt comes back.
TEST_F(AccountListing, SeventeenAccountsFillOnePageWithoutAPrompt) {
  support::Book book;
  ChartOf(book, 17);
  TestConsole con;
  Screen screen(con);
  RunListingKeys(con, screen, "L\rA\r\r\r");
  const auto& shots = con.Snapshots();
  const Snapshot& save = shots[shots.size() - 2];  // waiting for the answer
  EXPECT_EQ(save.RowText(5), Pad(Pad(AlphabetPrompt, 39) + "SAVE LISTING?   YES(Y)    NO(N): "));
  EXPECT_TRUE(Colored(save, 5, 9, 16, ColorPair::Reverse));  // "ALPHABET"
  EXPECT_EQ(save.cells[4][60].color, ColorPair::Normal);
  EXPECT_EQ(save.cells[4][72].color, ColorPair::Reverse);  // the answer cell, column 73
  EXPECT_EQ(save.col, 73);
  for (const auto& s : shots) EXPECT_NE(s.RowText(4).rfind(PagePrompt, 0), 0u);
  EXPECT_EQ(screen.RowText(6), Pad(AccountHeading));
  for (int i = 1; i <= 16; ++i) EXPECT_EQ(screen.RowText(6 + i), Pad(LineOf(i))) << i;
  EXPECT_EQ(screen.RowText(23), Pad(ReteLine));
  EXPECT_EQ(screen.RowText(4), Pad(""));
  EXPECT_EQ(screen.RowText(5), Pad(AlphabetPrompt));
  EXPECT_EQ(screen.Row(), 5);
  EXPECT_EQ(screen.Col(), 28);
}

// 18 accounts: the page prompt after 17 lines (Enter as the first key answered N to the save
// question); M shows the 18th on row 7 and blanks the rows below.
TEST_F(AccountListing, EighteenthAccountComesAfterThePagePrompt) {
  support::Book book;
  ChartOf(book, 18);
  TestConsole con;
  Screen screen(con);
  RunListingKeys(con, screen, "L\rA\r\r\r\r");  // blank start code, N, then M at the page end
  const Snapshot* page = nullptr;
  for (const auto& s : con.Snapshots())
    if (!page && s.RowText(4).rfind(PagePrompt, 0) == 0) page = &s;
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->RowText(4), Pad(PagePrompt));
  EXPECT_EQ(page->row, 4);
  EXPECT_EQ(page->col, 57);
  EXPECT_TRUE(Colored(*page, 5, 66, 70, ColorPair::Reverse));  // "NO(N)" shown as the answer
  EXPECT_EQ(page->cells[4][55].color, ColorPair::Normal);     // "YES(Y)" is not
  EXPECT_EQ(page->RowText(6), Pad(AccountHeading));
  for (int i = 1; i <= 17; ++i) EXPECT_EQ(page->RowText(6 + i), Pad(LineOf(i))) << i;

  EXPECT_EQ(screen.RowText(7), Pad(ReteLine));
  for (int r = 8; r <= 23; ++r) EXPECT_EQ(screen.RowText(r), Pad("")) << r;
  EXPECT_EQ(screen.RowText(4), Pad(""));
  EXPECT_EQ(screen.RowText(5), Pad(AlphabetPrompt));
  EXPECT_EQ(screen.Row(), 5);
  EXPECT_EQ(screen.Col(), 28);
  EXPECT_FALSE(std::filesystem::exists("ACCOUNTS.PRT"));
}

// The answers at a page end, with 40 accounts (three pages) and the listing saved.
TEST_F(AccountListing, PageAnswers) {
  for (const std::string answer : {"\r", "c\r", "E\r"}) {
    SCOPED_TRACE(testing::PrintToString(answer));
    support::InTempDir dir;
    support::Book book;
    ChartOf(book, 40);
    TestConsole con;
    Screen screen(con);
    RunListingKeys(con, screen, "L\rA\r\rY\r" + answer);
    const std::string printed = FileBytes("ACCOUNTS.PRT");
    const std::size_t lineSize = 58;
    if (answer == "c\r") {
      // To the end without another prompt; the print file holds every line once.
      std::string expected = PrintHead;
      for (int i = 1; i <= 39; ++i) expected += LineOf(i) + "\r\n";
      expected += ReteLine + "\r\n";
      EXPECT_EQ(printed, expected);
      EXPECT_EQ(screen.RowText(7), Pad(LineOf(35)));
      EXPECT_EQ(screen.RowText(12), Pad(ReteLine));
      EXPECT_EQ(screen.RowText(13), Pad(""));
      EXPECT_EQ(screen.RowText(4), Pad(""));
      EXPECT_EQ(screen.Col(), 28);  // back in the start field
    } else if (answer == "\r") {
      // Enter answers M: the second page, then the next prompt.
      EXPECT_EQ(screen.RowText(7), Pad(LineOf(18)));
      EXPECT_EQ(screen.RowText(23), Pad(LineOf(34)));
      EXPECT_EQ(screen.RowText(4), Pad(PagePrompt));
      EXPECT_EQ(printed.size(), PrintHead.size() + 34 * lineSize);
    } else {
      // E: back to the mode choice; the lines written so far stay in the print file.
      EXPECT_EQ(screen.RowText(5), Pad(ModeChoice));
      EXPECT_EQ(screen.RowText(4), Pad(""));
      EXPECT_EQ(screen.RowText(7), Pad(""));
      EXPECT_EQ(screen.Col(), 57);
      EXPECT_EQ(printed.size(), PrintHead.size() + 17 * lineSize);
    }
  }
}

TEST_F(AccountListing, StartCodeChoosesTheFirstLine) {
  struct Case {
    const char* start;
    int first;
  };
  // Exactly that code; a code between two: the next greater one (typed in lower case).
  for (const Case& c : {Case{"A05", 5}, Case{"a055", 6}}) {
    SCOPED_TRACE(c.start);
    support::InTempDir dir;
    support::Book book;
    ChartOf(book, 8);
    TestConsole con;
    Screen screen(con);
    RunListingKeys(con, screen, std::string("L\rA\r") + c.start + "\r\r");
    EXPECT_EQ(screen.RowText(7), Pad(LineOf(c.first)));
  }
}

// Groups: the group accounts in code order, each with its members in code order and the
// group's code in their group column; a CN group shows its reference.
TEST_F(AccountListing, ByGroupsWithMembersInCodeOrder) {
  GroupChart();
  TestConsole con;
  Screen screen(con);
  RunListingKeys(con, screen, "L\rG\r\rN\r");
  EXPECT_EQ(screen.RowText(7), Pad(FormRow("CNG", "CN", "Contra group", "****", "BANK")));
  EXPECT_EQ(screen.RowText(8), Pad(FormRow("CNM", "CN", "Contra member", "CNG")));
  EXPECT_EQ(screen.RowText(9), Pad(FormRow("G1", "CA", "Group one", "****")));
  EXPECT_EQ(screen.RowText(10), Pad(FormRow("AM2", "CA", "Member A", "G1")));
  EXPECT_EQ(screen.RowText(11), Pad(FormRow("ZM1", "CA", "Member Z", "G1")));
  EXPECT_EQ(screen.RowText(12), Pad(""));
  EXPECT_EQ(screen.RowText(5), Pad(GroupsPrompt));
  EXPECT_TRUE(Colored(screen, 5, 9, 14, ColorPair::Reverse));  // "GROUPS"
  EXPECT_EQ(screen.Col(), 26);
}

// G1 with 16 members fills a page; G2 would be the 18th line, so it opens the next page with
// its members. A group without members is listed alone.
TEST_F(AccountListing, GroupsWithTheirMembersAndAPageBreakBeforeAGroup) {
  support::Book book;
  book.Group("G1", "CA", "Group one");
  for (int i = 1; i <= 16; ++i) {
    const std::string code = "M" + std::string(i < 10 ? "0" : "") + std::to_string(i);
    book.Member(code, "CA", "Member " + code, "G1");
  }
  book.Group("G2", "EX", "Group two");
  book.Member("X1", "EX", "Late member", "G2");
  book.Member("B1", "EX", "Early member", "G2");
  book.Group("G3", "RV", "Empty group");
  TestConsole con;
  Screen screen(con);
  RunListingKeys(con, screen, "L\rG\r\r\rM\r");
  const auto& shots = con.Snapshots();
  const Snapshot& firstPage = shots[shots.size() - 3];  // waiting for M
  EXPECT_EQ(firstPage.RowText(7), Pad(FormRow("G1", "CA", "Group one", "****")));
  EXPECT_EQ(firstPage.RowText(8), Pad(FormRow("M01", "CA", "Member M01", "G1")));
  EXPECT_EQ(firstPage.RowText(23), Pad(FormRow("M16", "CA", "Member M16", "G1")));
  EXPECT_EQ(firstPage.RowText(4), Pad(PagePrompt));
  EXPECT_EQ(screen.RowText(7), Pad(FormRow("G2", "EX", "Group two", "****")));
  EXPECT_EQ(screen.RowText(8), Pad(FormRow("B1", "EX", "Early member", "G2")));
  EXPECT_EQ(screen.RowText(9), Pad(FormRow("X1", "EX", "Late member", "G2")));
  EXPECT_EQ(screen.RowText(10), Pad(FormRow("G3", "RV", "Empty group", "****")));
  EXPECT_EQ(screen.RowText(11), Pad(""));
  EXPECT_EQ(screen.Col(), 26);  // back in the start field after "GROUPS"
}

// Members are found along the whole chain, also before the start code.
TEST_F(AccountListing, GroupStartCodeAfterTheMembers) {
  support::Book book;
  book.Group("G", "CA", "Group");
  book.Member("A", "CA", "Member before the start", "G");
  TestConsole con;
  Screen screen(con);
  RunListingKeys(con, screen, "L\rG\rB\r\r");
  EXPECT_EQ(screen.RowText(7), Pad(FormRow("G", "CA", "Group", "****")));
  EXPECT_EQ(screen.RowText(8), Pad(FormRow("A", "CA", "Member before the start", "G")));
  EXPECT_EQ(screen.RowText(9), Pad(""));
}

// A member count larger than the members found: the walk reaches the chain's end and the
// listing goes on with the account after the group account.
TEST_F(AccountListing, GroupCountLargerThanItsMembersDoesNotStopTheListing) {
  support::Book book;
  const int g = book.Group("G", "CA", "Group");
  book.Member("M", "CA", "Only member", "G");
  book.SetLinks(g, '*', 3, 0);
  book.Group("H", "CA", "Second group");
  TestConsole con;
  Screen screen(con);
  RunListingKeys(con, screen, "L\rG\r\r\r");
  EXPECT_EQ(screen.RowText(7), Pad(FormRow("G", "CA", "Group", "****")));
  EXPECT_EQ(screen.RowText(8), Pad(FormRow("M", "CA", "Only member", "G")));
  EXPECT_EQ(screen.RowText(9), Pad(FormRow("H", "CA", "Second group", "****")));
  EXPECT_EQ(screen.RowText(10), Pad(""));
  EXPECT_EQ(screen.Col(), 26);
}

// By type CN, saved into a print file that already holds a line: each contra account with its
// reference, a CN member with its group, in code order (a digit after every letter).
TEST_F(AccountListing, ByTypeIntoThePrintFile) {
  GroupChart();
  support::WriteFile("ACCOUNTS.PRT", "old line\r\n");
  TestConsole con;
  Screen screen(con);
  RunListingKeys(con, screen, "L\rT\rcn\ry\r");
  const std::vector<std::string> lines = {FormRow("CNG", "CN", "Contra group", "****", "BANK"),
                                          FormRow("CNM", "CN", "Contra member", "CNG", ""),
                                          FormRow("CN1", "CN", "Contra of cash", "", "CASH")};
  EXPECT_EQ(screen.RowText(6), Pad(AccountHeading));
  for (std::size_t i = 0; i < lines.size(); ++i)
    EXPECT_EQ(screen.RowText(7 + static_cast<int>(i)), Pad(lines[i])) << i;
  EXPECT_EQ(screen.RowText(10), Pad(""));
  // The type prompt is back, empty.
  EXPECT_EQ(screen.RowText(5), Pad(TypePrompt));
  EXPECT_EQ(screen.Col(), 40);
  std::string expected = "old line\r\n" + PrintHead;
  for (const auto& l : lines) expected += l + "\r\n";
  EXPECT_EQ(FileBytes("ACCOUNTS.PRT"), expected);

  // The save prompt of mode T starts with a blank; the row then shows only the chosen type.
  const Snapshot* save = nullptr;
  for (const auto& s : con.Snapshots())
    if (!save && s.RowText(5).find("SAVE LISTING?") != std::string::npos) save = &s;
  ASSERT_NE(save, nullptr);
  EXPECT_EQ(save->RowText(5),
            Pad("LIST BY TYPE CN" + std::string(24, ' ') + " SAVE LISTING?   YES(Y)    NO(N): "));
  EXPECT_EQ(save->col, 74);
  EXPECT_TRUE(Colored(*save, 5, 9, 12, ColorPair::Reverse));   // "TYPE"
  EXPECT_TRUE(Colored(*save, 5, 14, 15, ColorPair::Reverse));  // the type
  EXPECT_EQ(save->cells[4][15].color, ColorPair::Normal);
  EXPECT_EQ(save->cells[4][39].color, ColorPair::Normal);  // the type field is gone
  EXPECT_EQ(save->cells[4][73].color, ColorPair::Reverse);  // the answer cell
}

struct RefusalCase {
  const char* name;
  const char* keys;  // after L on the accounts menu
  std::string message;
  std::string row5;
  int col;
};
void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }

const RefusalCase Refusals[] = {
    {"no account after the start code", "A\rzz\r", "ERROR - NO ACCOUNTS AFTER \"ZZ  \"",
     AlphabetPrompt + "ZZ", 28},
    {"no group account after the start code", "G\rH\r",
     "ERROR - NO GROUP ACCOUNTS AFTER \"H   \"", GroupsPrompt + "H", 26},
    {"no such type", "T\rX\r", "ERROR - INVALID TYPE", TypePrompt, 40},
    {"a blank type", "T\r\r", "ERROR - INVALID TYPE", TypePrompt, 40},
    {"two letters that are no type", "T\rab\r", "ERROR - INVALID TYPE", TypePrompt, 40},
    {"no account of the type", "T\rnl\r", "ERROR - NO ACCOUNTS OF TYPE \"NL\"", TypePrompt, 40},
};

class ListingRefusal : public support::InTempDirTest,
                       public testing::WithParamInterface<RefusalCase> {};

// The message (bright, with the beep) and the prompt again: a start code kept, a type field
// emptied.
TEST_P(ListingRefusal, ShowsItsMessageAndAsksAgain) {
  const RefusalCase& c = GetParam();
  GroupChart();
  TestConsole con;
  Screen screen(con);
  RunListingKeys(con, screen, std::string("L\r") + c.keys);
  EXPECT_EQ(screen.RowText(4), Pad(c.message));
  EXPECT_TRUE(Colored(screen, 4, 1, static_cast<int>(c.message.size()), ColorPair::Bright));
  EXPECT_EQ(screen.RowText(5), Pad(c.row5));
  EXPECT_EQ(screen.BeepCount(), 1);
  EXPECT_EQ(screen.Row(), 5);
  EXPECT_EQ(screen.Col(), c.col);
}

INSTANTIATE_TEST_SUITE_P(Refusals, ListingRefusal, testing::ValuesIn(Refusals),
                         support::CaseName<RefusalCase>);

// A chart without group accounts: G is refused on the listing screen drawn again.
TEST_F(AccountListing, NoGroupAccountsAtAll) {
  support::Book book;
  ChartOf(book, 3);
  TestConsole con;
  Screen screen(con);
  RunListingKeys(con, screen, "L\rG\r");
  EXPECT_EQ(screen.RowText(4), Pad("NO GROUP ACCOUNTS"));
  EXPECT_TRUE(Colored(screen, 4, 1, 17, ColorPair::Bright));
  EXPECT_EQ(screen.RowText(5), Pad(ModeChoice));
  EXPECT_EQ(screen.BeepCount(), 1);
  EXPECT_EQ(screen.Col(), 57);
}

struct SaveAnswerCase {
  const char* name;
  const char* keys;  // mode, start code or type, answer
  int answerColumn;
  const char* answer;
  int otherColumn;  // the option not chosen, left in the normal colours
  char cell;        // what the answer cell shows
};
void PrintTo(const SaveAnswerCase& c, std::ostream* out) { *out << c.name; }

const SaveAnswerCase SaveAnswers[] = {
    {"yes by alphabet", "A\r\ry\r", 56, "YES(Y)", 66, 'y'},
    {"Enter as the first key answers no", "A\r\r\r", 66, "NO(N)", 56, ' '},
    {"no by type", "T\rca\rN\r", 67, "NO(N)", 57, 'N'},
    {"yes by type", "T\rca\rY\r", 57, "YES(Y)", 67, 'Y'},
};

class SaveAnswer : public support::InTempDirTest,
                   public testing::WithParamInterface<SaveAnswerCase> {};

// The answer to the save prompt is shown in reverse video at its place in the prompt text; the
// type listing's prompt has a leading blank. Seen while the page prompt waits.
TEST_P(SaveAnswer, IsShownAtItsPlaceInThePrompt) {
  const SaveAnswerCase& c = GetParam();
  support::Book book;
  ChartOf(book, 19);  // 18 CA accounts and RETE: either listing reaches a page end
  TestConsole con;
  Screen screen(con);
  RunListingKeys(con, screen, std::string("L\r") + c.keys);
  EXPECT_EQ(screen.RowText(4), Pad(PagePrompt));
  const bool byType = c.keys[0] == 'T';
  const int promptCol = 40, cellCol = byType ? 74 : 73;
  EXPECT_EQ(screen.RowText(5).substr(promptCol - 1, cellCol - promptCol),
            byType ? " SAVE LISTING?   YES(Y)    NO(N): " : "SAVE LISTING?   YES(Y)    NO(N): ");
  EXPECT_EQ(screen.RowText(5)[cellCol - 1], c.cell);
  EXPECT_EQ(screen.At(5, cellCol).color, ColorPair::Reverse);
  const int length = static_cast<int>(std::string(c.answer).size());
  EXPECT_EQ(screen.RowText(5).substr(c.answerColumn - 1, length), c.answer);
  EXPECT_TRUE(Colored(screen, 5, c.answerColumn, c.answerColumn + length - 1, ColorPair::Reverse));
  EXPECT_EQ(screen.At(5, c.answerColumn - 1).color, ColorPair::Normal);
  EXPECT_EQ(screen.At(5, c.answerColumn + length).color, ColorPair::Normal);
  EXPECT_EQ(screen.At(5, c.otherColumn).color, ColorPair::Normal);
  EXPECT_EQ(screen.At(5, promptCol + (byType ? 1 : 0)).color, ColorPair::Normal);  // "SAVE"
}

INSTANTIATE_TEST_SUITE_P(Answers, SaveAnswer, testing::ValuesIn(SaveAnswers),
                         support::CaseName<SaveAnswerCase>);

struct EscapeCase {
  const char* name;
  const char* keys;
  std::size_t printedLines;  // listing lines in ACCOUNTS.PRT afterwards
};
void PrintTo(const EscapeCase& c, std::ostream* out) { *out << c.name; }

const EscapeCase Escapes[] = {
    {"at the mode choice", "L\r\x1b", 0},
    {"in the start field", "L\rA\r\x1b", 0},
    {"in the start field of the group listing", "L\rG\r\x1b", 0},
    {"in the type field", "L\rT\r\x1b", 0},
    {"at the save prompt", "L\rA\r\r\x1b", 0},
    {"at the save prompt after the echo", "L\rT\rca\ry\x1b", 0},
    {"at the page prompt", "L\rA\r\rY\r\x1b", 17},
    {"at the page prompt after the echo", "L\rA\r\rY\rm\x1b", 17},
};

class EscapeInTheListing : public support::InTempDirTest,
                           public testing::WithParamInterface<EscapeCase> {};

// Esc at every prompt and field of the listing goes back to the accounts menu; the lines
// already saved stay in the print file.
TEST_P(EscapeInTheListing, GoesBackToTheAccountsMenu) {
  support::Book book;
  ChartOf(book, 19);
  book.Group("GRP", "CA", "A group");
  TestConsole con;
  Screen screen(con);
  RunListingKeys(con, screen, GetParam().keys);
  EXPECT_EQ(screen.RowText(2), Pad(AccountsMenuPrompt));
  EXPECT_EQ(screen.At(2, 38).color, ColorPair::Reverse);
  for (int row = 3; row <= 25; ++row) EXPECT_EQ(screen.RowText(row), Pad("")) << row;
  EXPECT_EQ(screen.Row(), 2);
  EXPECT_EQ(screen.Col(), 38);
  const std::string printed = FileBytes("ACCOUNTS.PRT");
  if (GetParam().printedLines == 0) {
    EXPECT_EQ(printed, "");
  } else {
    EXPECT_EQ(printed.size(), PrintHead.size() + GetParam().printedLines * 58);
  }
}

INSTANTIATE_TEST_SUITE_P(Prompts, EscapeInTheListing, testing::ValuesIn(Escapes),
                         support::CaseName<EscapeCase>);

// Two saved listings in one visit are appended after what the file already held.
TEST_F(AccountListing, TwoSavedListingsAreAppended) {
  support::Book book;
  ChartOf(book, 3);
  support::WriteFile("ACCOUNTS.PRT", "EARLIER\r\n");
  TestConsole con;
  Screen screen(con);
  // Alphabet from A02, saved; then the same prompt again: from the start, saved; Esc.
  RunListingKeys(con, screen, "L\rA\rA02\ry\r||||\rY\r\x1b");
  EXPECT_EQ(FileBytes("ACCOUNTS.PRT"), "EARLIER\r\n" + PrintHead + LineOf(2) + "\r\n" + ReteLine +
                                           "\r\n" + PrintHead + LineOf(1) + "\r\n" + LineOf(2) +
                                           "\r\n" + ReteLine + "\r\n");
  // Esc went back to the accounts menu.
  EXPECT_EQ(screen.RowText(2), Pad(AccountsMenuPrompt));
}

}  // namespace
