// Seed inputs: sound books from the book generator, each also damaged in fixed ways and by
// a fixed-seed random mutator (flipped bytes, cut files, looping links, lying headers).
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "shared/accounts.h"
#include "shared/dates.h"
#include "shared/journal.h"
#include "shared/mbf.h"
#include "tests/support/temp_dir.h"
#include "tools/export.h"
#include "tools/genbook.h"

namespace fuzz {

struct Books {
  std::string accounts;
  std::string journal;
};

// A generated book, read back as bytes. `entries` 0 leaves an empty journal.
inline Books GeneratedBooks(int accounts, int entries, std::uint32_t seed) {
  const support::TempDir dir("korvat-seed");
  tools::GenbookOptions options;
  options.accounts = accounts;
  options.entries = entries;
  options.seed = seed;
  options.dir = dir.Path().string();
  tools::GenerateBook(options);
  return {*ReadWhole(dir.File(shared::AccountsFileName)),
          *ReadWhole(dir.File(shared::JournalFileName))};
}

inline std::int16_t Word(const std::string& bytes, std::size_t offset) {
  if (offset + 2 > bytes.size()) return 0;
  return static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[offset]) |
                                   (static_cast<std::uint8_t>(bytes[offset + 1]) << 8));
}

inline void SetWord(std::string& bytes, std::size_t offset, int value) {
  if (offset + 2 > bytes.size()) return;
  bytes[offset] = static_cast<char>(value & 0xff);
  bytes[offset + 1] = static_cast<char>((value >> 8) & 0xff);
}

// Offsets of the links the damage is aimed at.
constexpr std::size_t AccountNextOffset = 41;  // nextByCode in a 46-byte account record
constexpr std::size_t EntryPrevOffset = 14, EntryNextOffset = 16;  // in an entry header

inline std::size_t AccountAt(int record) { return (record - 1) * 46u; }
inline std::size_t JournalAt(int record) { return (record - 1) * 18u; }

// Header records of the live entries, read from the bytes along the date chain (bounded).
inline std::vector<int> EntryHeaders(const std::string& journal) {
  std::vector<int> order;
  int h = Word(journal, 4);
  while (h >= 2 && JournalAt(h) + 18 <= journal.size() && order.size() < 40000) {
    order.push_back(h);
    h = Word(journal, JournalAt(h) + EntryNextOffset);
    if (!order.empty() && h == order.front()) break;
  }
  return order;
}

// The fixed kinds of damage, each one variant of the books.
inline std::vector<Books> DamagedVariants(const Books& sound) {
  std::vector<Books> out;
  auto variant = [&](auto change) {
    Books b = sound;
    change(b);
    out.push_back(b);
  };
  const int lastAccount = Word(sound.accounts, 0);
  const std::vector<int> entries = EntryHeaders(sound.journal);
  // Code chain: a record pointing at itself, the last pointing back at the first.
  variant([&](Books& b) { SetWord(b.accounts, AccountAt(lastAccount) + AccountNextOffset, lastAccount); });
  variant([&](Books& b) {
    const int first = Word(b.accounts, 2);
    int r = first, last = first;
    for (int i = 0; r >= 2 && r <= lastAccount && i < lastAccount; ++i) {
      last = r;
      r = Word(b.accounts, AccountAt(r) + AccountNextOffset);
    }
    SetWord(b.accounts, AccountAt(last) + AccountNextOffset, first);
  });
  // Accounts header lies: too many records, negative, first link outside.
  variant([](Books& b) { SetWord(b.accounts, 0, 32767); });
  variant([](Books& b) { SetWord(b.accounts, 0, -5); });
  variant([&](Books& b) { SetWord(b.accounts, 2, lastAccount + 7); });
  variant([](Books& b) { SetWord(b.accounts, 4, 32767); });  // retained-earnings record
  if (!entries.empty()) {
    const int first = entries.front(), last = entries.back();
    // Date chain: the last entry leads back to the first, the first to itself, a prevEntry
    // loop, a link into the middle of an entry.
    variant([&](Books& b) { SetWord(b.journal, JournalAt(last) + EntryNextOffset, first); });
    variant([&](Books& b) { SetWord(b.journal, JournalAt(first) + EntryNextOffset, first); });
    variant([&](Books& b) { SetWord(b.journal, JournalAt(last) + EntryPrevOffset, last); });
    variant([&](Books& b) { SetWord(b.journal, JournalAt(first) + EntryNextOffset, first + 1); });
    variant([&](Books& b) { SetWord(b.journal, 4, first + 1); });  // firstEntry at a line
    variant([&](Books& b) { SetWord(b.journal, 2, 1); });           // lastEntry at the header
    // Counts that run past the file, negative counts, a date no calendar has.
    variant([&](Books& b) { SetWord(b.journal, JournalAt(last), 32000); });
    variant([&](Books& b) { SetWord(b.journal, JournalAt(first) + 2, -3); });
    variant([&](Books& b) { SetWord(b.journal, JournalAt(first) + 4, 9); });
    variant([&](Books& b) {
      shared::PutMbf(reinterpret_cast<std::uint8_t*>(&b.journal[JournalAt(first) + 6]), 871345.5);
    });
    variant([&](Books& b) {  // an MBF exponent no double holds, in an amount
      if (JournalAt(first + 1) + 18 <= b.journal.size()) b.journal[JournalAt(first + 1) + 9] = '\xff';
    });
    variant([&](Books& b) { SetWord(b.journal, JournalAt(first + 1), 32767); });  // line account
  }
  // Journal header lies.
  variant([](Books& b) { SetWord(b.journal, 0, 32767); });
  variant([](Books& b) { SetWord(b.journal, 0, -1); });
  variant([](Books& b) { SetWord(b.journal, 16, 7); });  // deletion policy
  // Cut files: mid-record and at a record boundary.
  variant([](Books& b) { b.journal.resize(b.journal.size() / 2 + 5); });
  variant([](Books& b) { b.journal.resize(b.journal.size() / 18 / 2 * 18); });
  variant([](Books& b) { b.accounts.resize(b.accounts.size() / 2 + 3); });
  variant([](Books& b) { b.accounts.resize(46); });
  variant([](Books& b) { b.journal.resize(18); });
  return out;
}

// Random damage with a fixed seed: a few flipped bytes or a cut file.
inline std::vector<Books> RandomVariants(const Books& sound, std::uint32_t seed, int count) {
  std::mt19937 random(seed);
  std::vector<Books> out;
  for (int i = 0; i < count; ++i) {
    Books b = sound;
    std::string& file = (random() % 2) ? b.journal : b.accounts;
    if (file.empty()) continue;
    if (random() % 5 == 0) {
      file.resize(random() % file.size());
    } else {
      const int flips = 1 + static_cast<int>(random() % 4);
      for (int k = 0; k < flips; ++k) {
        file[random() % file.size()] ^= static_cast<char>(1u << (random() % 8));
      }
    }
    out.push_back(b);
  }
  return out;
}

// Every book the seeds start from.
inline std::vector<Books> SeedBooks() {
  std::vector<Books> sound = {GeneratedBooks(20, 50, 1), GeneratedBooks(6, 8, 2),
                              GeneratedBooks(3, 2, 3), GeneratedBooks(12, 25, 4),
                              GeneratedBooks(4, 0, 5)};
  std::vector<Books> all;
  for (std::size_t i = 0; i < sound.size(); ++i) {
    all.push_back(sound[i]);
    for (const Books& b : DamagedVariants(sound[i])) all.push_back(b);
    for (const Books& b : RandomVariants(sound[i], 1000 + static_cast<std::uint32_t>(i), 12))
      all.push_back(b);
  }
  all.push_back({"", ""});  // both files absent
  return all;
}

// Terminal input for the key decoder (0xFE marks a wait; see its target).
inline std::vector<std::string> KeySeeds() {
  std::vector<std::string> seeds = {
      "abc\r\n\x7f\x08\x03",
      "\x1b[A\x1b[B\x1bOC\x1b[1;5D\x1bOc\x1b[2~\x1b[3~\x1b[Z",
      "\x1b[11~\x1b[21~\x1b[[A\x1b[[E\x1bOP\x1bOS",
      "\x1b\xfe!\x1b[\xfe!\x1b[1;\xfe!\x1bO\xfe!",
      "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\x80\xff\xc3",
      "\x1b[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17;18~x",
      "\x1b\x1b\x1b[\x1b[5~\x1b[6~\x1b[8^\x1b[H\x1bOF",
  };
  std::mt19937 random(77);
  for (int i = 0; i < 40; ++i) {
    std::string s = seeds[random() % seeds.size()];
    for (int k = 0; k < 4; ++k) {
      if (s.empty()) break;
      const std::size_t at = random() % s.size();
      switch (random() % 3) {
        case 0: s[at] = static_cast<char>(random() % 256); break;
        case 1: s.erase(at, 1); break;
        default: s.insert(at, 1, static_cast<char>(random() % 256)); break;
      }
    }
    seeds.push_back(s);
  }
  return seeds;
}

// The export of each sound book in both formats, for the importer.
inline std::vector<std::string> ExportSeeds(const std::vector<Books>& books) {
  std::vector<std::string> texts;
  for (const Books& b : books) {
    if (b.accounts.empty() || b.journal.empty()) continue;
    const support::TempDir dir("korvat-seed");
    std::ofstream(dir.File(shared::AccountsFileName), std::ios::binary) << b.accounts;
    std::ofstream(dir.File(shared::JournalFileName), std::ios::binary) << b.journal;
    for (tools::ExportFormat format : {tools::ExportFormat::Hledger, tools::ExportFormat::Csv}) {
      try {
        tools::ExportOptions options;
        options.format = format;
        options.century = 1900;
        texts.push_back(tools::ExportBooksText(dir.Path().string(), options, tools::Today()));
      } catch (const std::exception&) {
        // A damaged book has no export; its bytes are seeds of the other targets.
      }
    }
  }
  return texts;
}

// The inputs of one target, built from the books (or terminal bytes for the key decoder).
inline std::vector<std::string> SeedInputs(int files, const std::vector<Books>& books) {
  std::vector<std::string> inputs;
  if (files == 0) return KeySeeds();
  if (files < 0) return ExportSeeds(books);
  std::uint8_t options = 0;
  for (const Books& b : books) {
    auto file = [](const std::string& bytes) {
      return bytes.empty() ? std::optional<std::string>() : std::optional<std::string>(bytes);
    };
    std::vector<std::optional<std::string>> parts;
    if (files == 1) parts = {file(b.accounts)};
    if (files >= 2) parts = {file(b.accounts), file(b.journal)};
    if (files == 3) parts.push_back(std::nullopt);  // no starting-values file
    // The options byte walks through the variants of each target (periods, scripts, modes).
    inputs.push_back(Join(options, parts));
    if (files == 3 && !b.accounts.empty()) {
      // Also with a starting-values file of the begin date: its date, then a zero value for
      // every account record.
      static constexpr shared::DateValue Begins[] = {800101, 800101, 800215, 101};
      std::string values(8 * (b.accounts.size() / 46 + 1), '\0');
      shared::PutMbf(reinterpret_cast<std::uint8_t*>(values.data()),
                     static_cast<double>(Begins[options >> 6]));
      parts[2] = values;
      inputs.push_back(Join(options, parts));
    }
    options = static_cast<std::uint8_t>(options + 0x47);
  }
  return inputs;
}

}  // namespace fuzz
