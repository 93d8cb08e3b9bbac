// korvat-export [--format hledger|csv] [--century 1900|2000] [DIR]: writes the books of DIR
// to standard output as a plain-text accounting journal or as CSV.
#include <cstdio>
#include <exception>
#include <string>

#include "shared/record_file.h"
#include "tools/export.h"
#include "tools/tool_common.h"

namespace {

const char* const Usage =
    "Usage: korvat-export [--format hledger|csv] [--century 1900|2000] [DIR]\n"
    "Writes the chart of accounts and every journal entry of the books in DIR\n"
    "(default: the current directory) to standard output.\n"
    "\n"
    "  --format hledger  a plain-text accounting journal (the default)\n"
    "  --format csv      CSV, one row per entry line\n"
    "  --century C       1900 (the default) or 2000, added to the two-digit years\n"
    "  --help            show this text\n"
    "  --version         show the version\n"
    "Exit status: 0 written, 1 the books are damaged, 2 usage or file error.\n";

int UsageError(const std::string& text) {
  std::fprintf(stderr, "korvat-export: %s\n%s", text.c_str(), Usage);
  return tools::ExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
  tools::ExportOptions options;
  std::string dir = ".";
  bool haveDir = false;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (optionsEnded || arg.empty() || arg[0] != '-') {
      if (haveDir) return UsageError("only one directory may be given");
      dir = arg;
      haveDir = true;
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    if (arg == "--help") {
      std::fputs(Usage, stdout);
      return tools::ExitOk;
    }
    if (arg == "--version") {
      std::printf("korvat-export %s\n", tools::ToolVersion);
      return tools::ExitOk;
    }
    // --format X and --format=X alike.
    std::string name = arg, value;
    bool inlineValue = false;
    if (auto eq = arg.find('='); eq != std::string::npos) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
      inlineValue = true;
    }
    if (name != "--format" && name != "--century") return UsageError("unknown option " + arg);
    if (!inlineValue) {
      if (i + 1 >= argc) return UsageError(name + " needs a value");
      value = argv[++i];
    }
    if (name == "--format") {
      if (value == "hledger") {
        options.format = tools::ExportFormat::Hledger;
      } else if (value == "csv") {
        options.format = tools::ExportFormat::Csv;
      } else {
        return UsageError("--format must be hledger or csv, not " + value);
      }
    } else {
      if (value == "1900") {
        options.century = 1900;
      } else if (value == "2000") {
        options.century = 2000;
      } else {
        return UsageError("--century must be 1900 or 2000, not " + value);
      }
    }
  }
  if (!tools::IsDirectory(dir)) {
    std::fprintf(stderr, "korvat-export: %s: not a directory\n", dir.c_str());
    return tools::ExitUsage;
  }
  std::string text;
  try {
    text = tools::ExportBooksText(dir, options);
  } catch (const tools::ExportError& error) {
    std::fprintf(stderr, "korvat-export: %s (korvat-check lists every problem)\n",
                 error.what());
    return tools::ExitProblems;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "korvat-export: %s\n", error.what());
    return tools::ExitUsage;
  }
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
    std::perror("korvat-export: standard output");
    return tools::ExitUsage;
  }
  return tools::ExitOk;
}
