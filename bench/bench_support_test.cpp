// The two parts of the benchmark whose faults would not show in its figures: the screen it
// keeps from a program's bytes (a wrong one sends keys at the wrong time), and the putting back
// of a book between iterations (a wrong one lets every iteration do other work).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "bench/books.h"
#include "bench/pty_program.h"
#include "bench/stats.h"
#include "console/render.h"
#include "console/screen.h"
#include "console/test_console.h"

namespace {

// The model fed with what the real renderer sends holds the rows of the screen, frame after
// frame of changed cells, and the cursor where the frame left it.
TEST(ScreenModelTest, HoldsWhatTheRendererDraws) {
  console::TestConsole con;
  console::Screen screen(con);
  console::RenderState state;
  bench::ScreenModel model;
  const auto show = [&] {
    const std::string bytes = console::RenderFrame(state, console::FrameOf(screen, 0), false);
    model.Feed(bytes.data(), bytes.size());
    for (int r = 1; r <= console::ScreenRows; ++r) ASSERT_EQ(model.Row(r), screen.RowText(r)) << r;
    EXPECT_EQ(model.CursorRow(), screen.Row());
    EXPECT_EQ(model.CursorCol(), screen.Col());
  };
  screen.PrintAt(1, 1, "KORVAT1 v1.20        MAIN MENU-JOURNAL ENTRIES (J)");
  screen.SetColor(console::ColorPair::Reverse);
  screen.PrintAt(5, 7, "01/15/85");
  screen.SetColor(console::ColorPair::Normal);
  screen.PrintAt(25, 60, "row 25 to its end ..");
  screen.Locate(5, 8);
  show();
  screen.PrintAt(5, 7, " ");  // one cell changed, in the middle of a run of unchanged ones
  screen.PrintAt(1, 30, "X");
  screen.Locate(5, 7);
  show();
  screen.Clear();
  screen.PrintAt(4, 1, "DATE (D)   FORWARD (F)");
  show();
}

TEST(ScreenModelTest, EraseBelowAndSplitSequences) {
  bench::ScreenModel model;
  const std::string bytes = "\x1b[3;1Habc\x1b[4;1Hdef\x1b[3;2H\x1b[J";
  // Fed a byte at a time, as reads may cut a sequence anywhere.
  for (char ch : bytes) model.Feed(&ch, 1);
  EXPECT_EQ(model.Row(3), "a" + std::string(79, ' '));
  EXPECT_EQ(model.Row(4), std::string(80, ' '));
}

class RestoreTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = bench::MakeTempDir("/tmp", "korvat-bench-test"); }
  void TearDown() override { bench::RemoveTree(dir_); }
  std::string dir_;
};

// A file changed in a few records and grown is put back byte for byte; an unchanged one is
// left alone.
TEST_F(RestoreTest, PutsBackChangedAndAppendedBytes) {
  const std::string path = dir_ + "/JOURNAL.DAT";
  bench::Bytes original(10000);
  for (std::size_t i = 0; i < original.size(); ++i) original[i] = static_cast<std::uint8_t>(i * 7);
  bench::WriteBytes(path, original);
  const bench::PristineFile kept = bench::Keep(path);
  EXPECT_FALSE(bench::Restore(kept));

  bench::Bytes changed = original;
  changed[0] ^= 1;
  changed[5000] ^= 1;
  changed[9999] ^= 1;
  changed.resize(12000, 0xee);
  bench::WriteBytes(path, changed);
  EXPECT_TRUE(bench::Restore(kept));
  EXPECT_EQ(bench::ReadBytes(path), original);

  bench::WriteBytes(path, bench::Bytes(original.begin(), original.begin() + 4000));
  EXPECT_TRUE(bench::Restore(kept));
  EXPECT_EQ(bench::ReadBytes(path), original);
}

TEST(MedianTest, OddEvenAndNone) {
  EXPECT_EQ(bench::Median({3, 1, 2}), 2);
  EXPECT_EQ(bench::Median({4, 1, 3, 2}), 2.5);
  EXPECT_EQ(bench::Median({}), 0);
}

}  // namespace
