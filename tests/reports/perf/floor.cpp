// Reads ACCOUNTS.DAT and JOURNAL.DAT and writes the bytes of a run's output files (kept in
// memory beforehand), nothing else: the floor of what a report run must do.
#include <fcntl.h>
#include <unistd.h>
#include <string>
#include <vector>
static std::string Slurp(const std::string& name) {
  std::string s; int fd = open(name.c_str(), O_RDONLY); char buf[1 << 16]; ssize_t n;
  while ((n = read(fd, buf, sizeof buf)) > 0) s.append(buf, n); close(fd); return s;
}
int main(int argc, char** argv) {
  const std::string ref = argv[1];
  const char* outs[] = {"JOURNAL.PRT", "INCOME.PRT", "BALANCE.PRT", "LEDGER.PRT", "BG010196.DAT"};
  std::vector<std::string> bytes;
  for (const char* o : outs) bytes.push_back(Slurp(ref + "/" + o));
  std::string a = Slurp("ACCOUNTS.DAT"), j = Slurp("JOURNAL.DAT");
  for (int i = 0; i < 5; ++i) {
    int fd = open(outs[i], O_WRONLY | O_CREAT | O_APPEND, 0644);
    write(fd, bytes[i].data(), bytes[i].size()); close(fd);
  }
  return a.size() + j.size() == 0;
}
