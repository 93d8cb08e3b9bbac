// The book generator: a planned chart, then entries drawn one by one, all through the shared
// library's own writers.
#include "tools/genbook.h"

#include <algorithm>
#include <cstdio>
#include <random>
#include <set>
#include <vector>

#include "shared/accounts.h"
#include "shared/dates.h"
#include "shared/journal.h"
#include "tools/tool_common.h"

namespace tools {

namespace {

struct Random {
  std::mt19937 engine;
  explicit Random(std::uint32_t seed) : engine(seed) {}
  // lo..hi inclusive; the standard engine is fully specified, so a seed gives the same book
  // everywhere.
  long long Between(long long lo, long long hi) {
    const unsigned long long span = static_cast<unsigned long long>(hi - lo) + 1;
    const unsigned long long draw =
        (static_cast<unsigned long long>(engine()) << 32) | engine();
    return lo + static_cast<long long>(draw % span);
  }
  bool Chance(int percent) { return Between(1, 100) <= percent; }
};

enum class Kind { Plain, Group, Member, Contra, ContraGroup };

struct AccountPlanItem {
  Kind kind = Kind::Plain;
  std::string type;
  int group = -1;      // Member: index of its group in the plan
  int reference = -1;  // Contra, ContraGroup: index of the account it reduces in the plan
};

const char* const Words[] = {
    "Cash",   "Bank",     "Sales",  "Rent",    "Wages",     "Supplies", "Office", "Travel",
    "Loan",   "Interest", "Stock",  "Repairs", "Fees",      "Taxes",    "Postage", "Freight",
    "Land",   "Building", "Tools",  "Vehicle", "Insurance", "Refunds",  "Notes",  "Deposits",
    "Misc.",  "Trade",    "Goods",  "Service", "Discount",  "Payroll",  "Heat",   "Power"};

// A description or comment of 1 to 4 words, blank-padded to `width`. Words and marks use only
// characters the text fields accept (no double quote, apostrophe or grave accent).
std::string RandomText(Random& random, int width, bool punctuation) {
  std::string text;
  const int words = static_cast<int>(random.Between(1, 4));
  for (int w = 0; w < words; ++w) {
    std::string word = Words[random.Between(0, std::size(Words) - 1)];
    if (punctuation && random.Chance(8)) word += random.Chance(50) ? "," : " (A)";
    if (static_cast<int>(text.size() + word.size()) + (text.empty() ? 0 : 1) > width) break;
    if (!text.empty()) text += ' ';
    text += word;
  }
  if (text.empty()) text = "Item";
  text.resize(static_cast<std::size_t>(width), ' ');
  return text;
}

// `count` distinct codes other than RETE, in descending code order. Accounts added in this
// order meet their place at the start of the chain search, so even a full chart is quick.
std::vector<std::string> DescendingCodes(Random& random, int count) {
  static const char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::set<std::string> codes;
  while (static_cast<int>(codes.size()) < count) {
    const int length = static_cast<int>(random.Between(count > 1000 ? 3 : 1, 4));
    std::string code;
    for (int i = 0; i < length; ++i) {
      // Mostly letters first, some codes of digits, which sort after every letter.
      const int limit = (i == 0 && !random.Chance(15)) ? 25 : 35;
      code += Alphabet[random.Between(0, limit)];
    }
    code = shared::PadCode(code);
    if (code != "RETE") codes.insert(code);
  }
  std::vector<std::string> ordered(codes.begin(), codes.end());
  std::sort(ordered.begin(), ordered.end(), [](const std::string& a, const std::string& b) {
    return shared::CompareCodes(a, b) > 0;
  });
  return ordered;
}

// The chart to build, in the order of adding: first one plain account of every type and a
// contra pair, then a group with members and a contra group, then a random mix. Every prefix
// of the list is a sound chart on its own.
std::vector<AccountPlanItem> PlanChart(Random& random, int count) {
  static const char* const PlainTypes[] = {"CA", "NA", "CL", "NL", "OE", "RV", "EX"};
  std::vector<AccountPlanItem> plan;
  std::vector<bool> hasContra;
  auto add = [&](AccountPlanItem item) {
    plan.push_back(item);
    hasContra.push_back(false);
    return static_cast<int>(plan.size()) - 1;
  };
  auto plain = [&](const std::string& type) { return add({Kind::Plain, type, -1, -1}); };
  auto contraOf = [&](int reference, Kind kind) {
    if (reference >= 0) hasContra[reference] = true;
    return add({kind, "CN", -1, reference});
  };
  std::vector<int> groups;

  const int cash = plain("CA");
  for (const char* type : {"NA", "CL", "NL", "RV", "EX"}) plain(type);
  contraOf(cash, Kind::Contra);
  const int expenses = add({Kind::Group, "EX", -1, -1});
  groups.push_back(expenses);
  add({Kind::Member, "EX", expenses, -1});
  add({Kind::Member, "EX", expenses, -1});
  const int land = plain("NA");
  const int depreciation = contraOf(land, Kind::ContraGroup);
  groups.push_back(depreciation);
  add({Kind::Member, "CN", depreciation, -1});
  add({Kind::Member, "CN", depreciation, -1});

  while (static_cast<int>(plan.size()) < count) {
    const int roll = static_cast<int>(random.Between(1, 100));
    if (roll <= 55) {
      plain(PlainTypes[random.Between(0, 6)]);
    } else if (roll <= 62) {
      const char* type = PlainTypes[random.Between(0, 6)];
      groups.push_back(add({Kind::Group, type, -1, -1}));
    } else if (roll <= 90) {
      const int group = groups[random.Between(0, static_cast<long long>(groups.size()) - 1)];
      add({Kind::Member, plan[group].type, group, -1});
    } else {
      // A contra account for an account that may have one: not CN, not a member, none yet.
      int reference = -2;
      for (int tries = 0; tries < 20 && reference == -2; ++tries) {
        const int r = static_cast<int>(random.Between(0, static_cast<long long>(plan.size()) - 1));
        if (plan[r].type != "CN" && plan[r].kind != Kind::Member && !hasContra[r]) reference = r;
      }
      if (reference == -2) {
        plain("CA");
      } else if (plan[reference].kind == Kind::Group || !random.Chance(30)) {
        contraOf(reference, Kind::Contra);
      } else {
        groups.push_back(contraOf(reference, Kind::ContraGroup));
      }
    }
  }
  plan.resize(static_cast<std::size_t>(std::max(count, 0)));
  return plan;
}

std::string CentsText(long long cents) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%lld.%02lld", cents / 100, cents % 100);
  return buffer;
}

// Splits a total into `parts` amounts of whole cents that add up to it exactly.
std::vector<long long> SplitCents(Random& random, long long total, int parts) {
  std::vector<long long> cuts;
  for (int i = 0; i < parts - 1; ++i) cuts.push_back(random.Between(0, total));
  std::sort(cuts.begin(), cuts.end());
  std::vector<long long> amounts;
  long long previous = 0;
  for (long long cut : cuts) {
    amounts.push_back(cut - previous);
    previous = cut;
  }
  amounts.push_back(total - previous);
  return amounts;
}

// The dates of a series as korvat1's recurrence menu stores it: from `from`, 2 to 6 copies
// a month apart (each counted from the first) or a week apart, none beyond 12/31/99.
std::vector<shared::DateValue> SeriesDates(Random& random, shared::DateValue from) {
  const bool monthly = random.Chance(50);
  const int copies = static_cast<int>(random.Between(2, 6));
  std::vector<shared::DateValue> dates = {from};
  for (int k = 1; k < copies; ++k) {
    const auto next = monthly ? shared::AddMonths(from, k) : shared::AddDays(dates.back(), 7);
    if (!next) break;
    dates.push_back(*next);
  }
  return dates;
}

}  // namespace

GenbookResult GenerateBook(const GenbookOptions& options) {
  const std::string accountsName = PathIn(options.dir, shared::AccountsFileName);
  const std::string journalName = PathIn(options.dir, shared::JournalFileName);
  for (const std::string& name : {accountsName, journalName}) {
    if (shared::FileLength(name) > 0) {
      shared::ThrowFileError(name, "already holds books; give a directory without books");
    }
  }
  Random random(options.seed);
  GenbookResult result;

  shared::AccountsFile accounts;
  accounts.Open(accountsName);
  // The whole chart is one change: one commit (and one sync) for any number of accounts.
  shared::Change chartChange(accounts.File());
  accounts.InitialiseIfNew();
  const int toAdd = std::clamp(options.accounts, 1, MaxGeneratedAccounts) - 1;
  const std::vector<AccountPlanItem> plan = PlanChart(random, toAdd);
  const std::vector<std::string> codes = DescendingCodes(random, toAdd);
  std::vector<int> recordOf(plan.size(), 0);
  std::vector<int> postable = {2};  // accounts a journal line may name: all but groups
  for (std::size_t i = 0; i < plan.size(); ++i) {
    const AccountPlanItem& item = plan[i];
    const std::string description = RandomText(random, shared::CommentWidth, true);
    // The account form's add: the member count of its group and the contra pairing are kept
    // by the add itself.
    const int group = item.kind == Kind::Member ? recordOf[item.group] : 0;
    const int reference = item.reference >= 0 ? recordOf[item.reference] : 0;
    const char mark = item.kind == Kind::Member                                   ? '#'
                      : item.kind == Kind::Group || item.kind == Kind::ContraGroup ? '*'
                                                                                   : ' ';
    recordOf[i] =
        accounts.AddAccountWithLinks(codes[i], item.type, description, mark, group, reference);
    if (mark != '*') postable.push_back(recordOf[i]);
  }
  chartChange.Commit();
  result.accounts = static_cast<int>(plan.size()) + 1;

  shared::JournalFile journal;
  journal.Open(journalName);
  // The whole journal is one change too; an entry that does not fit is refused before it
  // writes anything, so the change holds only whole entries.
  shared::Change journalChange(journal.File());
  journal.InitialiseEmpty(1);
  std::vector<int> live;                 // header records of the live entries
  std::vector<shared::DateValue> recent;  // dates lately used, for back-dated entries
  shared::DateValue date = 800101;
  int lastStoredEntry = 0;
  while (result.entries < options.entries) {
    shared::StoreInput input;
    if (random.Chance(5) && !recent.empty()) {
      input.date = static_cast<double>(
          recent[random.Between(0, static_cast<long long>(recent.size()) - 1)]);
    } else {
      if (!random.Chance(30)) {
        if (auto next = shared::AddDays(date, static_cast<int>(random.Between(1, 3)))) date = *next;
      }
      input.date = static_cast<double>(date);
    }
    recent.push_back(static_cast<shared::DateValue>(input.date));
    if (recent.size() > 8) recent.erase(recent.begin());

    const int lines = random.Chance(80) ? static_cast<int>(random.Between(2, 4))
                                        : static_cast<int>(random.Between(2, shared::MaxEntryLines));
    input.debitCount = static_cast<int>(random.Between(1, lines - 1));
    input.creditCount = lines - input.debitCount;
    long long total = random.Between(1, 500000);
    if (random.Chance(3)) total = 10;           // 0.10
    if (random.Chance(2)) total = 123456789;    // 1234567.89
    if (random.Chance(1)) total = 999999999;    // 9999999.99, the largest amount
    const auto debits = SplitCents(random, total, input.debitCount);
    const auto credits = SplitCents(random, total, input.creditCount);
    std::vector<shared::StoreLine> formLines;
    for (long long cents : debits) formLines.push_back({0, 'D', CentsText(cents), ""});
    for (long long cents : credits) formLines.push_back({0, 'C', CentsText(cents), ""});
    // The form may hold debits and credits in any order.
    for (std::size_t i = formLines.size(); i > 1; --i) {
      std::swap(formLines[i - 1], formLines[random.Between(0, static_cast<long long>(i) - 1)]);
    }
    for (auto& line : formLines) {
      line.accountRecord =
          postable[random.Between(0, static_cast<long long>(postable.size()) - 1)];
      if (random.Chance(25)) line.numberText = std::to_string(random.Between(1, 9999));
    }
    input.lines = formLines;
    input.lineCount = lines;
    const int comments = static_cast<int>(random.Between(0, shared::CommentLineCount));
    for (int k = 0; k < shared::CommentLineCount; ++k) {
      const bool filled = k < comments && !(k == 1 && comments == 3 && random.Chance(20));
      input.comments.push_back(filled ? RandomText(random, shared::CommentWidth, true)
                                      : std::string(shared::CommentWidth, ' '));
    }
    input.commentLines = shared::CommentLineCount;
    // A single entry, or now and then the copies of a monthly or weekly series.
    const std::vector<shared::DateValue> dates =
        options.seriesPercent > 0 && random.Chance(options.seriesPercent)
            ? SeriesDates(random, static_cast<shared::DateValue>(input.date))
            : std::vector<shared::DateValue>{static_cast<shared::DateValue>(input.date)};
    for (std::size_t copy = 0; copy < dates.size() && result.entries < options.entries; ++copy) {
      input.date = static_cast<double>(dates[copy]);
      input.mode = dates.size() == 1 ? shared::SearchMode::LB
                   : copy == 0       ? shared::SearchMode::FF
                                     : shared::SearchMode::MF;
      try {
        live.push_back(journal.StoreEntry(input, lastStoredEntry));
      } catch (const shared::JournalFull&) {
        result.journalFull = true;
        break;
      }
      ++result.entries;
    }
    if (result.journalFull) break;
    // Now and then delete one of the live entries, never the only one (that would reset the
    // journal and lose the deleted records).
    if (live.size() > 2 && random.Chance(8)) {
      const std::size_t victim =
          static_cast<std::size_t>(random.Between(0, static_cast<long long>(live.size()) - 1));
      journal.UnlinkEntry(live[victim]);
      live[victim] = live.back();
      live.pop_back();
      --result.entries;
      ++result.deleted;
    }
  }
  journalChange.Commit();
  return result;
}

}  // namespace tools
