// Helpers of the korvat1 acceptance screen tests: a working directory of its own, data files
// written byte by byte (with an MBF encoder of its own, so that the fixtures do not depend on
// the program's file code), and a run of korvat1 on the test console.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "books/korvat1.h"
#include "console/screen.h"
#include "console/test_console.h"

namespace acceptance {

using console::ColorPair;
using console::ExtKey;
using console::Screen;
using console::TestConsole;
namespace keys = console::keys;

class WorkDir {
 public:
  WorkDir() {
    previous_ = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "korvat1-bb-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    std::filesystem::current_path(path_);
  }
  ~WorkDir() {
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  WorkDir(const WorkDir&) = delete;
  WorkDir& operator=(const WorkDir&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path previous_, path_;
};

inline std::string FileBytes(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& name, const std::string& bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out << bytes;
}

inline std::string Words(std::initializer_list<int> values) {
  std::string bytes;
  for (int v : values) {
    bytes += static_cast<char>(v & 0xff);
    bytes += static_cast<char>((v >> 8) & 0xff);
  }
  return bytes;
}

inline int WordAt(const std::string& bytes, std::size_t offset) {
  auto lo = static_cast<unsigned char>(bytes.at(offset));
  auto hi = static_cast<unsigned char>(bytes.at(offset + 1));
  return static_cast<std::int16_t>(lo | (hi << 8));
}

// MBF double: byte 7 the exponent (value = 0.1mmm... x 2^(exp-128)), bit 7 of byte 6 the sign,
// the rest of bytes 0..6 the mantissa below the implied leading 1.
inline std::string Mbf(double value) {
  std::string bytes(8, '\0');
  if (value == 0) return bytes;
  int exponent = 0;
  double fraction = std::frexp(std::fabs(value), &exponent);  // 0.5 <= fraction < 1
  auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 56));
  mantissa &= ~(std::uint64_t{1} << 55);
  if (value < 0) mantissa |= std::uint64_t{1} << 55;
  for (int i = 0; i < 7; ++i) bytes[i] = static_cast<char>((mantissa >> (8 * i)) & 0xff);
  bytes[7] = static_cast<char>(exponent + 128);
  return bytes;
}

inline double MbfValue(const std::string& bytes, std::size_t offset) {
  auto exponent = static_cast<unsigned char>(bytes.at(offset + 7));
  if (exponent == 0) return 0;
  std::uint64_t mantissa = 0;
  for (int i = 0; i < 7; ++i)
    mantissa |= std::uint64_t{static_cast<unsigned char>(bytes.at(offset + i))} << (8 * i);
  bool negative = (mantissa >> 55) & 1;
  mantissa |= std::uint64_t{1} << 55;
  double v = std::ldexp(static_cast<double>(mantissa), exponent - 128 - 56);
  return negative ? -v : v;
}

inline std::string Pad(const std::string& text, std::size_t width = 80) {
  std::string padded = text.substr(0, std::min(text.size(), width));
  padded.resize(width, ' ');
  return padded;
}

// Collation of codes: digits count 100 above their character code.
inline std::vector<int> CollationKey(const std::string& code) {
  std::vector<int> key;
  for (char c : Pad(code, 4)) key.push_back((c >= '0' && c <= '9') ? c + 100 : c);
  return key;
}

struct AccountSpec {
  std::string code, type, description;
  char mark = ' ';
  int groupLink = 0;
  int referenceLink = 0;
};

inline std::string AccountBytes(const AccountSpec& a, int next) {
  return Pad(a.code, 4) + Pad(a.type, 2) + Pad(a.description, 30) + std::string(1, a.mark) +
         Words({a.groupLink, a.referenceLink, next}) + "   ";
}

// Writes ACCOUNTS.DAT with RETE in record 2 and then `extra` in records 3 on, chained in code
// order. Returns nothing; record numbers are 3, 4, ... in the order given.
inline void WriteChart(const std::vector<AccountSpec>& extra) {
  std::vector<AccountSpec> all{{"RETE", "OE", "Retained earnings"}};
  all.insert(all.end(), extra.begin(), extra.end());
  std::vector<int> order(all.size());
  for (std::size_t i = 0; i < all.size(); ++i) order[i] = static_cast<int>(i);
  std::stable_sort(order.begin(), order.end(), [&](int x, int y) {
    return CollationKey(all[x].code) < CollationKey(all[y].code);
  });
  std::vector<int> next(all.size(), 0);
  for (std::size_t i = 0; i + 1 < order.size(); ++i) next[order[i]] = order[i + 1] + 2;
  std::string bytes = Words({static_cast<int>(all.size()) + 1, order[0] + 2, 2, 0, 0, 0, 0, 0, 0}) +
                      std::string(28, '\0');
  for (std::size_t i = 0; i < all.size(); ++i) bytes += AccountBytes(all[i], next[i]);
  WriteBytes("ACCOUNTS.DAT", bytes);
}

struct LineSpec {
  int account;  // record number
  double amount;
  int number;
};

struct EntrySpec {
  int date;
  std::vector<LineSpec> debits, credits;
  std::vector<std::string> comments;  // stored (non-blank) comments
};

// Writes JOURNAL.DAT holding the entries in the order given, chained by date (stable).
// Returns the header record of each entry.
inline std::vector<int> WriteJournal(const std::vector<EntrySpec>& entries, int policy = 1) {
  if (entries.empty()) {
    WriteBytes("JOURNAL.DAT", Words({1, 2, 2, 0, 0, 0, 0, 0, policy}) + std::string(18, '\0'));
    return {};
  }
  std::vector<int> heads;
  int record = 2;
  for (const auto& e : entries) {
    heads.push_back(record);
    record += 1 + static_cast<int>(e.debits.size() + e.credits.size() + 2 * e.comments.size());
  }
  std::vector<int> order(entries.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  std::stable_sort(order.begin(), order.end(),
                   [&](int x, int y) { return entries[x].date < entries[y].date; });
  std::vector<int> prev(entries.size(), 0), next(entries.size(), 0);
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (i > 0) prev[order[i]] = heads[order[i - 1]];
    if (i + 1 < order.size()) next[order[i]] = heads[order[i + 1]];
  }
  std::string bytes = Words({record - 1, heads[order.back()], heads[order.front()], 0, 0, 0, 0, 0,
                             policy});
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const auto& e = entries[i];
    bytes += Words({static_cast<int>(e.debits.size()), static_cast<int>(e.credits.size()),
                    static_cast<int>(e.comments.size())}) +
             Mbf(e.date) + Words({prev[i], next[i]});
    for (const auto& l : e.debits)
      bytes += Words({l.account}) + Mbf(l.amount) + Words({l.number}) + "DEBIT ";
    for (const auto& l : e.credits)
      bytes += Words({l.account}) + Mbf(l.amount) + Words({l.number}) + "CREDIT";
    for (const auto& c : e.comments) {
      std::string text = Pad(c, 30);
      bytes += text.substr(0, 18) + text.substr(18, 12) + "      ";
    }
  }
  WriteBytes("JOURNAL.DAT", bytes);
  return heads;
}

inline std::string Record(const std::string& file, int n, int size) {
  return file.substr(static_cast<std::size_t>((n - 1) * size), static_cast<std::size_t>(size));
}

// Runs korvat1 until it ends or the script runs out. Returns the exit status, or -100 when the
// program was still waiting for a key (the screen then shows that moment).
inline int RunProgram(TestConsole& con, Screen& screen) {
  // The notice screen empties the keyboard buffer; script keys are typed, not waiting.
  con.SetPollTakesKeys(false);
  try {
    return books::RunKorvat1(screen);
  } catch (const console::ScriptExhausted&) {
    return -100;
  }
}

// The colours of the cells of a row from column `from` to `to`, all equal to `color`?
inline bool Colored(const Screen& screen, int row, int from, int to, ColorPair color) {
  for (int c = from; c <= to; ++c)
    if (screen.At(row, c).color != color) return false;
  return true;
}

inline std::string Text(const Screen& screen, int row, int from, int to) {
  return screen.RowText(row).substr(static_cast<std::size_t>(from - 1),
                                    static_cast<std::size_t>(to - from + 1));
}

const std::string MainPrompt =
    "KORVAT1 v1.20        MAIN MENU-JOURNAL ENTRIES (J)    UPDATE ACCOUNTS (U): ";

}  // namespace acceptance

namespace acceptance {

// Types text into the script; "~" stands for the Right arrow (moves over a cell unchanged).
inline void TypeKeys(TestConsole& con, const std::string& text) {
  std::string chunk;
  for (char c : text) {
    if (c == '~') {
      con.Type(chunk);
      chunk.clear();
      con.Press(ExtKey(keys::Right));
    } else {
      chunk += c;
    }
  }
  con.Type(chunk);
}

struct LineKeys {
  std::string account, side, amount, number;
};

// From the account field of line 1: each line's four fields, Tab between them and from the
// number field on to the next line; the cursor stays in the number field of the last line.
inline void TypeLines(TestConsole& con, const std::vector<LineKeys>& lines) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    TypeKeys(con, lines[i].account + "\t" + lines[i].side + "\t" + lines[i].amount + "\t" +
                      lines[i].number);
    if (i + 1 < lines.size()) con.Type("\t");
  }
}

inline void Finish(TestConsole& con) { con.Press(ExtKey(keys::F10)); }

// The dates of the live entries, following the date chain from firstEntry.
inline std::vector<int> ChainDates(const std::string& journal) {
  std::vector<int> dates;
  int r = WordAt(journal, 4);
  for (int guard = 0; r != 0 && guard < 1000; ++guard) {
    std::size_t at = static_cast<std::size_t>(r - 1) * 18;
    double date = MbfValue(journal, at + 6);
    if (date == 0) break;
    dates.push_back(static_cast<int>(date));
    r = WordAt(journal, at + 16);
  }
  return dates;
}

inline std::string LineRow(const std::string& account, const std::string& side,
                           const std::string& amount, const std::string& number) {
  return "ACCOUNT: " + Pad(account, 4) + "   DEBIT OR CREDIT: " + Pad(side, 1) + "   $: " +
         Pad(amount, 11) + "   #: " + Pad(number, 4);
}

// A line row is laid out with its boxes in reverse video and its labels normal.
inline bool LineRowColours(const Screen& s, int row) {
  return Colored(s, row, 1, 9, ColorPair::Normal) && Colored(s, row, 10, 13, ColorPair::Reverse) &&
         Colored(s, row, 14, 33, ColorPair::Normal) && Colored(s, row, 34, 34, ColorPair::Reverse) &&
         Colored(s, row, 35, 40, ColorPair::Normal) && Colored(s, row, 41, 51, ColorPair::Reverse) &&
         Colored(s, row, 52, 57, ColorPair::Normal) && Colored(s, row, 58, 61, ColorPair::Reverse) &&
         Colored(s, row, 62, 80, ColorPair::Normal);
}

}  // namespace acceptance
