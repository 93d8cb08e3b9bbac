// korvat-import: which texts become books, and the line and reason for those that cannot.
// Books are built in memory; what they hold is shown as korvat-export writes it.
#include <gtest/gtest.h>

#include <string>

#include "tools/export.h"
#include "tools/import.h"

namespace {

// Helper for the tests that accept a text: it imports the text and returns the resulting books as
// a plain-text journal export. The output has that form whatever `format` says, so an import from
// CSV and one from a journal can be compared as strings. A refused text throws tools::ImportError
// out of here, which fails the calling test; the table of refusals at the end calls
// BuildBooksFromText itself for that reason.
std::string Imported(const std::string& text, tools::ImportFormat format) {
  tools::BuiltBooks books;
  tools::BuildBooksFromText(text, format, books);
  // The 2000 is fixed, so the expected texts of the tests below use dates from 2000 on. Where two
  // results of this function are compared with each other, as for the small exports dated 1985,
  // both sides get the same value and the comparison does not depend on it.
  return tools::ExportJournalText(tools::ReadExportBooks(books.accounts, books.journal), 2000);
}

// Codes as account names, types from kind: and type: tags, a line's number and side, an
// amount left out, entries out of date order (those of one date keep the text's order), the
// deletion policy.
TEST(ImportText, JournalOfCodesBecomesBooks) {
  // Each account and line here is written in another way the importer has to even out. SALE has no
  // description line, so its name must serve as one; `kind: rv` and the posting to `cash` are in
  // lower case; RENT gives only a type. RETE is not declared at all and must still appear in the
  // result. In the last entry both amounts are zero, so no sign can tell debit from credit and
  // only the side: tag makes RENT the credit.
  const std::string journal =
      "; deletion policy: 2\n"
      "account CASH  ; kind: CA\n"
      "    ; Cash on hand\n"
      "account SALE  ; kind: rv\n"
      "account RENT  ; type: X\n"
      "    ; Rent of the shop\n"
      "\n"
      "2024-03-01 Sale of goods\n"
      "    CASH          100.00  ; number: 7\n"
      "    SALE\n"
      "\n"
      "2024-02-15 Rent\n"
      "    ; paid late\n"
      "    RENT           50\n"
      "    cash          -50\n"
      "\n"
      "2024-03-01 Second of the day  ; same date\n"
      "    RENT            0  ; side: CREDIT\n"
      "    CASH            0\n";
  // Record numbers follow the order of the text, while the listing follows codes and dates. CASH,
  // SALE and RENT get records 3, 4 and 5, after RETE at 2. An entry takes one record for its
  // header, one for each line and two for each comment line: the first sale fills 1 + 2 + 2 = 5
  // records from 2, so Rent begins at 7; with two comments it fills 7, so the last entry begins at
  // 14. Rent is still printed first because its date is the earliest.
  EXPECT_EQ(Imported(journal, tools::ImportFormat::Hledger),
            "; KORVATEL books: ACCOUNTS.DAT and JOURNAL.DAT\n"
            "; deletion policy: 2 (deletions are prevented)\n"
            "\n"
            "; Chart of accounts\n"
            "\n"
            "account CASH\n"
            "    ; Cash on hand\n"
            "    ; kind: CA, type: A, record: 3\n"
            "\n"
            "account RENT\n"
            "    ; Rent of the shop\n"
            "    ; kind: EX, type: X, record: 5\n"
            "\n"
            "account RETE\n"
            "    ; Retained earnings\n"
            "    ; kind: OE, type: E, record: 2\n"
            "\n"
            "account SALE\n"
            "    ; SALE\n"
            "    ; kind: RV, type: R, record: 4\n"
            "\n"
            "; Journal entries\n"
            "\n"
            "2024/02/15 (7) Rent\n"
            "    ; paid late\n"
            "    RENT           50.00\n"
            "    CASH          -50.00\n"
            "\n"
            "2024/03/01 (2) Sale of goods\n"
            "    CASH          100.00  ; number: 7\n"
            "    SALE         -100.00\n"
            "\n"
            "2024/03/01 (14) Second of the day\n"
            "    ; same date\n"
            "    CASH            0.00\n"
            "    RENT            0.00  ; side: CREDIT\n");
}

// Names mapped to codes, types from the top-level names, a group and a contra pair named by
// name, a member declared before its group, one commodity written before or after the number,
// dates with "/" and ".", RETE declared with a description of its own.
TEST(ImportText, JournalOfNamesBecomesBooks) {
  // The references here point forward on purpose: GIRO names its group, and SALE its contra
  // account, before either is declared, so links can be resolved only once the whole chart is
  // known. The members: and contra: tags are claims checked against the chart, not sources of
  // links: `members: 1` holds because GIRO alone joins BNKS. There is no deletion policy line, and
  // the result must then show policy 1.
  const std::string journal =
      "commodity EUR 1000.00\n"
      "account assets:cash          ; code: CASH\n"
      "account assets:bank:giro     ; code: GIRO, group: assets:banks\n"
      "account assets:banks         ; code: BNKS, members: 1\n"
      "account income:sales         ; code: SALE, contra: returns\n"
      "account returns              ; code: rtrn, kind: CN, reference: income:sales\n"
      "    ; Sales returns\n"
      "account equity:retained      ; code: RETE\n"
      "    ; Profit kept\n"
      "account expenses:fees        ; code: FEES, type: Expense\n"
      "\n"
      "2023/12/31 Opening\n"
      "    assets:bank:giro      EUR 1000.00\n"
      "    equity:retained\n"
      "\n"
      "2023.12.31 Sale, returned in part\n"
      "    assets:cash           12.50 EUR\n"
      "    returns                2.5 EUR\n"
      "    income:sales         -15 EUR\n";
  // Declared accounts take records from 3 in the order of the text, CASH 3 to FEES 8, but RETE
  // keeps record 2 although it is declared after five others. An account without a description
  // line gets its full name as description, so `assets:bank:giro` survives there while entries
  // show GIRO. The commodity EUR is gone, amounts are filled up to two decimals (2.5 becomes
  // 2.50), and the amount left out for RETE becomes -1000.00. RTRN is of kind CN but prints type
  // R, like the SALE account it refers to.
  EXPECT_EQ(Imported(journal, tools::ImportFormat::Hledger),
            "; KORVATEL books: ACCOUNTS.DAT and JOURNAL.DAT\n"
            "; deletion policy: 1 (entries may be deleted)\n"
            "\n"
            "; Chart of accounts\n"
            "\n"
            "account BNKS\n"
            "    ; assets:banks\n"
            "    ; kind: CA, type: A, record: 5, members: 1\n"
            "\n"
            "account CASH\n"
            "    ; assets:cash\n"
            "    ; kind: CA, type: A, record: 3\n"
            "\n"
            "account FEES\n"
            "    ; expenses:fees\n"
            "    ; kind: EX, type: X, record: 8\n"
            "\n"
            "account GIRO\n"
            "    ; assets:bank:giro\n"
            "    ; kind: CA, type: A, record: 4, group: BNKS\n"
            "\n"
            "account RETE\n"
            "    ; Profit kept\n"
            "    ; kind: OE, type: E, record: 2\n"
            "\n"
            "account RTRN\n"
            "    ; Sales returns\n"
            "    ; kind: CN, type: R, record: 7, reference: SALE\n"
            "\n"
            "account SALE\n"
            "    ; income:sales\n"
            "    ; kind: RV, type: R, record: 6, contra: RTRN\n"
            "\n"
            "; Journal entries\n"
            "\n"
            "2023/12/31 (2) Opening\n"
            "    GIRO         1000.00\n"
            "    RETE        -1000.00\n"
            "\n"
            "2023/12/31 (7) Sale, returned in part\n"
            "    CASH           12.50\n"
            "    RTRN            2.50\n"
            "    SALE          -15.00\n");
}

// The export of new books gives them back; a text that gives no account and no entry at all
// is refused (see the table below).
TEST(ImportText, TheExportOfNewBooksGivesThemBack) {
  // The smallest chart there can be: only RETE at record 2, and no entry. The text has to be an
  // export, with its heading line and policy line, because a record: tag in a journal written by
  // hand is refused (the case "record by hand" below).
  const std::string empty =
      "; KORVATEL books: ACCOUNTS.DAT and JOURNAL.DAT\n"
      "; deletion policy: 1 (entries may be deleted)\n"
      "\n"
      "; Chart of accounts\n"
      "\n"
      "account RETE\n"
      "    ; Retained earnings\n"
      "    ; kind: OE, type: E, record: 2\n"
      "\n"
      "; Journal entries\n";
  // The input is also the expected output, so the text above has to match the exporter byte for
  // byte, down to the blank lines and the missing blank line at the end. A change in the
  // exporter's wording has to be made here too.
  EXPECT_EQ(Imported(empty, tools::ImportFormat::Hledger), empty);
}

// Years 0000 to 0099 are one century like any other.
TEST(ImportText, AYearOfTheFirstCenturyIsADate) {
  // This test looks at the entry count and not at an exported text, since Imported passes a fixed
  // 2000 to the exporter. A date that is refused would throw before the count is reached.
  tools::BuiltBooks books;
  tools::BuildBooksFromText("account CASH  ; kind: CA\naccount SALE  ; kind: RV\n"
                            "0000-01-01 Sale\n    CASH  1\n    SALE  -1\n",
                            tools::ImportFormat::Hledger, books);
  EXPECT_EQ(books.entryCount, 1);
}

// An export small enough to change line by line: accounts CASH 3 and RETE 2, entries 2 and 5
// of one date.
const std::string SmallExport =
    "; KORVATEL books: ACCOUNTS.DAT and JOURNAL.DAT\n"  // 1
    "; deletion policy: 1 (entries may be deleted)\n"   // 2
    "\n"
    "account CASH\n"  // 4
    "    ; Cash\n"
    "    ; kind: CA, type: A, record: 3\n"  // 6
    "\n"
    "account RETE\n"  // 8
    "    ; Retained earnings\n"
    "    ; kind: OE, type: E, record: 2\n"  // 10
    "\n"
    "1985/01/15 (2)\n"  // 12
    "    CASH            1.00\n"
    "    RETE           -1.00\n"
    "\n"
    "1985/01/15 (5)\n"  // 16
    "    CASH            2.00\n"
    "    RETE           -2.00\n";

// The same books as SmallExport, in the other format. Accounts stand in record order here, not in
// code order, and amounts carry no sign because the side column tells debit from credit. The
// #account rows share the ten columns of the entry rows; their sixth field names the group, as the
// case "csv member of no group" shows by putting RETE there. The row numbers at the right are
// those the CSV cases below expect, so a row added or removed here shifts them.
const std::string SmallCsv =
    "date,entry,side,account,description,amount,number,comment1,comment2,comment3\r\n"  // 1
    "#deletion policy,1\r\n"
    "#account,2,RETE,OE,Retained earnings,,\r\n"
    "#account,3,CASH,CA,Cash,,\r\n"  // 4
    "1985-01-15,2,DEBIT,CASH,Cash,1.00,,,,\r\n"
    "1985-01-15,2,CREDIT,RETE,Retained earnings,1.00,,,,\r\n"  // 6
    "1985-01-15,5,DEBIT,CASH,Cash,2.00,,,,\r\n"
    "1985-01-15,5,CREDIT,RETE,Retained earnings,2.00,,,,\r\n";  // 8

// Makes a faulty text out of a good one by changing the first occurrence of `from` only, so `from`
// has to be long enough to hit the intended place: "2,CREDIT" first occurs in row 6 of SmallCsv.
// An empty `to` deletes. To swap two strings, go through a third one, as the case with "(#)" does:
// changing (2) to (5) directly would leave two (5), and the next call would turn the first of them
// back into (2).
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const std::string::size_type at = text.find(from);
  // Without this check, a small export edited later could leave a case working on an unchanged
  // text, and its failure would point at the importer instead of at the search string.
  EXPECT_NE(at, std::string::npos) << from;
  // The failed expectation above does not end the function, so the missing string has to be
  // handled here as well: std::string::replace throws std::out_of_range when given npos as its
  // position.
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// The base of the cases for exports in the table below: since both texts are accepted unchanged, a
// refusal there comes from the one thing a case alters. Comparing the two results with each other
// also shows that both formats lead to the same accounts, record numbers and entries.
TEST(ImportText, TheSmallExportsAreAccepted) {
  EXPECT_EQ(Imported(SmallExport, tools::ImportFormat::Hledger),
            Imported(SmallCsv, tools::ImportFormat::Csv));
}

// Two accounts CASH and SALE for the hand-written cases, then the case's lines from line 3.
const std::string Chart = "account CASH  ; kind: CA\naccount SALE  ; kind: RV\n";

std::string Entry(const std::string& head, const std::string& cash = "1",
                  const std::string& sale = "-1") {
  return head + "\n    CASH  " + cash + "\n    SALE  " + sale + "\n";
}

TEST(ImportText, WhatTheBooksCannotHoldIsRefusedWithItsLine) {
  std::string sixteen = "2024-01-01 Many\n";
  for (int i = 0; i < 15; ++i) sixteen += "    CASH  1\n";
  // The amount balances the fifteen debits of 1, so that the number of lines is all that is wrong
  // with this entry.
  sixteen += "    SALE  -15\n";
  const struct {
    std::string name;
    tools::ImportFormat format;
    std::string text;
    int line;
    std::string reason;  // a part of the message
  } cases[] = {
      // The form of a plain-text journal.
      {"status mark", tools::ImportFormat::Hledger, Chart + Entry("2024-01-01 * Sale"), 3,
       "a status mark (* or !): the books keep none"},
      {"code", tools::ImportFormat::Hledger, Chart + Entry("2024-01-01 (12) Sale"), 3,
       "a transaction code (12): the books keep none"},
      {"second date", tools::ImportFormat::Hledger, Chart + Entry("2024-01-01=2024-01-05 Sale"), 3,
       "a second date"},
      {"price", tools::ImportFormat::Hledger, Chart + Entry("2024-01-01 Sale", "1 @ $2"), 4,
       "a price, a cost, a lot or a balance assertion"},
      {"balance assertion", tools::ImportFormat::Hledger, Chart + Entry("2024-01-01 Sale", "1 = 5"),
       4, "a balance assertion"},
      {"virtual posting", tools::ImportFormat::Hledger,
       Chart + "2024-01-01 Sale\n    (CASH)  1\n    SALE  -1\n", 4, "a virtual posting"},
      {"comment on a posting", tools::ImportFormat::Hledger,
       Chart + Entry("2024-01-01 Sale", "1  ; paid in cash"), 4,
       "the books keep only its number: and side: tags"},
      {"two commodities", tools::ImportFormat::Hledger,
       Chart + Entry("2024-01-01 Sale", "$1", "-1 EUR"), 5,
       "a second commodity, \"EUR\" (line 4 has \"$\")"},
      {"no commodity beside one", tools::ImportFormat::Hledger,
       Chart + Entry("2024-01-01 Sale", "$1", "-1"), 5, "a second commodity, none"},
      {"three decimals", tools::ImportFormat::Hledger, Chart + Entry("2024-01-01 Sale", "1.005"), 4,
       "the amount 1.005 has more than two decimals"},
      {"digit group mark", tools::ImportFormat::Hledger,
       Chart + Entry("2024-01-01 Sale", "1,000.00", "-1000"), 4, "a digit group mark"},
      {"too large", tools::ImportFormat::Hledger,
       Chart + Entry("2024-01-01 Sale", "10000000", "-10000000"), 4, "above 9999999.99"},
      {"not an amount", tools::ImportFormat::Hledger, Chart + Entry("2024-01-01 Sale", "1.2.3"), 4,
       "is not an amount"},
      {"not balanced", tools::ImportFormat::Hledger, Chart + Entry("2024-01-01 Sale", "1", "-2"), 3,
       "the debits 1.00 and the credits 2.00 are not equal"},
      {"two amounts left out", tools::ImportFormat::Hledger,
       Chart + "2024-01-01 Sale\n    CASH\n    SALE\n", 5, "a second line without an amount"},
      {"one line", tools::ImportFormat::Hledger, Chart + "2024-01-01 Sale\n    CASH  0\n", 3,
       "an entry has at least two lines"},
      {"sixteen lines", tools::ImportFormat::Hledger, Chart + sixteen, 19,
       "a sixteenth line: an entry holds at most 15"},
      {"four comment lines", tools::ImportFormat::Hledger,
       Chart + Entry("2024-01-01 One ; two\n    ; three\n    ; four"), 5,
       "a fourth comment line: an entry holds at most 3"},
      {"long comment", tools::ImportFormat::Hledger,
       Chart + Entry("2024-01-01 A comment of thirty-one characters"), 3,
       "is longer than 30 characters"},
      {"quote in a comment", tools::ImportFormat::Hledger, Chart + Entry("2024-01-01 \"Sale\""), 3,
       "holds a character the form does not take (\")"},
      {"bad side", tools::ImportFormat::Hledger,
       Chart + Entry("2024-01-01 Sale", "1  ; side: LEFT"), 4, "the side is DEBIT or CREDIT"},
      {"long number", tools::ImportFormat::Hledger,
       Chart + Entry("2024-01-01 Sale", "1  ; number: 12345"), 4, "a number of up to 4 digits"},
      {"no date", tools::ImportFormat::Hledger, Chart + Entry("24-01-01 Sale"), 3,
       "\"24-01-01\" is not a date of the form YYYY-MM-DD"},
      {"no calendar date", tools::ImportFormat::Hledger, Chart + Entry("2024-02-30 Sale"), 3,
       "2024-02-30 is not a calendar date"},
      {"two centuries", tools::ImportFormat::Hledger,
       Chart + Entry("1999-12-31 Old") + Entry("2000-01-01 New"), 6,
       "the year 2000 lies in another century than the first date (line 3)"},
      {"other directive", tools::ImportFormat::Hledger, "include other.journal\n", 1,
       "\"include\" begins no transaction, account declaration or comment"},
      {"indented line alone", tools::ImportFormat::Hledger, "    ; a note\n", 1,
       "an indented line outside a transaction or an account declaration"},
      {"deleted entry by hand", tools::ImportFormat::Hledger,
       "; deleted entry (2) 2024/01/01, debits: 1, credits: 1, comments: 0\n", 1,
       "a deleted entry is rebuilt only from an export"},
      {"policy 3", tools::ImportFormat::Hledger, "; deletion policy: 3\n", 1,
       "the deletion policy is 0, 1 or 2"},
      {"nothing at all", tools::ImportFormat::Hledger, "", 0,
       "the text holds no accounts and no entries"},
      {"lines ended by CR alone", tools::ImportFormat::Hledger,
       "; KORVATEL books\r\raccount CASH  ; kind: CA\r", 0,
       "the text holds no accounts and no entries"},
      // The chart, by the account form's rules.
      {"account not declared", tools::ImportFormat::Hledger,
       Chart + "2024-01-01 Rent\n    RENT  1\n    CASH  -1\n", 4, "account RENT is not declared"},
      {"longer name that begins like a code", tools::ImportFormat::Hledger,
       Chart + "2024-01-01 Sale\n    CASHBOX  1\n    SALE  -1\n", 4,
       "account CASHBOX is not declared"},
      {"name that is no code", tools::ImportFormat::Hledger, "account assets:cash\n", 1,
       "is not a code of up to 4 letters and digits: give its code in a code: tag"},
      {"bad code", tools::ImportFormat::Hledger, "account cash  ; code: CA-SH, kind: CA\n", 1,
       "the code \"CA-SH\" is not 1 to 4 letters and digits"},
      {"no type", tools::ImportFormat::Hledger, "account CASH\n", 1, "has no type"},
      {"bad kind", tools::ImportFormat::Hledger, "account CASH  ; kind: ZZ\n", 1,
       "the kind \"ZZ\" is none of CA NA CL NL OE RV EX CN"},
      {"bad type", tools::ImportFormat::Hledger, "account CASH  ; type: V\n", 1,
       "the type \"V\" is none of A, L, E, R, X and C"},
      {"one code twice", tools::ImportFormat::Hledger, Chart + "account cash  ; kind: CA\n", 3,
       "the code CASH is also the code of CASH (line 1)"},
      {"declared twice", tools::ImportFormat::Hledger, Chart + "account SALE  ; kind: RV\n", 3,
       "account SALE is declared twice"},
      {"two descriptions", tools::ImportFormat::Hledger,
       "account CASH  ; kind: CA\n    ; Cash\n    ; Money\n", 3, "a second description"},
      {"long description", tools::ImportFormat::Hledger,
       "account CASH  ; kind: CA\n    ; A description of 31 characters.\n", 1,
       "is longer than 30 characters"},
      {"long name as description", tools::ImportFormat::Hledger,
       "account assets:current:cash:in the till  ; code: CASH\n", 1,
       "longer than the 30 characters of a description"},
      {"declaration of more", tools::ImportFormat::Hledger, "account CASH\n    alias money\n", 2,
       "an account declaration holds only comment lines"},
      {"member of another type", tools::ImportFormat::Hledger,
       "account EXPS  ; kind: EX, members: 1\naccount CASH  ; kind: CA, group: EXPS\n", 2,
       "account EXPS is of type EX, which does not match CA"},
      {"member of no group", tools::ImportFormat::Hledger,
       Chart + "account FEES  ; kind: RV, group: SALE\n", 3, "account SALE is not a group account"},
      {"group in a group", tools::ImportFormat::Hledger,
       "account EXPS  ; kind: EX, members: 0, group: EXPS\n", 1,
       "a group account cannot be a member of another group"},
      {"member count", tools::ImportFormat::Hledger, "account EXPS  ; kind: EX, members: 2\n", 1,
       "the group account EXPS has 0 members, not 2"},
      {"contra without reference", tools::ImportFormat::Hledger, "account ALLW  ; kind: CN\n", 1,
       "account ALLW of type CN names no reference"},
      {"reference of another type", tools::ImportFormat::Hledger,
       Chart + "account FEES  ; kind: RV, reference: SALE\n", 3,
       "a reference is given only to an account of type CN"},
      {"two contra accounts", tools::ImportFormat::Hledger,
       Chart +
           "account ALL1  ; kind: CN, reference: SALE\naccount ALL2  ; kind: CN, reference: SALE\n",
       4, "account ALL1 is the contra account of SALE already: only one is allowed"},
      {"reference to a member", tools::ImportFormat::Hledger,
       "account EXPS  ; kind: EX, members: 1\naccount RENT  ; kind: EX, group: EXPS\n"
       "account ALLW  ; kind: CN, reference: RENT\n",
       3, "account RENT is a member of a group: it cannot be a reference account"},
      {"wrong contra tag", tools::ImportFormat::Hledger,
       Chart + "account FEES  ; kind: RV, contra: SALE\n", 3, "account SALE does not reduce FEES"},
      {"retained earnings of another type", tools::ImportFormat::Hledger,
       "account RETE  ; kind: CA\n", 1, "record 2 is the retained-earnings account"},
      {"record by hand", tools::ImportFormat::Hledger, "account CASH  ; kind: CA, record: 3\n", 1,
       "record numbers are taken only from an export"},
      {"group account in an entry", tools::ImportFormat::Hledger,
       "account EXPS  ; kind: EX, members: 0\naccount CASH  ; kind: CA\n"
       "2024-01-01 Rent\n    EXPS  1\n    CASH  -1\n",
       4, "account EXPS is a group account: entries name its members"},
      // An export: its records must be those of books korvat1 makes.
      {"account without record", tools::ImportFormat::Hledger,
       Replaced(SmallExport, "type: A, record: 3", "type: A"), 4, "has no record: tag"},
      {"record gap", tools::ImportFormat::Hledger, Replaced(SmallExport, "record: 3", "record: 4"),
       4, "no account has record 3: the accounts are records 2 to the last one, without gaps"},
      {"record twice", tools::ImportFormat::Hledger,
       Replaced(SmallExport, "record: 3", "record: 2"), 8, "record 2 is given to CASH as well"},
      {"tags missing", tools::ImportFormat::Hledger, Replaced(SmallExport, "    ; Cash\n", ""), 4,
       "a description line and a line of tags"},
      {"export without policy", tools::ImportFormat::Hledger,
       Replaced(SmallExport, "; deletion policy: 1 (entries may be deleted)\n", ""), 0,
       "the deletion policy line is missing"},
      {"chart out of code order", tools::ImportFormat::Hledger,
       Replaced(SmallExport, "account CASH", "account ZZZZ"), 8,
       "account RETE is listed after ZZZZ: the code chain of an export is in code order"},
      {"entry without record", tools::ImportFormat::Hledger,
       Replaced(SmallExport, "1985/01/15 (5)", "1985/01/15"), 16,
       "a transaction of an export has its header record as its code"},
      {"entries apart", tools::ImportFormat::Hledger, Replaced(SmallExport, "(5)", "(6)"), 16,
       "entry (6) should begin at record 5: the entries lie one after the other from record 2"},
      {"same date, records in another order", tools::ImportFormat::Hledger,
       Replaced(Replaced(Replaced(SmallExport, "(2)", "(#)"), "(5)", "(2)"), "(#)", "(5)"), 16,
       "entry (2) comes after entry (5) of the same date but lies before it in the journal"},
      {"dates out of order", tools::ImportFormat::Hledger,
       Replaced(SmallExport, "1985/01/15 (5)", "1985/01/14 (5)"), 16,
       "the entry comes after an entry of a later date (line 12)"},
      {"deleted entry without a date", tools::ImportFormat::Hledger,
       SmallExport + "; deleted entry (8), debits: 1, credits: 1, comments: 0\n", 19,
       "the deleted entry (8) has no date"},
      {"deleted entry where deletions are prevented", tools::ImportFormat::Hledger,
       Replaced(SmallExport, "deletion policy: 1 (entries may be deleted)",
                "deletion policy: 2 (deletions are prevented)") +
           "; deleted entry (8) 1985/01/16, debits: 1, credits: 1, comments: 0\n",
       19, "a deleted entry, but the deletion policy (line 2) is 2"},
      {"every entry deleted", tools::ImportFormat::Hledger,
       SmallExport.substr(0, SmallExport.find("1985/01/15 (2)")) +
           "; deleted entry (2) 1985/01/15, debits: 1, credits: 1, comments: 0\n",
       12, "every entry is deleted: korvat1 resets such a journal to an empty one"},
      // The CSV.
      {"csv header", tools::ImportFormat::Csv, "date,entry\r\n", 1,
       "the first row is not korvat-export's header row"},
      {"csv unknown row", tools::ImportFormat::Csv,
       Replaced(SmallCsv, "#deletion policy,1", "#journal,1"), 2,
       "\"#journal\" rows are not rows of korvat-export"},
      {"csv without policy", tools::ImportFormat::Csv,
       Replaced(SmallCsv, "#deletion policy,1\r\n", ""), 0,
       "the \"#deletion policy\" row is missing"},
      {"csv rows apart", tools::ImportFormat::Csv,
       SmallCsv + "1985-01-15,2,DEBIT,CASH,Cash,1.00,,,,\r\n", 9,
       "the rows of entry 2 do not follow each other (it begins on line 5)"},
      {"csv rows disagree", tools::ImportFormat::Csv,
       Replaced(SmallCsv, "1985-01-15,2,CREDIT,RETE,Retained earnings,1.00,,,,",
                "1985-01-15,2,CREDIT,RETE,Retained earnings,1.00,,Note,,"),
       6, "the rows of entry 2 differ in its date or comments"},
      {"csv side", tools::ImportFormat::Csv, Replaced(SmallCsv, "2,CREDIT", "2,CR"), 6,
       "the side is DEBIT or CREDIT"},
      {"csv member of no group", tools::ImportFormat::Csv,
       Replaced(SmallCsv, "#account,3,CASH,CA,Cash,,", "#account,3,CASH,CA,Cash,RETE,"), 4,
       "account RETE is not a group account"},
      {"csv quote", tools::ImportFormat::Csv, SmallCsv + "\"1985-01-15,5\r\n", 9,
       "a quoted field that never ends"},
  };
  // The checks in the loop do not stop at a failure, so one run shows every case that went wrong.
  // There is no SCOPED_TRACE here; a new check has to print c.name itself, or its failure cannot
  // be traced to a case.
  for (const auto& c : cases) {
    try {
      // New books for each case, so that nothing an import left behind before it threw can reach
      // the next one.
      tools::BuiltBooks books;
      tools::BuildBooksFromText(c.text, c.format, books);
      // Reached only when the import returns without throwing. For the cases of this table that is
      // the failure, whatever the books then hold.
      ADD_FAILURE() << c.name << ": accepted";
    } catch (const tools::ImportError& error) {
      // The number is compared exactly, since it is what leads a user to the place in the text.
      // The message is printed along with it, because a wrong line often means that a different
      // rule was reported.
      EXPECT_EQ(error.Line(), c.line) << c.name << ": " << error.what();
      // A part of the message is enough, so the table can quote just the words that tell one
      // reason from another. Keep these parts specific: a short one could also match the message
      // of a different rule, and an empty one would match any message.
      EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos)
          << c.name << ": " << error.what();
    }
  }
}

}  // namespace
