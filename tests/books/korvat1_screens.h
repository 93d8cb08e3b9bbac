// What korvat1's screen tests share: the texts of its screens as a user sees them, the keys
// that fill its forms, and readers of the chains of the data files in the current directory,
// straight from their bytes.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "console/screen.h"
#include "console/test_console.h"
#include "support/book.h"
#include "support/case_names.h"
#include "support/file_bytes.h"
#include "support/keys.h"
#include "support/korvat1_run.h"
#include "support/screen_rows.h"
#include "support/temp_dir.h"
#include "support/temp_dir_fixture.h"

namespace books_test {

using console::ColorPair;
using console::ExtKey;
using console::Screen;
using console::Snapshot;
using console::TestConsole;
using support::Colored;
using support::FileBytes;
using support::Pad;
using support::StillWaiting;
using support::TypeKeys;
namespace keys = console::keys;

// The main menu's title line with nothing chosen yet.
inline const std::string MainPrompt =
    "KORVAT1 v1.20        MAIN MENU-JOURNAL ENTRIES (J)    UPDATE ACCOUNTS (U): ";
inline const std::string JournalMenuPrompt = "  INSERT (I)    MODIFY (M): ";
inline const std::string AccountsMenuPrompt = "  ADD (A)    MODIFY (M)    LIST (L): ";
inline const std::string RecurrencePrompt =
    "INSERT (I)    MONTHLY (M)    WEEKLY (W)    REVERSE (R): ";
// The heading of the account form and of the account listings.
inline const std::string AccountHeading =
    " CODE  TYPE  DESCRIPTION                     GROUP  REFERENCE ";

// ---- The journal entry form ----

// A line row of the entry form as shown: labels and the four texts in their boxes.
inline std::string LineRow(const std::string& account, const std::string& side,
                           const std::string& amount, const std::string& number) {
  return "ACCOUNT: " + Pad(account, 4) + "   DEBIT OR CREDIT: " + Pad(side, 1) + "   $: " +
         Pad(amount, 11) + "   #: " + Pad(number, 4);
}

// A line row is laid out with its boxes in reverse video and its labels normal.
inline bool LineRowColours(const Screen& s, int row) {
  return Colored(s, row, 1, 9, ColorPair::Normal) && Colored(s, row, 10, 13, ColorPair::Reverse) &&
         Colored(s, row, 14, 33, ColorPair::Normal) && Colored(s, row, 34, 34, ColorPair::Reverse) &&
         Colored(s, row, 35, 40, ColorPair::Normal) && Colored(s, row, 41, 51, ColorPair::Reverse) &&
         Colored(s, row, 52, 57, ColorPair::Normal) && Colored(s, row, 58, 61, ColorPair::Reverse) &&
         Colored(s, row, 62, 80, ColorPair::Normal);
}

// What is typed into one line of the form (support::TypeKeys escapes allowed).
struct TypedLine {
  std::string account, side, amount, number;
};

// From the account field of line 1: each line's four fields, Tab between them and from the
// number field on to the next line; the cursor stays in the number field of the last line.
inline std::string LineKeys(const std::vector<TypedLine>& lines) {
  std::string keys;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) keys += "\t";
    keys += lines[i].account + "\t" + lines[i].side + "\t" + lines[i].amount + "\t" +
            lines[i].number;
  }
  return keys;
}

// A whole entry from the date field: the date, Enter, the lines, then F10 (Finish).
inline std::string EntryKeys(const std::string& date, const std::vector<TypedLine>& lines) {
  return date + "\r" + LineKeys(lines) + "!";
}

// The header records of the live entries of JOURNAL.DAT along the date chain from
// firstEntry (never more steps than the file has records).
inline std::vector<int> ChainEntries() {
  const std::string journal = FileBytes("JOURNAL.DAT");
  std::vector<int> heads;
  if (journal.size() < 18) return heads;
  const std::size_t records = journal.size() / 18;
  int r = support::WordAt(journal, 4);
  while (r >= 2 && static_cast<std::size_t>(r) <= records && heads.size() < records) {
    const std::size_t at = static_cast<std::size_t>(r - 1) * 18;
    if (support::MbfValue(journal, at + 6) == 0) break;  // the empty-journal marker
    heads.push_back(r);
    r = support::WordAt(journal, at + 16);
  }
  return heads;
}

// The date stored in an entry header, as MM/DD/YY.
inline std::string EntryDate(int head) {
  const std::string journal = FileBytes("JOURNAL.DAT");
  const int value =
      static_cast<int>(support::MbfValue(journal, static_cast<std::size_t>(head - 1) * 18 + 6));
  char text[16];
  std::snprintf(text, sizeof text, "%02d/%02d/%02d", value / 100 % 100, value % 100,
                value / 10000);
  return text;
}

// The dates of the live entries in date-chain order, as MM/DD/YY.
inline std::vector<std::string> ChainDates() {
  std::vector<std::string> dates;
  for (int head : ChainEntries()) dates.push_back(EntryDate(head));
  return dates;
}

// ---- The account form and the listings ----

// A row of the account form, or a listing line: code, type, description, group and reference
// at columns 2, 9, 14, 46 and 53 (56 characters).
inline std::string FormRow(const std::string& code, const std::string& type,
                           const std::string& description, const std::string& group = "",
                           const std::string& reference = "") {
  return " " + Pad(code, 4) + "   " + Pad(type, 2) + "   " + Pad(description, 30) + "  " +
         Pad(group, 4) + "   " + Pad(reference, 4);
}

// The five fields of the account form, with Tab after each: the Tab of the reference field
// validates.
inline std::string AccountKeys(const std::string& code, const std::string& type,
                               const std::string& description, const std::string& group = "",
                               const std::string& reference = "") {
  return code + "\t" + type + "\t" + description + "\t" + group + "\t" + reference + "\t";
}

// The keys from the start of korvat1 to the accounts menu: the notice, U on the main menu.
inline const std::string ToAccountsMenu = " U\r";

// An account record of ACCOUNTS.DAT as its bytes hold it.
struct StoredAccount {
  std::string code, type, description;
  char groupMark = ' ';
  int groupLink = 0, referenceLink = 0, nextByCode = 0;
};

inline StoredAccount AccountAt(int record) {
  const std::string r = support::Record(FileBytes("ACCOUNTS.DAT"), record, 46);
  if (r.size() < 46) return {};
  return {r.substr(0, 4),          r.substr(4, 2),          r.substr(6, 30), r[36],
          support::WordAt(r, 37), support::WordAt(r, 39), support::WordAt(r, 41)};
}

// lastRecord and firstByCode of the accounts header.
inline int LastAccountRecord() { return support::WordAt(FileBytes("ACCOUNTS.DAT"), 0); }
inline int FirstByCode() { return support::WordAt(FileBytes("ACCOUNTS.DAT"), 2); }

// The codes along the code chain (never more steps than the file has records).
inline std::vector<std::string> ChainCodes() {
  std::vector<std::string> codes;
  const int last = LastAccountRecord();
  for (int r = FirstByCode(); r >= 2 && r <= last && static_cast<int>(codes.size()) < last;
       r = AccountAt(r).nextByCode)
    codes.push_back(AccountAt(r).code);
  return codes;
}

}  // namespace books_test
