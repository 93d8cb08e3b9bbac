// Shared pieces of the fuzz targets: a private working directory per process, the split of one
// input into the data files a target needs, and the way a target reports a finding.
#pragma once

#include <dirent.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/screen.h"
#include "console/test_console.h"
#include "shared/record_file.h"
#include "tests/support/temp_dir.h"

namespace fuzz {

// A broken promise of the code under test (a wrong result, a changed data file, an
// unexpected exception). The libFuzzer entry turns it into an abort; the replay counts it.
class Finding : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

[[noreturn]] inline void Fail(const std::string& what) { throw Finding(what); }

inline void Require(bool ok, const std::string& what) {
  if (!ok) Fail(what);
}

// The process works in one private directory, emptied before each input, so that the
// programs' fixed file names never meet another process's files. It is removed when the
// process ends normally; a replay's child ends with _exit and leaves it to its parent.
inline const std::string& WorkDir() {
  static const support::TempDir dir("korvat-fuzz");
  static const std::string path = dir.Path().string();
  return path;
}

inline void EmptyWorkDir() {
  DIR* d = opendir(WorkDir().c_str());
  if (d == nullptr) return;
  std::vector<std::string> names;
  while (dirent* e = readdir(d)) {
    const std::string name = e->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(d);
  for (const std::string& name : names) unlink((WorkDir() + "/" + name).c_str());
}

// Enters the emptied working directory for one input; afterwards empties it and goes back to
// the directory the process was in (the fuzzer reads its corpus by relative names).
class InWorkDir {
 public:
  InWorkDir() {
    char* here = getcwd(nullptr, 0);
    if (here != nullptr) previous_ = here;
    std::free(here);
    EmptyWorkDir();
    if (chdir(WorkDir().c_str()) != 0) {
      std::perror("chdir");
      std::abort();
    }
  }
  ~InWorkDir() {
    EmptyWorkDir();
    if (!previous_.empty() && chdir(previous_.c_str()) != 0) std::perror("chdir");
  }
  InWorkDir(const InWorkDir&) = delete;
  InWorkDir& operator=(const InWorkDir&) = delete;

 private:
  std::string previous_;
};

// One input as files: byte 0 holds option bits, then one 16-bit little-endian length per file
// but the last, then the contents in order; the last file takes the rest. A length beyond the
// input is cut. A file whose content is empty is absent unless its bit (1 << index) of the
// option byte is set, in which case it exists with length 0.
struct SplitInput {
  std::uint8_t options = 0;
  std::vector<std::optional<std::string>> files;  // nullopt: absent
};

inline SplitInput Split(const std::uint8_t* data, std::size_t size, int fileCount) {
  SplitInput out;
  std::size_t at = 0;
  if (size > 0) out.options = data[at++];
  std::vector<std::size_t> lengths;
  for (int i = 0; i + 1 < fileCount; ++i) {
    std::size_t n = 0;
    if (at < size) n = data[at++];
    if (at < size) n |= static_cast<std::size_t>(data[at++]) << 8;
    lengths.push_back(n);
  }
  for (int i = 0; i < fileCount; ++i) {
    const std::size_t left = size - at;
    const std::size_t n = i + 1 < fileCount ? std::min(lengths[i], left) : left;
    std::string content(reinterpret_cast<const char*>(data) + at, n);
    at += n;
    if (content.empty() && !(out.options & (1u << i))) {
      out.files.push_back(std::nullopt);
    } else {
      out.files.push_back(std::move(content));
    }
  }
  return out;
}

// The inverse of Split, for building seed inputs.
inline std::string Join(std::uint8_t options, const std::vector<std::optional<std::string>>& files) {
  std::string out(1, static_cast<char>(options));
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (!files[i]) continue;
    if (files[i]->empty()) out[0] = static_cast<char>(out[0] | (1u << i));
  }
  for (std::size_t i = 0; i + 1 < files.size(); ++i) {
    const std::size_t n = files[i] ? std::min<std::size_t>(files[i]->size(), 0xffff) : 0;
    out += static_cast<char>(n & 0xff);
    out += static_cast<char>(n >> 8);
  }
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (!files[i]) continue;
    out += i + 1 < files.size() ? files[i]->substr(0, 0xffff) : *files[i];
  }
  return out;
}

inline std::optional<std::string> ReadWhole(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteWhole(const std::string& name, const std::string& bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) Fail("cannot write the input file " + name);
}

// Writes the present files of the input under the given names (in the current directory).
inline void WriteFiles(const SplitInput& input, const std::vector<std::string>& names) {
  for (std::size_t i = 0; i < names.size() && i < input.files.size(); ++i) {
    if (input.files[i]) WriteWhole(names[i], *input.files[i]);
  }
}

// Whether a data file is as the input gave it. A file the input left empty or absent may be
// missing or empty afterwards (an empty file is removed by design), never hold bytes.
inline void RequireUnchanged(const std::string& name, const std::optional<std::string>& before) {
  const std::optional<std::string> after = ReadWhole(name);
  if (before && !before->empty()) {
    Require(after.has_value(), name + " was removed");
    Require(*after == *before, name + " was changed (" + std::to_string(before->size()) +
                                   " bytes before, " + std::to_string(after->size()) + " after)");
  } else {
    Require(!after || after->empty(), name + " was created with content");
  }
}

// How a whole program ran on the test console: its exit status, or waiting for a key the
// script did not have (damaged books can make a question come back).
struct ProgramRun {
  int status = -1;
  bool waiting = false;
};

// Runs `run` (a program on the test console); an exception that leaves the program is a
// finding, and so is any exit status but 0 or 1.
template <typename Run>
ProgramRun RunWholeProgram(Run run) {
  ProgramRun result;
  try {
    result.status = run();
  } catch (const console::ScriptExhausted&) {
    result.waiting = true;
  } catch (const shared::FileError& e) {
    Fail(std::string("a FileError left the program: ") + e.what());
  } catch (const std::exception& e) {
    Fail(std::string("an exception left the program: ") + e.what());
  } catch (const console::ProgramEnd&) {
    Fail("ProgramEnd left the program");
  }
  Require(result.waiting || result.status == 0 || result.status == 1,
          "the program ended with status " + std::to_string(result.status));
  return result;
}

}  // namespace fuzz

// The entry point of one target: a libFuzzer build defines KORVAT_LIBFUZZER and gets
// LLVMFuzzerTestOneInput calling `function`; a finding or a stray exception aborts there so
// that libFuzzer keeps the input. The replay program calls the functions directly.
#ifdef KORVAT_LIBFUZZER
#define KORVAT_FUZZ_ENTRY(function)                                               \
  extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) { \
    try {                                                                         \
      function(data, size);                                                       \
    } catch (const fuzz::Finding& finding) {                                      \
      std::fprintf(stderr, "FINDING: %s\n", finding.what());                      \
      std::abort();                                                               \
    }                                                                             \
    return 0;                                                                     \
  }
#else
#define KORVAT_FUZZ_ENTRY(function)
#endif
