// The journal text of korvat-export, or a plain-text journal of the accepted form, read into a
// plan of the books. The reader knows the form of the text; what the books can hold is judged
// when the plan is built (import_books.cpp), but for what only the text shows (a status mark,
// a second commodity, a comment on a posting).
#include <cctype>
#include <initializer_list>
#include <map>
#include <optional>
#include <utility>

#include "tools/export.h"
#include "tools/import.h"

namespace tools {

namespace {

struct TextLine {
  int number = 0;
  std::string text;  // without its line end
};

std::vector<TextLine> SplitLines(const std::string& text) {
  std::vector<TextLine> lines;
  std::string::size_type start = 0;
  int number = 0;
  while (start < text.size()) {
    std::string::size_type end = text.find('\n', start);
    // A last line without LF runs to the end of the text, and start = end + 1 then ends the loop.
    // A text that ends in LF gives no extra empty line.
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back({++number, line});
    start = end + 1;
  }
  return lines;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool IsBlankLine(const std::string& text) {
  // An empty line counts as blank, so after this test fails a caller may read text[0].
  return text.find_first_not_of(" \t") == std::string::npos;
}

std::string TrimBlanks(const std::string& text) {
  const auto begin = text.find_first_not_of(" \t");
  if (begin == std::string::npos) return "";
  return text.substr(begin, text.find_last_not_of(" \t") - begin + 1);
}

std::string TrimEnd(const std::string& text) {
  const auto end = text.find_last_not_of(" \t");
  return end == std::string::npos ? "" : text.substr(0, end + 1);
}

bool StartsWithWord(const std::string& text, const char* word) {
  const std::string w = word;
  // The word must be whole: "account Cash" and a bare "account" match, "accounts" does not.
  return text.compare(0, w.size(), w) == 0 && (text.size() == w.size() || IsBlank(text[w.size()]));
}

// The text of a comment after its ";": a blank right after the ";" belongs to the mark, the
// rest is the comment as written, without the blanks at its end.
std::string CommentBody(const std::string& afterMark) {
  // One space is taken off, so ";  x" gives " x"; a tab after the mark stays in the comment.
  return TrimEnd(!afterMark.empty() && afterMark[0] == ' ' ? afterMark.substr(1) : afterMark);
}

// Where a name (of an account in a declaration or a posting) ends: at two blanks, a tab or a
// ";".
std::string::size_type NameEnd(const std::string& text, std::string::size_type from) {
  // A single blank is part of the name: in "Petty cash  12.50" it ends after "cash". One blank
  // before a ";" or at the end of the line is still inside the result, hence the TrimEnd at the
  // callers.
  std::string::size_type i = from;
  while (i < text.size() && text[i] != '\t' && text[i] != ';' &&
         !(text[i] == ' ' && i + 1 < text.size() && text[i + 1] == ' '))
    ++i;
  return i;
}

using Tags = std::vector<std::pair<std::string, std::string>>;

// "name: value, name: value", every name one of `known`; nullopt for any other text.
std::optional<Tags> ParseTags(const std::string& text, std::initializer_list<const char*> known) {
  Tags tags;
  std::string::size_type start = 0;
  while (true) {
    const std::string::size_type comma = text.find(',', start);
    const std::string piece = TrimBlanks(
        text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    const std::string::size_type colon = piece.find(':');
    // One piece without a known name and a colon makes the whole text no tags, so "code: 10, petty
    // cash" is left to the caller as ordinary text. An empty text has no colon either and gives
    // nullopt.
    if (colon == std::string::npos) return std::nullopt;
    const std::string name = piece.substr(0, colon);
    bool isKnown = false;
    for (const char* k : known) isKnown = isKnown || name == k;
    if (!isKnown) return std::nullopt;
    // The value is all that follows the first colon, so it may hold colons but no comma. Empty
    // values and repeated names pass here.
    tags.emplace_back(name, TrimBlanks(piece.substr(colon + 1)));
    if (comma == std::string::npos) return tags;
    start = comma + 1;
  }
}

bool AllDigits(const std::string& text) {
  // Five digits at most keep the std::stoi of the callers within int.
  return !text.empty() && text.size() <= 5 &&
         text.find_first_not_of("0123456789") == std::string::npos;
}

// A record number: 1 to 5 digits.
int RecordNumber(const std::string& text, int line, const std::string& what) {
  if (!AllDigits(text)) throw ImportError(line, what + " \"" + text + "\" is not a record number");
  return std::stoi(text);
}

// A name added here needs its own branch in ApplyAccountTags, whose last else takes whatever is
// left, now "contra".
constexpr std::initializer_list<const char*> AccountTags = {
    "code", "kind", "type", "record", "members", "group", "reference", "contra"};

// The amount of a posting and its commodity symbol ("" for none): "12.50", "-5", "$-5",
// "-$5", "5 EUR", "EUR 5", "\"ACME\" 3".
struct PostingAmount {
  long long cents = 0;
  std::string commodity;
};

// Needs i inside the text and moves it past the symbol. A quoted symbol may hold blanks and digits
// and keeps its quotes; one never closed takes the rest of the text. An unquoted one stops at a
// digit, blank, sign, dot or comma, and is empty when it would begin with one.
std::string ReadSymbol(const std::string& text, std::string::size_type& i) {
  const std::string::size_type start = i;
  if (text[i] == '"') {
    const std::string::size_type close = text.find('"', i + 1);
    i = close == std::string::npos ? text.size() : close + 1;
  } else {
    while (i < text.size() && !std::isdigit(static_cast<unsigned char>(text[i])) &&
           !IsBlank(text[i]) && std::string("-+.,").find(text[i]) == std::string::npos)
      ++i;
  }
  return text.substr(start, i - start);
}

PostingAmount ParseAmount(const std::string& text, int line) {
  // Tested over the whole text before any of it is read, so that these forms get a message of
  // their own instead of "is not an amount".
  if (text.find_first_of("@={}()[]*") != std::string::npos)
    throw ImportError(line, "the amount \"" + text +
                                "\" has a price, a cost, a lot or a balance assertion: the books "
                                "hold plain amounts");
  PostingAmount amount;
  std::string::size_type i = 0;
  auto skipBlanks = [&] {
    while (i < text.size() && IsBlank(text[i])) ++i;
  };
  // signed_ is shared by both readSign calls: the sign may stand before the symbol or after it,
  // but "-$-5" is refused.
  bool negative = false, signed_ = false;
  auto readSign = [&] {
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
      if (signed_) throw ImportError(line, "the amount \"" + text + "\" has two signs");
      negative = text[i] == '-';
      signed_ = true;
      ++i;
      skipBlanks();
    }
  };
  readSign();
  std::string before, after;
  // A dot begins a number, as in ".50", so it does not lead to ReadSymbol.
  if (i < text.size() && !std::isdigit(static_cast<unsigned char>(text[i])) && text[i] != '.') {
    before = ReadSymbol(text, i);
    skipBlanks();
    readSign();
  }
  const std::string::size_type numberStart = i;
  // Commas are gathered with the digits only so that "1,234.56" reaches the message about group
  // marks.
  while (i < text.size() &&
         (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '.' || text[i] == ','))
    ++i;
  const std::string number = text.substr(numberStart, i - numberStart);
  if (number.find(',') != std::string::npos)
    throw ImportError(line,
                      "the amount \"" + text +
                          "\" has a digit group mark or a decimal comma: write it as 1234.56");
  skipBlanks();
  if (i < text.size()) after = ReadSymbol(text, i);
  skipBlanks();
  // Refuses a symbol alone, text left after the symbol, and symbols on both sides, as in "$5 EUR".
  if (number.empty() || i < text.size() || (!before.empty() && !after.empty()))
    throw ImportError(line, "\"" + text + "\" is not an amount");
  // The sign is put back in front of the digits, wherever it stood: "$-5" and "-$5" both hand "-5"
  // to ParseCents.
  amount.cents = ParseCents((negative ? "-" : "") + number, line);
  amount.commodity = before.empty() ? after : before;
  return amount;
}

// Read walks lines_ by index: each block method gets the index of its first line and returns that
// of the first line after the block. What they find goes into plan_, which Read moves out, so a
// reader serves for one call. plan_.exported, set before Read starts, decides how strict they are:
// record numbers and deleted entries need an export, and an export must follow its fixed form.
class JournalReader {
 public:
  explicit JournalReader(const std::string& text) : lines_(SplitLines(text)) {
    // Only a first line equal to ExportBanner to the letter makes the text an export; otherwise it
    // is read under the rules of a plain journal.
    plan_.exported = !lines_.empty() && lines_[0].text == ExportBanner;
    plan_.inCodeOrder = plan_.exported;  // an export declares the accounts along the code chain
  }

  BooksPlan Read() {
    std::size_t i = 0;
    while (i < lines_.size()) {
      const TextLine& line = lines_[i];
      const std::string& text = line.text;
      // Comes first because the other tests read text[0].
      if (IsBlankLine(text)) {
        ++i;
      } else if (text[0] == ';' || text[0] == '#' || text[0] == '*') {
        TopComment(line);
        ++i;
      } else if (IsBlank(text[0])) {
        // The block methods take the indented lines of their block with them, so one met here has
        // no owner. A blank line ends a block, and an indented line after it ends up here.
        throw ImportError(line.number,
                          "an indented line outside a transaction or an account declaration");
      } else if (StartsWithWord(text, "account")) {
        i = ReadAccount(i);
      } else if (StartsWithWord(text, "commodity")) {
        i = BodyEnd(i);  // the display format of a commodity: nothing the books keep
      } else if (TrimEnd(text) == "comment") {
        i = CommentBlockEnd(i);
      } else if (std::isdigit(static_cast<unsigned char>(text[0]))) {
        i = ReadTransaction(i);
      } else {
        const std::string word = text.substr(0, text.find_first_of(" \t"));
        throw ImportError(line.number, "\"" + word +
                                           "\" begins no transaction, account declaration or "
                                           "comment: the books cannot hold what it says");
      }
    }
    // Only an export must state the policy. A plain journal without it leaves plan_.deletionPolicy
    // as BooksPlan sets it and policyLine at 0.
    if (plan_.exported && plan_.policyLine == 0)
      throw ImportError(0, "the deletion policy line is missing: an export gives it on its second "
                           "line");
    return std::move(plan_);
  }

 private:
  // The lines that belong to the block starting at `start`: those after it that are indented.
  std::size_t BodyEnd(std::size_t start) const {
    // The block's own first line is always passed, so Read moves on even when the body is empty. A
    // line of nothing but blanks ends the body.
    std::size_t i = start + 1;
    while (i < lines_.size() && !IsBlankLine(lines_[i].text) && IsBlank(lines_[i].text[0])) ++i;
    return i;
  }

  std::size_t CommentBlockEnd(std::size_t start) const {
    for (std::size_t i = start + 1; i < lines_.size(); ++i) {
      if (TrimEnd(lines_[i].text) == "end comment") return i + 1;
    }
    // Without an "end comment" the block runs to the end of the text, and nothing after it is
    // read.
    return lines_.size();
  }

  // A top-level comment is passed over, but for the deletion policy and, in an export, the
  // deleted entries.
  void TopComment(const TextLine& line) {
    const std::string& text = line.text;
    static const std::string policy = "; deletion policy:";
    static const std::string deleted = "; deleted entry (";
    // The lead has to match exactly, with one space after the ";". Lines beginning with "#" or "*"
    // come here too and match neither lead.
    if (text.compare(0, policy.size(), policy) == 0) {
      if (plan_.policyLine != 0)
        throw ImportError(line.number, "a second deletion policy (the first is on line " +
                                           std::to_string(plan_.policyLine) + ")");
      const std::string rest = TrimBlanks(text.substr(policy.size()));
      // Only the first word is judged, so an explanation may follow the digit. An empty rest gives
      // an empty word, which is refused.
      const std::string word = rest.substr(0, rest.find(' '));
      if (word != "0" && word != "1" && word != "2")
        throw ImportError(line.number, "the deletion policy is 0, 1 or 2, not \"" + word + "\"");
      plan_.deletionPolicy = word[0] - '0';
      plan_.policyLine = line.number;
    } else if (text.compare(0, deleted.size(), deleted) == 0) {
      ReadDeletedEntry(line, text.substr(deleted.size()));
    }
  }

  // "13) 1985/04/01, debits: 1, credits: 1, comments: 0"
  void ReadDeletedEntry(const TextLine& line, const std::string& rest) {
    // In a plain journal a comment with this lead is refused, not passed over like other comments.
    if (!plan_.exported)
      throw ImportError(line.number,
                        "a deleted entry is rebuilt only from an export of "
                        "korvat-export, which gives its record number");
    const std::string::size_type close = rest.find(')');
    const std::string::size_type comma = rest.find(',');
    // The first comma must follow the ")" because the date is cut out between them: in the example
    // above the method they are at 2 and 14, and substr(3, 11) takes " 1985/04/01".
    if (close == std::string::npos || comma == std::string::npos || comma < close)
      throw ImportError(line.number, "not a deleted entry of an export");
    PlannedEntry entry;
    entry.line = line.number;
    entry.deleted = true;
    entry.record = RecordNumber(rest.substr(0, close), line.number, "the deleted entry's");
    const std::string date = TrimBlanks(rest.substr(close + 1, comma - close - 1));
    // A deleted entry may have no date, as in "13) , debits: 1, credits: 1, comments: 0"; year and
    // date then keep their initial values.
    if (!date.empty()) {
      const ImportDate parsed = ParseImportDate(date, "/", line.number);
      entry.year = parsed.year;
      entry.date = parsed.value;
    }
    const auto tags = ParseTags(rest.substr(comma + 1), {"debits", "credits", "comments"});
    if (!tags || tags->size() != 3)
      throw ImportError(line.number, "a deleted entry gives its debits, credits and comments");
    for (const auto& [name, value] : *tags) {
      // A tighter limit than AllDigits sets: two digits, so 0 to 99.
      if (!AllDigits(value) || value.size() > 2)
        throw ImportError(line.number,
                          "the deleted entry's " + name + " \"" + value + "\" are no count");
      (name == "debits"    ? entry.debitCount
       : name == "credits" ? entry.creditCount
                           : entry.commentCount) = std::stoi(value);
    }
    plan_.entries.push_back(std::move(entry));
  }

  std::size_t ReadAccount(std::size_t at) {
    const TextLine& head = lines_[at];
    const std::string& text = head.text;
    std::string::size_type start = std::string("account").size();
    while (start < text.size() && IsBlank(text[start])) ++start;
    const std::string::size_type end = NameEnd(text, start);
    PlannedAccount account;
    account.line = head.number;
    account.name = TrimEnd(text.substr(start, end - start));
    if (account.name.empty()) throw ImportError(head.number, "the declaration names no account");
    // The comment lines of the declaration, with their line numbers.
    std::vector<std::pair<int, std::string>> comments;
    const std::string sameLine = TrimBlanks(text.substr(end));
    if (!sameLine.empty()) {
      // Two blanks end the name, so in "account Cash  1200" the "1200" is not part of it and is
      // refused rather than lost.
      if (sameLine[0] != ';')
        throw ImportError(head.number, "the account name ends at two blanks or a tab; \"" +
                                           sameLine + "\" follows it");
      comments.emplace_back(head.number, CommentBody(sameLine.substr(1)));
    }
    const std::size_t bodyEnd = BodyEnd(at);
    // Taken before the body's comments are added, so it tells whether the declaration line had a
    // comment of its own, which an export may not have.
    const bool bodyOnly = comments.empty();
    for (std::size_t i = at + 1; i < bodyEnd; ++i) {
      const std::string body = TrimBlanks(lines_[i].text);
      if (body[0] != ';')
        throw ImportError(lines_[i].number,
                          "an account declaration holds only comment lines "
                          "(its description and its tags)");
      comments.emplace_back(lines_[i].number,
                            CommentBody(lines_[i].text.substr(lines_[i].text.find(';') + 1)));
    }
    if (plan_.exported) {
      // An export writes the description, then the tags, each on a line of its own: the
      // description is taken as it stands, whatever it says.
      if (!bodyOnly || comments.size() != 2)
        throw ImportError(head.number,
                          "an account of an export has a description line and a "
                          "line of tags under its declaration");
      account.description = comments[0].second;
      account.hasDescription = true;
      const auto tags = ParseTags(comments[1].second, AccountTags);
      if (!tags) throw ImportError(comments[1].first, "not a line of the account's tags");
      ApplyAccountTags(account, *tags, comments[1].first);
    } else {
      for (const auto& [number, comment] : comments) {
        // Tags may be spread over several lines, before or after the description. Text counts as
        // the description only when it does not parse wholly as tags; "kind: x" can never be one
        // here, while in an export it can.
        if (const auto tags = ParseTags(comment, AccountTags)) {
          ApplyAccountTags(account, *tags, number);
        } else if (!account.hasDescription) {
          account.description = comment;
          account.hasDescription = true;
        } else {
          throw ImportError(number, "a second description of the account: it holds one");
        }
      }
    }
    if (const auto seen = declared_.find(account.name); seen != declared_.end())
      throw ImportError(head.number, "account " + account.name +
                                         " is declared twice (also on line " +
                                         std::to_string(seen->second) + ")");
    // The name is copied into declared_ before the next line moves the account away.
    declared_.emplace(account.name, head.number);
    plan_.accounts.push_back(std::move(account));
    return bodyEnd;
  }

  void ApplyAccountTags(PlannedAccount& account, const Tags& tags, int line) {
    std::map<std::string, bool> seen;
    for (const auto& [name, value] : tags) {
      if (seen[name]) throw ImportError(line, "the tag " + name + " is given twice");
      seen[name] = true;
      if (value.empty()) throw ImportError(line, "the tag " + name + " has no value");
      if (name == "code") {
        account.code = value;
      } else if (name == "kind") {
        account.kind = value;
      } else if (name == "type") {
        account.typeClass = value;
      } else if (name == "record") {
        if (!plan_.exported)
          throw ImportError(line,
                            "record numbers are taken only from an export of "
                            "korvat-export (its first line tells it)");
        account.record = RecordNumber(value, line, "the account's record");
      } else if (name == "members") {
        // Giving a member count is what makes the account a group; there is no separate tag for
        // it.
        account.group = true;
        account.members = RecordNumber(value, line, "the member count");
      } else if (name == "group") {
        account.memberOf = value;
      } else if (name == "reference") {
        account.reference = value;
      } else {
        account.contra = value;
      }
    }
  }

  std::size_t ReadTransaction(std::size_t at) {
    const TextLine& head = lines_[at];
    const std::string& text = head.text;
    PlannedEntry entry;
    entry.line = head.number;
    std::string::size_type i = 0;
    while (i < text.size() && !IsBlank(text[i]) && text[i] != '=' && text[i] != ';') ++i;
    // The date runs to the first blank, "=" or ";", so "1985/04/01=1985/04/03" has its first date
    // checked here before the second is refused.
    const ImportDate date = ParseImportDate(text.substr(0, i), "-/.", head.number);
    entry.year = date.year;
    entry.date = date.value;
    if (i < text.size() && text[i] == '=')
      throw ImportError(head.number, "a second date: the books keep one date for an entry");
    while (i < text.size() && IsBlank(text[i])) ++i;
    if (i < text.size() && (text[i] == '*' || text[i] == '!'))
      throw ImportError(head.number, "a status mark (* or !): the books keep none");
    if (i < text.size() && text[i] == '(') {
      const std::string::size_type close = text.find(')', i);
      if (close == std::string::npos) throw ImportError(head.number, "the code has no \")\"");
      const std::string code = text.substr(i + 1, close - i - 1);
      if (!plan_.exported)
        throw ImportError(head.number, "a transaction code (" + code +
                                           "): the books keep none; a line's number goes in a "
                                           "number: tag");
      entry.record = RecordNumber(code, head.number, "the entry's record");
      i = close + 1;
      while (i < text.size() && IsBlank(text[i])) ++i;
    } else if (plan_.exported) {
      throw ImportError(head.number,
                        "a transaction of an export has its header record as its "
                        "code, as in (12)");
    }
    const std::string::size_type semicolon = text.find(';', i);
    const std::string description =
        TrimEnd(text.substr(i, semicolon == std::string::npos ? std::string::npos : semicolon - i));
    std::vector<std::pair<int, std::string>> comments;
    // The description becomes the entry's first comment line, followed by the comment on the same
    // line and those before the first posting. Each keeps its line number for the messages below.
    if (!description.empty()) comments.emplace_back(head.number, description);
    if (semicolon != std::string::npos)
      comments.emplace_back(head.number, CommentBody(text.substr(semicolon + 1)));

    struct Posting {
      int line;
      std::string account;
      bool hasAmount;
      PostingAmount amount;
      char side = ' ';  // from a side: tag
      int number = 0;
    };
    std::vector<Posting> postings;
    const std::size_t bodyEnd = BodyEnd(at);
    for (std::size_t k = at + 1; k < bodyEnd; ++k) {
      const TextLine& line = lines_[k];
      const std::string body = TrimBlanks(line.text);
      if (body[0] == ';') {
        const std::string comment = CommentBody(line.text.substr(line.text.find(';') + 1));
        // A comment line belongs to what precedes it: to the entry until a posting has been read,
        // then to the latest posting, whose side and number it can still set.
        if (postings.empty()) {
          comments.emplace_back(line.number, comment);
        } else {
          PostingTags(comment, line.number, postings.back().side, postings.back().number);
        }
        continue;
      }
      if (body[0] == '*' || body[0] == '!')
        throw ImportError(line.number, "a status mark (* or !): the books keep none");
      if (body[0] == '(' || body[0] == '[')
        throw ImportError(line.number, "a virtual posting: every line of an entry is real");
      const std::string::size_type start = line.text.find_first_not_of(" \t");
      const std::string::size_type end = NameEnd(line.text, start);
      Posting posting{
          line.number, TrimEnd(line.text.substr(start, end - start)), false, {}, ' ', 0};
      const std::string rest = line.text.substr(end);
      const std::string::size_type mark = rest.find(';');
      const std::string amountText = TrimBlanks(rest.substr(0, mark));
      if (!amountText.empty()) {
        posting.hasAmount = true;
        posting.amount = ParseAmount(amountText, line.number);
        // A posting without an amount names no commodity and is not compared.
        UseCommodity(posting.amount.commodity, line.number);
      }
      if (mark != std::string::npos)
        PostingTags(CommentBody(rest.substr(mark + 1)), line.number, posting.side, posting.number);
      postings.push_back(std::move(posting));
    }

    for (const auto& [number, comment] : comments) {
      // Blank comments are dropped before the count, so they use up none of the entry's comment
      // lines.
      if (IsBlankLine(comment)) continue;
      if (entry.comments.size() == shared::CommentLineCount)
        throw ImportError(number, "a fourth comment line: an entry holds at most 3");
      CheckCommentLine(comment, number);
      entry.comments.push_back(comment);
    }
    // One posting may leave its amount out: it takes what balances the others.
    long long sum = 0;
    // Points into postings, which must not grow from here on.
    const Posting* open = nullptr;
    for (const Posting& p : postings) {
      if (p.hasAmount) {
        // The signs as written are summed; a side: tag does not change what a posting adds.
        sum += p.amount.cents;
      } else if (open != nullptr) {
        throw ImportError(p.line, "a second line without an amount (the first is on line " +
                                      std::to_string(open->line) + ")");
      } else {
        open = &p;
      }
    }
    for (const Posting& p : postings) {
      // With 12.50 and -2.50 given, sum is 1000 cents, and the open posting gets -1000: without a
      // tag, a credit of 1000.
      const long long given = p.hasAmount ? p.amount.cents : -sum;
      // Only the computed amount is tested here; the given ones went through ParseCents one by
      // one, while their sum can outgrow each of them.
      if (!p.hasAmount && (given > 999999999 || given < -999999999))
        throw ImportError(p.line, "the amount that balances the entry, " + CentsText(given) +
                                      ", is above 9999999.99, the largest the form takes");
      // Without a side: tag, an amount of 0 or more is a debit, one below 0 a credit.
      const char side = p.side != ' ' ? p.side : given >= 0 ? 'D' : 'C';
      // A credit's amount is turned round, so -5 becomes a credit of 500 cents. A tag can leave
      // the amount negative: 5 with side: CREDIT is stored as -500, and so is -5 with side: DEBIT.
      entry.lines.push_back({p.line, p.account, side, side == 'D' ? given : -given, p.number});
    }
    plan_.entries.push_back(std::move(entry));
    return bodyEnd;
  }

  // A posting's comment holds its "#" number and its side, nothing else.
  void PostingTags(const std::string& comment, int line, char& side, int& number) {
    if (IsBlankLine(comment)) return;
    const auto tags = ParseTags(comment, {"number", "side"});
    if (!tags)
      throw ImportError(line,
                        "a comment on a line of an entry: the books keep only its "
                        "number: and side: tags");
    for (const auto& [name, value] : *tags) {
      if (name == "number") {
        number = ParseLineNumber(value, line);
      } else if (value == "DEBIT" || value == "CREDIT") {
        side = value[0];
      } else {
        throw ImportError(line, "the side is DEBIT or CREDIT, not \"" + value + "\"");
      }
    }
  }

  void UseCommodity(const std::string& commodity, int line) {
    // The first amount settles the commodity, having none included: "5" followed by "$5" is
    // refused. commodityLine_ marks whether it is settled, since an empty commodity_ is a valid
    // value.
    if (commodityLine_ == 0) {
      commodity_ = commodity;
      commodityLine_ = line;
    } else if (commodity != commodity_) {
      auto shown = [](const std::string& c) {
        return c.empty() ? std::string("none") : "\"" + c + "\"";
      };
      throw ImportError(line, "a second commodity, " + shown(commodity) + " (line " +
                                  std::to_string(commodityLine_) + " has " + shown(commodity_) +
                                  "): the books hold amounts of one");
    }
  }

  std::vector<TextLine> lines_;
  BooksPlan plan_;
  std::map<std::string, int> declared_;  // account name -> line
  std::string commodity_;
  int commodityLine_ = 0;
};

}  // namespace

BooksPlan ReadJournalPlan(const std::string& text) { return JournalReader(text).Read(); }

}  // namespace tools
