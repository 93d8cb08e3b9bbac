// What the account form writes: new accounts at their place in the code chain, the bytes of a
// new record, group accounts with their member counts, contra pairs, renames that move an
// account, and the refusals that write nothing.
#include <string>
#include <vector>

#include "books/korvat1_screens.h"
#include "shared/accounts.h"

namespace {

using namespace books_test;
using support::Record;
using support::Words;
using Codes = std::vector<std::string>;

// Runs korvat1 over the keys after the accounts menu; the screen shows where it waits next.
void RunAccountKeys(TestConsole& con, Screen& screen, const std::string& keys) {
  con.Type(ToAccountsMenu);
  TypeKeys(con, keys);
  EXPECT_EQ(support::RunKorvat1(con, screen), StillWaiting);
}

// Chain: CASH(3) RETE(2) SALE(4).
void SmallChart() {
  support::Book book;
  book.Account("CASH", "CA", "Cash");
  book.Account("SALE", "RV", "Sales");
}

struct PlaceCase {
  const char* name;
  const char* code;
  Codes chain;
  int firstByCode;
  int nextOfNew;
};
void PrintTo(const PlaceCase& c, std::ostream* out) { *out << c.name; }

const PlaceCase Places[] = {
    {"before every other code: the head", "AAA", {"AAA ", "CASH", "RETE", "SALE"}, 5, 3},
    {"a shorter code before a longer one it begins", "CAS", {"CAS ", "CASH", "RETE", "SALE"}, 5,
     3},
    {"in the middle, upper-cased", "pay", {"CASH", "PAY ", "RETE", "SALE"}, 3, 2},
    {"after every other code: the end", "ZZ", {"CASH", "RETE", "SALE", "ZZ  "}, 3, 0},
    {"digits after letters", "9999", {"CASH", "RETE", "SALE", "9999"}, 3, 0},
};

class NewAccount : public support::InTempDirTest, public testing::WithParamInterface<PlaceCase> {};

TEST_P(NewAccount, GoesToItsPlaceInTheChain) {
  SmallChart();
  TestConsole con;
  Screen screen(con);
  RunAccountKeys(con, screen, std::string("A\r") + GetParam().code + "\tex\tNew one\t\t\t");
  EXPECT_EQ(ChainCodes(), GetParam().chain);
  EXPECT_EQ(LastAccountRecord(), 5);
  EXPECT_EQ(FirstByCode(), GetParam().firstByCode);
  EXPECT_EQ(AccountAt(5).nextByCode, GetParam().nextOfNew);
  // A new empty form follows.
  EXPECT_EQ(screen.RowText(6), Pad(""));
  EXPECT_EQ(screen.Col(), 2);
}

INSTANTIATE_TEST_SUITE_P(Codes, NewAccount, testing::ValuesIn(Places),
                         support::CaseName<PlaceCase>);

using AccountSave = support::InTempDirTest;

TEST_F(AccountSave, RecordBytesOfANewAccount) {
  SmallChart();
  TestConsole con;
  Screen screen(con);
  RunAccountKeys(con, screen, "A\rab\tnl\tLoan from bank\t\t\t");
  const std::string bytes = FileBytes("ACCOUNTS.DAT");
  ASSERT_EQ(bytes.size(), 5u * 46);
  EXPECT_EQ(Record(bytes, 5, 46), std::string("AB  ") + "NL" + Pad("Loan from bank", 30) + " " +
                                      Words({0, 0, 3}) + "   ");
  EXPECT_EQ(AccountAt(3).nextByCode, 2);
  EXPECT_EQ(FirstByCode(), 5);
}

// A group account, two members (the group code typed in lower case), a contra account with
// its reference, then a CN group account naming a member: refused (A20) after the saves.
TEST_F(AccountSave, GroupsMembersAndContraPairs) {
  support::Book book;
  book.Account("CASH", "CA", "Cash");
  TestConsole con;
  Screen screen(con);
  RunAccountKeys(con, screen,
                 "A\r" + AccountKeys("grp2", "ca", "Group two", "****") +
                     AccountKeys("m1", "CA", "Member one", "grp2") +
                     AccountKeys("M2", "CA", "Member two", "GRP2") +
                     AccountKeys("CN1", "CN", "Contra of cash", "", "CASH") +
                     AccountKeys("CNG", "CN", "Contra group", "****", "M1"));
  ASSERT_EQ(FileBytes("ACCOUNTS.DAT").size(), 7u * 46);
  EXPECT_EQ(LastAccountRecord(), 7);
  const StoredAccount group = AccountAt(4);
  EXPECT_EQ(group.code, "GRP2");
  EXPECT_EQ(group.type, "CA");
  EXPECT_EQ(group.groupMark, '*');
  EXPECT_EQ(group.groupLink, 2);
  EXPECT_EQ(group.referenceLink, 0);
  for (int member : {5, 6}) {
    EXPECT_EQ(AccountAt(member).groupMark, '#') << member;
    EXPECT_EQ(AccountAt(member).groupLink, 4) << member;
    EXPECT_EQ(AccountAt(member).referenceLink, 0) << member;
  }
  EXPECT_EQ(AccountAt(5).code, "M1  ");
  EXPECT_EQ(AccountAt(5).description, Pad("Member one", 30));
  const StoredAccount contra = AccountAt(7);
  EXPECT_EQ(contra.groupMark, ' ');
  EXPECT_EQ(contra.referenceLink, 3);
  EXPECT_EQ(AccountAt(3).referenceLink, 7);  // the pair points both ways
  EXPECT_EQ(ChainCodes(), (Codes{"CASH", "CN1 ", "GRP2", "M1  ", "M2  ", "RETE"}));
  EXPECT_EQ(FirstByCode(), 3);
  EXPECT_EQ(screen.RowText(4).substr(0, 16), "ERROR - \"M1  \" I");
}

// A file at its last record number refuses the account and stays as it was.
TEST_F(AccountSave, FullFileRefusesTheNewAccount) {
  support::Book book;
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
  Screen screen(con);
  RunAccountKeys(con, screen, "A\rNEW\tCA\tNew account\t\t\t");
  EXPECT_EQ(screen.RowText(4), Pad("ERROR - ACCOUNTS FILE IS FULL"));
  EXPECT_EQ(screen.Col(), 2);
  EXPECT_EQ(FileBytes("ACCOUNTS.DAT"), before);
}

struct RenameCase {
  const char* name;
  const char* from;
  const char* to;  // the new code, typed over the loaded one
  Codes chain;
  int firstByCode;
};
void PrintTo(const RenameCase& c, std::ostream* out) { *out << c.name; }

// Chain B(3) C(4) D(5) E(6) F(7) RETE(2).
const RenameCase Renames[] = {
    {"stays, just after its predecessor", "D", "CC",
     {"B   ", "C   ", "CC  ", "E   ", "F   ", "RETE"}, 3},
    {"stays, just before its successor", "D", "DD",
     {"B   ", "C   ", "DD  ", "E   ", "F   ", "RETE"}, 3},
    {"moves backwards", "D", "BB", {"B   ", "BB  ", "C   ", "E   ", "F   ", "RETE"}, 3},
    {"moves to the end", "D", "0", {"B   ", "C   ", "E   ", "F   ", "RETE", "0   "}, 3},
    {"leaves the head", "B", "EE", {"C   ", "D   ", "E   ", "EE  ", "F   ", "RETE"}, 4},
    {"moves past the last", "F", "1", {"B   ", "C   ", "D   ", "E   ", "RETE", "1   "}, 3},
    {"becomes the head", "RETE", "A", {"A   ", "B   ", "C   ", "D   ", "E   ", "F   "}, 2},
};

class Rename : public support::InTempDirTest, public testing::WithParamInterface<RenameCase> {};

// The same record with its new code, everything else kept, at its new place in the chain.
TEST_P(Rename, MovesTheAccountInTheChain) {
  const RenameCase& c = GetParam();
  support::Book book;
  for (const char* code : {"B", "C", "D", "E", "F"})
    book.Account(code, "CA", std::string("Account ") + code);
  const int record = book.RecordOf(c.from);
  const StoredAccount before = AccountAt(record);
  TestConsole con;
  Screen screen(con);
  // Load, back to the code field, type the new code and delete what is left of the old.
  const std::string dels(4 - std::string(c.to).size(), '|');
  RunAccountKeys(con, screen, std::string("M\r") + c.from + "\t<" + c.to + dels + "\t\t\t\t\t");
  EXPECT_EQ(ChainCodes(), c.chain);
  EXPECT_EQ(FirstByCode(), c.firstByCode);
  EXPECT_EQ(LastAccountRecord(), 7);
  const StoredAccount after = AccountAt(record);
  EXPECT_EQ(after.code, Pad(c.to, 4));
  EXPECT_EQ(after.type, before.type);
  EXPECT_EQ(after.description, before.description);
}

INSTANTIATE_TEST_SUITE_P(Renames, Rename, testing::ValuesIn(Renames),
                         support::CaseName<RenameCase>);

struct MemberCase {
  const char* name;
  const char* keys;
  int g1Count, g2Count;
  char m1Mark;
  int m1Link;
};
void PrintTo(const MemberCase& c, std::ostream* out) { *out << c.name; }

// G1 (3, a CA group of M1 and M2), G2 (4, a CA group without members), M1 (5), M2 (6),
// P (7, a plain CA account).
constexpr int G1 = 3, G2 = 4, M1 = 5;
const MemberCase Members[] = {
    {"a member moves to another group", "M\rM1\t\t\tG2\t\t", 1, 1, '#', G2},
    {"a member leaves its group", "M\rM1\t\t\t||||\t\t", 1, 0, ' ', 0},
    {"a plain account joins a group", "M\rP\t\t\tg2\t\t", 2, 1, '#', G1},
    {"a member keeps its group", "M\rM1\t\tRenamed\t\t\t", 2, 0, '#', G1},
};

class MemberCount : public support::InTempDirTest,
                    public testing::WithParamInterface<MemberCase> {};

TEST_P(MemberCount, FollowsTheGroupCode) {
  const MemberCase& c = GetParam();
  support::Book book;
  book.Group("G1", "CA", "Group one");
  book.Group("G2", "CA", "Group two");
  book.Member("M1", "CA", "Member one", "G1");
  book.Member("M2", "CA", "Member two", "G1");
  book.Account("P", "CA", "Plain");
  TestConsole con;
  Screen screen(con);
  RunAccountKeys(con, screen, c.keys);
  EXPECT_EQ(AccountAt(G1).groupLink, c.g1Count);
  EXPECT_EQ(AccountAt(G2).groupLink, c.g2Count);
  EXPECT_EQ(AccountAt(M1).groupMark, c.m1Mark);
  EXPECT_EQ(AccountAt(M1).groupLink, c.m1Link);
  EXPECT_EQ(AccountAt(G1).groupMark, '*');
}

INSTANTIATE_TEST_SUITE_P(Members, MemberCount, testing::ValuesIn(Members),
                         support::CaseName<MemberCase>);

struct PairingCase {
  const char* name;
  const char* keys;
  int depLink, r1Link, r2Link, cngCount;
  char depMark;
};
void PrintTo(const PairingCase& c, std::ostream* out) { *out << c.name; }

// R1 (3) is reduced by DEP (4, CN); R2 (5) has no contra account; R3 (6) is reduced by the CN
// group CNG (7).
constexpr int R1 = 3, Dep = 4, R2 = 5, R3 = 6, Cng = 7;
const PairingCase Pairings[] = {
    {"re-paired to another account", "M\rDEP\t\t\t\tR2\t", R2, 0, Dep, 0, ' '},
    {"into the CN group instead", "M\rDEP\t\t\tCNG\t||||\t", 0, 0, 0, 1, '#'},
    {"the reduced account keeps its link", "M\rR1\t\tFirst asset\t\t\t", R1, Dep, 0, 0, ' '},
    {"a rename keeps the pairing", "M\rDEP\t<DP||\t\t\t\t\t", R1, Dep, 0, 0, ' '},
};

class ContraPairing : public support::InTempDirTest,
                      public testing::WithParamInterface<PairingCase> {};

TEST_P(ContraPairing, FollowsTheReferenceCode) {
  const PairingCase& c = GetParam();
  support::Book book;
  book.Account("R1", "NA", "Asset one");
  book.Contra("DEP", "Depreciation", "R1");
  book.Account("R2", "NA", "Asset two");
  book.Account("R3", "NA", "Asset three");
  book.ContraGroup("CNG", "Contra group", "R3");
  TestConsole con;
  Screen screen(con);
  RunAccountKeys(con, screen, c.keys);
  EXPECT_EQ(screen.RowText(4), Pad(""));
  EXPECT_EQ(AccountAt(Dep).referenceLink, c.depLink);
  EXPECT_EQ(AccountAt(R1).referenceLink, c.r1Link);
  EXPECT_EQ(AccountAt(R2).referenceLink, c.r2Link);
  EXPECT_EQ(AccountAt(Cng).groupLink, c.cngCount);
  EXPECT_EQ(AccountAt(Dep).groupMark, c.depMark);
  EXPECT_EQ(AccountAt(R3).referenceLink, Cng);
}

INSTANTIATE_TEST_SUITE_P(Pairings, ContraPairing, testing::ValuesIn(Pairings),
                         support::CaseName<PairingCase>);

// A damaged chain that does not lead to the loaded account: refused before any write.
TEST_F(AccountSave, AccountMissingFromTheChainIsNotOverwritten) {
  SmallChart();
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
  EXPECT_EQ(support::RunKorvat1(con, screen), 1);
  EXPECT_NE(screen.RowText(1).find("ACCOUNTS.DAT"), std::string::npos) << screen.RowText(1);
  EXPECT_EQ(FileBytes("ACCOUNTS.DAT"), before);
}

}  // namespace
