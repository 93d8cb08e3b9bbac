// korvat2 --run: one production run from the answers of the command line, without a terminal.
// The answers are checked as the report menu and the parameter screen check what is typed into
// them (the field's characters and width included), with the screens' texts; every message goes
// to standard error. The run is the same production run as after the dialog, so it writes the
// same bytes as an interactive run with the same answers.
#include "reports/run_without_dialog.h"

#include <signal.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>

#include "console/kit.h"
#include "reports/parameter_checks.h"
#include "shared/mbf.h"

namespace reports {

namespace {

volatile std::sig_atomic_t stopSignal = 0;

extern "C" void AskToStop(int signal) { stopSignal = signal; }

// Ctrl-C at the terminal, a kill or a hang-up end the run as Ctrl-C on the screen does: at the
// next keyboard check, with the print files as before the run.
void CatchStopSignals() {
  struct sigaction action {};
  action.sa_handler = AskToStop;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}

// The screen of a run without the dialog: drawn nowhere. The keyboard check of production sees
// Ctrl-C once the program has been asked to stop; nothing else asks for a key.
class NoTerminal : public console::Backend {
 public:
  void Present(const console::Screen&) override {}
  console::Key WaitKey(const console::Screen&) override {
    return console::CharKey(console::keys::CtrlC);
  }
  bool PollKey(const console::Screen&, console::Key& key) override {
    if (stopSignal == 0) return false;
    key = console::CharKey(console::keys::CtrlC);
    return true;
  }
};

void Say(const std::string& text) { std::fprintf(stderr, "korvat2: %s\n", text.c_str()); }

std::string TrimmedRight(const std::string& text) {
  const std::string::size_type end = text.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

// An answer refused: the option, the answer as given and what is wrong with it.
struct Refused {
  std::string text;
};

// The refusal goes to standard error: every byte of it printable, so that no answer can send
// sequences to the terminal.
[[noreturn]] void Refuse(const char* option, const std::string& answer, const std::string& why) {
  std::string shown = std::string(option) + " \"" + answer + "\": " + TrimmedRight(why);
  for (char& c : shown) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 32 || u > 126) c = '?';
  }
  throw Refused{shown};
}

// A character as a refusal names it: itself in quotes, or its code when it cannot be shown.
std::string Named(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u >= 32 && u <= 126 ? "\"" + std::string(1, c) + "\"" : "the character of code " + std::to_string(u);
}

// The answer as its field holds it once typed: only characters the field takes, no more of
// them than it holds, blanks after.
std::string AsTyped(const char* option, const std::string& answer, const console::CharClass& chars,
                    std::size_t width) {
  if (answer.size() > width)
    Refuse(option, answer, "the field holds " + std::to_string(width) + " characters");
  for (char c : answer) {
    if (!console::Accepts(chars, static_cast<unsigned char>(c)))
      Refuse(option, answer, "the field does not take " + Named(c));
  }
  std::string text = answer;
  text.resize(width, ' ');
  return text;
}

// The reports as the menu picks them: J, B, I, L each its own, A all four.
ReportSelection Selection(const std::string& letters) {
  ReportSelection s;
  for (char c : letters) {
    switch (c) {
      case 'A': case 'a': s.journal = s.balance = s.income = s.ledger = true; break;
      case 'J': case 'j': s.journal = true; break;
      case 'B': case 'b': s.balance = true; break;
      case 'I': case 'i': s.income = true; break;
      case 'L': case 'l': s.ledger = true; break;
      default: Refuse("--reports", letters, "the menu takes J, B, I, L and A");
    }
  }
  if (!(s.journal || s.balance || s.income || s.ledger))
    Refuse("--reports", letters, "no report chosen");
  s.all = s.journal && s.balance && s.income && s.ledger;
  return s;
}

// The parameter screen's questions, answered from the command line in their order.
void Answer(Korvat2State& state, const RunAnswers& a) {
  state.selection = Selection(a.reports);
  ReportParameters& p = state.params;
  p = ReportParameters{};
  p.reportTitle = AsTyped("--title", a.title, console::TextChars, 70);

  p.beginText = AsTyped("--begin", a.begin, console::DateChars, 8);
  BeginDateFound found;
  if (const std::string why = CheckBeginDate(state, p.beginText, found); !why.empty())
    Refuse("--begin", a.begin, why);
  p.firstPeriodEntry = found.firstPeriodEntry;
  if (found.startingValues.present) {
    p.startingValuesSource = 'Y';
    p.startingValuesDate = found.startingValues.date;
  } else if (a.fromZero) {
    p.startingValuesSource = 'Z';
  } else {
    Refuse("--begin", a.begin,
           TrimmedRight(MissingStartingValuesText(found.startingValuesName)) +
               " (--from-zero starts every account at zero)");
  }
  p.beginValue = found.value;

  p.endText = AsTyped("--end", a.end, console::DateChars, 8);
  if (const std::string why = CheckEndDate(state, p.endText, p.endValue); !why.empty())
    Refuse("--end", a.end, why);

  const std::string lines = a.lines ? AsTyped("--lines", *a.lines, console::DigitChars, 3) : "66 ";
  if (const std::string why = CheckLinesPerPage(lines, p.linesPerPage); !why.empty())
    Refuse("--lines", a.lines.value_or(""), why);

  // Not given, the answer is left blank.
  const std::string close = AsTyped("--close", a.close.value_or(""), YesNoChars, 1);
  p.closeAccounts = YesNoAnswer(close[0], 'N');
  const std::string start = AsTyped("--start", a.start.value_or(""), YesNoChars, 1);
  p.createStartingValues = YesNoAnswer(start[0], 'Y');
}

}  // namespace

int RunWithoutDialog(const RunAnswers& answers, const RunSetup& setup) {
  CatchStopSignals();
  NoTerminal terminal;
  console::Screen screen(terminal);
  Korvat2State state;
  state.keyboard = setup.keyboard;
  for (const std::string& line : setup.undone) Say(line);
  const bool progress = isatty(STDERR_FILENO) == 1;
  try {
    if (const std::optional<std::string> line = RepairInterruptedRun()) Say(*line);
    std::string refusal = OpenBooks(state);
    if (refusal.empty()) refusal = MenuRefusal(state);
    if (!refusal.empty()) {
      Say(refusal);
      CloseRunFiles(state);
      return 1;
    }
    Answer(state, answers);
    if (progress) Say("PRODUCTION OF FINANCIAL REPORTS IN PROGRESS");
    ProductionRun(screen, state);
    if (progress) Say("FINANCIAL REPORTS COMPLETED");
    if (state.params.createStartingValues == 'Y' && NextStartingValuesName(state.params).empty())
      Say("NO STARTING VALUES FILE WRITTEN - NO DAY FOLLOWS " + state.params.endText);
    CloseRunFiles(state);
    return 0;
  } catch (const Refused& refused) {
    Say(refused.text);
    CloseRunFiles(state);
    return 2;
  } catch (const console::ProgramEnd&) {
    try {
      EndRunEarly(state, true);
      Say("broken off: the print files are as they were before the run");
    } catch (const shared::FileError& error) {
      Say(error.what());
    }
    CloseRunFiles(state);
    return 128 + (stopSignal != 0 ? stopSignal : SIGINT);
  } catch (const BooksDamaged& damaged) {
    for (const std::string& problem : damaged.problems) Say(problem);
  } catch (const shared::FileError& error) {
    Say(error.what());
  } catch (const shared::MbfRangeError& error) {
    Say(error.what());
  }
  try {
    EndRunEarly(state, false);
  } catch (const shared::FileError&) {
    // The first error is the one to tell; what is left is undone at the next start.
  }
  CloseRunFiles(state);
  return 1;
}

}  // namespace reports
