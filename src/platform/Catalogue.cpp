// SPDX-License-Identifier: MIT
#include "platform/Catalogue.h"

#include <cctype>
#include <mutex>
#include <set>
#include <string>
#include <utility>

namespace tw {

namespace {

// A PO string's contents ("a \"b\"\n") read from the quote at `pos` on; false when the
// string is not closed or an escape is unknown.
bool ReadQuoted(std::string_view line, std::size_t pos, std::string& out) {
  // Text is appended to `out` and never clears it, which is how continuation lines join onto the
  // string before them.
  if (pos >= line.size() || line[pos] != '"') return false;
  for (std::size_t i = pos + 1; i < line.size(); ++i) {
    char c = line[i];
    if (c == '"') {
      // After the closing quote only white space may follow; anything else makes the whole line
      // damaged.
      for (std::size_t j = i + 1; j < line.size(); ++j) {
        if (!std::isspace(static_cast<unsigned char>(line[j]))) return false;
      }
      return true;
    }
    if (c != '\\') {
      out += c;
      continue;
    }
    // Steps onto the escaped character. A backslash at the very end of the line has none, so the
    // string counts as not closed.
    if (++i >= line.size()) return false;
    switch (line[i]) {
      case 'n':
        out += '\n';
        break;
      case 't':
        out += '\t';
        break;
      case 'r':
        out += '\r';
        break;
      case '"':
        out += '"';
        break;
      case '\\':
        out += '\\';
        break;
      default:
        return false;
    }
  }
  return false;
}

// The result is a view into the same characters, so the caller's text must outlive it.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// One entry as it is read: which keyword the next continuation line belongs to.
struct PoEntry {
  std::string context;
  std::string id;
  std::string plural;
  // The index is the plural form's number; a plain msgstr is stored as form 0.
  std::vector<std::string> forms;
  // Needed beside `id` because the header entry's id is the empty string, which would otherwise
  // look like no id at all.
  bool hasId = false;
  bool fuzzy = false;
  // True once a comment or keyword has been read, so blank lines in a row do not finish an empty
  // entry.
  bool any = false;
};

// The plural expression of PO headers: C's integer operators on n, with ?: and parentheses.
class PluralParser {
 public:
  PluralParser(std::string_view text, long long n) : text_(text), n_(n) {}
  bool Run(long long& value) {
    // Succeeds only when the whole text was used up: "n 1" reads n, stops at the 1 and fails.
    value = Ternary();
    Skip();
    return ok_ && pos_ == text_.size();
  }

 private:
  void Skip() {
    while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
  }
  // Moves past `op` only on a match. Otherwise at most white space is skipped, so callers can try
  // one operator after another at the same place.
  bool Eat(std::string_view op) {
    Skip();
    if (text_.substr(pos_, op.size()) != op) return false;
    // "<" must not take the first half of "<=", nor "=" of "==".
    if (op.size() == 1 && pos_ + 1 < text_.size() && text_[pos_ + 1] == '=' &&
        (op == "<" || op == ">" || op == "!" || op == "=")) {
      return false;
    }
    if ((op == "&" || op == "|") && pos_ + 1 < text_.size() && text_[pos_ + 1] == op[0]) {
      return false;
    }
    pos_ += op.size();
    return true;
  }
  // The lowest precedence level; each level below calls the next tighter one for its operands. The
  // last branch recurses, so chains group to the right: "n==1 ? 0 : n==2 ? 1 : 2" with n = 2 fails
  // the first test, then takes 1 from the inner one.
  long long Ternary() {
    long long cond = Or();
    if (!Eat("?")) return cond;
    // Both branches are read whatever `cond` holds, since reading is what moves `pos_` past them.
    long long a = Ternary();
    if (!Eat(":")) ok_ = false;
    long long b = Ternary();
    return cond ? a : b;
  }
  long long Or() {
    long long v = And();
    while (ok_ && Eat("||")) {
      // The right side is read before the values are combined; C++'s own short circuit would leave
      // its text unread.
      long long r = And();
      v = (v || r) ? 1 : 0;
    }
    return v;
  }
  long long And() {
    long long v = Equality();
    while (ok_ && Eat("&&")) {
      long long r = Equality();
      v = (v && r) ? 1 : 0;
    }
    return v;
  }
  // Comparisons give 0 or 1, so a rule as short as "n>1" is already a form number.
  long long Equality() {
    long long v = Relation();
    while (ok_) {
      if (Eat("==")) {
        v = v == Relation();
      } else if (Eat("!=")) {
        v = v != Relation();
      } else {
        break;
      }
    }
    return v;
  }
  long long Relation() {
    long long v = Sum();
    while (ok_) {
      if (Eat("<=")) {
        v = v <= Sum();
      } else if (Eat(">=")) {
        v = v >= Sum();
      } else if (Eat("<")) {
        v = v < Sum();
      } else if (Eat(">")) {
        v = v > Sum();
      } else {
        break;
      }
    }
    return v;
  }
  // Folding into `v` as it goes groups to the left: 7-2-1 gives 5, then 4.
  long long Sum() {
    long long v = Product();
    while (ok_) {
      if (Eat("+")) {
        v += Product();
      } else if (Eat("-")) {
        v -= Product();
      } else {
        break;
      }
    }
    return v;
  }
  long long Product() {
    long long v = Unary();
    while (ok_) {
      // Each flag is tried only if the earlier ones failed, so one pass takes a single operator.
      // With n = 21, "n%10" gives 1.
      bool mul = Eat("*");
      bool div = !mul && Eat("/");
      bool mod = !mul && !div && Eat("%");
      if (!mul && !div && !mod) break;
      long long r = Unary();
      if (mul) {
        v *= r;
      } else if (r == 0) {
        ok_ = false;
      } else {
        v = div ? v / r : v % r;
      }
    }
    return v;
  }
  long long Unary() {
    if (Eat("!")) return !Unary();
    Skip();
    if (pos_ < text_.size() && text_[pos_] == '(') {
      ++pos_;
      // Parentheses start again at the lowest precedence, so a full ?: may stand inside them.
      long long v = Ternary();
      Skip();
      if (pos_ >= text_.size() || text_[pos_] != ')') {
        ok_ = false;
        return 0;
      }
      ++pos_;
      return v;
    }
    if (pos_ < text_.size() && text_[pos_] == 'n') {
      ++pos_;
      return n_;
    }
    if (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) {
      long long v = 0;
      while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) {
        if (v > 1000000000) ok_ = false;
        v = v * 10 + (text_[pos_++] - '0');
      }
      return v;
    }
    // Neither a parenthesis, n nor a number: this is also where an empty expression fails.
    ok_ = false;
    return 0;
  }

  std::string_view text_;
  long long n_;
  std::size_t pos_ = 0;
  // Once false it stays false. The levels still return values after a failure, but Run reports
  // them as unusable.
  bool ok_ = true;
};

struct Current {
  std::string language = "en";
  Catalogue catalogue;
};

Current& TheCurrent() {
  static Current current;
  return current;
}

// Looked up from whichever thread builds a text; written only on a miss.
std::mutex missedLock;
// Ordered, which gives TakeMissedTranslations its sorted list; the transparent comparison finds a
// repeated miss without building a string.
std::set<std::string, std::less<>> missed;

void Missed(std::string_view english) {
  if (TheCurrent().language == "en") return;
  std::lock_guard<std::mutex> hold(missedLock);
  if (missed.find(english) == missed.end()) missed.emplace(english);
}

}  // namespace

// The sign is dropped, so -1 takes the same form as 1. A result outside 0 to 100 counts as
// unreadable, which keeps -1 free as the failure value.
int EvaluatePluralRule(std::string_view rule, long long n) {
  long long value = 0;
  PluralParser parser(rule, n < 0 ? -n : n);
  if (!parser.Run(value) || value < 0 || value > 100) return -1;
  return static_cast<int>(value);
}

bool Catalogue::ParsePo(std::string_view text, std::string& error) {
  *this = Catalogue();
  PoEntry entry;
  // Points into `entry`, so it is cleared whenever the entry is reset and set again after a form
  // is added, as growing `forms` can move its strings.
  std::string* target = nullptr;  // where a continuation line's string goes
  int lineNumber = 0;
  bool failed = false;
  auto fail = [&](const char* why) {
    error = "line " + std::to_string(lineNumber) + ": " + why;
    failed = true;
  };
  // Stores the entry read so far and starts a new one. Blank lines, comments after a translation,
  // a new msgctxt or msgid, and the end of the text all lead here.
  auto finish = [&]() {
    if (entry.hasId && !entry.fuzzy) {
      // The context and the id are joined by the byte 4, gettext's own separator, so the same
      // English can have one translation per context.
      std::string key = entry.context.empty() ? entry.id : entry.context + '\x04' + entry.id;
      if (key.empty()) {
        if (!entry.forms.empty()) header_ = entry.forms[0];
      } else {
        bool translated = !entry.forms.empty();
        // One empty form drops the entire message, so a half-translated plural shows in English
        // for every count.
        for (const std::string& form : entry.forms) translated = translated && !form.empty();
        if (translated) entries_[key] = entry.forms;
      }
    } else if (entry.hasId && entry.id.empty() && !entry.forms.empty()) {
      header_ = entry.forms[0];  // a fuzzy header still says the plural rule
    }
    entry = PoEntry();
    target = nullptr;
  };
  std::size_t start = 0;
  // The `<=` lets a text that ends in a newline, or is empty, pass through once more as a last
  // blank line.
  while (start <= text.size() && !failed) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = Trim(text.substr(start, end - start));
    start = end + 1;
    ++lineNumber;
    if (line.empty()) {
      if (entry.any) finish();
      if (end == text.size()) break;
      continue;
    }
    if (line[0] == '#') {
      // A comment after a finished translation belongs to the next entry, so a fuzzy flag must not
      // land on the previous one.
      if (entry.hasId && !entry.forms.empty()) finish();
      if (line.substr(0, 2) == "#," && line.find("fuzzy") != std::string_view::npos) {
        entry.fuzzy = true;
      }
      entry.any = true;
      continue;
    }
    if (line[0] == '"') {
      if (!target) {
        fail("a string that belongs to no keyword");
      } else if (!ReadQuoted(line, 0, *target)) {
        fail("a damaged string (not closed, or an unknown escape)");
      }
      continue;
    }
    std::size_t space = line.find_first_of(" \t");
    std::string_view keyword = line.substr(0, space);
    // A keyword alone on its line gets a position past the end, which ReadQuoted then refuses.
    std::size_t quote = space == std::string_view::npos ? line.size() : line.find('"', space);
    std::string value;
    if (quote == std::string_view::npos) {
      fail("a keyword without a quoted string");
      continue;
    }
    if (!ReadQuoted(line, quote, value)) {
      fail("a damaged string (not closed, or an unknown escape)");
      continue;
    }
    // Entries need no blank line between them: either keyword opens a new one once an id has been
    // read.
    if (keyword == "msgctxt" || (keyword == "msgid" && entry.hasId)) {
      if (entry.hasId) finish();
    }
    entry.any = true;
    if (keyword == "msgctxt") {
      entry.context = value;
      target = &entry.context;
    } else if (keyword == "msgid") {
      entry.id = value;
      entry.hasId = true;
      target = &entry.id;
    } else if (keyword == "msgid_plural") {
      entry.plural = value;
      target = &entry.plural;
    } else if (keyword == "msgstr") {
      entry.forms.assign(1, value);
      target = &entry.forms[0];
    } else if (keyword.substr(0, 7) == "msgstr[" && keyword.back() == ']') {
      // Takes off the seven characters of "msgstr[" and the closing bracket: "msgstr[12]" has ten,
      // leaving the two digits "12".
      std::string_view digits = keyword.substr(7, keyword.size() - 8);
      if (digits.empty() || digits.size() > 2 ||
          !std::isdigit(static_cast<unsigned char>(digits[0])) ||
          (digits.size() == 2 && !std::isdigit(static_cast<unsigned char>(digits[1])))) {
        fail("a plural form without its number");
        continue;
      }
      std::size_t index = std::stoul(std::string(digits));
      // Forms must come as 0, 1, 2 without gaps or repeats, since their place in the vector is
      // their number.
      if (index != entry.forms.size()) {
        fail("plural forms out of order");
        continue;
      }
      entry.forms.push_back(value);
      target = &entry.forms.back();
    } else {
      fail("an unknown keyword");
    }
  }
  if (!failed && entry.any) finish();
  if (failed) {
    *this = Catalogue();
    return false;
  }
  std::string rule = Header("Plural-Forms");
  if (!rule.empty()) {
    std::size_t count = rule.find("nplurals=");
    // For "nplurals=2; plural=n != 1;" the search goes on after the first "=", the count reads as
    // 2, and the expression is cut at its semicolon to "n != 1".
    std::size_t plural = rule.find("plural=", count == std::string::npos ? 0 : count + 9);
    if (count != std::string::npos) pluralCount_ = std::atoi(rule.c_str() + count + 9);
    if (plural != std::string::npos) {
      std::string expression = rule.substr(plural + 7);
      std::size_t semicolon = expression.find(';');
      if (semicolon != std::string::npos) expression.resize(semicolon);
      pluralRule_ = std::string(Trim(expression));
    }
    // Trying the rule with n = 1 finds a broken expression at load time. A Plural-Forms header
    // without "plural=" fails here too, because an empty rule cannot be read.
    if (pluralCount_ < 1 || pluralCount_ > 6 || EvaluatePluralRule(pluralRule_, 1) < 0) {
      lineNumber = 0;
      error = "its Plural-Forms header cannot be read: " + rule;
      *this = Catalogue();
      return false;
    }
  }
  return true;
}

// The view points into this catalogue and is good only while its entries stay as they are.
std::string_view Catalogue::Find(std::string_view english) const {
  auto found = entries_.find(english);
  if (found == entries_.end()) return {};
  return found->second[0];
}

int Catalogue::PluralForm(long long count) const {
  if (pluralRule_.empty()) return count == 1 ? 0 : 1;
  int form = EvaluatePluralRule(pluralRule_, count);
  // A rule that fails for this count, or names a form past nplurals, falls back to form 0.
  return form < 0 || form >= pluralCount_ ? 0 : form;
}

std::string_view Catalogue::FindPlural(std::string_view singular, long long count) const {
  auto found = entries_.find(singular);
  if (found == entries_.end()) return {};
  std::size_t form = static_cast<std::size_t>(PluralForm(count));
  // A message may hold fewer forms than the header promises; the empty result makes TrPluralText
  // use English.
  if (form >= found->second.size()) return {};
  return found->second[form];
}

std::string Catalogue::Header(std::string_view field) const {
  std::size_t start = 0;
  while (start < header_.size()) {
    std::size_t end = header_.find('\n', start);
    if (end == std::string::npos) end = header_.size();
    std::string_view line(header_.data() + start, end - start);
    // The colon must follow the name at once, so "Language" does not match a "Language-Team" line.
    if (line.size() > field.size() && line.substr(0, field.size()) == field &&
        line[field.size()] == ':') {
      return std::string(Trim(line.substr(field.size() + 1)));
    }
    start = end + 1;
  }
  return {};
}

// In no particular order; a message with a context appears with its context and separator in
// front.
std::vector<std::string> Catalogue::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(entries_.size());
  for (const auto& [key, forms] : entries_) keys.push_back(key);
  return keys;
}

const Catalogue& CurrentCatalogue() { return TheCurrent().catalogue; }
const std::string& CurrentLanguage() { return TheCurrent().language; }

// Replacing the catalogue ends the life of views taken from the old one, and no lock guards the
// change against lookups on other threads.
void UseCatalogue(std::string language, Catalogue catalogue) {
  TheCurrent().language = std::move(language);
  TheCurrent().catalogue = std::move(catalogue);
}

void UseEnglish() { UseCatalogue("en", Catalogue()); }

std::vector<std::string> TakeMissedTranslations() {
  // Copying and clearing under one lock keeps a miss from another thread from being lost in
  // between.
  std::lock_guard<std::mutex> hold(missedLock);
  std::vector<std::string> out(missed.begin(), missed.end());
  missed.clear();
  return out;
}

// Inserted text is not scanned again, so an argument that itself reads "{2}" shows as it is. "{2}
// / {1}" with "3" and "9" gives "9 / 3".
std::string FillArguments(std::string_view pattern, const std::vector<std::string>& args,
                          std::string_view count) {
  std::string out;
  out.reserve(pattern.size() + 16);
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 2] == '}') {
      char c = pattern[i + 1];
      if (c >= '1' && c <= '9' && static_cast<std::size_t>(c - '1') < args.size()) {
        out += args[static_cast<std::size_t>(c - '1')];
        // Together with the loop's own step this passes the three characters of the placeholder.
        i += 2;
        continue;
      }
      if (c == 'n' && !count.empty()) {
        out += count;
        i += 2;
        continue;
      }
    }
    out += pattern[i];
  }
  return out;
}

namespace catalogue_detail {

std::string TrText(std::string_view english) {
  std::string_view found = CurrentCatalogue().Find(english);
  if (found.empty()) Missed(english);
  // Copied into a string here, so the caller's text outlives a later change of language.
  return std::string(found.empty() ? english : found);
}

std::string TrPluralText(std::string_view singular, std::string_view plural, long long count) {
  std::string_view found = CurrentCatalogue().FindPlural(singular, count);
  if (!found.empty()) return std::string(found);
  // Only the singular is recorded, as it is the key of the whole message.
  Missed(singular);
  return std::string(count == 1 ? singular : plural);
}

}  // namespace catalogue_detail

}  // namespace tw
