// The account listings from the outside: the prompts, the lines, the page end and the print
// file ACCOUNTS.PRT.
#include "acceptance_support.h"

namespace {

using namespace acceptance;

const std::string Heading = " CODE  TYPE  DESCRIPTION                     GROUP  REFERENCE ";
// The prompt has 56 characters, which puts its answer cell in column 57. It is also used as a
// prefix to recognise the page end among the snapshots.
const std::string PagePrompt = "  MORE (M)    END (E)    CONTINUE WITHOUT STOPPING (C): ";

// The line has 56 characters with code, type, description, group and reference starting in columns
// 2, 9, 14, 46 and 53. The padding of the last field matters for the print file, which is compared
// byte for byte with its trailing blanks; on the screen it merges with the empty rest of the row.
std::string ListingLine(const std::string& code, const std::string& type, const std::string& desc,
                        const std::string& group = "", const std::string& reference = "") {
  return " " + Pad(code, 4) + "   " + Pad(type, 2) + "   " + Pad(desc, 30) + "  " + Pad(group, 4) +
         "   " + Pad(reference, 4);
}

// RETE and 17 accounts AA, AB, ... AQ: 18 lines by alphabet.
void EighteenAccounts() {
  std::vector<AccountSpec> accounts;
  for (char c = 'A'; c < 'A' + 17; ++c)
    accounts.push_back({std::string("A") + c, "CA", std::string("Account A") + c});
  WriteChart(accounts);
  WriteJournal({});
}

TEST(AcceptListing, PromptsAndThePageEnd) {
  WorkDir dir;
  EighteenAccounts();
  TestConsole con;
  con.Type(" U\rL\rA\r");
  Screen screen(con);
  EXPECT_EQ(RunProgram(con, screen), -100);
  // The mode choice was shown on row 5 first.
  const auto& shots = con.Snapshots();
  // The script ends with A and Enter, so the third snapshot from the end precedes both and shows
  // the mode choice with no answer yet.
  const auto& modes = shots[shots.size() - 3];
  EXPECT_EQ(modes.RowText(5), Pad("LIST BY ALPHABET (A)    GROUP ACCOUNTS (G)    TYPE (T): "));
  EXPECT_EQ(modes.col, 57);
  EXPECT_EQ(modes.cells[4][56].color, ColorPair::Reverse);
  EXPECT_EQ(modes.RowText(2), Pad("  ADD (A)    MODIFY (M)    LIST (L): L"));
  EXPECT_EQ(modes.cells[1][27].color, ColorPair::Reverse);  // "LIST (L)" from column 28
  EXPECT_EQ(modes.cells[1][34].color, ColorPair::Reverse);
  EXPECT_EQ(modes.cells[1][26].color, ColorPair::Normal);
  EXPECT_EQ(modes.cells[1][35].color, ColorPair::Normal);
  // The start prompt.
  EXPECT_EQ(screen.RowText(5), Pad("LIST BY ALPHABET START AT: "));
  // Only the chosen mode is kept in the prompt: ALPHABET is in reverse in columns 9 to 16, and the
  // box for the start code has four cells from column 28.
  EXPECT_TRUE(Colored(screen, 5, 1, 8, ColorPair::Normal));
  EXPECT_TRUE(Colored(screen, 5, 9, 16, ColorPair::Reverse));
  EXPECT_TRUE(Colored(screen, 5, 17, 27, ColorPair::Normal));
  EXPECT_TRUE(Colored(screen, 5, 28, 31, ColorPair::Reverse));
  EXPECT_EQ(screen.Col(), 28);
}

TEST(AcceptListing, AlphabetListingOverTwoPages) {
  WorkDir dir;
  EighteenAccounts();
  TestConsole con;
  con.Type(" U\rL\rA\r\r");  // blank start code
  con.Type("\r");            // Enter as the first key: N
  con.Type("\r");            // Enter at the page end: M
  Screen screen(con);
  EXPECT_EQ(RunProgram(con, screen), -100);
  const auto& shots = con.Snapshots();
  // The save prompt (the snapshot before the first Enter of the save question).
  const console::Snapshot* save = nullptr;
  const console::Snapshot* page = nullptr;
  // Both pointers keep the first match, so save is the question before any answer was typed, and
  // page is the first page end before its Enter.
  for (const auto& s : shots) {
    if (!save && s.RowText(5).find("SAVE LISTING?") != std::string::npos) save = &s;
    if (!page && s.RowText(4).rfind(PagePrompt, 0) == 0) page = &s;
  }
  ASSERT_NE(save, nullptr);
  ASSERT_NE(page, nullptr);
  // The question begins in column 40, behind the start prompt padded to 39. YES(Y) then fills
  // columns 56 to 61, NO(N) 66 to 70, and the answer cell is column 73.
  EXPECT_EQ(save->RowText(5), Pad(Pad("LIST BY ALPHABET START AT: ", 39) +
                                  "SAVE LISTING?   YES(Y)    NO(N): "));
  EXPECT_EQ(save->col, 73);
  EXPECT_EQ(save->cells[4][72].color, ColorPair::Reverse);
  EXPECT_EQ(save->cells[4][60].color, ColorPair::Normal);

  EXPECT_EQ(page->RowText(4), Pad(PagePrompt));
  EXPECT_EQ(page->col, 57);
  EXPECT_EQ(page->cells[4][65].color, ColorPair::Reverse);  // "NO(N)" shown as the answer
  EXPECT_EQ(page->cells[4][69].color, ColorPair::Reverse);
  EXPECT_EQ(page->cells[4][55].color, ColorPair::Normal);   // "YES(Y)" is not
  EXPECT_EQ(page->RowText(6), Pad(Heading));
  // With a blank start code the listing begins at the first account, and these 17 lines fill the
  // page down to row 23.
  for (int i = 0; i < 17; ++i) {
    std::string code = std::string("A") + static_cast<char>('A' + i);
    EXPECT_EQ(page->RowText(7 + i), Pad(ListingLine(code, "CA", "Account " + code))) << i;
  }

  // M: RETE on row 7, the rows below blank; the listing ended and the start prompt is back.
  EXPECT_EQ(screen.RowText(7), Pad(ListingLine("RETE", "OE", "Retained earnings")));
  for (int r = 8; r <= 23; ++r) EXPECT_EQ(screen.RowText(r), Pad("")) << r;
  EXPECT_EQ(screen.RowText(4), Pad(""));
  EXPECT_EQ(screen.RowText(5), Pad("LIST BY ALPHABET START AT: "));
  EXPECT_EQ(screen.Row(), 5);
  EXPECT_EQ(screen.Col(), 28);
  // N was the answer to the save question, so the print file must not even be created.
  EXPECT_FALSE(std::filesystem::exists("ACCOUNTS.PRT"));
}

TEST(AcceptListing, SeventeenAccountsMakeOnePageWithoutPrompt) {
  WorkDir dir;
  std::vector<AccountSpec> accounts;
  // Sixteen accounts, AA to AP, and RETE fill rows 7 to 23 exactly. A full page alone must not
  // bring up the page prompt; it takes a further account to list.
  for (char c = 'A'; c < 'A' + 16; ++c)
    accounts.push_back({std::string("A") + c, "CA", std::string("Account A") + c});
  WriteChart(accounts);
  WriteJournal({});
  TestConsole con;
  con.Type(" U\rL\rA\r\rN\r");
  Screen screen(con);
  EXPECT_EQ(RunProgram(con, screen), -100);
  for (const auto& s : con.Snapshots()) EXPECT_NE(s.RowText(4).rfind(PagePrompt, 0), 0u);
  EXPECT_EQ(screen.RowText(23), Pad(ListingLine("RETE", "OE", "Retained earnings")));
  EXPECT_EQ(screen.RowText(5), Pad("LIST BY ALPHABET START AT: "));
}

// CASH 3 (contra CN1), G1 4 (group of 2), ZM1 5 and AM2 6 (members of G1), CN1 7 (reference
// CASH), BANK 8 (contra CNG), CNG 9 (CN group, reference BANK), CNM 10 (member of CNG).
void GroupChart() {
  WriteChart({{"CASH", "CA", "Cash", ' ', 0, 7},
              {"G1", "CA", "Group one", '*', 2, 0},
              {"ZM1", "CA", "Member Z", '#', 4, 0},
              {"AM2", "CA", "Member A", '#', 4, 0},
              {"CN1", "CN", "Contra of cash", ' ', 0, 3},
              {"BANK", "CA", "Bank", ' ', 0, 9},
              {"CNG", "CN", "Contra group", '*', 1, 8},
              {"CNM", "CN", "Contra member", '#', 9, 0}});
  WriteJournal({});
}

TEST(AcceptListing, ByTypeIntoThePrintFile) {
  WorkDir dir;
  GroupChart();
  // The file exists beforehand to show that a listing is appended: the old line must survive,
  // followed by two empty lines, the heading and the accounts.
  WriteBytes("ACCOUNTS.PRT", "old line\r\n");
  TestConsole con;
  // The type and the answer to the save question are typed in lower case and must be accepted like
  // capitals.
  con.Type(" U\rL\rT\rcn\ry\r");
  Screen screen(con);
  EXPECT_EQ(RunProgram(con, screen), -100);
  // Code order: a digit sorts after every letter, so CN1 comes last.
  const std::vector<std::string> lines = {
      ListingLine("CNG", "CN", "Contra group", "****", "BANK"),
      ListingLine("CNM", "CN", "Contra member", "CNG", ""),
      ListingLine("CN1", "CN", "Contra of cash", "", "CASH")};
  EXPECT_EQ(screen.RowText(6), Pad(Heading));
  for (std::size_t i = 0; i < lines.size(); ++i)
    EXPECT_EQ(screen.RowText(7 + static_cast<int>(i)), Pad(lines[i])) << i;
  EXPECT_EQ(screen.RowText(10), Pad(""));
  // The type prompt is back, empty.
  EXPECT_EQ(screen.RowText(5), Pad("LIST BY TYPE CA NA CL NL OE RV EX CN : "));
  EXPECT_EQ(screen.Col(), 40);
  std::string expected = "old line\r\n\r\n\r\n" + Heading + "\r\n";
  for (const auto& l : lines) expected += l + "\r\n";
  EXPECT_EQ(FileBytes("ACCOUNTS.PRT"), expected);

  // The save prompt of mode T starts with a blank; the row shows only the chosen type then.
  const auto& shots = con.Snapshots();
  const console::Snapshot* save = nullptr;
  for (const auto& s : shots)
    if (!save && s.RowText(5).find("SAVE LISTING?") != std::string::npos) save = &s;
  ASSERT_NE(save, nullptr);
  // The type prompt is cut down to the 15 characters with the chosen type, and 24 blanks fill it
  // to 39. The extra blank before SAVE moves everything one column to the right of the other mode,
  // so the answer cell is 74 instead of 73.
  EXPECT_EQ(save->RowText(5),
            Pad("LIST BY TYPE CN" + std::string(24, ' ') + " SAVE LISTING?   YES(Y)    NO(N): "));
  EXPECT_EQ(save->col, 74);
  // TYPE in columns 9 to 12 and the chosen CN in 14 and 15 are in reverse, and the reverse stops
  // at column 16. The lambda joins these cells into one result.
  EXPECT_TRUE([&] {
    for (int c = 9; c <= 12; ++c)
      if (save->cells[4][c - 1].color != ColorPair::Reverse) return false;
    return save->cells[4][13].color == ColorPair::Reverse &&
           save->cells[4][14].color == ColorPair::Reverse &&
           save->cells[4][15].color == ColorPair::Normal;
  }());
}

TEST(AcceptListing, ByGroupsWithMembersInCodeOrder) {
  WorkDir dir;
  GroupChart();
  TestConsole con;
  con.Type(" U\rL\rG\r\rN\r");
  Screen screen(con);
  EXPECT_EQ(RunProgram(con, screen), -100);
  // Accounts outside a group, such as CASH, BANK and CN1, are left out. Groups come in code order,
  // each followed by its members, also by code: AM2 precedes ZM1 although it is stored after it. A
  // group shows four stars in the group column, a member shows the code of its group.
  EXPECT_EQ(screen.RowText(7), Pad(ListingLine("CNG", "CN", "Contra group", "****", "BANK")));
  EXPECT_EQ(screen.RowText(8), Pad(ListingLine("CNM", "CN", "Contra member", "CNG")));
  EXPECT_EQ(screen.RowText(9), Pad(ListingLine("G1", "CA", "Group one", "****")));
  EXPECT_EQ(screen.RowText(10), Pad(ListingLine("AM2", "CA", "Member A", "G1")));
  EXPECT_EQ(screen.RowText(11), Pad(ListingLine("ZM1", "CA", "Member Z", "G1")));
  EXPECT_EQ(screen.RowText(12), Pad(""));
  EXPECT_EQ(screen.RowText(5), Pad("LIST BY GROUPS START AT: "));
  EXPECT_EQ(screen.Col(), 26);
  EXPECT_TRUE(Colored(screen, 5, 9, 14, ColorPair::Reverse));
}

TEST(AcceptListing, Refusals) {
  const std::string q = "\"";
  struct Case {
    bool groups;
    std::string keys, message, row5;
  };
  // Codes are turned into capitals and quoted at their full width of four, so zz is reported as
  // "ZZ  ". A refused start code stays in its box, while a refused type is cleared. NL is a valid
  // type that no account has, unlike X, and so gets a different message. Without any group, G is
  // already refused at the mode choice.
  const Case cases[] = {
      {true, "A\rzz\r", "ERROR - NO ACCOUNTS AFTER " + q + "ZZ  " + q,
       "LIST BY ALPHABET START AT: ZZ"},
      {true, "G\rH\r", "ERROR - NO GROUP ACCOUNTS AFTER " + q + "H   " + q,
       "LIST BY GROUPS START AT: H"},
      {true, "T\rX\r", "ERROR - INVALID TYPE", "LIST BY TYPE CA NA CL NL OE RV EX CN : "},
      {true, "T\rnl\r", "ERROR - NO ACCOUNTS OF TYPE " + q + "NL" + q,
       "LIST BY TYPE CA NA CL NL OE RV EX CN : "},
      {false, "G\r", "NO GROUP ACCOUNTS",
       "LIST BY ALPHABET (A)    GROUP ACCOUNTS (G)    TYPE (T): "},
  };
  for (const auto& c : cases) {
    WorkDir dir;
    if (c.groups) {
      GroupChart();
    } else {
      WriteChart({{"CASH", "CA", "Cash"}});
      WriteJournal({});
    }
    TestConsole con;
    con.Type(" U\rL\r" + c.keys);
    Screen screen(con);
    EXPECT_EQ(RunProgram(con, screen), -100) << c.message;
    EXPECT_EQ(screen.RowText(4), Pad(c.message)) << c.message;
    EXPECT_TRUE(Colored(screen, 4, 1, static_cast<int>(c.message.size()), ColorPair::Bright));
    EXPECT_EQ(screen.RowText(5), Pad(c.row5)) << c.message;
    // Each refusal beeps exactly once, however many keys led to it.
    EXPECT_EQ(screen.BeepCount(), 1) << c.message;
  }
}

TEST(AcceptListing, ContinueWithoutStoppingAndEnd) {
  struct Case {
    std::string answer;
    std::size_t printedLines;
  };
  // C lists the second page without another question, so all 18 accounts are printed; E ends after
  // the 17 already shown. The lower-case e must work as well.
  const Case cases[] = {{"C\r", 18}, {"e\r", 17}};
  for (const auto& c : cases) {
    WorkDir dir;
    EighteenAccounts();
    TestConsole con;
    con.Type(" U\rL\rA\r\rY\r" + c.answer);
    Screen screen(con);
    EXPECT_EQ(RunProgram(con, screen), -100);
    std::string printed = FileBytes("ACCOUNTS.PRT");
    std::size_t count = 0;
    for (std::size_t at = 0; (at = printed.find("\r\n", at)) != std::string::npos; at += 2) ++count;
    // The 3 stands for the two empty lines and the heading before the accounts, giving 21 line
    // ends for C and 20 for E. As listings are appended, the count holds only when no print file
    // was there before.
    EXPECT_EQ(count, 3 + c.printedLines) << c.answer;
    EXPECT_EQ(screen.RowText(4), Pad("")) << c.answer;
    if (c.answer == "e\r") {
      // E: back to the mode choice.
      EXPECT_EQ(screen.RowText(5),
                Pad("LIST BY ALPHABET (A)    GROUP ACCOUNTS (G)    TYPE (T): "));
    } else {
      // The page is cleared even though C asks for no stop, so RETE stands alone on row 7.
      EXPECT_EQ(screen.RowText(7), Pad(ListingLine("RETE", "OE", "Retained earnings")));
      EXPECT_EQ(screen.RowText(8), Pad(""));
      EXPECT_EQ(screen.RowText(5), Pad("LIST BY ALPHABET START AT: "));
    }
  }
}

}  // namespace
