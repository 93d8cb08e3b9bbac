// One KORVAT2 run on the test console in the current directory, for the output comparison
// (compare.sh): the keys come from a file, and every screen the program waited on, the screen
// at the end and how the run ended are written to SCREENS.TXT beside the report files.
//
//   run_korvat2 KEYFILE PRODUCTION_KEYS [STARTING_VALUES_FILE]
//
// KEYFILE holds the keys as bytes; "{n}" is the extended key with scan code n. The last
// PRODUCTION_KEYS keys are kept back for the keyboard check of production (as the report tests
// do), so that the notice screen's flush of waiting keys leaves them alone. With
// STARTING_VALUES_FILE, that file is written first with starting values too wide for the
// reports' number formats, dated 07/01/79.
//
// Where the program's keyboard check can be told to look at every chance (a clock that moves
// on a whole interval at every look), it is: the keys of production are then taken at the same
// moments in both trees.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "console/screen.h"
#include "console/test_console.h"
#include "reports/korvat2.h"
#include "reports/work_files.h"
#include "shared/mbf.h"
#include "shared/record_file.h"
#include "../run_console.h"

namespace {

char ColorLetter(console::ColorPair pair) {
  switch (pair) {
    case console::ColorPair::Normal: return 'N';
    case console::ColorPair::Reverse: return 'R';
    case console::ColorPair::Bright: return 'B';
  }
  return '?';
}

template <typename CellAt>
void WriteGrid(std::FILE* out, CellAt cellAt) {
  for (int r = 1; r <= console::ScreenRows; ++r) {
    std::string text, colors;
    for (int c = 1; c <= console::ScreenCols; ++c) {
      const console::Cell& cell = cellAt(r, c);
      text += cell.ch;
      colors += ColorLetter(cell.color);
    }
    std::fprintf(out, "%2d|%s|%s\n", r, text.c_str(), colors.c_str());
  }
}

void TypeKeys(rtest::RunConsole& con, const std::string& keys) {
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (keys[i] == '{') {
      const std::size_t close = keys.find('}', i);
      con.Press(console::ExtKey(std::atoi(keys.substr(i + 1, close - i - 1).c_str())));
      i = close;
    } else {
      con.Press(console::CharKey(static_cast<unsigned char>(keys[i])));
    }
  }
}

// Values of up to eleven digits before the point, both signs, for the account records of the
// chart in the directory (up to 300).
void WriteWideStartingValues(const char* name) {
  int lastRecord = 300;
  {
    shared::RecordFile accounts;
    accounts.Open("ACCOUNTS.DAT", 46, shared::RecordFile::Mode::ReadOnly);
    lastRecord = std::min<int>(lastRecord, shared::GetInt16(accounts.Read(1), 0));
  }
  shared::RecordFile file;
  file.Open(name, reports::StartingValueRecordLength);
  shared::Bytes bytes(reports::StartingValueRecordLength, 0);
  shared::PutMbf(bytes.data(), 790701);
  file.Write(1, bytes);
  for (int record = 2; record <= lastRecord; ++record) {
    const double value = (record % 7 - 3) * 3456789012.34 / (record % 5 + 1);
    shared::PutMbf(bytes.data(), value);
    file.Write(record, bytes);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: run_korvat2 KEYFILE PRODUCTION_KEYS [STARTING_VALUES_FILE]\n");
    return 2;
  }
  if (argc == 4) WriteWideStartingValues(argv[3]);
  std::ifstream in(argv[1], std::ios::binary);
  const std::string keys{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  rtest::RunConsole con(static_cast<std::size_t>(std::atoi(argv[2])));
  TypeKeys(con, keys);
  console::Screen screen(con);
  std::string ending;
  try {
#if __has_include("reports/keyboard_check.h")
    reports::RunSetup setup;
    setup.keyboard = reports::EveryCheckLooks();
    ending = "status " + std::to_string(reports::RunKorvat2(screen, setup));
#else
    ending = "status " + std::to_string(reports::RunKorvat2(screen));
#endif
  } catch (const console::ScriptExhausted&) {
    ending = "waiting for a key";
  }
  std::FILE* out = std::fopen("SCREENS.TXT", "wb");
  int n = 0;
  for (const console::Snapshot& shot : con.Snapshots()) {
    std::fprintf(out, "wait %d: cursor %d,%d %s %s, beeps %d\n", ++n, shot.row, shot.col,
                 shot.cursorVisible ? "shown" : "hidden",
                 shot.shape == console::CursorShape::Insert ? "insert" : "overtype", shot.beeps);
    WriteGrid(out, [&](int r, int c) -> const console::Cell& { return shot.cells[r - 1][c - 1]; });
  }
  std::fprintf(out, "end: %s, cursor %d,%d, colour %c, beeps %d, keys left %zu\n", ending.c_str(),
               screen.Row(), screen.Col(), ColorLetter(screen.Color()), screen.BeepCount(),
               con.KeysLeft());
  WriteGrid(out, [&](int r, int c) -> const console::Cell& { return screen.At(r, c); });
  std::fclose(out);
  return 0;
}
