// JOURNAL.PRT byte for byte: page headers, line, comment and closing rows, page breaks by
// month, by year and by length, number formats, and appending to an earlier report.
#include "run_support.h"

namespace {

using rtest::Book;
using rtest::ProgramRun;

class JournalReportTest : public rtest::InTempDir {};

std::string B(int n) { return std::string(n, ' '); }
// Report lines end in CR LF. Both bytes count in the size checks below, so a full row takes 81
// bytes: the 79 columns of Rule plus two.
std::string L(const std::string& text) { return text + "\r\n"; }

const std::string Title = "BOOKS OF ACME";
// Columns for date, number, code, entry, debit and credit, 9 + 4 + 6 + 32 + 11 + 11 wide with six
// bars, 79 characters in all. The same string serves as the last header row and as the closing row
// under an entry.
const std::string Rule = B(9) + "|" + B(4) + "|" + B(6) + "|" + B(32) + "|" + B(11) + "|" + B(11) + "|";

// Nine pieces ending in CR LF, the first holding only the form feed. The title is padded to 70
// columns after its indent of four; the 13 is the length of Title and must change with it.
std::string PageHeader() {
  return L("\f") + L("") + L("") + L("") + L(B(4) + Title + B(70 - 13)) + L(B(36) + "JOURNAL") +
         L("") + L("Date" + B(8) + "#" + B(3) + "Code" + B(2) + "Entry" + B(28) + "Debit" + B(7) +
                   "Credit") +
         L(Rule);
}

// Runs 01/01/87 to 12/31/88, journal only, no closing, no next-period file.
void RunJournal(const std::string& lines = "\r", const std::string& begin = "01/01/87") {
  ProgramRun run;
  // The keys follow the order of the questions: title, begin date, Z because no starting-values
  // file exists, end date, lines per page, then two refusals. With lines left at "\r", Enter
  // accepts the offered 66. If the script ran out, the program was still waiting for a key and the
  // report can't be judged.
  run.con.Type(" J\r\r" + Title + "\r" + begin + "\rZ\r12/31/88\r" + lines + "n\rn\r");
  run.Go();
  ASSERT_FALSE(run.scriptEnded);
}

TEST_F(JournalReportTest, SmallBookByteForByte) {
  {
    Book b;
    const int cash = b.Account("CASH", "CA", "Cash");
    const int sale = b.Account("SALE", "RV", "Sales of the shop");
    const int rent = b.Account("RENT", "EX", "Rent");
    // The entries are stored out of date order, and the report must sort them. The two of 02/01/87
    // keep the order in which they were entered.
    b.Entry(880205, {{rent, 'D', "123456789"}, {cash, 'C', "123456789"}});
    // Number "0" prints as a blank field, just like a number left out, while "12" is right-aligned
    // in its four columns.
    b.Entry(870201, {{rent, 'D', "0.5", "0"}, {cash, 'C', "0.5", "12"}});
    // The empty middle comment gets no row of its own. The first comment has 30 characters, so two
    // blanks fill the entry column.
    b.Entry(870131, {{cash, 'D', "1234.5", "7"}, {sale, 'C', "1234.5"}},
            {"RECEIVED FROM CUSTOMER NUMBER1", "", "SECOND LINE"});
    // A negative amount stays on its own side with its sign instead of moving to the other column:
    // -50 + 20 debit balances -30 credit.
    b.Entry(870201, {{cash, 'D', "-50"}, {rent, 'D', "20"}, {sale, 'C', "-30"}});
  }
  RunJournal();
  const std::string cashD = "|" + B(4) + "| CASH |Cash" + B(26) + B(2) + "|";
  const std::string expected =
      // January 1987.
      PageHeader() +
      L("01/31/87 |   7| CASH |Cash" + B(26) + B(2) + "|    1234.50|" + B(11) + "|") +
      L(B(9) + "|" + B(4) + "| SALE |" + B(2) + "Sales of the shop" + B(13) + "|" + B(11) +
        "|    1234.50|") +
      L(B(9) + "|" + B(4) + "|" + B(6) + "|RECEIVED FROM CUST" + "OMER NUMBER1" + B(2) + "|" +
        B(11) + "|" + B(11) + "|") +
      L(B(9) + "|" + B(4) + "|" + B(6) + "|SECOND LINE" + B(7) + B(12) + B(2) + "|" + B(11) +
        "|" + B(11) + "|") +
      L(Rule) +
      // February 1987: a new month, a new page; both entries of the month stay together.
      PageHeader() +
      L("02/01/87 |" + B(4) + "| RENT |Rent" + B(28) + "|       0.50|" + B(11) + "|") +
      L(B(9) + "|  12| CASH |" + B(2) + "Cash" + B(26) + "|" + B(11) + "|       0.50|") +
      L(Rule) +
      L("02/01/87 " + cashD + "     -50.00|" + B(11) + "|") +
      L(B(9) + "|" + B(4) + "| RENT |Rent" + B(28) + "|      20.00|" + B(11) + "|") +
      L(B(9) + "|" + B(4) + "| SALE |" + B(2) + "Sales of the shop" + B(13) + "|" + B(11) +
        "|     -30.00|") +
      L(Rule) +
      // February 1988: the same month of another year starts a page; numbers too wide for
      // their columns are printed in full after "%".
      PageHeader() +
      L("02/05/88 |" + B(4) + "| RENT |Rent" + B(28) + "|%123456789.00|" + B(9) + "|") +
      L(B(9) + "|" + B(4) + "| CASH |" + B(2) + "Cash" + B(26) + "|" + B(11) +
        "|%123456789.00|") +
      L(Rule);
  EXPECT_EQ(rtest::ReadBytes("JOURNAL.PRT"), expected);
}

TEST_F(JournalReportTest, EarlierReportStaysAheadOfTheNewOne) {
  {
    Book b;
    const int cash = b.Account("CASH", "CA", "Cash");
    const int sale = b.Account("SALE", "RV", "Sales");
    b.Entry(870310, {{cash, 'D', "1"}, {sale, 'C', "1"}});
  }
  rtest::WriteBytes("JOURNAL.PRT", "EARLIER REPORT\r\n");
  RunJournal();
  const std::string text = rtest::ReadBytes("JOURNAL.PRT");
  ASSERT_EQ(text.rfind("EARLIER REPORT\r\n" + PageHeader() + "03/10/87 ", 0), 0u);
  // 16 bytes of earlier text, one page header, then two entry lines and a closing row of 81 bytes
  // each. An overwritten file or an extra page would change the sum.
  EXPECT_EQ(text.size(), 16 + PageHeader().size() + 3 * 81u);
}

TEST_F(JournalReportTest, EntryThatDoesNotFitStartsANewPage) {
  // 14 entries of two lines fill a page to 50 lines (8 for the header); the fifteenth has
  // 10 lines and 2 comments: 10 + 2 + 50 + 5 = 67.
  {
    Book b;
    const int cash = b.Account("CASH", "CA", "Cash");
    const int sale = b.Account("SALE", "RV", "Sales");
    for (int i = 1; i <= 14; ++i) b.Entry(870300 + i, {{cash, 'D', "1"}, {sale, 'C', "1"}});
    std::vector<rtest::Line> ten;
    for (int i = 0; i < 5; ++i) ten.push_back({cash, 'D', "2"});
    for (int i = 0; i < 5; ++i) ten.push_back({sale, 'C', "2"});
    b.Entry(870320, ten, {"FIRST", "SECOND"});
  }
  struct Case {
    std::string lines;
    int pages;
  };
  // With 66 lines by default the needed 67 don't fit and a second page starts; with 67 they just
  // fit.
  const Case cases[] = {{"\r", 2}, {"67\r", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    // The report appends to an existing file, so the first case's output would otherwise be
    // counted in the second.
    std::filesystem::remove("JOURNAL.PRT");
    RunJournal(c.lines);
    const std::string text = rtest::ReadBytes("JOURNAL.PRT");
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t end = text.find("\r\n", at);
      ASSERT_NE(end, std::string::npos);
      lines.push_back(text.substr(at, end - at));
      at = end + 2;
    }
    // Nine pieces per page header, 14 entries of two lines and a closing row, then 10 lines, 2
    // comments and a closing row for the big entry.
    ASSERT_EQ(lines.size(), 9u * c.pages + 14 * 3 + 13);
    EXPECT_EQ(lines[0], "\f");
    // The big entry follows the fourteenth entry's closing row, or a new page header.
    const std::size_t big = 9 + 14 * 3;
    if (c.pages == 2) {
      EXPECT_EQ(lines[big], "\f");
      EXPECT_EQ(lines[big + 8], Rule);
      EXPECT_EQ(lines[big + 9].substr(0, 9), "03/20/87 ");
    } else {
      EXPECT_EQ(lines[big].substr(0, 9), "03/20/87 ");
    }
  }
}

TEST_F(JournalReportTest, OnlyThePeriodIsPrinted) {
  {
    Book b;
    const int cash = b.Account("CASH", "CA", "Cash");
    const int sale = b.Account("SALE", "RV", "Sales");
    // One entry lies a day before the period, one on its first day, one on its last and one a day
    // after: both limits belong to the period.
    b.Entry(870228, {{cash, 'D', "1"}, {sale, 'C', "1"}});
    b.Entry(870301, {{cash, 'D', "2"}, {sale, 'C', "2"}});
    b.Entry(870331, {{cash, 'D', "3"}, {sale, 'C', "3"}});
    b.Entry(870401, {{cash, 'D', "4"}, {sale, 'C', "4"}});
  }
  ProgramRun run;
  run.con.Type(" J\r\r" + Title + "\r03/01/87\rZ\r03/31/87\r\rn\rn\r");
  run.Go();
  const std::string text = rtest::ReadBytes("JOURNAL.PRT");
  EXPECT_EQ(text.find("02/28/87"), std::string::npos);
  EXPECT_EQ(text.find("04/01/87"), std::string::npos);
  EXPECT_NE(text.find("03/01/87 "), std::string::npos);
  EXPECT_NE(text.find("03/31/87 "), std::string::npos);
  // One header is enough, as both printed entries fall in March; each takes two lines and a
  // closing row.
  EXPECT_EQ(text.size(), PageHeader().size() + 2 * 3 * 81u);
}

}  // namespace
