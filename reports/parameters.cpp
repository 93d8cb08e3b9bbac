// The parameter screen: title, period, starting values, page length, closing, next period.
#include <cmath>
#include <optional>

#include "console/choice.h"
#include "console/field_editor.h"
#include "console/kit.h"
#include "reports/korvat2.h"
#include "reports/parameter_checks.h"
#include "reports/screen_rows.h"
#include "shared/mbf.h"
#include "shared/numbers.h"

namespace reports {

namespace {

// The navigation mode of every question.
constexpr console::NavigationMode FieldMode = console::NavigationMode::FormOther;

// Where a question leads: asked again, on to the next question, back to the one before, or
// back to the report menu.
enum class Step { Again, Next, Back, Escape };

Step StepOf(console::ExitCode exitCode) {
  if (exitCode == console::ExitEscape) return Step::Escape;
  if (exitCode == console::ExitPrevious || exitCode == console::ExitUp) return Step::Back;
  return Step::Next;
}

// Clears the prompt row, prints the prompt and the field's value in reverse video, and edits
// the field from its first column.
Step Ask(console::Screen& screen, const std::string& prompt, std::string& buffer,
         const console::CharClass& chars, bool clearMessage = true) {
  console::ClearRow(screen, ReportPromptRow);
  screen.Print(prompt);
  const console::ExitCode exitCode = console::EditFieldAt(screen, ReportPromptRow, screen.Col(),
                                                          buffer, FieldMode, chars);
  if (clearMessage) console::ClearRow(screen, console::MessageRow);
  return StepOf(exitCode);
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

enum class StartChoice { Change, Zero, Escape };

// The starting-values file of the begin date is missing: change the date or start at zero.
StartChoice AskMissingStartingValues(console::Screen& screen, const std::string& fileName) {
  console::ShowMessage(screen, MissingStartingValuesText(fileName));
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

Step BeginDateChecks(console::Screen& screen, Korvat2State& state) {
  ReportParameters& p = state.params;
  BeginDateFound found;
  const std::string message = CheckBeginDate(state, p.beginText, found);
  if (!message.empty()) {
    console::ShowMessage(screen, message);
    return Step::Again;
  }
  p.firstPeriodEntry = found.firstPeriodEntry;
  if (!found.startingValues.present) {
    switch (AskMissingStartingValues(screen, found.startingValuesName)) {
      case StartChoice::Escape: return Step::Escape;
      case StartChoice::Change: return Step::Again;
      case StartChoice::Zero: p.startingValuesSource = 'Z'; break;
    }
  } else {
    p.startingValuesSource = 'Y';
    p.startingValuesDate = found.startingValues.date;
  }
  p.beginValue = found.value;
  ShowSummary(screen, 1, "FROM ", p.beginText);
  return Step::Next;
}

Step EndDateChecks(console::Screen& screen, Korvat2State& state) {
  ReportParameters& p = state.params;
  const std::string message = CheckEndDate(state, p.endText, p.endValue);
  if (!message.empty()) {
    console::ShowMessage(screen, message);
    return Step::Again;
  }
  ShowSummary(screen, 15, "TO ", p.endText);
  return Step::Next;
}

// The questions of the screen, in the order they are asked.
enum class Question {
  Title,
  BeginDate,
  EndDate,
  LinesPerPage,
  CloseAccounts,
  CreateStartingValues,
  Done,
};

Question Following(Question question) {
  return static_cast<Question>(static_cast<int>(question) + 1);
}
Question Preceding(Question question) {
  return static_cast<Question>(static_cast<int>(question) - 1);
}

// The answers as they stand in their fields between visits of the same question.
struct AnswerTexts {
  std::string linesPerPage = "66 ";
  std::string closeAccounts = "N";
  std::string createStartingValues = "Y";
};

Step AskTitle(console::Screen& screen, ReportParameters& p) {
  const Step step = Ask(screen, "TITLE : ", p.reportTitle, console::TextChars, false);
  if (step == Step::Back) return Step::Again;  // the first question is simply asked again
  if (step == Step::Next) {
    screen.SetColor(console::ColorPair::Reverse);
    screen.PrintAt(ReportTitleRow, 5, p.reportTitle);
    screen.SetColor(console::ColorPair::Normal);
  }
  return step;
}

Step AskBeginDate(console::Screen& screen, Korvat2State& state) {
  const Step step = Ask(screen, "BEGIN DATE : ", state.params.beginText, console::DateChars);
  return step == Step::Next ? BeginDateChecks(screen, state) : step;
}

Step AskEndDate(console::Screen& screen, Korvat2State& state) {
  const Step step = Ask(screen, "END DATE : ", state.params.endText, console::DateChars);
  return step == Step::Next ? EndDateChecks(screen, state) : step;
}

// The page length is checked before a move back, too.
Step AskLinesPerPage(console::Screen& screen, ReportParameters& p, std::string& text) {
  const Step step = Ask(screen, "LINE PER PAGE : ", text, console::DigitChars);
  if (step == Step::Escape) return step;
  int lines = 0;
  const std::string message = CheckLinesPerPage(text, lines);
  if (!message.empty()) {
    console::ShowMessage(screen, message);
    return Step::Again;
  }
  p.linesPerPage = lines;
  if (step == Step::Next) {
    ShowSummary(screen, 30, "LINES ", " " + std::to_string(lines));
    // A normal blank after the number covers the last digit of a longer value shown
    // before the question was asked again (100, then 66).
    screen.Print(" ");
  }
  return step;
}

// A Y/N question: what a blank answer means, and where the answer shows on the summary row.
struct YesNoQuestion {
  const char* prompt;
  char blankMeans;
  int summaryCol;
  const char* summaryLabel;
};

constexpr YesNoQuestion CloseQuestion{"CLOSE EXPENSE AND REVENUE ACCOUNTS [Y/N]: ", 'N', 50,
                                      "CLOSE "};
constexpr YesNoQuestion StartQuestion{
    "CREATE FILE WITH STARTING VALUES FOR NEXT PERIOD [Y/N]: ", 'Y', 60, "START "};

Step AskYesNo(console::Screen& screen, const YesNoQuestion& question, std::string& text,
              char& answer) {
  const Step step = Ask(screen, question.prompt, text, YesNoChars);
  if (step != Step::Next) return step;
  answer = YesNoAnswer(text[0], question.blankMeans);
  text = std::string(1, answer);
  ShowSummary(screen, question.summaryCol, question.summaryLabel, text);
  return step;
}

Step AskQuestion(console::Screen& screen, Korvat2State& state, Question question,
                 AnswerTexts& texts) {
  ReportParameters& p = state.params;
  switch (question) {
    case Question::Title: return AskTitle(screen, p);
    case Question::BeginDate: return AskBeginDate(screen, state);
    case Question::EndDate: return AskEndDate(screen, state);
    case Question::LinesPerPage: return AskLinesPerPage(screen, p, texts.linesPerPage);
    case Question::CloseAccounts:
      return AskYesNo(screen, CloseQuestion, texts.closeAccounts, p.closeAccounts);
    case Question::CreateStartingValues:
      return AskYesNo(screen, StartQuestion, texts.createStartingValues,
                      p.createStartingValues);
    case Question::Done: break;
  }
  return Step::Next;
}

}  // namespace

bool ParameterScreen(console::Screen& screen, Korvat2State& state) {
  state.params = ReportParameters{};
  AnswerTexts texts;

  screen.SetColor(console::ColorPair::Normal);
  screen.Clear();
  ShowTitleLine(screen);
  ShowReportMenuLine(screen, state.selection);

  Question question = Question::Title;
  while (question != Question::Done) {
    switch (AskQuestion(screen, state, question, texts)) {
      case Step::Escape: return false;
      case Step::Back: question = Preceding(question); break;
      case Step::Next: question = Following(question); break;
      case Step::Again: break;
    }
  }
  console::ClearRow(screen, ReportPromptRow);
  return true;
}

}  // namespace reports
