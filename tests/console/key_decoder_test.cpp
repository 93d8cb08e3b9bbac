// Key sequences of xterm, VT terminals, rxvt and the Linux console decoded into PC keys.
#include "console/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace console {

// Keys in failure messages: "ext 72", "char 13".
static void PrintTo(const Key& key, std::ostream* out) {
  *out << (key.extended ? "ext " : "char ") << key.code;
}

namespace {

// Feeds the bytes and takes out the keys that are complete. There is no Timeout here, so an
// unfinished sequence stays in the decoder and a later call with the same decoder can go on with
// it.
std::vector<Key> Decode(KeyDecoder& decoder, std::string_view bytes) {
  decoder.Feed(bytes);
  std::vector<Key> keys;
  while (decoder.HasKey()) keys.push_back(decoder.TakeKey());
  return keys;
}

// For input that stands alone: whatever is still held at the end is dropped with the decoder.
std::vector<Key> Decode(std::string_view bytes) {
  KeyDecoder decoder;
  return Decode(decoder, bytes);
}

// The bytes end at the first zero byte, so the entry for the zero key looks like an empty string
// and the test has to treat it separately.
struct SequenceCase {
  const char* bytes;
  Key key;
};

// Terminals send different bytes for one key, so many keys occur more than once; Home alone has
// four forms. The Linux console's "\x1b[[A" needs care: the second '[' would by itself end a
// sequence, so the decoder must wait for one more byte. Both "\r" and "\n" give Enter, and 0x7f
// and "\b" both give Backspace.
const SequenceCase Sequences[] = {
    {"\x1b[A", ExtKey(keys::Up)},          {"\x1b[B", ExtKey(keys::Down)},
    {"\x1b[C", ExtKey(keys::Right)},       {"\x1b[D", ExtKey(keys::Left)},
    {"\x1bOA", ExtKey(keys::Up)},          {"\x1bOB", ExtKey(keys::Down)},
    {"\x1bOC", ExtKey(keys::Right)},       {"\x1bOD", ExtKey(keys::Left)},
    {"\x1b[1;5C", ExtKey(keys::CtrlRight)}, {"\x1b[1;5D", ExtKey(keys::CtrlLeft)},
    {"\x1bOc", ExtKey(keys::CtrlRight)},   {"\x1bOd", ExtKey(keys::CtrlLeft)},
    {"\x1b[H", ExtKey(keys::Home)},        {"\x1bOH", ExtKey(keys::Home)},
    {"\x1b[1~", ExtKey(keys::Home)},       {"\x1b[7~", ExtKey(keys::Home)},
    {"\x1b[F", ExtKey(keys::End)},         {"\x1bOF", ExtKey(keys::End)},
    {"\x1b[4~", ExtKey(keys::End)},        {"\x1b[8~", ExtKey(keys::End)},
    {"\x1b[1;5F", ExtKey(keys::CtrlEnd)},  {"\x1b[8^", ExtKey(keys::CtrlEnd)},
    {"\x1b[2~", ExtKey(keys::Ins)},        {"\x1b[3~", ExtKey(keys::Del)},
    {"\x1b[5~", ExtKey(keys::PageUp)},     {"\x1b[6~", ExtKey(keys::PageDown)},
    {"\x1b[Z", ExtKey(keys::ShiftTab)},
    {"\x1bOP", ExtKey(keys::F1)},          {"\x1bOQ", ExtKey(keys::F2)},
    {"\x1bOR", ExtKey(keys::F3)},          {"\x1bOS", ExtKey(keys::F4)},
    {"\x1b[11~", ExtKey(keys::F1)},        {"\x1b[12~", ExtKey(keys::F2)},
    {"\x1b[13~", ExtKey(keys::F3)},        {"\x1b[14~", ExtKey(keys::F4)},
    {"\x1b[[A", ExtKey(keys::F1)},         {"\x1b[[B", ExtKey(keys::F2)},
    {"\x1b[[C", ExtKey(keys::F3)},         {"\x1b[[D", ExtKey(keys::F4)},
    {"\x1b[[E", ExtKey(keys::F5)},
    {"\x1b[15~", ExtKey(keys::F5)},        {"\x1b[17~", ExtKey(keys::F6)},
    {"\x1b[18~", ExtKey(keys::F7)},        {"\x1b[19~", ExtKey(keys::F8)},
    {"\x1b[20~", ExtKey(keys::F9)},        {"\x1b[21~", ExtKey(keys::F10)},
    // Character keys.
    {"\r", CharKey(keys::Enter)},          {"\n", CharKey(keys::Enter)},
    {"\x7f", CharKey(keys::Backspace)},    {"\b", CharKey(keys::Backspace)},
    {"\t", CharKey(keys::Tab)},            {"\x03", CharKey(keys::CtrlC)},
    {"a", CharKey('a')},                   {"~", CharKey('~')},
    {"[", CharKey('[')},                   {std::string_view("\0", 1).data(), CharKey(0)},
};

TEST(KeyDecoderTest, EverySequenceOfTheTableGivesItsKeyWhetherWholeOrByteByByte) {
  for (const auto& c : Sequences) {
    // An empty C string here stands for the single zero byte; building a std::string from the
    // pointer alone would give no bytes at all.
    std::string bytes = c.bytes[0] == '\0' ? std::string(1, '\0') : std::string(c.bytes);
    SCOPED_TRACE(testing::PrintToString(bytes));
    EXPECT_EQ(Decode(bytes), std::vector<Key>{c.key});

    // Split reads: the same bytes one at a time, nothing comes out before the last one.
    KeyDecoder decoder;
    // Stops before the last byte. The decoder must hold the earlier ones and report them as
    // pending; for a one-byte key the loop does not run.
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i) {
      EXPECT_TRUE(Decode(decoder, bytes.substr(i, 1)).empty()) << "after byte " << i;
      EXPECT_TRUE(decoder.Pending());
    }
    EXPECT_EQ(Decode(decoder, bytes.substr(bytes.size() - 1)), std::vector<Key>{c.key});
    EXPECT_FALSE(decoder.Pending());
  }
}

TEST(KeyDecoderTest, SeveralKeysInOneReadComeOutInOrder) {
  // No wait lies between the keys, so the end of a sequence must be found from its bytes: "\x1b[A"
  // is complete at the A and the x behind it is a key of its own.
  EXPECT_EQ(Decode("j\r\x1b[21~\x1b[Ax\x1bOP\x7f"),
            (std::vector<Key>{CharKey('j'), CharKey(keys::Enter), ExtKey(keys::F10),
                              ExtKey(keys::Up), CharKey('x'), ExtKey(keys::F1),
                              CharKey(keys::Backspace)}));
}

TEST(KeyDecoderTest, LoneEscIsTheEscKeyOnlyAfterTheWait) {
  KeyDecoder decoder;
  // An Esc byte may be the key or the start of a sequence, so it is held back until more bytes or
  // a Timeout decide.
  EXPECT_TRUE(Decode(decoder, "\x1b").empty());
  EXPECT_TRUE(decoder.Pending());
  decoder.Timeout();
  EXPECT_FALSE(decoder.Pending());
  ASSERT_TRUE(decoder.HasKey());
  EXPECT_EQ(decoder.TakeKey(), CharKey(keys::Esc));
  EXPECT_FALSE(decoder.HasKey());
  // A wait with nothing held gives nothing.
  decoder.Timeout();
  EXPECT_FALSE(decoder.HasKey());
}

TEST(KeyDecoderTest, SequenceArrivingAfterTheWaitIsEscAndPlainCharacters) {
  KeyDecoder decoder;
  Decode(decoder, "\x1b");
  decoder.Timeout();
  // The Esc was queued by Timeout and not yet taken, so it comes out first. With nothing held any
  // more, the '[' no longer opens a sequence.
  EXPECT_EQ(Decode(decoder, "[A"),
            (std::vector<Key>{CharKey(keys::Esc), CharKey('['), CharKey('A')}));
}

TEST(KeyDecoderTest, SequenceSplitWithinTheWaitIsStillOneKey) {
  KeyDecoder decoder;
  EXPECT_TRUE(Decode(decoder, "\x1b").empty());
  // Reads may split a sequence at any byte; as long as Timeout is not called, the three parts add
  // up to one Ctrl-Left.
  EXPECT_TRUE(Decode(decoder, "[1;").empty());
  EXPECT_EQ(Decode(decoder, "5D"), std::vector<Key>{ExtKey(keys::CtrlLeft)});
}

// Only '[' and 'O' carry a sequence on after Esc. Any of these other bytes settles the held Esc as
// a key and is then decoded afresh, so the second Esc in "\x1b\x1b[A" can still open the sequence
// for Up.
TEST(KeyDecoderTest, EscFollowedByAnotherKeyIsEscThenThatKey) {
  const struct {
    const char* bytes;
    std::vector<Key> keys;
  } cases[] = {
      {"\x1bj", {CharKey(keys::Esc), CharKey('j')}},
      {"\x1b\r", {CharKey(keys::Esc), CharKey(keys::Enter)}},
      {"\x1b\x1b[A", {CharKey(keys::Esc), ExtKey(keys::Up)}},
      {"\x1b\x03", {CharKey(keys::Esc), CharKey(keys::CtrlC)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
    EXPECT_EQ(Decode(c.bytes), c.keys);
  }
}

// With only the introducer held, the user may have pressed Esc and then that character, so both
// are given back. Once parameter bytes have followed, a Timeout gives one Unknown key instead.
TEST(KeyDecoderTest, IntroducerCutOffByTheWaitIsEscAndItsCharacter) {
  for (const char* bytes : {"\x1b[", "\x1bO"}) {
    KeyDecoder decoder;
    Decode(decoder, bytes);
    decoder.Timeout();
    std::vector<Key> keys;
    while (decoder.HasKey()) keys.push_back(decoder.TakeKey());
    EXPECT_EQ(keys, (std::vector<Key>{CharKey(keys::Esc), CharKey(bytes[1])}));
  }
}

TEST(KeyDecoderTest, UnknownSequencesAreSwallowedWholeAsOneUnknownKey) {
  // None of these may leak characters into a field, nor pass for the plain key: Shift-Up is not
  // Up. The '$' in "\x1b[2$" ends the sequence, while the blank in "\x1b[2 q" does not and the q
  // must still be swallowed.
  const char* unknown[] = {
      "\x1b[24~",          // F12
      "\x1b[1;2A",         // Shift-Up
      "\x1b[1;5H",         // Ctrl-Home
      "\x1b[200~",         // start of a bracketed paste
      "\x1b[?1;2c",        // a terminal's answer
      "\x1b[2$",           // rxvt Shift-Ins
      "\x1b[2 q",          // an intermediate byte before the final one
      "\x1bOx",            // keypad 8 in application mode
      "\x1b[[F",           // beyond the Linux console's F5
      // What tmux sends for keys with modifiers.
      "\x1b[1;2P",         // Shift-F1
      "\x1b[21;5~",        // Ctrl-F10
      "\x1b[1;3D",         // Alt-Left
      "\x1b[3;5~",         // Ctrl-Del
      "\x1b[1;6C",         // Ctrl-Shift-Right
      "\x1b[1111111111111111111111111111111111~",  // longer than any key
  };
  for (const char* bytes : unknown) {
    SCOPED_TRACE(testing::PrintToString(std::string(bytes)));
    // The z shows that the decoder found the end: it must be neither swallowed with the sequence
    // nor preceded by leftover bytes.
    EXPECT_EQ(Decode(std::string(bytes) + "z"),
              (std::vector<Key>{ExtKey(keys::Unknown), CharKey('z')}));
  }
}

// A control byte never belongs to a sequence, so Ctrl-C still works in the middle of one, and an
// Esc there starts the next sequence. What came before is reported as one Unknown key and not as
// its characters.
TEST(KeyDecoderTest, SequenceBrokenOffByAControlByteIsUnknownAndTheByteCounts) {
  EXPECT_EQ(Decode("\x1b[1;\x03"), (std::vector<Key>{ExtKey(keys::Unknown), CharKey(keys::CtrlC)}));
  EXPECT_EQ(Decode("\x1b[1\x1b[B"), (std::vector<Key>{ExtKey(keys::Unknown), ExtKey(keys::Down)}));
  KeyDecoder decoder;
  Decode(decoder, "\x1b[1;5");
  decoder.Timeout();
  ASSERT_TRUE(decoder.HasKey());
  EXPECT_EQ(decoder.TakeKey(), ExtKey(keys::Unknown));
  EXPECT_FALSE(decoder.HasKey());
  EXPECT_FALSE(decoder.Pending());
}

// A character of several bytes gives one key whose code is its first byte, so the euro sign is the
// key 0xe2 and causes one refusal rather than three. A byte that cannot start a character is a key
// by itself.
TEST(KeyDecoderTest, NonAsciiCharacterIsOneForeignKey) {
  const struct {
    const char* bytes;
    int code;
  } cases[] = {
      {"\xc3\xa4", 0xc3},          // a with diaeresis
      {"\xe2\x82\xac", 0xe2},      // euro sign
      {"\xf0\x9f\x98\x80", 0xf0},  // a four-byte character
      {"\x80", 0x80},              // a stray continuation byte
      {"\xff", 0xff},              // a byte no UTF-8 text holds
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
    // The letter behind it shows that the decoder takes no byte too many, even after 0xff.
    auto keys = Decode(std::string(c.bytes) + "a");
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0], CharKey(c.code));
    EXPECT_TRUE(IsForeignKey(keys[0]));
    EXPECT_EQ(keys[1], CharKey('a'));
  }
  EXPECT_FALSE(IsForeignKey(CharKey('a')));
  // The Unknown key is extended and so not foreign; only character keys can be.
  EXPECT_FALSE(IsForeignKey(ExtKey(keys::Unknown)));
}

TEST(KeyDecoderTest, CutOffNonAsciiCharacterIsStillOneKey) {
  // Cut off by another key.
  EXPECT_EQ(Decode("\xe2\x82x"), (std::vector<Key>{CharKey(0xe2), CharKey('x')}));
  // Split over two reads.
  KeyDecoder decoder;
  // The first byte tells how many are to follow, so the key is held back until the last of them
  // has come.
  EXPECT_TRUE(Decode(decoder, "\xe2").empty());
  EXPECT_TRUE(Decode(decoder, "\x82").empty());
  EXPECT_EQ(Decode(decoder, "\xac"), std::vector<Key>{CharKey(0xe2)});
  // Cut off by the wait.
  Decode(decoder, "\xc3");
  // The wait gives up on the missing second byte, and the key is the same as for a whole character
  // that starts with 0xc3.
  decoder.Timeout();
  ASSERT_TRUE(decoder.HasKey());
  EXPECT_EQ(decoder.TakeKey(), CharKey(0xc3));
  EXPECT_FALSE(decoder.HasKey());
}

TEST(KeyDecoderTest, ArbitraryBytesNeverLeaveTheDecoderStuck) {
  // Every byte pair after an Esc introducer ends in a state a final Timeout clears.
  for (int a = 0; a < 256; ++a) {
    // The first byte takes all 256 values, the second every seventh from 0 to 252, which makes 256
    // * 37 = 9472 pairs.
    for (int b = 0; b < 256; b += 7) {
      KeyDecoder decoder;
      // The braces keep zero bytes as part of the four characters, where a C string would end at
      // them.
      std::string bytes = {'\x1b', '[', static_cast<char>(a), static_cast<char>(b)};
      decoder.Feed(bytes);
      decoder.Timeout();
      // ASSERT ends the test at the first bad pair, and the two numbers name it, instead of
      // reporting thousands of failures.
      ASSERT_FALSE(decoder.Pending()) << a << " " << b;
      ASSERT_TRUE(decoder.HasKey()) << a << " " << b;
    }
  }
}

}  // namespace
}  // namespace console
