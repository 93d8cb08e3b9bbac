// The parameter screen: title, period, starting values, page length, closing, next period.
#include <cmath>

#include "console/choice.h"
#include "console/field_editor.h"
#include "console/kit.h"
#include "reports/korvat2.h"
#include "reports/screen_rows.h"
#include "shared/mbf.h"
#include "shared/numbers.h"

namespace reports {

namespace {

// The navigation mode of every question.
constexpr console::NavigationMode FieldMode = console::NavigationMode::FormOther;

// The one-letter answers: nothing in the range, only the four letters.
const console::CharClass YesNoChars{'\x01', '\x00', "NYny", ""};

enum class Answer { Accepted, Back, Escape };

Answer AnswerOf(console::ExitCode exitCode) {
  if (exitCode == console::ExitEscape) return Answer::Escape;
  if (exitCode == console::ExitPrevious || exitCode == console::ExitUp) return Answer::Back;
  return Answer::Accepted;
}

// Clears the prompt row, prints the prompt and the field's value in reverse video, and edits
// the field from its first column.
Answer Ask(console::Screen& screen, const std::string& prompt, std::string& buffer,
           const console::CharClass& chars, bool clearMessage = true) {
  console::ClearRow(screen, ReportPromptRow);
  screen.Print(prompt);
  const console::ExitCode exitCode = console::EditFieldAt(screen, ReportPromptRow, screen.Col(),
                                                          buffer, FieldMode, chars);
  if (clearMessage) console::ClearRow(screen, console::MessageRow);
  return AnswerOf(exitCode);
}

void ShowSummary(console::Screen& screen, int col, const std::string& label,
                 const std::string& value) {
  screen.Locate(ReportSummaryRow, col);
  screen.SetColor(console::ColorPair::Normal);
  screen.Print(label);
  screen.SetColor(console::ColorPair::Reverse);
  screen.Print(value);
  screen.SetColor(console::ColorPair::Normal);
}

// The first entry dated on or after the begin date; 0 when the chain ends first.
int FindFirstPeriodEntry(Korvat2State& state, shared::DateValue beginValue) {
  shared::JournalFile& journal = state.journal;
  shared::ChainGuard guard(journal.Name(), journal.File().RecordCount(), "date chain");
  int h = journal.ReadHeader().firstEntry;
  while (h != 0) {
    guard.Step();
    const shared::EntryHeaderRecord entry = ReadCheckedEntryHeader(journal, h);
    if (entry.date + 0.001 > static_cast<double>(beginValue)) return h;
    h = entry.nextEntry;
  }
  return 0;
}

enum class StartChoice { Change, Zero, Escape };

// The starting-values file of the begin date is missing: change the date or start at zero.
StartChoice AskMissingStartingValues(console::Screen& screen, const std::string& fileName) {
  console::ShowMessage(screen, fileName + " REQUIRED FOR STARTING ACCOUNT VALUES ");
  screen.Locate(ReportPromptRow, 30);
  screen.Print("PRESS \"C\" TO CHANGE DATE OR");
  screen.Locate(ReportPromptRow + 1, 30);
  const console::ChoiceResult result =
      console::ShowChoicePrompt(screen, "\"Z\" IF ALL ACCOUNTS START AT ZERO : ", "CZcz");
  if (result.Escaped()) return StartChoice::Escape;
  for (int r : {ReportPromptRow, ReportPromptRow + 1}) {
    screen.Locate(r, 30);
    screen.Print(std::string(49, ' '));
  }
  console::ClearRow(screen, console::MessageRow);
  return result.choice == 'C' ? StartChoice::Change : StartChoice::Zero;
}

enum class Step { Again, Next, Back, Escape };

Step BeginDateChecks(console::Screen& screen, Korvat2State& state) {
  ReportParameters& p = state.params;
  const shared::ParsedDate parsed = shared::ParseDate(p.beginText);
  if (parsed.dateError != 0) {
    console::ShowMessage(screen, "ERROR - INVALID DATE");
    return Step::Again;
  }
  const int first = FindFirstPeriodEntry(state, parsed.value);
  if (first == 0) {
    console::ShowMessage(screen, "ERROR - NO JOURNAL ENTRIES AFTER " + p.beginText);
    return Step::Again;
  }
  p.firstPeriodEntry = first;
  const std::string fileName = StartingValuesFileName(parsed.value);
  const bool present = shared::FileExists(fileName) && shared::FileLength(fileName) > 0;
  if (!present) {
    if (shared::FileExists(fileName)) shared::DeleteFile(fileName);
    switch (AskMissingStartingValues(screen, fileName)) {
      case StartChoice::Escape: return Step::Escape;
      case StartChoice::Change: return Step::Again;
      case StartChoice::Zero: p.startingValuesSource = 'Z'; break;
    }
  } else {
    shared::RecordFile file;
    file.Open(fileName, StartingValueRecordLength, shared::RecordFile::Mode::ReadOnly);
    p.startingValuesSource = 'Y';
    p.startingValuesDate = shared::ToDateValue(shared::GetMbf(file.Read(1).data()));
  }
  p.beginValue = parsed.value;
  ShowSummary(screen, 1, "FROM ", p.beginText);
  return Step::Next;
}

Step EndDateChecks(console::Screen& screen, Korvat2State& state) {
  ReportParameters& p = state.params;
  const shared::ParsedDate parsed = shared::ParseDate(p.endText);
  if (parsed.dateError != 0) {
    console::ShowMessage(screen, "INVALID DATE");
    return Step::Again;
  }
  const double endValue = static_cast<double>(parsed.value);
  if (!(static_cast<double>(p.beginValue) + 0.0001 < endValue)) {
    console::ShowMessage(screen, "END DATE MUST BE AFTER BEGIN DATE");
    return Step::Again;
  }
  const int firstEntry = state.journal.ReadHeader().firstEntry;
  if (!(ReadCheckedEntryHeader(state.journal, firstEntry).date < endValue + 0.001)) {
    console::ShowMessage(screen, "NO JOURNAL ENTRIES BEFORE " + p.endText);
    return Step::Again;
  }
  if (!(endValue + 0.001 > ReadCheckedEntryHeader(state.journal, p.firstPeriodEntry).date)) {
    console::ShowMessage(screen, "NO JOURNAL ENTRIES BETWEEN " + p.beginText + " AND " +
                                     p.endText);
    return Step::Again;
  }
  p.endValue = parsed.value;
  ShowSummary(screen, 15, "TO ", p.endText);
  return Step::Next;
}

}  // namespace

bool ParameterScreen(console::Screen& screen, Korvat2State& state) {
  state.params = ReportParameters{};
  ReportParameters& p = state.params;
  std::string linesText = "66 ";
  std::string closeText = "N";
  std::string startText = "Y";

  screen.SetColor(console::ColorPair::Normal);
  screen.Clear();
  ShowTitleLine(screen);
  ShowReportMenuLine(screen, state.selection);

  int question = 1;
  while (question <= 6) {
    Answer answer = Answer::Accepted;
    Step step = Step::Next;
    switch (question) {
      case 1:
        answer = Ask(screen, "TITLE : ", p.reportTitle, console::TextChars, false);
        if (answer == Answer::Back) {  // the first question is simply asked again
          answer = Answer::Accepted;
          step = Step::Again;
        } else if (answer == Answer::Accepted) {
          screen.SetColor(console::ColorPair::Reverse);
          screen.PrintAt(ReportTitleRow, 5, p.reportTitle);
          screen.SetColor(console::ColorPair::Normal);
        }
        break;
      case 2:
        answer = Ask(screen, "BEGIN DATE : ", p.beginText, console::DateChars);
        if (answer == Answer::Accepted) step = BeginDateChecks(screen, state);
        break;
      case 3:
        answer = Ask(screen, "END DATE : ", p.endText, console::DateChars);
        if (answer == Answer::Accepted) step = EndDateChecks(screen, state);
        break;
      case 4: {
        answer = Ask(screen, "LINE PER PAGE : ", linesText, console::DigitChars);
        if (answer == Answer::Escape) break;
        const int lines = shared::NumberValue(linesText);
        if (lines < 50 || lines > 999) {
          console::ShowMessage(screen, "INVALID NUMBER OF LINES");
          answer = Answer::Accepted;
          step = Step::Again;
          break;
        }
        p.linesPerPage = lines;
        if (answer == Answer::Accepted) {
          ShowSummary(screen, 30, "LINES ", " " + std::to_string(lines));
          // A normal blank after the number covers the last digit of a longer value shown
          // before the question was asked again (100, then 66).
          screen.Print(" ");
        }
        break;
      }
      case 5: {
        answer = Ask(screen, "CLOSE EXPENSE AND REVENUE ACCOUNTS [Y/N]: ", closeText,
                     YesNoChars);
        if (answer != Answer::Accepted) break;
        const char c = closeText[0];
        p.closeAccounts = (c == 'y' || c == 'Y') ? 'Y' : 'N';  // "n" or blank: N
        closeText = std::string(1, p.closeAccounts);
        ShowSummary(screen, 50, "CLOSE ", closeText);
        break;
      }
      case 6: {
        answer = Ask(screen, "CREATE FILE WITH STARTING VALUES FOR NEXT PERIOD [Y/N]: ",
                     startText, YesNoChars);
        if (answer != Answer::Accepted) break;
        const char c = startText[0];
        p.createStartingValues = (c == 'n' || c == 'N') ? 'N' : 'Y';  // "y" or blank: Y
        startText = std::string(1, p.createStartingValues);
        ShowSummary(screen, 60, "START ", startText);
        break;
      }
    }
    if (answer == Answer::Escape || step == Step::Escape) return false;
    if (answer == Answer::Back) {
      --question;
    } else if (step == Step::Next) {
      ++question;
    }
  }
  console::ClearRow(screen, ReportPromptRow);
  return true;
}

}  // namespace reports
