// The rows of korvat1's screens. The message line is the console kit's MessageRow.
#pragma once

namespace books {

constexpr int TitleRow = 1;           // the title line with the main-menu bar
constexpr int MenuRow = 2;            // the sub-menu bar
constexpr int DateRow = 5;            // the date of the entry form and of the entry display
constexpr int FirstLineRow = 6;       // line 1 of the entry form; line n is on row n + 5
constexpr int FirstCommentRow = 21;   // comment 1; comment k is on row k + 20
constexpr int ParkRow = 24;           // where the cursor waits while a finished entry is checked
constexpr int AccountHeadingRow = 5;  // the column headings of the account form
constexpr int AccountFormRow = 6;     // the input row of the account form
constexpr int ListMenuRow = 5;        // the option prompt of the account listing

}  // namespace books
