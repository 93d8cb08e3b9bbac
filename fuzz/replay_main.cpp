// Runs every fuzz target over its seed inputs and over the saved regressions, each input in a
// child process so that a crash is reported with its input and the run goes on. Without
// libFuzzer (a g++ build) this is how the targets are exercised.
//
//   fuzz_replay                      seeds and fuzz/regressions/<target>/*
//   fuzz_replay --write-seeds DIR    writes the seeds into DIR/<target>/ (libFuzzer corpora)
//   fuzz_replay TARGET FILE...       runs one target over the given files
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_targets.h"
#include "fuzz/seeds.h"

namespace {

constexpr int FindingStatus = 3;
// A hang guard only: an input that runs this long is reported as a hang.
constexpr unsigned HangSeconds = 60;

// Runs one input in a child; returns an empty text when it passed, else what went wrong.
std::string RunOne(const fuzz::Target& target, const std::string& input) {
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) return "fork failed";
  if (child == 0) {
    alarm(HangSeconds);
    int status = 0;
    try {
      target.run(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
    } catch (const fuzz::Finding& finding) {
      std::fprintf(stderr, "  FINDING: %s\n", finding.what());
      status = FindingStatus;
    } catch (const std::exception& e) {
      std::fprintf(stderr, "  uncaught exception: %s\n", e.what());
      status = FindingStatus;
    }
    std::fflush(nullptr);
    _exit(status);  // no static destructors: the working directory belongs to the parent
  }
  int status = 0;
  waitpid(child, &status, 0);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return "";
  if (WIFEXITED(status)) return "finding (exit status " + std::to_string(WEXITSTATUS(status)) + ")";
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) return "hang";
  if (WIFSIGNALED(status)) return std::string("crash: ") + strsignal(WTERMSIG(status));
  return "unknown end";
}

const fuzz::Target* FindTarget(const std::string& name) {
  for (const fuzz::Target& t : fuzz::Targets)
    if (name == t.name) return &t;
  return nullptr;
}

std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> files;
  if (!std::filesystem::is_directory(dir)) return files;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.is_regular_file() && e.path().filename().string()[0] != '.') files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

int WriteSeeds(const std::string& dir) {
  const std::vector<fuzz::Books> books = fuzz::SeedBooks();
  for (const fuzz::Target& t : fuzz::Targets) {
    const std::filesystem::path out = std::filesystem::path(dir) / t.name;
    std::filesystem::create_directories(out);
    int n = 0;
    for (const std::string& input : fuzz::SeedInputs(t.files, books)) {
      char name[32];
      std::snprintf(name, sizeof name, "seed-%04d", n++);
      fuzz::WriteWhole((out / name).string(), input);
    }
    std::printf("%s: %d seeds\n", t.name, n);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  signal(SIGPIPE, SIG_IGN);
  fuzz::WorkDir();  // made once, before any child
  if (argc == 3 && std::string(argv[1]) == "--write-seeds") return WriteSeeds(argv[2]);

  int failures = 0, runs = 0;
  auto report = [&](const fuzz::Target& t, const std::string& what, const std::string& input) {
    ++runs;
    const std::string result = RunOne(t, input);
    if (result.empty()) return;
    ++failures;
    std::printf("FAIL %s %s: %s\n", t.name, what.c_str(), result.c_str());
  };

  if (argc >= 3) {
    const fuzz::Target* t = FindTarget(argv[1]);
    if (t == nullptr) {
      std::fprintf(stderr, "no target %s\n", argv[1]);
      return 2;
    }
    for (int i = 2; i < argc; ++i) {
      const std::optional<std::string> input = fuzz::ReadWhole(argv[i]);
      if (!input) {
        std::fprintf(stderr, "cannot read %s\n", argv[i]);
        return 2;
      }
      report(*t, argv[i], *input);
    }
  } else {
    const std::vector<fuzz::Books> books = fuzz::SeedBooks();
    const std::filesystem::path regressions =
        std::filesystem::path(KORVAT_SOURCE_DIR) / "fuzz" / "regressions";
    for (const fuzz::Target& t : fuzz::Targets) {
      const std::vector<std::string> inputs = fuzz::SeedInputs(t.files, books);
      for (std::size_t i = 0; i < inputs.size(); ++i)
        report(t, "seed " + std::to_string(i), inputs[i]);
      for (const auto& file : FilesIn(regressions / t.name))
        report(t, "regression " + file.filename().string(), *fuzz::ReadWhole(file.string()));
    }
  }
  std::printf("%d inputs, %d failed\n", runs, failures);
  rmdir(fuzz::WorkDir().c_str());
  return failures == 0 ? 0 : 1;
}
