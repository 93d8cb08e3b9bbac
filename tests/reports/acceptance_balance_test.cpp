// BALANCE.PRT as printed: part headings, sections with and without titles, contra rows, the
// totals, net income carried into retained earnings for the print only, and page starts.
#include "acceptance_support.h"

namespace {

using accept::Cols;
using accept::N12;
using accept::Pad;
using rtest::Book;

// Builds the expected lines of BALANCE.PRT from small row helpers and compares them with what a
// whole run prints. The rows share one grid: bars at columns 48, 63 and 78, with gross and contra
// amounts starting at 50 and the amounts that are added up at 65. Each test first writes a book
// inside a block, so that the Book is gone before RunAll, then collects the lines in print order
// and hands them to ExpectFile. The helpers differ in how many lines they give, and the page-turn
// tests depend on those counts.
const std::string Assets = "  " + std::string(34, '*') + " ASSETS " + std::string(34, '*');
const std::string Liabilities =
    "  " + std::string(26, '*') + " LIABILITIES AND EQUITY " + std::string(26, '*');

std::string TitleRow(const std::string& title) {
  return Cols({{1, "  " + title}, {48, "|"}, {63, "|"}, {78, "|"}});
}

std::vector<std::string> Header(const std::string& page, const std::string& part,
                                const std::string& sectionTitle) {
  // Nine lines, or ten with a section title. The first page passes an empty page text and gets a
  // blank line in place of the number, so the height does not change.
  std::vector<std::string> h = {"\f",
                                "",
                                "",
                                page.empty() ? "" : Cols({{65, "PAGE " + page}}),
                                "    " + accept::TitleText("BOOKS"),
                                std::string(26, ' ') + "BALANCE SHEET AS OF 01/31/87",
                                "",
                                part,
                                ""};
  if (!sectionTitle.empty()) h.push_back(TitleRow(sectionTitle));
  return h;
}

std::string Plain(int indent, const std::string& description, const std::string& value) {
  return Cols({{1, std::string(indent, ' ') + Pad(description, 30)}, {48, "|"}, {63, "| "},
               {65, N12(value)}, {77, " |"}});
}

std::vector<std::string> WithContra(int indent, const std::string& description,
                                    const std::string& value, const std::string& contra,
                                    const std::string& contraValue, const std::string& net) {
  const std::string in(indent, ' ');
  // The gross and contra amounts stand in the inner column and only the net reaches the outer one:
  // 10000.00 less 3000.00 gives 7000.00 on the second line. The rule below closes the inner
  // column.
  return {Cols({{1, in + Pad(description, 30)}, {48, "| "}, {50, N12(value)}, {62, " |"},
                {78, "|"}}),
          Cols({{1, in + "Less:" + Pad(contra, 30)}, {48, "| "}, {50, N12(contraValue)},
                {62, " | "}, {65, N12(net)}, {77, " |"}}),
          Cols({{48, "| ------------ |"}, {78, "|"}})};
}

std::vector<std::string> SectionTotal(const std::string& title, const std::string& total) {
  // Three lines: a rule under the amounts, the total and a row of bars alone.
  return {Cols({{48, "|"}, {63, "| ------------ |"}}),
          Cols({{1, "      TOTAL " + title}, {48, "|"}, {63, "| "}, {65, N12(total)}, {78, "|"}}),
          Cols({{48, "|"}, {63, "|"}, {78, "|"}})};
}

std::vector<std::string> GrandTotal(const std::string& title, const std::string& total) {
  // Two lines only; what follows differs, so the caller adds the double rule or the row of bars.
  return {Cols({{48, "|"}, {63, "| ------------ |"}}),
          Cols({{1, "        " + title}, {48, "|"}, {63, "| "}, {65, N12(total)}, {77, " |"}})};
}

void Append(std::vector<std::string>& to, const std::vector<std::string>& more) {
  to.insert(to.end(), more.begin(), more.end());
}

class AcceptanceBalance : public rtest::InTempDir {};

TEST_F(AcceptanceBalance, EquipmentLessDepreciationAndRetainedEarnings) {
  {
    Book b;
    // Records 1 and 2 are taken already, so numbering starts at 3. A contra account and its asset
    // name each other by record in the last argument, 5 with 7 and 11 with 12, partly before the
    // other is added; a new account in between would break the links.
    const int capi = b.Account("CAPI", "OE", "Capital");                       // 3
    const int cash = b.Account("CASH", "CA", "Cash");                          // 4
    const int depr = b.Account("DEPR", "CN", "Accumulated depreciation", ' ', 0, 7);  // 5
    const int depx = b.Account("DEPX", "EX", "Depreciation");                  // 6
    const int eqpt = b.Account("EQPT", "NA", "Equipment", ' ', 0, 5);          // 7
    const int loan = b.Account("LOAN", "CL", "Bank loan");                     // 8
    const int mort = b.Account("MORT", "NL", "Mortgage");                      // 9
    const int sale = b.Account("SALE", "RV", "Sales");                         // 10
    const int bond = b.Account("BOND", "NA", "Bonds", ' ', 0, 12);             // 11
    const int bdis = b.Account("BDIS", "CN", "Bond discount", ' ', 0, 11);     // 12
    // The numbers are written by hand above; the last one being 12 shows that the order still fits
    // them.
    ASSERT_EQ(bdis, 12);
    b.Entry(870102, {{cash, 'D', "20000"}, {capi, 'C', "20000"}});
    b.Entry(870103, {{eqpt, 'D', "10000"}, {cash, 'C', "10000"}});
    b.Entry(870104, {{depx, 'D', "3000"}, {depr, 'C', "3000"}});
    b.Entry(870105, {{cash, 'D', "500"}, {loan, 'C', "500"}});
    b.Entry(870106, {{cash, 'D', "4000"}, {mort, 'C', "4000"}});
    b.Entry(870107, {{cash, 'D', "5000"}, {sale, 'C', "5000"}});
    // Record 2 is retained earnings. This credit of 1000 is all that is posted to it, so the next
    // period's file holds -1000 although the sheet prints 3000.00.
    b.Entry(870108, {{cash, 'D', "1000"}, {2, 'C', "1000"}});
    // A contra balance of 0.0005 leaves its account (zero too) out altogether.
    b.Entry(870109, {{bdis, 'D', "0.0005"}, {cash, 'C', "0.0005"}});
    (void)bond;
  }
  // Income statement not chosen: revenues 5000 and expenses 3000 are summed for the sheet.
  accept::RunAll({.menu = "B\r\r"});

  std::vector<std::string> want = Header("", Assets, "CURRENT ASSETS ");
  want.push_back(Plain(4, "Cash", "20500.00"));  // 20500 less 0.0005, rounded
  Append(want, SectionTotal("CURRENT ASSETS ", "20500.00"));
  // Non-current accounts have no title or section total, and are indented by 2, not 4. Bonds is
  // missing because of its contra balance.
  Append(want, WithContra(2, "Equipment", "10000.00", "Accumulated depreciation", "3000.00",
                          "7000.00"));
  // 20500 + 7000, which the other side must reach too: 500 + 4000 + 20000 + 3000.
  Append(want, GrandTotal("TOTAL ASSETS", "27500.00"));
  want.push_back(Cols({{48, "|"}, {63, "| ============ |"}}));
  want.push_back("");
  want.push_back(Liabilities);
  want.push_back("");
  want.push_back(TitleRow("CURRENT LIABILITIES"));
  want.push_back(Plain(4, "Bank loan", "500.00"));
  Append(want, SectionTotal("CURRENT LIABILITIES", "500.00"));
  want.push_back(Plain(2, "Mortgage", "4000.00"));
  Append(want, GrandTotal("TOTAL LIABILITIES", "4500.00"));
  want.push_back(Cols({{48, "|"}, {63, "|"}, {78, "|"}}));
  want.push_back(TitleRow("EQUITY"));
  want.push_back(Plain(4, "Capital", "20000.00"));
  // 1000 posted plus the net income, 5000 - 3000 = 2000.
  want.push_back(Plain(4, "Retained earnings", "3000.00"));
  Append(want, SectionTotal("EQUITY", "23000.00"));
  Append(want, GrandTotal("TOTAL LIABILITIES AND EQUITY", "27500.00"));
  want.push_back(Cols({{48, "|"}, {63, "| ============ |"}}));
  accept::ExpectFile("BALANCE.PRT", want);

  // The sheet adds the net income for the print only: the next period starts from the books.
  EXPECT_DOUBLE_EQ(accept::StartingValue("BG020187.DAT", 2), -1000);
  EXPECT_DOUBLE_EQ(accept::StartingValue("BG020187.DAT", 1), 870101);
}

// 36 current assets at 50 lines a page: the 36th starts page 2, which repeats the part heading
// and the section's title row.
TEST_F(AcceptanceBalance, AFullPageRepeatsThePartHeadingAndTitleRow) {
  {
    Book b;
    std::vector<int> records;
    for (int k = 1; k <= 36; ++k) {
      const std::string code = (k < 10 ? "A00" : "A0") + std::to_string(k);
      records.push_back(b.Account(code, "CA", "Asset " + std::to_string(k)));
    }
    const int capi = b.Account("CAPI", "OE", "Capital");
    // Entries take 14 assets at a time, here 14, 14 and 8, each with one credit to Capital for
    // their sum so that the entry balances. Capital thus ends at 36.
    for (std::size_t from = 0; from < records.size(); from += 14) {
      std::vector<rtest::Line> lines;
      int sum = 0;
      for (std::size_t k = from; k < records.size() && k < from + 14; ++k) {
        lines.push_back({records[k], 'D', "1"});
        ++sum;
      }
      lines.push_back({capi, 'C', std::to_string(sum)});
      b.Entry(870110, lines);
    }
  }
  accept::RunAll({.menu = "B\r\r", .lines = "50", .start = "N"});

  std::vector<std::string> want = Header("", Assets, "CURRENT ASSETS ");
  // Ten heading lines and 35 assets make 45 lines before the turn, and no subtotal is printed at
  // the break.
  for (int k = 1; k <= 35; ++k) want.push_back(Plain(4, "Asset " + std::to_string(k), "1.00"));
  Append(want, Header(" 2 ", Assets, "CURRENT ASSETS "));
  want.push_back(Plain(4, "Asset 36", "1.00"));
  Append(want, SectionTotal("CURRENT ASSETS ", "36.00"));
  Append(want, GrandTotal("TOTAL ASSETS", "36.00"));
  want.push_back(Cols({{48, "|"}, {63, "| ============ |"}}));
  want.push_back("");
  want.push_back(Liabilities);
  want.push_back("");
  want.push_back(TitleRow("CURRENT LIABILITIES"));
  // A section without accounts still prints its title and a total of 0.00.
  Append(want, SectionTotal("CURRENT LIABILITIES", "0.00"));
  Append(want, GrandTotal("TOTAL LIABILITIES", "0.00"));
  want.push_back(Cols({{48, "|"}, {63, "|"}, {78, "|"}}));
  want.push_back(TitleRow("EQUITY"));
  want.push_back(Plain(4, "Capital", "36.00"));
  Append(want, SectionTotal("EQUITY", "36.00"));
  Append(want, GrandTotal("TOTAL LIABILITIES AND EQUITY", "36.00"));
  want.push_back(Cols({{48, "|"}, {63, "| ============ |"}}));
  accept::ExpectFile("BALANCE.PRT", want);
}

}  // namespace

namespace {

// With 50 lines a page, the number of current assets decides where the sheet turns the page:
// before the non-current assets, the liabilities, the non-current liabilities or the equity.
// Each new page repeats the part heading and the section's title row.
TEST_F(AcceptanceBalance, PageTurnsBeforeEachLaterSection) {
  enum Turn { AtNonCurrentAssets, AtLiabilities, AtNonCurrentLiabilities, AtEquity };
  // The pairs 16/17, 21/22 and 25/26 sit on either side of a change. Lines printed before the
  // turn, for the smallest count of each kind: 26 assets 10 + 26 + 3 = 39; 22 assets 10 + 22 + 3 +
  // 4 = 39; 17 assets 10 + 17 + 3 + 4 + 3 + 3 = 40; 13 assets 10 + 13 + 3 + 4 + 3 + 3 + 3 = 39.
  const std::pair<int, Turn> cases[] = {
      {13, AtEquity}, {16, AtEquity}, {17, AtNonCurrentLiabilities}, {21, AtNonCurrentLiabilities},
      {22, AtLiabilities}, {25, AtLiabilities}, {26, AtNonCurrentAssets}};
  for (const auto& [assets, turn] : cases) {
    SCOPED_TRACE(assets);
    // All rounds share one directory, so the last round's books and print are removed first. In
    // the first round there is nothing to remove, which std::filesystem::remove reports as false
    // and not as an error.
    for (const char* f : {"BALANCE.PRT", "ACCOUNTS.DAT", "JOURNAL.DAT"}) std::filesystem::remove(f);
    {
      Book b;
      std::vector<int> records;
      for (int k = 1; k <= assets; ++k) {
        records.push_back(b.Account((k < 10 ? "A00" : "A0") + std::to_string(k), "CA",
                                    "Asset " + std::to_string(k)));
      }
      const int capi = b.Account("CAPI", "OE", "Capital");
      for (std::size_t from = 0; from < records.size(); from += 14) {
        std::vector<rtest::Line> lines;
        int sum = 0;
        for (std::size_t k = from; k < records.size() && k < from + 14; ++k, ++sum) {
          lines.push_back({records[k], 'D', "1"});
        }
        lines.push_back({capi, 'C', std::to_string(sum)});
        b.Entry(870110, lines);
      }
    }
    accept::RunAll({.menu = "B\r\r", .lines = "50", .start = "N"});

    const std::string n = std::to_string(assets) + ".00";
    std::vector<std::string> want = Header("", Assets, "CURRENT ASSETS ");
    for (int k = 1; k <= assets; ++k) want.push_back(Plain(4, "Asset " + std::to_string(k), "1.00"));
    Append(want, SectionTotal("CURRENT ASSETS ", n));
    // Nothing in this part is left but the total, and non-current accounts have no title, so the
    // header goes without one.
    if (turn == AtNonCurrentAssets) Append(want, Header(" 2 ", Assets, ""));
    Append(want, GrandTotal("TOTAL ASSETS", n));
    want.push_back(Cols({{48, "|"}, {63, "| ============ |"}}));
    want.push_back("");
    if (turn == AtLiabilities) {
      Append(want, Header(" 2 ", Liabilities, "CURRENT LIABILITIES"));
    } else {
      // Without a turn the heading follows on the same page; with one, Header supplies these three
      // lines itself.
      Append(want, {Liabilities, "", TitleRow("CURRENT LIABILITIES")});
    }
    Append(want, SectionTotal("CURRENT LIABILITIES", "0.00"));
    if (turn == AtNonCurrentLiabilities) Append(want, Header(" 2 ", Liabilities, ""));
    Append(want, GrandTotal("TOTAL LIABILITIES", "0.00"));
    want.push_back(Cols({{48, "|"}, {63, "|"}, {78, "|"}}));
    if (turn == AtEquity) {
      Append(want, Header(" 2 ", Liabilities, "EQUITY"));
    } else {
      want.push_back(TitleRow("EQUITY"));
    }
    want.push_back(Plain(4, "Capital", n));
    Append(want, SectionTotal("EQUITY", n));
    Append(want, GrandTotal("TOTAL LIABILITIES AND EQUITY", n));
    want.push_back(Cols({{48, "|"}, {63, "| ============ |"}}));
    accept::ExpectFile("BALANCE.PRT", want);
  }
}

}  // namespace
