// korvat-genbook --accounts N --entries M [--seed S] [--series P] [DIR]: writes a sound random
// book into DIR, for tests and benchmarks.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "shared/record_file.h"
#include "tools/genbook.h"
#include "tools/tool_common.h"

namespace {

// Fills a directory with a generated book whose size and random choices are set on the command
// line. main passes each option value through ParseNumber with its own range and collects the
// results in one GenbookOptions. Generation starts once all values have passed and both required
// options were seen, and the counts printed at the end come from the result of GenerateBook.
const char* const Usage =
    "Usage: korvat-genbook --accounts N --entries M [--seed S] [--series P] [DIR]\n"
    "Writes a new, sound random book (ACCOUNTS.DAT and JOURNAL.DAT) into DIR\n"
    "(default: the current directory), which must not hold books yet.\n"
    "\n"
    "  --accounts N  accounts in the chart, 1 to 32766 (retained earnings included)\n"
    "  --entries M   live journal entries; fewer when the journal file fills up\n"
    "  --seed S      seed of the random choices (default 1); a seed gives the same book\n"
    "  --series P    about P of every 100 entries begin a monthly or weekly series\n"
    "                (0 to 100, default 0)\n"
    "  --help        show this text\n"
    "  --version     show the version\n"
    "Exit status: 0 written, 2 usage or file error.\n";

int UsageError(const std::string& text) {
  return tools::UsageError("korvat-genbook", Usage, text);
}

// Accepts decimal digits alone, within low to high inclusive, and sets value only on success. The
// digit test comes first because strtoll would also take leading blanks and a sign, so "+5" is
// refused while "007" gives 7. Too many digits for a long long show up only in errno, which is
// therefore cleared before the call.
bool ParseNumber(const std::string& text, long long low, long long high, long long& value) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
  errno = 0;
  char* end = nullptr;
  const long long parsed = std::strtoll(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || parsed < low || parsed > high) return false;
  value = parsed;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  tools::GenbookOptions options;
  tools::ToolArgs args;
  if (int status = tools::ParseToolArgs(argc, argv, "korvat-genbook", Usage,
                                        {"--accounts", "--entries", "--seed", "--series"}, args);
      status >= 0)
    return status;
  options.dir = args.dir;
  bool haveAccounts = false, haveEntries = false;
  // The map is walked in name order, so of several bad values the one for --accounts is reported
  // before the one for --entries, however they were typed.
  for (const auto& [name, value] : args.values) {
    long long number = 0;
    if (name == "--accounts") {
      if (!ParseNumber(value, 1, tools::MaxGeneratedAccounts, number)) {
        return UsageError("--accounts must be a number from 1 to 32766, not " + value);
      }
      options.accounts = static_cast<int>(number);
      haveAccounts = true;
    } else if (name == "--entries") {
      if (!ParseNumber(value, 0, 1000000, number)) {
        return UsageError("--entries must be a number from 0 to 1000000, not " + value);
      }
      options.entries = static_cast<int>(number);
      haveEntries = true;
    } else if (name == "--series") {
      if (!ParseNumber(value, 0, 100, number)) {
        return UsageError("--series must be a number from 0 to 100, not " + value);
      }
      options.seriesPercent = static_cast<int>(number);
    } else {
      // The upper limit is the largest 32-bit unsigned value, so the cast below loses nothing;
      // 4294967296 would wrap to 0.
      if (!ParseNumber(value, 0, 4294967295LL, number)) {
        return UsageError("--seed must be a number from 0 to 4294967295, not " + value);
      }
      options.seed = static_cast<std::uint32_t>(number);
    }
  }
  // Flags are needed because 0 is a valid --entries and could not show that the option was absent.
  if (!haveAccounts || !haveEntries) return UsageError("--accounts and --entries are required");
  try {
    const tools::GenbookResult result = tools::GenerateBook(options);
    // A full journal is no failure: the shortfall is reported and the status stays 0.
    if (result.journalFull) {
      std::fprintf(stderr, "korvat-genbook: JOURNAL.DAT is full: %d of %d entries stored\n",
                   result.entries, options.entries);
    }
    std::printf("ACCOUNTS.DAT: %d accounts, JOURNAL.DAT: %d entries, %d deleted\n",
                result.accounts, result.entries, result.deleted);
    return tools::ExitOk;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "korvat-genbook: %s\n", error.what());
    return tools::ExitUsage;
  }
}
