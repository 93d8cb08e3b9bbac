/*
 * Runs the chart of accounts file through creation, lookup, insertion and damage, then checks it
 * against a sorted model. Records are 46 bytes and numbered from 1: the header is record 1, RETE
 * is record 2, and a new account takes the number after the header's lastRecord. Code order lives
 * only in links: the header's firstByCode starts a chain that follows nextByCode until 0, so
 * records never move. The tests call Open and then InitialiseIfNew before adding accounts, except
 * where the unprepared state is itself the case.
 */
#include "shared/accounts.h"

#include <gtest/gtest.h>
#include <vector>
#include <string>
#include <random>
#include <algorithm>

#include "support/file_bytes.h"
#include "temp_dir.h"

namespace shared {
namespace {

using AccountsTest = shared_test::TempDirTest;

// Checking each neighbour both ways also fixes the sign of the result. A short code sorts before
// its extensions because the missing places count as blanks: "1" comes before "10" since 32 is
// below 148.
TEST(Collation, DigitsSortAfterLettersAndBlanksFirst) {
  const char* ascending[] = {"A", "AB", "AZ9", "B", "RETE", "Z", "1", "10", "100A", "9999"};
  for (std::size_t i = 0; i + 1 < std::size(ascending); ++i) {
    SCOPED_TRACE(ascending[i]);
    EXPECT_LT(CompareCodes(ascending[i], ascending[i + 1]), 0);
    EXPECT_GT(CompareCodes(ascending[i + 1], ascending[i]), 0);
  }
  EXPECT_EQ(CompareCodes("AB", "AB  "), 0);
  EXPECT_EQ(CollationKey('A'), 65);
  // '0' is 48 in ASCII and gets 100 added, which lifts it above 'Z' at 90. Plain byte order would
  // put digits before letters.
  EXPECT_EQ(CollationKey('0'), 148);
  EXPECT_EQ(CollationKey(' '), 32);
  EXPECT_EQ(PadCode("AB"), "AB  ");
  // Codes are exactly four characters wide, so longer ones that share their first four become the
  // same code.
  EXPECT_EQ(PadCode("ABCDE"), "ABCD");
}

TEST(AccountTypes, TheEightCodesInReportOrder) {
  EXPECT_EQ(std::string(AccountTypes[0]) + AccountTypes[7], "CACN");
  for (const char* t : {"CA", "NA", "CL", "NL", "OE", "RV", "EX", "CN"}) EXPECT_TRUE(IsAccountType(t)) << t;
  // The match is exact: lower case, one letter, a valid type with a letter after it, and blanks
  // are all refused.
  for (const char* t : {"ca", "XX", "C", "CAX", "  "}) EXPECT_FALSE(IsAccountType(t)) << t;
}

TEST_F(AccountsTest, NewFileHoldsHeaderAndRetainedEarningsByteForByte) {
  AccountsFile f;
  f.Open();
  EXPECT_TRUE(f.InitialiseIfNew());
  EXPECT_FALSE(f.InitialiseIfNew());  // an existing file is left alone
  f.Close();
  // Two records of 46 bytes. The header's three numbers are 16 bits each, low byte first, so the
  // 2s fall at offsets 0, 2 and 4 with zeros above them.
  std::string expected(92, '\0');
  expected[0] = 2;
  expected[2] = 2;
  expected[4] = 2;
  // Code 4, type 2, description 17 + 13 = 30 and a blank group mark fill offsets 0 to 36 of the
  // record. The three links at 37 to 42 stay zero, and nextByCode 0 makes RETE the end of the
  // chain.
  const std::string account = std::string("RETEOE") + "Retained earnings" + std::string(13, ' ') + " ";
  std::copy(account.begin(), account.end(), expected.begin() + 46);
  expected[46 + 43] = expected[46 + 44] = expected[46 + 45] = ' ';
  EXPECT_EQ(support::FileBytes(AccountsFileName), expected);
}

TEST_F(AccountsTest, RecordViewsRoundTripAndKeepTheHeaderTail) {
  Bytes header(46, 0);
  PutInt16(header, 0, 7);
  PutInt16(header, 2, 5);
  PutInt16(header, 4, 2);
  // Offset 30 lies past the three numbers. Encode must give such bytes back unchanged, or each
  // rewrite of the header would wipe them.
  header[30] = 0xAB;  // a byte of the tail
  EXPECT_EQ(AccountsHeader::Decode(header).Encode(), header);
  AccountRecord a;
  a.code = "CASH";
  a.type = "CA";
  a.description = "Cash at bank";
  a.groupMark = '#';
  a.groupLink = 12;
  a.referenceLink = -3;
  // 300 needs both bytes of the field (1 * 256 + 44), and the -3 above needs the sign kept.
  a.nextByCode = 300;
  const Bytes bytes = a.Encode();
  ASSERT_EQ(bytes.size(), 46u);
  EXPECT_EQ(GetText(bytes, 6, 30), "Cash at bank" + std::string(18, ' '));
  EXPECT_EQ(bytes[36], '#');
  EXPECT_EQ(GetInt16(bytes, 37), 12);
  EXPECT_EQ(GetInt16(bytes, 39), -3);
  EXPECT_EQ(GetInt16(bytes, 41), 300);
  EXPECT_EQ(GetText(bytes, 43, 3), "   ");
  EXPECT_EQ(AccountRecord::Decode(bytes).Encode(), bytes);
}

TEST_F(AccountsTest, FindAccountOnANewFile) {
  AccountsFile f;
  f.Open();
  f.InitialiseIfNew();
  // foundRecord is the first account whose code is not below the key, so a nonzero result does not
  // mean a match: CASH yields RETE's record 2. With no such account it is 0, and previousRecord is
  // the last one in the chain. "rete" lands there because lower case letters have higher keys than
  // capitals.
  const struct {
    const char* key;
    int found, previous;
  } cases[] = {{"RETE", 2, 0}, {"CASH", 2, 0}, {"1000", 0, 2}, {"Z   ", 0, 2}, {"rete", 0, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    const FindResult r = f.FindAccount(c.key);
    EXPECT_EQ(r.foundRecord, c.found);
    EXPECT_EQ(r.previousRecord, c.previous);
  }
}

// A file with the given codes added in this order after RETE; returns their records.
std::vector<int> AddCodes(AccountsFile& f, std::initializer_list<const char*> codes) {
  // The records come back in the order of the calls, not in code order.
  std::vector<int> records;
  for (const char* code : codes) records.push_back(f.AddAccount(code, "CA", "x", ' ', 0, 0));
  return records;
}

std::vector<std::string> ChainCodes(const AccountsFile& f) {
  std::vector<std::string> codes;
  for (int r : f.ChainOrder()) codes.push_back(f.ReadAccount(r).code);
  return codes;
}

TEST_F(AccountsTest, FindAccountBetweenCodes) {
  AccountsFile f;
  f.Open();
  f.InitialiseIfNew();
  const std::vector<int> r = AddCodes(f, {"1", "AB", "B1", "A"});  // records 3, 4, 5, 6
  EXPECT_EQ(ChainCodes(f), (std::vector<std::string>{"A   ", "AB  ", "B1  ", "RETE", "1   "}));
  // "AA" falls between A (record 6) and AB (record 4), so those are its previous and found
  // records. "0" sorts after RETE but before "1", giving found 3 and previous 2.
  const struct {
    const char* key;
    int found, previous;
  } cases[] = {
      {"B   ", r[2], r[1]},  // B1 follows, AB precedes
      {"A   ", r[3], 0},     {"AA  ", r[1], r[3]}, {"B1  ", r[2], r[1]},
      {"2   ", 0, r[0]},     {"0   ", r[0], 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    const FindResult found = f.FindAccount(c.key);
    EXPECT_EQ(found.foundRecord, c.found);
    EXPECT_EQ(found.previousRecord, c.previous);
  }
  // The scan reports exact matches only, with the key padded or not. ZZ gives 0 here, while
  // FindAccount would return the account "1" that follows it.
  EXPECT_EQ(f.FindAccountByScan("AB"), r[1]);
  EXPECT_EQ(f.FindAccountByScan("RETE"), 2);
  EXPECT_EQ(f.FindAccountByScan("ZZ"), 0);
}

TEST_F(AccountsTest, AddAccountLinksAtHeadMiddleAndEnd) {
  AccountsFile f;
  f.Open();
  f.InitialiseIfNew();
  // Head: before RETE.
  EXPECT_EQ(f.AddAccount("CASH", "CA", "Cash", ' ', 0, 0), 3);
  // Only an insertion at the head moves firstByCode. Retained earnings stays at record 2 wherever
  // its code falls in the chain.
  AccountsHeader h = f.ReadHeader();
  EXPECT_EQ(h.lastRecord, 3);
  EXPECT_EQ(h.firstByCode, 3);
  EXPECT_EQ(h.retainedEarningsRecord, 2);
  EXPECT_EQ(f.ReadAccount(3).nextByCode, 2);
  // End: after RETE.
  EXPECT_EQ(f.AddAccount("9999", "EX", "Last", ' ', 0, 0), 4);
  // The new last account ends the chain with 0, and its predecessor RETE must be rewritten to
  // point at it.
  EXPECT_EQ(f.ReadAccount(4).nextByCode, 0);
  EXPECT_EQ(f.ReadAccount(2).nextByCode, 4);
  // Middle: between CASH and RETE, with its fields as given.
  EXPECT_EQ(f.AddAccount("M", "CN", "Middle", '#', 7, 9), 5);
  // Both links matter: CASH now leads to M, and M takes over CASH's old link to RETE. Missing
  // either would drop accounts from the chain.
  EXPECT_EQ(f.ReadAccount(3).nextByCode, 5);
  const AccountRecord m = f.ReadAccount(5);
  EXPECT_EQ(m.code, "M   ");
  EXPECT_EQ(m.type, "CN");
  EXPECT_EQ(m.description, "Middle" + std::string(24, ' '));
  EXPECT_EQ(m.groupMark, '#');
  EXPECT_EQ(m.groupLink, 7);
  EXPECT_EQ(m.referenceLink, 9);
  EXPECT_EQ(m.nextByCode, 2);
  EXPECT_EQ(m.reserved, "   ");
  h = f.ReadHeader();
  EXPECT_EQ(h.lastRecord, 5);
  EXPECT_EQ(h.firstByCode, 3);
  EXPECT_EQ(ChainCodes(f), (std::vector<std::string>{"CASH", "M   ", "RETE", "9999"}));
}

TEST_F(AccountsTest, AFullFileRefusesTheAccountAndWritesNothing) {
  AccountsFile f;
  f.Open();
  // A header claiming the highest record number stands in for a full file without adding thousands
  // of accounts. No account records exist behind it.
  AccountsHeader h;
  h.lastRecord = MaxRecordNumber;
  h.firstByCode = 2;
  h.retainedEarningsRecord = 2;
  f.WriteHeader(h);
  const auto before = support::FileBytes(AccountsFileName);
  try {
    f.AddAccount("NEW", "CA", "New", ' ', 0, 0);
    FAIL() << "AddAccount accepted an account into a full file";
  } catch (const AccountsFull& e) {
    EXPECT_NE(std::string(e.what()).find("ACCOUNTS.DAT"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("full"), std::string::npos) << e.what();
  }
  EXPECT_EQ(support::FileBytes(AccountsFileName), before);
}

// Open alone writes no header. AddAccount must refuse the empty file rather than take zeros for a
// header, and the length must still be 0 afterwards.
TEST_F(AccountsTest, AnUninitialisedHeaderIsNeverOverwrittenByAnAccount) {
  AccountsFile f;
  f.Open();
  EXPECT_THROW(f.AddAccount("NEW", "CA", "New", ' ', 0, 0), FileError);
  EXPECT_EQ(f.File().Length(), 0);
}

TEST_F(AccountsTest, DamagedChainsStopWithAnErrorNamingTheFile) {
  AccountsFile f;
  f.Open();
  f.InitialiseIfNew();
  AddCodes(f, {"A", "B"});  // chain A(3) -> B(4) -> RETE(2)
  // Loop: RETE points back to A.
  AccountRecord rete = f.ReadAccount(2);
  rete.nextByCode = 3;
  f.WriteAccount(2, rete);
  // The unary plus turns both lambdas into function pointers of one type, which the braced list
  // needs. ZZZZ sorts after every code here, so FindAccount cannot stop before it meets the bad
  // link.
  for (auto walk : {+[](const AccountsFile& a) { a.ChainOrder(); },
                    +[](const AccountsFile& a) { a.FindAccount("ZZZZ"); }}) {
    try {
      walk(f);
      FAIL() << "a looping chain was walked without an error";
    } catch (const FileError& e) {
      EXPECT_EQ(std::string(e.what()), "ACCOUNTS.DAT: damaged file: the code chain loops");
    }
  }
  // A link beyond lastRecord, and a link to the header.
  for (int bad : {9, 1, -4}) {
    // With lastRecord 4, 9 is out of range, 1 is the header and -4 is negative. Only 0 may end a
    // chain.
    SCOPED_TRACE(bad);
    rete.nextByCode = static_cast<std::int16_t>(bad);
    f.WriteAccount(2, rete);
    EXPECT_THROW(f.ChainOrder(), FileError);
    EXPECT_THROW(f.FindAccount("ZZZZ"), FileError);
  }
}

}  // namespace
}  // namespace shared

namespace shared {
namespace {

// The code chain against a plain model: codes compared key by key, a digit's key its code plus
// 100. Random charts of short codes (many sharing their beginnings) are built through AddAccount;
// the chain must be the model's sorted order, and FindAccount of any key the model's place.
TEST_F(AccountsTest, TheCodeChainAndFindAccountAgreeWithASortedModel) {
  // Five characters give at most 780 codes, so repeats and shared beginnings are frequent. RETE
  // cannot be drawn, so it stays unique in the model.
  const std::string alphabet = "AB09Z";
  // The seed is fixed and mt19937's sequence is set by the standard, so a failure repeats on the
  // next run.
  std::mt19937 random(1987);
  const auto randomCode = [&] {
    std::string code;
    const int length = 1 + static_cast<int>(random() % 4);
    for (int i = 0; i < length; ++i) code += alphabet[random() % alphabet.size()];
    return PadCode(code);
  };
  // The keys are worked out here without CollationKey, so an error there cannot hide in the model
  // as well.
  const auto keyOf = [](const std::string& code) {
    std::vector<int> key;
    for (char c : code) key.push_back(static_cast<unsigned char>(c) + (c >= '0' && c <= '9' ? 100 : 0));
    return key;
  };
  AccountsFile file;
  file.Open();
  file.InitialiseIfNew();
  std::vector<std::string> model = {"RETE"};
  for (int i = 0; i < 400; ++i) {
    const std::string code = randomCode();
    // AddAccount is only given codes not yet in the chart, which keeps the model's order strict.
    if (std::find(model.begin(), model.end(), code) != model.end()) continue;
    file.AddAccount(code, "CA", "Model account", ' ', 0, 0);
    model.push_back(code);
  }
  std::sort(model.begin(), model.end(),
            [&](const std::string& a, const std::string& b) { return keyOf(a) < keyOf(b); });
  std::vector<std::string> chain;
  for (int r : file.ChainOrder()) chain.push_back(file.ReadAccount(r).code);
  ASSERT_EQ(chain, model);

  for (int i = 0; i < 2000; ++i) {
    const std::string key = randomCode();
    const FindResult found = file.FindAccount(key);
    // lower_bound gives the first code not below the key, which is what foundRecord promises. The
    // element before it is the expected previousRecord.
    const auto at = std::lower_bound(model.begin(), model.end(), key,
                                     [&](const std::string& a, const std::string& b) {
                                       return keyOf(a) < keyOf(b);
                                     });
    const std::string wantFound = at == model.end() ? "" : *at;
    const std::string wantPrevious = at == model.begin() ? "" : *(at - 1);
    ASSERT_EQ(found.foundRecord == 0 ? "" : file.ReadAccount(found.foundRecord).code, wantFound) << key;
    ASSERT_EQ(found.previousRecord == 0 ? "" : file.ReadAccount(found.previousRecord).code, wantPrevious)
        << key;
    // A caller must compare the found code with its key to tell a match from a mere successor.
    // CompareCodes and plain equality of padded codes have to agree on that.
    ASSERT_EQ(CompareCodes(key, wantFound) == 0, found.foundRecord != 0 && file.ReadAccount(found.foundRecord).code == key);
  }
}

}  // namespace
}  // namespace shared
