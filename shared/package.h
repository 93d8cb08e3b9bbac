// What the package shows alike in both programs: its version and the notice screen's texts.
#pragma once

#include <string>
#include <string_view>

namespace shared {

inline constexpr const char* PackageVersion = "1.20";

// The notice screen's title, "KORVATEL - Version 1.20".
inline std::string NoticeTitle() { return std::string("KORVATEL - Version ") + PackageVersion; }

// The notice screen's text, one line a row inside the frame.
inline constexpr std::string_view NoticeLines[] = {
    "KORVATEL is a double-entry bookkeeping package for one person.",
    "",
    "KORVAT1 keeps the books: journal entries that debit and credit accounts,",
    "and the chart of accounts with its groups and contra accounts.",
    "",
    "KORVAT2 prints the journal, the income statement, the balance sheet and",
    "the general ledger for a period, closes the period and writes the",
    "starting values of the next one.",
    "",
    "Both programs keep their files in the books' directory (the one named",
    "when the program is started, else the current directory):",
    "ACCOUNTS.DAT and JOURNAL.DAT hold the books; the reports and listings",
    "are added to the .PRT files there.",
    "Every choice is a letter confirmed with Enter.",
    "Esc goes back one screen; Ctrl-C ends the program at once.",
};

}  // namespace shared
