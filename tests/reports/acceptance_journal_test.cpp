// JOURNAL.PRT as a reader of the printout checks it: the page header, the columns of every
// bar, code, description and amount, comments, page starts by month and by fit, appending.
#include "acceptance_support.h"

namespace {

using accept::Cols;
using accept::N11;
using accept::N4;
using accept::Pad;
using rtest::Book;
using namespace accept::journal;

void Append(std::vector<std::string>& to, const std::vector<std::string>& more) {
  to.insert(to.end(), more.begin(), more.end());
}

class AcceptanceJournal : public rtest::InTempDir {};

TEST_F(AcceptanceJournal, EntriesOfTwoMonthsWithNumbersAndComments) {
  // An existing report must survive in front of the new pages, because the journal is appended to
  // and not overwritten.
  rtest::WriteBytes("JOURNAL.PRT", "EARLIER REPORT\r\n");
  {
    Book b;
    const int cash = b.Account("CASH", "CA", "Cash");
    const int sale = b.Account("SALE", "RV", "Sales");
    const int rent = b.Account("RENT", "EX", "Rent");
    // Stored out of date order: the report follows the dates.
    b.Entry(870201, {{cash, 'D', "50"}, {sale, 'C', "50"}});
    // The optional fourth value of a line is printed in the number column of that line only, so
    // the credit row below it stays blank there.
    b.Entry(870115, {{cash, 'D', "1234.5", "7"}, {sale, 'C', "1234.5"}}, {"January sales"});
    // 299.996 is rounded to 300.00 in print. The empty second comment gives no row at all, and the
    // last one is 30 characters long and must appear uncut.
    b.Entry(870120, {{rent, 'D', "300"}, {cash, 'C', "299.996", "1234"}},
            {"Rent paid", "", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123"});
    b.Entry(870301, {{cash, 'D', "9"}, {sale, 'C', "9"}});  // after the end date
  }
  accept::RunAll({.menu = "J\r\r", .end = "02/28/87", .start = "N"});

  std::vector<std::string> want = {"EARLIER REPORT"};
  Append(want, PageHeader());
  Append(want, {DebitRow("01/15/87", "7", "CASH", "Cash", "1234.50"),
                CreditRow("", "", "SALE", "Sales", "1234.50"), CommentRow("January sales"),
                Ruled(), DebitRow("01/20/87", "", "RENT", "Rent", "300.00"),
                CreditRow("", "1234", "CASH", "Cash", "300.00"), CommentRow("Rent paid"),
                CommentRow("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123"), Ruled()});
  // February starts a page of its own although the January page still has plenty of room.
  Append(want, PageHeader());
  Append(want, {DebitRow("02/01/87", "", "CASH", "Cash", "50.00"),
                CreditRow("", "", "SALE", "Sales", "50.00"), Ruled()});
  accept::ExpectFile("JOURNAL.PRT", want);
}

// Three entries of 13 lines fill a page of 66 lines to 50; the next entry starts a new page
// when its lines and comments + 50 + 5 exceed 66.
TEST_F(AcceptanceJournal, AnEntryThatDoesNotFitStartsANewPage) {
  // The lines field counts the debits and the single credit together; comments are extra rows
  // below them.
  struct Case {
    int lines;
    int comments;
    bool newPage;
  };
  // The cases lie on both sides of the limit: 10 + 2 + 50 + 5 = 67 is too many, while 9 + 2 and 11
  // + 0 both reach exactly 66 and still fit. 12 + 0 gives 67 again, so comments weigh as much as
  // lines.
  const Case cases[] = {{10, 2, true}, {9, 2, false}, {11, 0, false}, {12, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.lines) + " lines, " + std::to_string(c.comments) +
                 " comments");
    // Each case starts from nothing. A report left over would be appended to, and old entries
    // would change how full the page is.
    std::filesystem::remove("JOURNAL.PRT");
    std::filesystem::remove("ACCOUNTS.DAT");
    std::filesystem::remove("JOURNAL.DAT");
    {
      Book b;
      const int cash = b.Account("CASH", "CA", "Cash");
      const int sale = b.Account("SALE", "RV", "Sales");
      for (int day = 5; day <= 7; ++day) {
        // Twelve debits of 1 and a credit of 12 make 13 lines, or 14 with the rule below. Three
        // such entries take 42 lines, which with the header gives the 50.
        std::vector<rtest::Line> lines(12, {cash, 'D', "1"});
        lines.push_back({sale, 'C', "12"});
        b.Entry(870100 + day, lines);
      }
      std::vector<rtest::Line> lines(c.lines - 1, {cash, 'D', "2"});
      // The credit balances the debits of 2 before it: for 10 lines there are 9 debits and a
      // credit of 18.
      lines.push_back({sale, 'C', std::to_string(2 * (c.lines - 1))});
      std::vector<std::string> comments;
      for (int k = 0; k < c.comments; ++k) comments.push_back("Note " + std::to_string(k + 1));
      b.Entry(870108, lines, comments);
    }
    accept::RunAll({.menu = "J\r\r", .start = "N"});

    std::vector<std::string> want = PageHeader();
    for (int day = 5; day <= 7; ++day) {
      want.push_back(DebitRow("01/0" + std::to_string(day) + "/87", "", "CASH", "Cash", "1.00"));
      for (int k = 1; k < 12; ++k) want.push_back(DebitRow("", "", "CASH", "Cash", "1.00"));
      want.push_back(CreditRow("", "", "SALE", "Sales", "12.00"));
      want.push_back(Ruled());
    }
    // This header is the only difference between the cases that fit and those that do not; the
    // rows of the entry are the same either way.
    if (c.newPage) Append(want, PageHeader());
    want.push_back(DebitRow("01/08/87", "", "CASH", "Cash", "2.00"));
    // Starts at 1 because the dated row above is already the first debit.
    for (int k = 1; k < c.lines - 1; ++k) want.push_back(DebitRow("", "", "CASH", "Cash", "2.00"));
    want.push_back(CreditRow("", "", "SALE", "Sales", std::to_string(2 * (c.lines - 1)) + ".00"));
    for (int k = 0; k < c.comments; ++k) want.push_back(CommentRow("Note " + std::to_string(k + 1)));
    want.push_back(Ruled());
    accept::ExpectFile("JOURNAL.PRT", want);
  }
}

TEST_F(AcceptanceJournal, AmountsInTheElevenColumnFormat) {
  {
    Book b;
    const int cash = b.Account("CASH", "CA", "Cash");
    const int sale = b.Account("SALE", "RV", "Sales");
    // 99999999.99 fills all eleven columns, and -12.346 rounds away from zero to -12.35. The entry
    // does not balance, and the report still prints its lines as they are stored.
    b.Entry(870110, {{cash, 'D', "0.5"}, {cash, 'D', "-12.346"}, {cash, 'D', "99999999.99"},
                     {sale, 'C', "0.004"}, {sale, 'C', "7", "9999"}});
  }
  accept::RunAll({.menu = "J\r\r", .start = "N"});
  std::vector<std::string> want = PageHeader();
  // The 0.004 keeps its row and shows as 0.00; the journal does not drop tiny amounts as the
  // income statement does.
  Append(want, {DebitRow("01/10/87", "", "CASH", "Cash", "0.50"),
                DebitRow("", "", "CASH", "Cash", "-12.35"),
                DebitRow("", "", "CASH", "Cash", "99999999.99"),
                CreditRow("", "", "SALE", "Sales", "0.00"),
                CreditRow("", "9999", "SALE", "Sales", "7.00"), Ruled()});
  accept::ExpectFile("JOURNAL.PRT", want);
}

}  // namespace
