// Runs a fuzz target over its seed inputs and over its saved regressions, each input in a
// child process so that a crash is reported with its input and the run goes on. Without
// libFuzzer (a g++ build) this is how the targets are exercised; each target's replay is a
// test of its own.
//
//   fuzz_replay TARGET                   the seeds and fuzz/regressions/TARGET/*
//   fuzz_replay                          every target, one after the other
//   fuzz_replay --write-seeds DIR        writes the seeds into DIR/<target>/ (libFuzzer corpora)
//   fuzz_replay TARGET FILE...           runs one target over the given files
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

// One input of a replay, with the name it is reported by.
struct Input {
  std::string name;
  std::string bytes;
};

// The seeds of a target, then its saved regressions.
std::vector<Input> ReplayInputs(const fuzz::Target& t, const std::vector<fuzz::Books>& books) {
  std::vector<Input> inputs;
  const std::vector<std::string> seeds = fuzz::SeedInputs(t.files, books);
  for (std::size_t i = 0; i < seeds.size(); ++i)
    inputs.push_back({"seed " + std::to_string(i), seeds[i]});
  const std::filesystem::path regressions =
      std::filesystem::path(KORVAT_SOURCE_DIR) / "fuzz" / "regressions" / t.name;
  for (const auto& file : FilesIn(regressions))
    inputs.push_back({"regression " + file.filename().string(), *fuzz::ReadWhole(file.string())});
  return inputs;
}

int Usage() {
  std::fprintf(stderr,
               "usage: fuzz_replay [TARGET]\n"
               "       fuzz_replay TARGET FILE...\n"
               "       fuzz_replay --write-seeds DIR\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  signal(SIGPIPE, SIG_IGN);
  fuzz::WorkDir();  // made once, before any child
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 2 && args[0] == "--write-seeds") return WriteSeeds(args[1]);

  int failures = 0, runs = 0;
  auto report = [&](const fuzz::Target& t, const std::string& what, const std::string& input) {
    ++runs;
    const std::string result = RunOne(t, input);
    if (result.empty()) return;
    ++failures;
    std::printf("FAIL %s %s: %s\n", t.name, what.c_str(), result.c_str());
  };

  std::vector<const fuzz::Target*> targets;
  if (args.empty()) {
    for (const fuzz::Target& t : fuzz::Targets) targets.push_back(&t);
  } else {
    const fuzz::Target* t = FindTarget(args[0]);
    if (t == nullptr) {
      std::fprintf(stderr, "no target %s\n", args[0].c_str());
      return Usage();
    }
    targets.push_back(t);
    if (args.size() >= 2) {
      for (std::size_t i = 1; i < args.size(); ++i) {
        const std::optional<std::string> input = fuzz::ReadWhole(args[i]);
        if (!input) {
          std::fprintf(stderr, "cannot read %s\n", args[i].c_str());
          return 2;
        }
        report(*t, args[i], *input);
      }
      std::printf("%d inputs, %d failed\n", runs, failures);
      return failures == 0 ? 0 : 1;
    }
  }

  // The key decoder's seeds need no books; the importer's are their exports.
  const bool needBooks = std::any_of(targets.begin(), targets.end(),
                                     [](const fuzz::Target* t) { return t->files != 0; });
  const std::vector<fuzz::Books> books = needBooks ? fuzz::SeedBooks() : std::vector<fuzz::Books>{};
  for (const fuzz::Target* t : targets) {
    for (const Input& input : ReplayInputs(*t, books)) report(*t, input.name, input.bytes);
  }
  std::printf("%d inputs, %d failed\n", runs, failures);
  return failures == 0 ? 0 : 1;
}
