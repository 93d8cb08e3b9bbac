// A plan of the books checked against what the books can hold and korvat1's forms accept,
// built through the library's own steps in memory, then written into a directory without
// books.
#include <algorithm>
#include <cctype>
#include <map>
#include <set>

#include "shared/books_lock.h"
#include "shared/invariants.h"
#include "tools/import.h"
#include "tools/tool_common.h"

namespace tools {

// ---------------------------------------------------------------------------------------------
// What both readers share.

bool IsTextChar(char c) { return c >= ' ' && c <= '}' && c != '"' && c != '\'' && c != '`'; }

void CheckCommentLine(const std::string& text, int line) {
  if (text.size() > static_cast<std::size_t>(shared::CommentWidth))
    throw ImportError(
        line, "the comment line \"" + PrintableText(text) + "\" is longer than 30 characters");
  for (char c : text) {
    if (!IsTextChar(c))
      throw ImportError(line, "the comment line \"" + PrintableText(text) +
                                  "\" holds a character the form does not take (" +
                                  (c == '"' || c == '\'' || c == '`' || c == '~'
                                       ? std::string(1, c)
                                       : "code " + std::to_string(static_cast<unsigned char>(c))) +
                                  ")");
  }
}

long long ParseCents(const std::string& text, int line) {
  const bool negative = !text.empty() && text[0] == '-';
  const std::string digits = text.substr(negative ? 1 : 0);
  const std::string::size_type point = digits.find('.');
  const std::string whole = digits.substr(0, point);
  const std::string fraction = point == std::string::npos ? "" : digits.substr(point + 1);
  if ((whole + fraction).empty() ||
      (whole + fraction).find_first_not_of("0123456789") != std::string::npos)
    throw ImportError(line, "\"" + text + "\" is not an amount");
  if (fraction.size() > 2)
    throw ImportError(line, "the amount " + text + " has more than two decimals");
  const std::string::size_type lead = whole.find_first_not_of('0');
  const std::string significant = lead == std::string::npos ? "" : whole.substr(lead);
  if (significant.size() > 7)
    throw ImportError(
        line, "the amount " + text + " is above 9999999.99, the largest the entry form takes");
  long long cents = (significant.empty() ? 0 : std::stoll(significant)) * 100;
  if (!fraction.empty()) cents += std::stoll(fraction) * (fraction.size() == 1 ? 10 : 1);
  return negative ? -cents : cents;
}

int ParseLineNumber(const std::string& text, int line) {
  if (text.empty()) return 0;
  if (text.size() > 4 || text.find_first_not_of("0123456789") != std::string::npos)
    throw ImportError(line, "the number \"" + text + "\" is not a number of up to 4 digits");
  return std::stoi(text);
}

ImportDate ParseImportDate(const std::string& text, const std::string& separators, int line) {
  auto fail = [&]() -> ImportDate {
    throw ImportError(line, "\"" + text + "\" is not a date of the form YYYY" +
                                std::string(1, separators[0]) + "MM" +
                                std::string(1, separators[0]) + "DD");
  };
  if (text.size() < 8 || text.size() > 10 ||
      text.substr(0, 4).find_first_not_of("0123456789") != std::string::npos ||
      separators.find(text[4]) == std::string::npos)
    return fail();
  const std::string::size_type second = text.find(text[4], 5);
  if (second == std::string::npos) return fail();
  const std::string month = text.substr(5, second - 5), day = text.substr(second + 1);
  for (const std::string& part : {month, day}) {
    if (part.empty() || part.size() > 2 ||
        part.find_first_not_of("0123456789") != std::string::npos)
      return fail();
  }
  ImportDate date;
  date.year = std::stoi(text.substr(0, 4));
  date.value = (date.year % 100) * 10000L + std::stoi(month) * 100L + std::stoi(day);
  if (!shared::IsRealDate(date.value)) throw ImportError(line, text + " is not a calendar date");
  return date;
}

std::string CentsText(long long cents) {
  const long long magnitude = cents < 0 ? -cents : cents;
  return (cents < 0 ? "-" : "") + std::to_string(magnitude / 100) + "." +
         (magnitude % 100 < 10 ? "0" : "") + std::to_string(magnitude % 100);
}

namespace {

// ---------------------------------------------------------------------------------------------
// The chart: every account of the plan at its record, with its links as record numbers.

// Text that can be a code as such: 1 to 4 letters and digits. Only such a name is looked up
// as a code; a longer one is never cut to its first four characters.
bool IsCodeText(const std::string& text) {
  if (text.empty() || text.size() > 4) return false;
  for (char c : text) {
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

struct ChartAccount {
  int line = 0;      // where the text gives it; 0 for RETE when the text does not
  std::string name;  // as the text names it
  std::string code;  // 4 characters
  std::string type;
  std::string description;  // 30 characters
  char groupMark = ' ';
  int group = 0;      // a member: its group's record
  int reference = 0;  // a contra account that is no member: the record it reduces
};

struct Chart {
  std::vector<ChartAccount> records;  // index = record number; 0 and 1 unused
  std::map<std::string, int> byName;
  std::map<std::string, int> byCode;

  // An account named as the text names it, or by its code; 0 for none.
  int Find(const std::string& nameOrCode) const {
    if (const auto it = byName.find(nameOrCode); it != byName.end()) return it->second;
    if (!IsCodeText(nameOrCode)) return 0;
    std::string code = nameOrCode;
    for (char& c : code) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (const auto it = byCode.find(shared::PadCode(code)); it != byCode.end()) return it->second;
    return 0;
  }
  int Last() const { return static_cast<int>(records.size()) - 1; }
};

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}


const std::string RetainedEarningsCode = "RETE";

// The account's code: its code: tag, or its name when that is a code; upper case, as the form
// stores it.
std::string CodeOf(const PlannedAccount& a) {
  if (!a.code.empty()) {
    if (!IsCodeText(a.code))
      throw ImportError(
          a.line, "the code \"" + PrintableText(a.code) + "\" is not 1 to 4 letters and digits");
    return shared::PadCode(Upper(a.code));
  }
  if (!IsCodeText(a.name))
    throw ImportError(a.line, "the account name " + PrintableText(a.name) +
                                  " is not a code of up to 4 letters and digits: give its code "
                                  "in a code: tag");
  return shared::PadCode(Upper(a.name));
}

// The type: a kind: tag, else a type: tag, else the top-level name.
std::string TypeOf(const PlannedAccount& a) {
  if (!a.kind.empty()) {
    const std::string kind = Upper(a.kind);
    if (!shared::IsAccountType(kind))
      throw ImportError(
          a.line, "the kind \"" + PrintableText(a.kind) + "\" is none of CA NA CL NL OE RV EX CN");
    return kind;
  }
  static const std::map<std::string, std::string> classes = {
      {"a", "CA"}, {"asset", "CA"},     {"c", "CA"}, {"cash", "CA"},
      {"l", "CL"}, {"liability", "CL"}, {"e", "OE"}, {"equity", "OE"},
      {"r", "RV"}, {"revenue", "RV"},   {"x", "EX"}, {"expense", "EX"}};
  if (!a.typeClass.empty()) {
    const auto it = classes.find(Lower(a.typeClass));
    if (it == classes.end())
      throw ImportError(
          a.line, "the type \"" + PrintableText(a.typeClass) + "\" is none of A, L, E, R, X and C");
    return it->second;
  }
  static const std::map<std::string, std::string> topLevel = {
      {"asset", "CA"},   {"assets", "CA"},  {"liability", "CL"}, {"liabilities", "CL"},
      {"equity", "OE"},  {"revenue", "RV"}, {"revenues", "RV"},  {"income", "RV"},
      {"expense", "EX"}, {"expenses", "EX"}};
  const auto it = topLevel.find(Lower(a.name.substr(0, a.name.find(':'))));
  if (it == topLevel.end())
    throw ImportError(a.line, "account " + PrintableText(a.name) +
                                  " has no type: give a kind: tag (CA NA CL NL OE RV EX CN) or "
                                  "a type: tag, or name it under assets, liabilities, equity, "
                                  "revenue, income or expenses");
  return it->second;
}

// The description: its comment line, else the account's name; as the form takes it.
std::string DescriptionOf(const PlannedAccount& a) {
  const std::string text = a.hasDescription ? a.description : a.name;
  if (text.find_first_not_of(' ') == std::string::npos)
    throw ImportError(a.line, "account " + PrintableText(a.name) + " has no description");
  if (text.size() > static_cast<std::size_t>(shared::CommentWidth))
    throw ImportError(
        a.line, a.hasDescription
                    ? "the description \"" + PrintableText(text) + "\" is longer than 30 characters"
                    : "the account name is longer than the 30 characters of a "
                      "description: give one on a comment line");
  for (char c : text) {
    if (!IsTextChar(c))
      throw ImportError(a.line, "the description \"" + PrintableText(text) +
                                    "\" holds a character the form does not take");
  }
  std::string padded = text;
  padded.resize(static_cast<std::size_t>(shared::CommentWidth), ' ');
  return padded;
}

// Where each planned account goes: the records an export gives, or RETE as record 2 and the
// others in the order in which the text first names them.
std::vector<int> AssignRecords(const BooksPlan& plan, const std::vector<std::string>& codes,
                               int& last) {
  const std::size_t n = plan.accounts.size();
  std::vector<int> record(n, 0);
  if (plan.exported) {
    std::map<int, std::size_t> byRecord;
    for (std::size_t i = 0; i < n; ++i) {
      const PlannedAccount& a = plan.accounts[i];
      if (a.record == 0)
        throw ImportError(a.line,
                          "account " + PrintableText(a.name) +
                              " has no record: tag; an export gives every account's record");
      if (a.record < 2 || a.record > shared::MaxRecordNumber)
        throw ImportError(a.line, "record " + std::to_string(a.record) +
                                      " is none of the account records 2 to " +
                                      std::to_string(shared::MaxRecordNumber));
      if (const auto seen = byRecord.find(a.record); seen != byRecord.end())
        throw ImportError(a.line, "record " + std::to_string(a.record) + " is given to " +
                                      PrintableText(plan.accounts[seen->second].name) +
                                      " as well (line " +
                                      std::to_string(plan.accounts[seen->second].line) + ")");
      byRecord.emplace(a.record, i);
      record[i] = a.record;
    }
    last = 1;
    for (const auto& [r, i] : byRecord) {
      if (r != last + 1)
        throw ImportError(plan.accounts[i].line,
                          "no account has record " + std::to_string(last + 1) +
                              ": the accounts are records 2 to the last one, without gaps");
      last = r;
    }
    if (last < 2) throw ImportError(0, "the export holds no chart of accounts");
    return record;
  }
  // The line on which the text first names each account: its declaration or an earlier use
  // (by its name or its code).
  std::vector<int> first(n);
  std::map<std::string, std::size_t> byName, byCode;
  for (std::size_t i = 0; i < n; ++i) {
    first[i] = plan.accounts[i].line;
    byName.emplace(plan.accounts[i].name, i);
    byCode.emplace(codes[i], i);
  }
  for (const PlannedEntry& e : plan.entries) {
    for (const PlannedLine& l : e.lines) {
      const auto name = byName.find(l.account);
      const auto code =
          IsCodeText(l.account) ? byCode.find(shared::PadCode(Upper(l.account))) : byCode.end();
      if (name != byName.end()) {
        first[name->second] = std::min(first[name->second], l.line);
      } else if (code != byCode.end()) {
        first[code->second] = std::min(first[code->second], l.line);
      }
    }
  }
  std::vector<std::size_t> order(n);
  for (std::size_t i = 0; i < n; ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return first[a] < first[b]; });
  last = 2;  // RETE's, given or not
  for (std::size_t i : order) {
    record[i] = codes[i] == RetainedEarningsCode ? 2 : ++last;
  }
  if (last > shared::MaxRecordNumber)
    throw ImportError(0, "the chart holds " + std::to_string(last - 1) +
                             " accounts; ACCOUNTS.DAT holds at most " +
                             std::to_string(shared::MaxRecordNumber - 1));
  return record;
}

// Every account where it goes, by the account form's rules: unique codes, a group account's
// members of its own type, a contra account reducing one account that is neither a contra
// account nor a member, and nothing else reducing that one.
Chart PlanChart(const BooksPlan& plan) {
  const std::size_t n = plan.accounts.size();
  std::vector<std::string> codes(n);
  std::map<std::string, std::size_t> byCode;
  std::map<std::string, std::size_t> byName;
  for (std::size_t i = 0; i < n; ++i) {
    const PlannedAccount& a = plan.accounts[i];
    codes[i] = CodeOf(a);
    if (const auto seen = byCode.find(codes[i]); seen != byCode.end())
      throw ImportError(a.line, "the code " + TrimRight(codes[i]) + " is also the code of " +
                                    PrintableText(plan.accounts[seen->second].name) + " (line " +
                                    std::to_string(plan.accounts[seen->second].line) + ")");
    byCode.emplace(codes[i], i);
    byName.emplace(a.name, i);
    // The chain of the books is in code order, whatever the order of adding: an export that
    // lists the chain otherwise is of books that cannot be rebuilt.
    if (plan.inCodeOrder && i > 0 && shared::CompareCodes(codes[i - 1], codes[i]) > 0)
      throw ImportError(a.line, "account " + PrintableText(a.name) + " is listed after " +
                                    PrintableText(plan.accounts[i - 1].name) +
                                    ": the code chain of an export is in code order, so these "
                                    "books cannot be rebuilt");
  }
  int last = 0;
  const std::vector<int> record = AssignRecords(plan, codes, last);

  Chart chart;
  chart.records.resize(static_cast<std::size_t>(last) + 1);
  ChartAccount& rete = chart.records[2];
  rete.name = RetainedEarningsCode;
  rete.code = RetainedEarningsCode;
  rete.type = "OE";
  rete.description = "Retained earnings";
  rete.description.resize(static_cast<std::size_t>(shared::CommentWidth), ' ');
  for (std::size_t i = 0; i < n; ++i) {
    const PlannedAccount& a = plan.accounts[i];
    ChartAccount& c = chart.records[static_cast<std::size_t>(record[i])];
    c.line = a.line;
    c.name = a.name;
    c.code = codes[i];
    c.type = TypeOf(a);
    // The retained-earnings account keeps its description unless the text gives another.
    if (a.hasDescription || record[i] != 2) c.description = DescriptionOf(a);
    if (a.group) c.groupMark = '*';
    if (!a.memberOf.empty()) {
      if (a.group) throw ImportError(a.line, "a group account cannot be a member of another group");
      c.groupMark = '#';
    }
  }
  for (int r = 2; r <= last; ++r) {
    chart.byName.emplace(chart.records[static_cast<std::size_t>(r)].name, r);
    chart.byCode.emplace(chart.records[static_cast<std::size_t>(r)].code, r);
  }
  // An account is named by its name or its code: no name may be another account's code.
  for (int r = 2; r <= last; ++r) {
    const ChartAccount& c = chart.records[static_cast<std::size_t>(r)];
    const auto other = chart.byCode.find(shared::PadCode(Upper(c.name)));
    if (IsCodeText(c.name) && other != chart.byCode.end() && other->second != r)
      throw ImportError(
          c.line, "the name " + PrintableText(c.name) + " is the code of " +
                      PrintableText(chart.records[static_cast<std::size_t>(other->second)].name));
  }
  const ChartAccount& second = chart.records[2];
  if (second.type != "OE" || second.groupMark == '*')
    throw ImportError(second.line,
                      "record 2 is the retained-earnings account, a plain account "
                      "of type OE (korvat1 makes it so and changes no type)");

  // Groups and members.
  std::vector<int> members(chart.records.size(), 0);
  for (std::size_t i = 0; i < n; ++i) {
    const PlannedAccount& a = plan.accounts[i];
    ChartAccount& c = chart.records[static_cast<std::size_t>(record[i])];
    if (c.groupMark != '#') continue;
    const int g = chart.Find(a.memberOf);
    if (g == 0)
      throw ImportError(a.line, "the group " + PrintableText(a.memberOf) + " is no account");
    const ChartAccount& group = chart.records[static_cast<std::size_t>(g)];
    if (group.groupMark != '*')
      throw ImportError(a.line, "account " + PrintableText(group.name) + " is not a group account");
    if (group.type != c.type)
      throw ImportError(a.line, "account " + PrintableText(group.name) + " is of type " +
                                    group.type + ", which does not match " + c.type);
    if (++members[static_cast<std::size_t>(g)] > 32000)
      throw ImportError(a.line, "a group account holds at most 32000 members");
    c.group = g;
  }
  for (std::size_t i = 0; i < n; ++i) {
    const PlannedAccount& a = plan.accounts[i];
    if (a.group && a.members >= 0 && a.members != members[static_cast<std::size_t>(record[i])])
      throw ImportError(a.line, "the group account " + PrintableText(a.name) + " has " +
                                    std::to_string(members[static_cast<std::size_t>(record[i])]) +
                                    " members, not " + std::to_string(a.members));
  }

  // Contra pairs.
  std::vector<int> reducedBy(chart.records.size(), 0);
  for (std::size_t i = 0; i < n; ++i) {
    const PlannedAccount& a = plan.accounts[i];
    ChartAccount& c = chart.records[static_cast<std::size_t>(record[i])];
    if (c.type != "CN") {
      if (!a.reference.empty())
        throw ImportError(a.line, "a reference is given only to an account of type CN");
      continue;
    }
    if (c.groupMark == '#') {
      if (!a.reference.empty())
        throw ImportError(a.line,
                          "both a reference and a group: a member of a contra group "
                          "reduces the account its group reduces");
      continue;
    }
    if (a.reference.empty())
      throw ImportError(a.line, "account " + PrintableText(a.name) +
                                    " of type CN names no reference: the account it reduces");
    const int target = chart.Find(a.reference);
    if (target == 0)
      throw ImportError(a.line, "the reference " + PrintableText(a.reference) + " is no account");
    const ChartAccount& reduced = chart.records[static_cast<std::size_t>(target)];
    if (reduced.groupMark == '#')
      throw ImportError(a.line, "account " + PrintableText(reduced.name) +
                                    " is a member of a group: it cannot be a reference account");
    if (reduced.type == "CN")
      throw ImportError(a.line, "account " + PrintableText(reduced.name) +
                                    " is of type CN: it cannot be a reference account");
    if (const int other = reducedBy[static_cast<std::size_t>(target)]; other != 0)
      throw ImportError(
          a.line, "account " + PrintableText(chart.records[static_cast<std::size_t>(other)].name) +
                      " is the contra account of " + PrintableText(reduced.name) +
                      " already: only one is allowed");
    reducedBy[static_cast<std::size_t>(target)] = record[i];
    c.reference = target;
  }
  for (std::size_t i = 0; i < n; ++i) {
    const PlannedAccount& a = plan.accounts[i];
    if (a.contra.empty()) continue;
    const int by = reducedBy[static_cast<std::size_t>(record[i])];
    if (by == 0 || chart.Find(a.contra) != by)
      throw ImportError(a.line, "account " + PrintableText(a.contra) + " does not reduce " +
                                    PrintableText(a.name) + " (contra: tag)");
  }
  return chart;
}

// ---------------------------------------------------------------------------------------------
// The journal: every entry at its header record.

struct JournalEntry {
  const PlannedEntry* planned = nullptr;
  std::vector<int> accounts;  // each line's account record
  int records = 0;            // how many records it takes
};

int LineCount(const PlannedEntry& e) {
  return e.deleted ? e.debitCount + e.creditCount : static_cast<int>(e.lines.size());
}

int CommentCount(const PlannedEntry& e) {
  return e.deleted ? e.commentCount : static_cast<int>(e.comments.size());
}

// The entries in record order, each checked as the entry form checks it: at least two lines and
// at most 15, accounts that are no group accounts, debits equal to credits; dates of one
// century; an export's records one after the other from 2, its live entries listed as the date
// chain of records stored in that order lists them.
std::vector<JournalEntry> PlanJournal(const BooksPlan& plan, const Chart& chart) {
  std::vector<JournalEntry> entries;
  int centuryLine = 0, century = 0;
  bool anyLive = false;
  for (const PlannedEntry& e : plan.entries) {
    JournalEntry entry;
    entry.planned = &e;
    const int lines = LineCount(e);
    if (lines < 2) throw ImportError(e.line, "an entry has at least two lines");
    if (lines > shared::MaxEntryLines)
      throw ImportError(e.deleted ? e.line : e.lines[shared::MaxEntryLines].line,
                        "a sixteenth line: an entry holds at most 15");
    if (CommentCount(e) > shared::CommentLineCount)
      throw ImportError(e.line, "an entry holds at most 3 comment lines");
    if (e.deleted && e.date == 0)
      throw ImportError(e.line, "the deleted entry (" + std::to_string(e.record) +
                                    ") has no date: its header holds no calendar date, so these "
                                    "books cannot be rebuilt as they are");
    if (centuryLine == 0) {
      centuryLine = e.line;
      century = e.year / 100;
    } else if (e.year / 100 != century) {
      throw ImportError(e.line, "the year " + std::to_string(e.year) +
                                    " lies in another century than the first date (line " +
                                    std::to_string(centuryLine) +
                                    "): the books hold years of two digits");
    }
    long long debits = 0, credits = 0;
    for (const PlannedLine& l : e.lines) {
      const int a = chart.Find(l.account);
      if (a == 0)
        throw ImportError(l.line,
                          "account " + PrintableText(l.account) +
                              (plan.exported ? " is no account of the chart"
                                             : " is not declared: declare it with its "
                                               "type, as in: account " +
                                                   PrintableText(l.account) + "  ; kind: CA"));
      if (chart.records[static_cast<std::size_t>(a)].groupMark == '*')
        throw ImportError(l.line, "account " + PrintableText(l.account) +
                                      " is a group account: entries name its members");
      entry.accounts.push_back(a);
      (l.side == 'D' ? debits : credits) += l.cents;
    }
    if (debits != credits)
      throw ImportError(e.line, "the debits " + CentsText(debits) + " and the credits " +
                                    CentsText(credits) + " are not equal");
    entry.records = shared::EntryRecordCount(lines, CommentCount(e));
    anyLive = anyLive || !e.deleted;
    entries.push_back(std::move(entry));
  }
  if (!anyLive && !entries.empty())
    throw ImportError(entries.front().planned->line,
                      "every entry is deleted: korvat1 resets such a journal to an empty one");

  if (plan.exported) {
    // The live entries as the text lists them are the date chain: in date order, and those of
    // one date in the order they were stored, which is their record order.
    const PlannedEntry* previous = nullptr;
    for (const PlannedEntry& e : plan.entries) {
      if (e.deleted) continue;
      if (previous != nullptr && e.date < previous->date)
        throw ImportError(e.line, "the entry comes after an entry of a later date (line " +
                                      std::to_string(previous->line) +
                                      "): the journal lists its entries in date order");
      if (previous != nullptr && e.date == previous->date && e.record < previous->record)
        throw ImportError(e.line, "entry (" + std::to_string(e.record) + ") comes after entry (" +
                                      std::to_string(previous->record) +
                                      ") of the same date but lies before it in the journal: "
                                      "korvat1 keeps the entries of a date in the order they "
                                      "were stored, so books with this date chain cannot be "
                                      "rebuilt");
      previous = &e;
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const JournalEntry& a, const JournalEntry& b) {
                       return a.planned->record < b.planned->record;
                     });
  }
  int next = 2;
  for (const JournalEntry& entry : entries) {
    const PlannedEntry& e = *entry.planned;
    if (plan.exported && e.record != next)
      throw ImportError(e.line, "entry (" + std::to_string(e.record) + ") should begin at record " +
                                    std::to_string(next) +
                                    ": the entries lie one after the other from record 2");
    next += entry.records;
    if (next - 1 > shared::MaxRecordNumber)
      throw ImportError(e.line, "the journal is full here: this entry would end at record " +
                                    std::to_string(next - 1) + ", beyond " +
                                    std::to_string(shared::MaxRecordNumber));
  }
  return entries;
}

// ---------------------------------------------------------------------------------------------
// Building, through the library's own steps.

// Accounts are added in record order through the account form's add, so that each gets its
// record. A link to an account added later (a member whose group comes after it, a contra
// account whose reference does) is made once both are there, as korvat1's modify makes it:
// the member's mark and group with one member more on the group, the pair pointing both ways.
void BuildChart(const Chart& chart, shared::AccountsFile& accounts) {
  shared::Change change(accounts.File());
  accounts.InitialiseIfNew();
  const ChartAccount& rete = chart.records[2];
  shared::AccountRecord second = accounts.ReadAccount(2);
  if (second.code != rete.code || second.description != rete.description) {
    // A renamed retained-earnings account: while it is the only account, its place in the
    // code chain stays.
    second.code = rete.code;
    second.description = rete.description;
    accounts.WriteAccount(2, second);
  }
  for (int r = 3; r <= chart.Last(); ++r) {
    const ChartAccount& c = chart.records[static_cast<std::size_t>(r)];
    const bool groupNow = c.groupMark == '#' && c.group < r;
    const char mark = c.groupMark == '*' ? '*' : groupNow ? '#' : ' ';
    const int added =
        accounts.AddAccountWithLinks(c.code, c.type, c.description, mark, groupNow ? c.group : 0,
                                     c.reference < r ? c.reference : 0);
    if (added != r)
      shared::ThrowFileError(accounts.Name(), "account added at record " + std::to_string(added) +
                                                  " instead of " + std::to_string(r));
  }
  for (int r = 2; r <= chart.Last(); ++r) {
    const ChartAccount& c = chart.records[static_cast<std::size_t>(r)];
    if (c.groupMark == '#' && c.group > r) {
      shared::AccountRecord member = accounts.ReadAccount(r);
      member.groupMark = '#';
      member.groupLink = static_cast<std::int16_t>(c.group);
      accounts.WriteAccount(r, member);
      shared::AccountRecord group = accounts.ReadAccount(c.group);
      group.groupLink = static_cast<std::int16_t>(group.groupLink + 1);
      accounts.WriteAccount(c.group, group);
    }
    if (c.reference > r) {
      shared::AccountRecord contra = accounts.ReadAccount(r);
      contra.referenceLink = static_cast<std::int16_t>(c.reference);
      accounts.WriteAccount(r, contra);
      shared::AccountRecord reduced = accounts.ReadAccount(c.reference);
      reduced.referenceLink = static_cast<std::int16_t>(r);
      accounts.WriteAccount(c.reference, reduced);
    }
  }
  change.Commit();
}

std::string Padded(const std::string& comment) {
  std::string text = comment;
  text.resize(static_cast<std::size_t>(shared::CommentWidth), ' ');
  return text;
}

// Entries are stored in record order, each getting its header record; a deleted entry is
// stored with its size (lines of 0 on the retained-earnings account) and unlinked once every
// entry is stored, so that the journal never empties on the way (which would reset it).
void BuildJournal(const std::vector<JournalEntry>& entries, int deletionPolicy,
                  shared::JournalFile& journal) {
  shared::Change change(journal.File());
  journal.InitialiseEmpty(deletionPolicy);
  int lastStored = 0;
  std::vector<int> deleted;
  for (const JournalEntry& entry : entries) {
    const PlannedEntry& e = *entry.planned;
    shared::StoreInput input;
    input.date = static_cast<double>(e.date);
    if (e.deleted) {
      for (int i = 0; i < e.debitCount + e.creditCount; ++i)
        input.lines.push_back({2, i < e.debitCount ? 'D' : 'C', "0", ""});
      input.debitCount = e.debitCount;
      input.creditCount = e.creditCount;
      input.comments.assign(static_cast<std::size_t>(e.commentCount), Padded("DELETED"));
    } else {
      for (std::size_t i = 0; i < e.lines.size(); ++i) {
        const PlannedLine& l = e.lines[i];
        input.lines.push_back({entry.accounts[i], l.side, CentsText(l.cents),
                               l.number != 0 ? std::to_string(l.number) : ""});
        (l.side == 'D' ? input.debitCount : input.creditCount)++;
      }
      for (const std::string& c : e.comments) input.comments.push_back(Padded(c));
    }
    input.lineCount = static_cast<int>(input.lines.size());
    input.commentLines = static_cast<int>(input.comments.size());
    // Both searches put the entry after every entry of a date not later than its own; one that
    // goes first is found at once from the front.
    const shared::JournalHeader header = journal.ReadHeader();
    input.mode =
        header.lastRecord >= 2 && input.date < journal.ReadEntryHeader(header.firstEntry).date
            ? shared::SearchMode::FF
            : shared::SearchMode::LB;
    const int h = journal.StoreEntry(input, lastStored);
    if (e.deleted) deleted.push_back(h);
  }
  for (int h : deleted) journal.UnlinkEntry(h);
  change.Commit();
}

// The books written into `dir`, each file as one change; what was created is removed again
// when anything fails.
void WriteBooks(BuiltBooks& books, const std::string& dir) {
  const std::string accountsName = PathIn(dir, shared::AccountsFileName);
  const std::string journalName = PathIn(dir, shared::JournalFileName);
  std::vector<std::string> created;
  try {
    // The journal first: should the machine stop between the two files, a journal of entries
    // without its chart is refused by every program (its lines would name no accounts), where
    // a chart without its journal would be offered a new, empty journal.
    for (const auto& [name, image] :
         {std::pair<std::string, const shared::RecordFile*>{journalName, &books.journal.File()},
          {accountsName, &books.accounts.File()}}) {
      shared::RecordFile file;
      file.Open(name, image->RecordLength());
      created.push_back(name);
      shared::Change change(file);
      for (int r = 1; r <= image->RecordCount(); ++r) file.Write(r, image->Read(r));
      change.Commit();
    }
  } catch (...) {
    for (const std::string& name : created) {
      try {
        shared::disk::Remove(name, true);
      } catch (const shared::FileError&) {
        // The error that stopped the import is the one to report.
      }
    }
    try {
      throw;
    } catch (const shared::ChangeStoredError& error) {
      // The file it calls stored was removed again with the rest.
      throw shared::FileError(error.Cause());
    }
  }
}

}  // namespace

void BuildBooks(const BooksPlan& plan, BuiltBooks& books) {
  // A text that gives neither (an empty one, an export that failed in a pipe, lines that do not
  // end in LF) never becomes empty books.
  if (plan.accounts.empty() && plan.entries.empty())
    throw ImportError(0, "the text holds no accounts and no entries");
  // Books whose deletion policy prevents deletions hold no deleted entry.
  if (plan.deletionPolicy == 2) {
    for (const PlannedEntry& e : plan.entries) {
      if (e.deleted)
        throw ImportError(e.line, "a deleted entry, but the deletion policy (line " +
                                      std::to_string(plan.policyLine) +
                                      ") is 2: deletions are prevented");
    }
  }
  const Chart chart = PlanChart(plan);
  const std::vector<JournalEntry> entries = PlanJournal(plan, chart);
  books.accounts.Open(shared::AccountsFileName, shared::RecordFile::Mode::MemoryOnly);
  books.journal.Open(shared::JournalFileName, shared::RecordFile::Mode::MemoryOnly);
  BuildChart(chart, books.accounts);
  BuildJournal(entries, plan.deletionPolicy, books.journal);
  // What is written must pass korvat-check; books that would not are never written.
  const shared::BooksCheck check = shared::CheckBooks(
      books.accounts.File().Image(), books.journal.File().Image(), shared::CheckDepth::Full);
  if (!check.problems.empty())
    throw ImportError(0, "the books would not be sound: " + check.problems.front());
  books.accountCount = chart.Last() - 1;
  books.entryCount = books.deletedCount = 0;
  for (const JournalEntry& e : entries)
    (e.planned->deleted ? books.deletedCount : books.entryCount)++;
}

void BuildBooksFromText(const std::string& text, ImportFormat format, BuiltBooks& books) {
  BuildBooks(format == ImportFormat::Csv ? ReadCsvPlan(text) : ReadJournalPlan(text), books);
}

ImportCounts ImportIntoDirectory(const std::string& text, ImportFormat format,
                                 const std::string& dir, const std::string& shownName) {
  shared::BooksLock lock;
  const std::string shown = !shownName.empty()              ? shownName
                            : dir.empty() || dir == "." ? "the current directory"
                                                        : dir;
  if (!lock.TryLock(dir.empty() ? "." : dir, shared::BooksLock::Kind::Exclusive))
    throw shared::FileError(shared::BooksInUseText(shown));
  for (const char* name : {shared::AccountsFileName, shared::JournalFileName}) {
    for (const std::string& file :
         {PathIn(dir, name), shared::RollbackFileName(PathIn(dir, name))}) {
      if (shared::FileExists(file))
        throw DirectoryHoldsBooks(shown + " holds " + file.substr(file.rfind('/') + 1) +
                                  " already: books are imported only into a directory without "
                                  "books");
    }
  }
  BuiltBooks books;
  BuildBooksFromText(text, format, books);
  WriteBooks(books, dir);
  return {books.accountCount, books.entryCount, books.deletedCount};
}

}  // namespace tools
