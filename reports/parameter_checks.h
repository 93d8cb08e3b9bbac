// The checks of the report menu's and the parameter screen's answers, shared by the screens and
// the run without the dialog (korvat2 --run): each gives the text the screen shows, empty when
// the answer passes.
#pragma once

#include <string>

#include "console/field_editor.h"
#include "reports/korvat2.h"

namespace reports {

// The refusal text of the report menu (only the retained-earnings account, or an empty
// journal); empty when reports can be produced.
std::string MenuRefusal(Korvat2State& state);

// The characters the one-letter answers take.
extern const console::CharClass YesNoChars;

// The begin date as typed (8 characters): a real date, an entry on or after it, and a
// starting-values file that can be used or is missing.
struct BeginDateFound {
  shared::DateValue value = 0;
  int firstPeriodEntry = 0;
  std::string startingValuesName;
  StartingValuesFile startingValues;  // .present false: missing (the screen asks C or Z)
};
std::string CheckBeginDate(Korvat2State& state, const std::string& text, BeginDateFound& found);
// The message when the begin date's starting-values file is missing.
std::string MissingStartingValuesText(const std::string& fileName);

// The end date as typed, for the begin date and first entry of state.params.
std::string CheckEndDate(Korvat2State& state, const std::string& text, shared::DateValue& end);

// The lines per page as typed (3 characters): 50 to 999.
std::string CheckLinesPerPage(const std::string& text, int& lines);

// The answer to a Y/N question as typed: "Y" or "N", or what a blank means.
char YesNoAnswer(char typed, char blankMeans);

}  // namespace reports
