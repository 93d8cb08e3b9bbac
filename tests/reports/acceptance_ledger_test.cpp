// LEDGER.PRT as printed: one block per account in type order, starting balances from the
// starting-values file, posting rows with number and comment, totals, page starts.
#include "acceptance_support.h"

namespace {

using accept::Cols;
using accept::N11;
using accept::Pad;
using rtest::Book;

// Returns five lines: the form feed on a line of its own, two blank ones, the title and the
// heading, which starts in column 21. The title is fixed to BOOKS, the default in Answers, and
// keeps its padding to 70 columns, so its trailing blanks take part in the comparison.
std::vector<std::string> PageHeader(const std::string& from, const std::string& to) {
  return {"\f", "", "", "    " + accept::TitleText("BOOKS"),
          std::string(20, ' ') + "GENERAL LEDGER FOR " + from + " TO " + to};
}

std::vector<std::string> AccountHeader(const std::string& code, const std::string& description,
                                       const std::string& type, const std::string& group = "",
                                       const std::string& contra = "") {
  // The line grows in stages: the text composed so far goes back in at column 1, and Cols fills
  // the gap up to the next part. An empty group or contra adds nothing, not even blanks, so a
  // plain header ends right after its type.
  std::string second = Cols({{1, "**" + code}, {10, Pad(description, 30)}, {43, "TYPE:" + type}});
  if (!group.empty()) second = Cols({{1, second}, {54, "GROUP:" + group}});
  if (!contra.empty()) second = Cols({{1, second}, {67, "CONTRA:" + contra}});
  return {"", second,
          Cols({{1, "DATE"}, {10, "  # "}, {15, "COMMENT"}, {51, "DEBITS"}, {61, "CREDITS"},
                {72, "BALANCE"}})};
}

std::string Start(const std::string& date, const std::string& balance) {
  // N11 at column 68 fills columns 68 to 78, so 1000.00 stands in columns 72 to 78.
  return Cols({{1, date}, {15, "STARTING BALANCE"}, {68, N11(balance)}});
}

std::string Posting(const std::string& date, const std::string& number,
                    const std::string& comment, char side, const std::string& amount) {
  // The date takes columns 1 to 8 and the number 10 to 13. A missing number still takes its four
  // blanks, which keeps the comment at column 15.
  std::string row = date + " " + (number.empty() ? "    " : accept::N4(number));
  if (!comment.empty()) row += " " + Pad(comment, 30);
  // Debits fill columns 46 to 56 and credits 57 to 67; a side other than 'D' counts as credit.
  // Cols supplies the blanks up to the amount, so a row without a comment still lines up. Posting
  // rows carry no running balance.
  return Cols({{1, row}, {side == 'D' ? 46 : 57, N11(amount)}});
}

std::vector<std::string> Totals(const std::string& date, const std::string& debits,
                                const std::string& credits, const std::string& ending) {
  // The rules are ten characters under fields of eleven, so each starts one column to the right of
  // its amount field: 47 for the debits at 46. Only the closing double rule also covers the
  // balance.
  return {Cols({{47, "----------"}, {58, "----------"}}),
          Cols({{1, date}, {15, "ENDING BALANCE"}, {46, N11(debits)}, {57, N11(credits)},
                {68, N11(ending)}}),
          Cols({{47, "=========="}, {58, "=========="}, {69, "=========="}})};
}

void Append(std::vector<std::string>& to, const std::vector<std::string>& more) {
  to.insert(to.end(), more.begin(), more.end());
}

class AcceptanceLedger : public rtest::InTempDir {};

TEST_F(AcceptanceLedger, BlocksInTypeOrderWithStartingBalances) {
  {
    // The inner scope destroys the Book before the program under test runs on the files.
    Book b;
    const int cash = b.Account("CASH", "CA", "Cash");                     // 3
    b.Account("OFFC", "EX", "Office costs", '*', 2, 0);                   // 4
    const int off1 = b.Account("OFF1", "EX", "Paper", '#', 4, 0);         // 5
    const int off2 = b.Account("OFF2", "EX", "Ink", '#', 4, 0);           // 6
    // SALE refers to account 8 before that account exists. The check on retn below makes sure the
    // number really belongs to RETN.
    const int sale = b.Account("SALE", "RV", "Sales", ' ', 0, 8);         // 7
    const int retn = b.Account("RETN", "CN", "Returns", ' ', 0, 7);       // 8
    b.Account("IDLE", "CA", "Idle account");                              // 9
    b.Account("TINY", "CA", "Tiny account");                              // 10
    ASSERT_EQ(retn, 8);
    // The number 12 is given to the cash line only, so the SALE block expects the same posting
    // with a blank number but the same comment.
    b.Entry(870110, {{cash, 'D', "200", "12"}, {sale, 'C', "200"}}, {"Sale to Smith"});
    b.Entry(870112, {{off1, 'D', "100"}, {cash, 'C', "100"}});
    b.Entry(870115, {{retn, 'D', "30"}, {cash, 'C', "30"}}, {"Return"});
    b.Entry(870120, {{off2, 'D', "40", "3"}, {cash, 'C', "40"}},
            {"Ink cartridges for the printer", "Second line not printed"});
    b.Entry(870201, {{cash, 'D', "5"}, {sale, 'C', "5"}});  // after the period
  }
  // RETE 0, CASH 1000, group 0, members 0, SALE -500, RETN 0, IDLE 100, TINY 0.00005.
  rtest::WriteStartingValues("BG010187.DAT", 861001, {0, 1000, 0, 0, 0, -500, 0, 100, 0.00005});
  // The starting-values file exists, so the program does not ask whether to start at zero. With
  // zero left true, the extra Z would be typed into the end date question.
  accept::RunAll({.menu = "L\r\r", .zero = false, .start = "N"});

  std::vector<std::string> want = PageHeader("01/01/87", "01/31/87");
  Append(want, AccountHeader("CASH", "Cash", "CA"));
  want.push_back(Start("01/01/87", "1000.00"));
  want.push_back(Posting("01/10/87", "12", "Sale to Smith", 'D', "200.00"));
  want.push_back(Posting("01/12/87", "", "", 'C', "100.00"));
  want.push_back(Posting("01/15/87", "", "Return", 'C', "30.00"));
  want.push_back(Posting("01/20/87", "", "Ink cartridges for the printer", 'C', "40.00"));
  // 1000 + 200 - (100 + 30 + 40) = 1030. The 5 dated 02/01/87 is in neither the rows nor the sums.
  Append(want, Totals("01/31/87", "200.00", "170.00", "1030.00"));
  // An account without postings still gets a block when it has a starting balance. No block is
  // expected for TINY, whose 0.00005 would print as zero, nor for RETE and OFFC, which have
  // neither postings nor a balance.
  Append(want, AccountHeader("IDLE", "Idle account", "CA"));
  want.push_back(Start("01/01/87", "100.00"));
  Append(want, Totals("01/31/87", "0.00", "0.00", "100.00"));
  Append(want, AccountHeader("SALE", "Sales", "RV"));
  want.push_back(Start("01/01/87", "-500.00"));
  want.push_back(Posting("01/10/87", "", "Sale to Smith", 'C', "200.00"));
  // Credits lower a balance whatever the account type: -500 - 200 = -700.
  Append(want, Totals("01/31/87", "0.00", "200.00", "-700.00"));
  Append(want, AccountHeader("OFF1", "Paper", "EX", "OFFC"));
  want.push_back(Start("01/01/87", "0.00"));
  want.push_back(Posting("01/12/87", "", "", 'D', "100.00"));
  Append(want, Totals("01/31/87", "100.00", "0.00", "100.00"));
  Append(want, AccountHeader("OFF2", "Ink", "EX", "OFFC"));
  want.push_back(Start("01/01/87", "0.00"));
  want.push_back(Posting("01/20/87", "3", "Ink cartridges for the printer", 'D', "40.00"));
  Append(want, Totals("01/31/87", "40.00", "0.00", "40.00"));
  // The link is set on both accounts, but only the CN account names its partner; the SALE header
  // above has no CONTRA part.
  Append(want, AccountHeader("RETN", "Returns", "CN", "", "SALE"));
  want.push_back(Start("01/01/87", "0.00"));
  want.push_back(Posting("01/15/87", "", "Return", 'D', "30.00"));
  Append(want, Totals("01/31/87", "30.00", "0.00", "30.00"));
  accept::ExpectFile("LEDGER.PRT", want);
}

// 40 postings at 50 lines a page: the 35th starts a new page that repeats the account header
// but not the starting balance.
TEST_F(AcceptanceLedger, PostingsThatFillThePageContinueUnderARepeatedHeader) {
  {
    Book b;
    const int cash = b.Account("CASH", "CA", "Cash");
    const int sale = b.Account("SALE", "RV", "Sales");
    for (int k = 1; k <= 40; ++k) b.Entry(870101, {{cash, 'D', "1"}, {sale, 'C', "1"}});
  }
  accept::RunAll({.menu = "L\r\r", .lines = "50", .start = "N"});

  std::vector<std::string> want = PageHeader("01/01/87", "01/31/87");
  Append(want, AccountHeader("CASH", "Cash", "CA"));
  want.push_back(Start("01/01/87", "0.00"));
  for (int k = 1; k <= 40; ++k) {
    // The first page holds 5 header lines, 3 account lines, the starting balance and 34 postings.
    // The break comes before the 35th, leaving 6 postings and the totals for the next page.
    if (k == 35) {
      Append(want, PageHeader("01/01/87", "01/31/87"));
      Append(want, AccountHeader("CASH", "Cash", "CA"));
    }
    want.push_back(Posting("01/01/87", "", "", 'D', "1.00"));
  }
  Append(want, Totals("01/31/87", "40.00", "0.00", "40.00"));
  // SALE: 40 postings + 48 lines + 10 are at least 50: a new page first.
  Append(want, PageHeader("01/01/87", "01/31/87"));
  Append(want, AccountHeader("SALE", "Sales", "RV"));
  want.push_back(Start("01/01/87", "0.00"));
  for (int k = 1; k <= 40; ++k) {
    if (k == 35) {
      Append(want, PageHeader("01/01/87", "01/31/87"));
      Append(want, AccountHeader("SALE", "Sales", "RV"));
    }
    want.push_back(Posting("01/01/87", "", "", 'C', "1.00"));
  }
  Append(want, Totals("01/31/87", "0.00", "40.00", "-40.00"));
  accept::ExpectFile("LEDGER.PRT", want);
}

}  // namespace

namespace {

// An arrow key during production keeps the working files, in their record layouts: the
// account's postings 1, 4 and 6 form its chain, and record 1 carries the starting-values date.
TEST_F(AcceptanceLedger, KeptWorkingFilesHoldBalancesAndPostingChains) {
  {
    Book b;
    const int cash = b.Account("CASH", "CA", "Cash");  // 3
    const int sale = b.Account("SALE", "RV", "Sales");  // 4
    const int rent = b.Account("RENT", "EX", "Rent");  // 5
    b.Entry(870105, {{cash, 'D', "10"}, {sale, 'C', "10"}});  // records 2-4: postings 1, 2
    b.Entry(870106, {{rent, 'D', "5"}, {cash, 'C', "5"}});    // records 5-7: postings 3, 4
    b.Entry(870107, {{rent, 'D', "1"}, {cash, 'C', "1"}});    // records 8-10: postings 5, 6
  }
  // The 1 is the number of keys meant for production rather than for the dialog: the Down key
  // pressed last.
  rtest::ProgramRun run(1);
  run.con.Type(accept::Keys({.menu = "L\r\r"}));
  run.con.Press(console::ExtKey(console::keys::Down));
  run.Go();
  ASSERT_FALSE(run.scriptEnded);
  // No key left over proves that the Down key was really read during production.
  ASSERT_EQ(run.con.KeysLeft(), 0u);

  const std::string a1 = rtest::ReadBytes("A1.TEM");
  // One 14-byte record for each number from 1 to 5, so account n starts at (n - 1) * 14. The size
  // must hold before the readers below index into the bytes, as they check no bounds.
  ASSERT_EQ(a1.size(), 5u * 14u);
  auto word = [](const std::string& bytes, std::size_t at) {
    // Reads a signed 16-bit number, low byte first. Going through unsigned char keeps a byte of
    // 0x80 or more from being sign-extended and spoiling the other half.
    return static_cast<int>(static_cast<std::int16_t>(
        static_cast<unsigned char>(bytes[at]) | (static_cast<unsigned char>(bytes[at + 1]) << 8)));
  };
  auto mbf = [](const std::string& bytes, std::size_t at) {
    return shared::GetMbf(reinterpret_cast<const std::uint8_t*>(bytes.data()) + at);
  };
  EXPECT_DOUBLE_EQ(mbf(a1, 0), 870101);
  const std::size_t cash = 2 * 14;
  // The balance of CASH: 10 - 5 - 1 = 4. Its eight bytes are followed by three words: first
  // posting, last posting and number of postings.
  EXPECT_DOUBLE_EQ(mbf(a1, cash), 4);
  EXPECT_EQ(word(a1, cash + 8), 1);
  EXPECT_EQ(word(a1, cash + 10), 6);
  EXPECT_EQ(word(a1, cash + 12), 3);
  const std::size_t rent = 4 * 14;
  EXPECT_DOUBLE_EQ(mbf(a1, rent), 6);
  EXPECT_EQ(word(a1, rent + 8), 3);
  EXPECT_EQ(word(a1, rent + 10), 5);
  EXPECT_EQ(word(a1, rent + 12), 2);

  const std::string j = rtest::ReadBytes("J.TEM");
  ASSERT_EQ(j.size(), 6u * 8u);
  // Inside this test the struct hides the Posting function above. Its first three fields follow
  // the order of the words in a J.TEM record.
  struct Posting {
    int next, line, entry;
    char side;
  };
  // next is the number of the account's following posting, 0 at the end of the chain: CASH runs 1,
  // 4, 6 and RENT 3, 5, while SALE has only posting 2. line and entry are journal record numbers,
  // so posting 4 is record 7 of the entry that starts at record 5.
  const Posting want[] = {{4, 3, 2, 'D'}, {0, 4, 2, 'C'}, {5, 6, 5, 'D'},
                          {6, 7, 5, 'C'}, {0, 9, 8, 'D'}, {0, 10, 8, 'C'}};
  for (std::size_t p = 0; p < 6; ++p) {
    // Postings are numbered from 1, so posting n lies at (n - 1) * 8 and the trace shows p + 1.
    SCOPED_TRACE(p + 1);
    EXPECT_EQ(word(j, p * 8), want[p].next);
    EXPECT_EQ(word(j, p * 8 + 2), want[p].line);
    EXPECT_EQ(word(j, p * 8 + 4), want[p].entry);
    EXPECT_EQ(j[p * 8 + 6], want[p].side);
    EXPECT_EQ(j[p * 8 + 7], '\0');
  }
}

}  // namespace
