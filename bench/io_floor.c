/* The I/O floor of a korvat2 run: reads ACCOUNTS.DAT and JOURNAL.DAT of the current directory
 * to their ends and writes as many bytes as a real run wrote into files of the same names, and
 * nothing else. No program that produces those reports from those books can do less I/O, so
 * its time is the floor against which korvat2's run is judged. It computes nothing.
 *
 *   korvat-io-floor NAME=BYTES ...
 *
 * Each NAME is appended to (created when missing), as korvat2 appends to its print files.
 * Exit status 0 done, 1 a file could not be read or written, 2 usage. */
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

enum { ChunkBytes = 65536 };

static char chunk[ChunkBytes];

static int ReadWhole(const char *name) {
  int fd = open(name, O_RDONLY);
  if (fd < 0) {
    fprintf(stderr, "korvat-io-floor: %s: %s\n", name, strerror(errno));
    return 1;
  }
  for (;;) {
    ssize_t n = read(fd, chunk, sizeof chunk);
    if (n > 0) continue;
    if (n < 0 && errno == EINTR) continue;
    close(fd);
    return n < 0;
  }
}

static int WriteBytes(const char *name, long long bytes) {
  int fd = open(name, O_WRONLY | O_CREAT | O_APPEND, 0644);
  if (fd < 0) {
    fprintf(stderr, "korvat-io-floor: %s: %s\n", name, strerror(errno));
    return 1;
  }
  while (bytes > 0) {
    size_t size = bytes < ChunkBytes ? (size_t)bytes : ChunkBytes;
    ssize_t n = write(fd, chunk, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      fprintf(stderr, "korvat-io-floor: %s: %s\n", name, strerror(errno));
      close(fd);
      return 1;
    }
    bytes -= n;
  }
  return close(fd) != 0;
}

int main(int argc, char **argv) {
  int i;
  if (argc < 2) {
    fprintf(stderr, "usage: korvat-io-floor NAME=BYTES ...\n");
    return 2;
  }
  if (ReadWhole("ACCOUNTS.DAT") || ReadWhole("JOURNAL.DAT")) return 1;
  /* The bytes written are blanks: their content costs nothing to make. */
  memset(chunk, ' ', sizeof chunk);
  for (i = 1; i < argc; ++i) {
    char *eq = strchr(argv[i], '=');
    char *end = NULL;
    long long bytes;
    if (eq == NULL || eq == argv[i]) {
      fprintf(stderr, "korvat-io-floor: not NAME=BYTES: %s\n", argv[i]);
      return 2;
    }
    *eq = '\0';
    bytes = strtoll(eq + 1, &end, 10);
    if (*end != '\0' || bytes < 0) {
      fprintf(stderr, "korvat-io-floor: not a byte count: %s\n", eq + 1);
      return 2;
    }
    if (WriteBytes(argv[i], bytes)) return 1;
  }
  return 0;
}
