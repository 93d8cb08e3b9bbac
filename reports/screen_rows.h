// The rows of korvat2's screens. The message line is the console kit's MessageRow.
#pragma once

namespace reports {

constexpr int TitleRow = 1;          // the title line
constexpr int MenuRow = 2;           // the report menu line
constexpr int ReportTitleRow = 5;    // the report title on the parameter screen
constexpr int ReportSummaryRow = 7;  // the answers given so far on the parameter screen
constexpr int ReportPromptRow = 9;   // the current question (and row 10 for a two-line one)

}  // namespace reports
