// One KORVAT2 run on the test console in the current directory, for the output comparison
// (compare.sh): the keys come from a file, and every screen the program waited on, the screen
// at the end and how the run ended are written to SCREENS.TXT beside the report files.
//
//   run_korvat2 KEYFILE PRODUCTION_KEYS
//
// KEYFILE holds the keys as bytes; "{n}" is the extended key with scan code n. The last
// PRODUCTION_KEYS keys are kept back for the keyboard check of production (as the report tests
// do), so that the notice screen's flush of waiting keys leaves them alone.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "console/screen.h"
#include "console/test_console.h"
#include "reports/korvat2.h"

namespace {

// Raised in place of the test console's own error, which the program would catch as any other
// error: the run ends where it waited.
struct ScriptEnded {};

class RunConsole : public console::TestConsole {
 public:
  explicit RunConsole(std::size_t productionKeys) : productionKeys_(productionKeys) {}
  console::Key WaitKey(const console::Screen& screen) override {
    try {
      return TestConsole::WaitKey(screen);
    } catch (const console::ScriptExhausted&) {
      throw ScriptEnded{};
    }
  }
  bool PollKey(const console::Screen& screen, console::Key& key) override {
    if (KeysLeft() > productionKeys_) return false;
    return TestConsole::PollKey(screen, key);
  }

 private:
  std::size_t productionKeys_;
};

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

void TypeKeys(RunConsole& con, const std::string& keys) {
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

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: run_korvat2 KEYFILE PRODUCTION_KEYS\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::string keys{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  RunConsole con(static_cast<std::size_t>(std::atoi(argv[2])));
  TypeKeys(con, keys);
  console::Screen screen(con);
  std::string ending;
  try {
    ending = "status " + std::to_string(reports::RunKorvat2(screen));
  } catch (const ScriptEnded&) {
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
