// What the form writes: new accounts in the code chain, renames that move an account, member
// counts, contra pairing, and the full file.
#include <string>
#include <vector>

#include "account_test_helpers.h"
#include "console/kit.h"

namespace {

using namespace account_tests;
using console::Screen;
using console::TestConsole;
using Codes = std::vector<std::string>;

// Runs the keys after the accounts menu and stops where the program waits next.
Screen RunKeys(TestConsole& con, const std::string& keys) {
  con.Type(ToAccountsMenu);
  TypeKeys(con, keys);
  Screen screen(con);
  RunUntilScriptEnds(con, screen);
  return screen;
}

// Chain: CASH(3) RETE(2) SALE(4).
void MakeSmallChart() {
  MakeEmptyBooks();
  Add("CASH", "CA", "Cash");
  Add("SALE", "RV", "Sales");
}

TEST(AccountAdd, NewAccountGoesToItsPlaceInTheChain) {
  struct Case {
    const char* code;
    Codes chain;
    int firstByCode;
    int nextOfNew;
  };
  const Case cases[] = {
      {"AAA", {"AAA ", "CASH", "RETE", "SALE"}, 5, 3},  // head
      {"pay", {"CASH", "PAY ", "RETE", "SALE"}, 3, 2},  // middle, upper-cased
      {"ZZ", {"CASH", "RETE", "SALE", "ZZ  "}, 3, 0},   // end
      {"9999", {"CASH", "RETE", "SALE", "9999"}, 3, 0},  // digits after letters
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    TempDir dir;
    MakeSmallChart();
    TestConsole con;
    RunKeys(con, std::string("A\r") + c.code + "\tex\tNew one\t\t\t");
    EXPECT_EQ(ChainCodes(), c.chain);
    const shared::AccountsHeader header = Header();
    EXPECT_EQ(header.lastRecord, 5);
    EXPECT_EQ(header.firstByCode, c.firstByCode);
    EXPECT_EQ(Account(5).nextByCode, c.nextOfNew);
  }
}

TEST(AccountAdd, RecordBytesOfANewAccount) {
  TempDir dir;
  MakeSmallChart();
  TestConsole con;
  RunKeys(con, "A\rab\tnl\tLoan from bank\t\t\t");
  const std::string bytes = FileBytes("ACCOUNTS.DAT");
  ASSERT_EQ(bytes.size(), 5u * 46);
  const std::string expected = std::string("AB  ") + "NL" + "Loan from bank" +
                               std::string(16, ' ') + " " + std::string(4, '\0') +
                               std::string("\x03\x00", 2) + "   ";
  EXPECT_EQ(bytes.substr(4 * 46), expected);
  // The form is drawn again, empty, for the next account.
  EXPECT_EQ(Account(3).nextByCode, 2);
  EXPECT_EQ(Header().firstByCode, 5);
}

TEST(AccountAdd, GroupAccountAndItsMembers) {
  TempDir dir;
  MakeSmallChart();
  TestConsole con;
  // The group account, three members of its type, then a member of another type (A13).
  RunKeys(con,
          "A\rBNK\tCA\tBanks\t****\t\t"
          "B1\tCA\tBank one\tbnk\t\t"
          "B2\tCA\tBank two\tBNK\t\t"
          "B3\tCA\tBank three\tBNK\t\t"
          "B4\tEX\tBank fees\tBNK\t\t");
  const shared::AccountRecord group = Account(5);
  EXPECT_EQ(group.groupMark, '*');
  EXPECT_EQ(group.groupLink, 3);
  for (int record = 6; record <= 8; ++record) {
    EXPECT_EQ(Account(record).groupMark, '#');
    EXPECT_EQ(Account(record).groupLink, 5);
    EXPECT_EQ(Account(record).referenceLink, 0);
  }
  EXPECT_EQ(Header().lastRecord, 8);
}

TEST(AccountAdd, ContraAccountIsPairedBothWays) {
  TempDir dir;
  MakeSmallChart();
  const int eqp = Add("EQP", "NA", "Equipment");
  TestConsole con;
  RunKeys(con, "A\rDEP\tcn\tDepreciation\t\teqp\t");
  EXPECT_EQ(Account(6).referenceLink, eqp);
  EXPECT_EQ(Account(eqp).referenceLink, 6);
  EXPECT_EQ(Account(6).groupMark, ' ');
}

// A file at its last record number refuses the account and stays as it was.
TEST(AccountAdd, FullFileRefusesTheNewAccount) {
  TempDir dir;
  MakeEmptyBooks();
  {
    shared::AccountsFile accounts;
    accounts.Open();
    shared::Change change(accounts.File());
    shared::AccountsHeader header = accounts.ReadHeader();
    header.lastRecord = shared::MaxRecordNumber;
    accounts.WriteHeader(header);
    accounts.File().Write(shared::MaxRecordNumber, shared::Bytes(shared::AccountRecordLength, 0));
    change.Commit();
  }
  const std::string before = FileBytes("ACCOUNTS.DAT");
  TestConsole con;
  Screen screen = RunKeys(con, "A\rNEW\tCA\tNew account\t\t\t");
  EXPECT_EQ(screen.RowText(4), Padded("ERROR - ACCOUNTS FILE IS FULL"));
  EXPECT_EQ(screen.Col(), 2);
  EXPECT_EQ(FileBytes("ACCOUNTS.DAT"), before);
}

// Chain B(3) C(4) D(5) E(6) F(7) RETE(2).
TEST(AccountModify, RenameMovesTheAccountInTheChain) {
  struct Case {
    const char* from;
    const char* keys;  // the new code, typed over the loaded one
    Codes chain;
    int firstByCode;
  };
  const Case cases[] = {
      {"D", "CC", {"B   ", "C   ", "CC  ", "E   ", "F   ", "RETE"}, 3},  // stays: after C
      {"D", "DD", {"B   ", "C   ", "DD  ", "E   ", "F   ", "RETE"}, 3},  // stays: before E
      {"D", "BB", {"B   ", "BB  ", "C   ", "E   ", "F   ", "RETE"}, 3},  // backwards
      {"D", "0", {"B   ", "C   ", "E   ", "F   ", "RETE", "0   "}, 3},   // to the end
      {"B", "EE", {"C   ", "D   ", "E   ", "EE  ", "F   ", "RETE"}, 4},  // from the head
      {"F", "1", {"B   ", "C   ", "D   ", "E   ", "RETE", "1   "}, 3},   // past the last
      {"RETE", "A", {"A   ", "B   ", "C   ", "D   ", "E   ", "F   "}, 2},  // to the head
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " -> " + c.keys);
    TempDir dir;
    MakeEmptyBooks();
    for (const char* code : {"B", "C", "D", "E", "F"}) Add(code, "CA", std::string("Account ") + code);
    const int record = [&] {
      shared::AccountsFile accounts;
      accounts.Open();
      return accounts.FindAccountByScan(shared::PadCode(c.from));
    }();
    const std::string description = Account(record).description;
    TestConsole con;
    // Load, back to the code field, type the new code and delete what is left of the old.
    const std::string dels(4 - std::string(c.keys).size(), '|');
    RunKeys(con, std::string("M\r") + c.from + "\t<" + c.keys + dels + "\t\t\t\t\t");
    EXPECT_EQ(ChainCodes(), c.chain);
    EXPECT_EQ(Header().firstByCode, c.firstByCode);
    EXPECT_EQ(Header().lastRecord, 7);
    // Same record, new code, everything else kept.
    std::string code = c.keys;
    code.resize(4, ' ');
    EXPECT_EQ(Account(record).code, code);
    EXPECT_EQ(Account(record).description, description);
  }
}

// Chain of groups: G1 (CA group, 2 members M1 M2), G2 (CA group, no members), P plain CA.
TEST(AccountModify, MemberCountsFollowTheGroupCode) {
  struct Case {
    const char* keys;
    int g1Count, g2Count;
    char m1Mark;
    int m1Link;
  };
  const int g1 = 3, g2 = 4, m1 = 5;
  const Case cases[] = {
      {"M\rM1\t\t\tG2\t\t", 1, 1, '#', g2},     // from G1 to G2
      {"M\rM1\t\t\t||||\t\t", 1, 0, ' ', 0},    // out of its group
      {"M\rP\t\t\tg2\t\t", 2, 1, '#', g1},      // a plain account joins G2 (M1 untouched)
      {"M\rM1\t\tRenamed\t\t\t", 2, 0, '#', g1},  // keeps its group
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    TempDir dir;
    MakeEmptyBooks();
    Add("G1", "CA", "Group one", '*', 2);
    Add("G2", "CA", "Group two", '*', 0);
    Add("M1", "CA", "Member one", '#', g1);
    Add("M2", "CA", "Member two", '#', g1);
    Add("P", "CA", "Plain");
    TestConsole con;
    RunKeys(con, c.keys);
    EXPECT_EQ(Account(g1).groupLink, c.g1Count);
    EXPECT_EQ(Account(g2).groupLink, c.g2Count);
    EXPECT_EQ(Account(m1).groupMark, c.m1Mark);
    EXPECT_EQ(Account(m1).groupLink, c.m1Link);
    EXPECT_EQ(Account(g1).groupMark, '*');
  }
}

// DEP (CN) reduces R1; R2 has no contra account; CNG is a CN group reducing R3.
TEST(AccountModify, ContraPairingFollowsTheReferenceCode) {
  const int dep = 3, r1 = 4, r2 = 5, cng = 6, r3 = 7;
  struct Case {
    const char* keys;
    int depLink, r1Link, r2Link, cngCount;
    char depMark;
  };
  const Case cases[] = {
      {"M\rDEP\t\t\t\tR2\t", r2, 0, dep, 0, ' '},       // re-paired to R2
      {"M\rDEP\t\t\tCNG\t||||\t", 0, 0, 0, 1, '#'},      // into the CN group instead
      {"M\rR1\t\tFirst asset\t\t\t", r1, dep, 0, 0, ' '},  // the reduced account keeps its link
      {"M\rDEP\t<DP||\t\t\t\t\t", r1, dep, 0, 0, ' '},  // a rename keeps the pairing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    TempDir dir;
    MakeEmptyBooks();
    Add("DEP", "CN", "Depreciation", ' ', 0, r1);
    Add("R1", "NA", "Asset one", ' ', 0, dep);
    Add("R2", "NA", "Asset two");
    Add("CNG", "CN", "Contra group", '*', 0, r3);
    Add("R3", "NA", "Asset three", ' ', 0, cng);
    TestConsole con;
    Screen screen = RunKeys(con, c.keys);
    EXPECT_EQ(screen.RowText(4), Padded(""));
    EXPECT_EQ(Account(dep).referenceLink, c.depLink);
    EXPECT_EQ(Account(r1).referenceLink, c.r1Link);
    EXPECT_EQ(Account(r2).referenceLink, c.r2Link);
    EXPECT_EQ(Account(cng).groupLink, c.cngCount);
    EXPECT_EQ(Account(dep).groupMark, c.depMark);
    EXPECT_EQ(Account(r3).referenceLink, cng);
  }
}

// A damaged chain that does not lead to the loaded account: refused before any write.
TEST(AccountModify, AccountMissingFromTheChainIsNotOverwritten) {
  TempDir dir;
  MakeSmallChart();
  {
    shared::AccountsFile accounts;
    accounts.Open();
    shared::AccountsHeader header = accounts.ReadHeader();
    header.firstByCode = 2;  // CASH is left out of the chain
    accounts.WriteHeader(header);
  }
  const std::string before = FileBytes("ACCOUNTS.DAT");
  TestConsole con;
  con.Type(ToAccountsMenu).Type("M\rCASH\t\tChanged\t\t\t");
  Screen screen(con);
  EXPECT_EQ(RunToEnd(con, screen), 1);
  EXPECT_NE(screen.RowText(1).find("ACCOUNTS.DAT"), std::string::npos) << screen.RowText(1);
  EXPECT_EQ(FileBytes("ACCOUNTS.DAT"), before);
}

}  // namespace
