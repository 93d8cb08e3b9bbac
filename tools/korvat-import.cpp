// korvat-import [--format hledger|csv] FILE [DIR]: builds new books in DIR from what
// korvat-export writes, or from a plain-text journal.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "shared/disk.h"
#include "tools/import.h"
#include "tools/tool_common.h"

namespace {

const char* const Usage =
    "Usage: korvat-import [--format hledger|csv] FILE [DIR]\n"
    "Builds new books (ACCOUNTS.DAT and JOURNAL.DAT) in DIR (default: the current\n"
    "directory), which must not hold books yet, from FILE (\"-\" for standard input):\n"
    "what korvat-export writes, or a plain-text journal within what the books hold.\n"
    "\n"
    "  --format hledger  FILE is a plain-text accounting journal (the default)\n"
    "  --format csv      FILE is the CSV of korvat-export\n"
    "  --help            show this text\n"
    "  --version         show the version\n"
    "Exit status: 0 imported, 1 FILE cannot become books or DIR holds books already\n"
    "(nothing is written), 2 usage or file error (the books in use by another program).\n";

int UsageError(const std::string& text) { return tools::UsageError("korvat-import", Usage, text); }

// The whole of FILE, or of standard input for "-".
std::string ReadText(const std::string& file) {
  if (file == "-") {
    // read(2) itself, so that a failing standard input is an error, never an empty text.
    std::string text;
    char buffer[65536];
    while (true) {
      const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) shared::ThrowSystemError("standard input", "cannot read");
      if (n == 0) return text;
      text.append(buffer, static_cast<std::size_t>(n));
    }
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) shared::ThrowSystemError(file, "cannot open");
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) shared::ThrowSystemError(file, "cannot read");
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  tools::ToolArgs args;
  if (int status =
          tools::ParseToolArgs(argc, argv, "korvat-import", Usage, {"--format"}, args, true);
      status >= 0)
    return status;
  tools::ImportFormat format = tools::ImportFormat::Hledger;
  if (const auto it = args.values.find("--format"); it != args.values.end()) {
    if (it->second == "csv") {
      format = tools::ImportFormat::Csv;
    } else if (it->second != "hledger") {
      return UsageError("--format must be hledger or csv, not " + it->second);
    }
  }
  const std::string shownFile = args.file == "-" ? "standard input" : args.file;
  try {
    const std::string text = ReadText(args.file);
    // The directory is entered before it is locked and written: the lock and every file are
    // then the directory's own, even should its name be given to another one meanwhile.
    if (!args.dir.empty() && ::chdir(args.dir.c_str()) != 0)
      shared::ThrowSystemError(args.dir, "cannot enter the directory");
    const tools::ImportCounts counts =
        tools::ImportIntoDirectory(text, format, ".", args.dir.empty() ? "" : args.dir);
    std::printf("ACCOUNTS.DAT: %d accounts, JOURNAL.DAT: %d entries, %d deleted\n", counts.accounts,
                counts.entries, counts.deleted);
    return tools::ExitOk;
  } catch (const tools::ImportError& error) {
    const std::string where =
        error.Line() > 0 ? shownFile + ":" + std::to_string(error.Line()) : shownFile;
    std::fprintf(stderr, "korvat-import: %s: %s; nothing was written\n", where.c_str(),
                 error.what());
    return tools::ExitProblems;
  } catch (const tools::DirectoryHoldsBooks& error) {
    std::fprintf(stderr, "korvat-import: %s; nothing was written\n", error.what());
    return tools::ExitProblems;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "korvat-import: %s; nothing was written\n", error.what());
    return tools::ExitUsage;
  }
}
