// The CSV of korvat-export read into a plan of the books: the "#" rows give the deletion
// policy, the chart and the deleted entries; the other rows, one per entry line, the entries.
#include <map>

#include "tools/export.h"
#include "tools/import.h"

namespace tools {

namespace {

struct CsvRow {
  int line = 0;  // where the row begins
  std::vector<std::string> fields;
};

// RFC 4180: fields separated by commas, quoted with '"' ('""' inside stands for one), rows
// ending with CR LF or LF outside quotes.
std::vector<CsvRow> SplitRows(const std::string& text) {
  std::vector<CsvRow> rows;
  CsvRow row;
  std::string field;
  int line = 1;
  row.line = 1;
  // wasQuoted outlives the closing quote until the comma or line end, so that "a"b is refused
  // instead of read as ab. rowHasContent tells a last row without a line end from the nothing that
  // follows a final LF.
  bool quoted = false, wasQuoted = false, rowHasContent = false;
  auto endField = [&] {
    row.fields.push_back(field);
    field.clear();
    wasQuoted = false;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      // The pair is tested before the single quote, or the first half of "" would close the field.
      // "a""b" reads as a"b: one quote is added and ++i steps over the other.
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        // A line end inside quotes belongs to the field but still counts, so later rows report
        // their true line; row.line stays where the row began.
        if (c == '\n') ++line;
        field += c;
      }
      continue;
    }
    if (c == '"') {
      if (!field.empty() || wasQuoted)
        throw ImportError(line, "a double quote inside a field that does not begin with one");
      quoted = wasQuoted = rowHasContent = true;
    } else if (c == ',') {
      endField();
      rowHasContent = true;
    } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      // Only the CR of a CR LF is dropped, and the LF ends the row on the next turn. A CR alone
      // falls to the last branch and is text of the field.
      continue;
    } else if (c == '\n') {
      endField();
      rows.push_back(std::move(row));
      row = CsvRow{};
      row.line = ++line;
      rowHasContent = false;
    } else {
      if (wasQuoted) throw ImportError(line, "text after the closing double quote of a field");
      field += c;
      rowHasContent = true;
    }
  }
  if (quoted) throw ImportError(row.line, "a quoted field that never ends");
  // The last row may lack its line end: the text "a," gives two fields here, the second one empty,
  // while a text ending in LF adds no row.
  if (rowHasContent || !field.empty()) {
    endField();
    rows.push_back(std::move(row));
  }
  return rows;
}

// The order is a rule: EntryRow takes its fields by these positions, 0 for the date up to 7 to 9
// for the comments, and uses the size, 10, as the count to expect.
const std::vector<std::string> Header = {"date",   "entry",  "side",     "account",  "description",
                                         "amount", "number", "comment1", "comment2", "comment3"};

void ExpectFields(const CsvRow& row, std::size_t count, const std::string& what) {
  if (row.fields.size() != count)
    throw ImportError(row.line, what + " has " + std::to_string(count) + " fields, not " +
                                    std::to_string(row.fields.size()));
}

int Count(const std::string& text, int line, const std::string& what) {
  // At most five digits keep std::stoi far within int, and signs and blanks are refused. "00012"
  // is taken as 12.
  if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos)
    throw ImportError(line, what + " \"" + text + "\" is not a number");
  return std::stoi(text);
}

bool IsBlankText(const std::string& text) {
  return text.find_first_not_of(' ') == std::string::npos;
}

// The constructor splits the whole text, then Read goes over the rows once, handing each to the
// method for its kind, and these fill plan_. Read moves the plan out, so a reader serves for one
// call.
class CsvReader {
 public:
  explicit CsvReader(const std::string& text) : rows_(SplitRows(text)) {}

  BooksPlan Read() {
    plan_.exported = true;  // the CSV is korvat-export's own: every record is given
    if (rows_.empty() || rows_[0].fields != Header)
      throw ImportError(1, "the first row is not korvat-export's header row");
    for (std::size_t i = 1; i < rows_.size(); ++i) {
      const CsvRow& row = rows_[i];
      // A stored row has at least one field, because SplitRows ends a field before it stores the
      // row, so fields[0] can be read for an empty line too.
      if (row.fields.size() == 1 && row.fields[0].empty()) continue;  // an empty row
      const std::string& first = row.fields[0];
      if (first.empty() || first[0] != '#') {
        EntryRow(row);
      } else if (first == "#deletion policy") {
        Policy(row);
      } else if (first == "#account") {
        Account(row);
      } else if (first == "#deleted") {
        Deleted(row);
      } else {
        throw ImportError(row.line, "\"" + first + "\" rows are not rows of korvat-export");
      }
    }
    // The policy row may stand anywhere after the header, so its absence shows only after the last
    // row. Lines count from 1, which leaves 0 free to mean not seen.
    if (plan_.policyLine == 0) throw ImportError(0, "the \"#deletion policy\" row is missing");
    return std::move(plan_);
  }

 private:
  void Policy(const CsvRow& row) {
    ExpectFields(row, 2, "a \"#deletion policy\" row");
    if (plan_.policyLine != 0)
      throw ImportError(row.line, "a second deletion policy (the first is on line " +
                                      std::to_string(plan_.policyLine) + ")");
    const std::string& value = row.fields[1];
    if (value != "0" && value != "1" && value != "2")
      throw ImportError(row.line, "the deletion policy is 0, 1 or 2, not \"" + value + "\"");
    plan_.deletionPolicy = value[0] - '0';
    plan_.policyLine = row.line;
  }

  // #account,RECORD,CODE,TYPE,DESCRIPTION,GROUP,REFERENCE
  void Account(const CsvRow& row) {
    ExpectFields(row, 7, "an \"#account\" row");
    PlannedAccount account;
    account.line = row.line;
    account.record = Count(row.fields[1], row.line, "the record");
    account.name = row.fields[2];
    account.kind = row.fields[3];
    if (account.kind.empty()) throw ImportError(row.line, "the account has no type");
    account.description = row.fields[4];
    account.hasDescription = true;
    // The one column has two uses: "****" marks the account as a group itself, and other text,
    // even an empty one, is kept as the group it belongs to.
    if (row.fields[5] == "****") {
      account.group = true;
    } else {
      account.memberOf = row.fields[5];
    }
    account.reference = row.fields[6];
    plan_.accounts.push_back(std::move(account));
  }

  // #deleted,RECORD,DATE,DEBITS,CREDITS,COMMENTS
  void Deleted(const CsvRow& row) {
    ExpectFields(row, 6, "a \"#deleted\" row");
    PlannedEntry entry;
    entry.line = row.line;
    entry.deleted = true;
    entry.record = Count(row.fields[1], row.line, "the record");
    if (!row.fields[2].empty()) {
      const ImportDate date = ParseImportDate(row.fields[2], "-", row.line);
      entry.year = date.year;
      entry.date = date.value;
    }
    entry.debitCount = Count(row.fields[3], row.line, "the debits");
    entry.creditCount = Count(row.fields[4], row.line, "the credits");
    entry.commentCount = Count(row.fields[5], row.line, "the comments");
    plan_.entries.push_back(std::move(entry));
  }

  // date,entry,side,account,description,amount,number,comment1,comment2,comment3: the rows of
  // one entry follow each other and agree on its date and comments.
  void EntryRow(const CsvRow& row) {
    ExpectFields(row, Header.size(), "an entry row");
    const int record = Count(row.fields[1], row.line, "the entry");
    const std::vector<std::string> comments(row.fields.begin() + 7, row.fields.end());
    // NoEntry is tested first because it is no valid index. A new record number starts an entry;
    // rows numbered 4, 4, 5, 4 fail at the last, since 4 is already in entryLine_ but no longer
    // current.
    if (current_ == NoEntry || plan_.entries[current_].record != record) {
      if (const auto seen = entryLine_.find(record); seen != entryLine_.end())
        throw ImportError(row.line, "the rows of entry " + std::to_string(record) +
                                        " do not follow each other (it begins on line " +
                                        std::to_string(seen->second) + ")");
      entryLine_.emplace(record, row.line);
      PlannedEntry entry;
      entry.line = row.line;
      entry.record = record;
      const ImportDate date = ParseImportDate(row.fields[0], "-", row.line);
      entry.year = date.year;
      entry.date = date.value;
      for (const std::string& comment : comments) {
        // Blank comments are left out of the plan, yet commentTexts_ keeps all three as written,
        // so later rows are compared with them too.
        if (IsBlankText(comment)) continue;
        CheckCommentLine(comment, row.line);
        entry.comments.push_back(comment);
      }
      plan_.entries.push_back(std::move(entry));
      // An index stays good when entries grows and moves its elements, as a pointer would not.
      // Deleted also appends there without touching current_.
      current_ = plan_.entries.size() - 1;
      dateText_ = row.fields[0];
      commentTexts_ = comments;
    } else if (row.fields[0] != dateText_ || comments != commentTexts_) {
      throw ImportError(row.line, "the rows of entry " + std::to_string(record) +
                                      " differ in its date or comments");
    }
    const std::string& side = row.fields[2];
    if (side != "DEBIT" && side != "CREDIT")
      throw ImportError(row.line, "the side is DEBIT or CREDIT, not \"" + side + "\"");
    // side[0] is 'D' or 'C' after the check above. The description in fields[4] is not carried
    // into the plan.
    plan_.entries[current_].lines.push_back({row.line, row.fields[3], side[0],
                                             ParseCents(row.fields[5], row.line),
                                             ParseLineNumber(row.fields[6], row.line)});
  }

  std::vector<CsvRow> rows_;
  BooksPlan plan_;
  static constexpr std::size_t NoEntry = ~std::size_t{0};
  std::size_t current_ = NoEntry;  // the entry whose rows are being read
  std::string dateText_;
  std::vector<std::string> commentTexts_;
  std::map<int, int> entryLine_;  // entry record -> its first row
};

}  // namespace

BooksPlan ReadCsvPlan(const std::string& text) { return CsvReader(text).Read(); }

}  // namespace tools
