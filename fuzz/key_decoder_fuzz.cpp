// The key decoder fed byte by byte with waits: it never stays stuck in a sequence after a
// wait, never makes more keys than it was given bytes and waits, and a printable byte outside
// a sequence is always that character key at once.
#include <cstddef>
#include <cstdint>
#include <string>

#include "console/key_decoder.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_targets.h"

namespace fuzz {

// Input bytes are terminal bytes, except 0xFE: 0xFE 0xFE feeds 0xFE, 0xFE followed by any
// other byte (or nothing) is a wait of EscWaitMs without a byte.
void FuzzKeyDecoder(const std::uint8_t* data, std::size_t size) {
  console::KeyDecoder decoder;
  std::size_t fed = 0, waits = 0, keys = 0;
  auto takeAll = [&] {
    while (decoder.HasKey()) {
      const console::Key key = decoder.TakeKey();
      ++keys;
      Require(key.code >= 0 && key.code <= 255,
              "key code " + std::to_string(key.code) + " out of range");
    }
  };
  for (std::size_t i = 0; i < size; ++i) {
    std::uint8_t byte = data[i];
    if (byte == 0xFE) {
      if (i + 1 < size && data[i + 1] == 0xFE) {
        ++i;
      } else {
        ++i;  // the byte after the marker belongs to the wait
        decoder.Timeout();
        ++waits;
        Require(!decoder.Pending(), "still inside a sequence after a wait");
        takeAll();
        Require(keys <= fed + waits, "more keys than bytes and waits");
        continue;
      }
    }
    const bool ground = !decoder.Pending();
    decoder.Feed(byte);
    ++fed;
    if (ground && byte >= 0x20 && byte <= 0x7e) {
      Require(decoder.HasKey(), "printable byte outside a sequence made no key");
      const console::Key key = decoder.TakeKey();
      ++keys;
      Require(!key.extended && key.code == byte,
              "printable byte " + std::to_string(byte) + " became another key");
      Require(!decoder.HasKey() && !decoder.Pending(), "printable byte made more than one key");
    }
    takeAll();
    Require(keys <= fed + waits, "more keys than bytes and waits");
  }
  decoder.Timeout();
  ++waits;
  Require(!decoder.Pending(), "still inside a sequence after the last wait");
  takeAll();
  Require(keys <= fed + waits, "more keys than bytes and waits");
}

}  // namespace fuzz

KORVAT_FUZZ_ENTRY(fuzz::FuzzKeyDecoder)
