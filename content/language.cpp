/*
 * Matches codes and locale names to the program's languages, looks interface strings up in the
 * current one and shapes the results. Each lookup reads the current language's table afresh, so a
 * switch through UseLanguage shows at the next call. The English text is the key, so a lookup that
 * misses returns its own argument: the result is then the caller's text and lives no longer than
 * that. Plural messages also run the language's own expression through PluralExpression to choose
 * a form.
 */
#include "content/language.h"

#include <cctype>

#include "content/tables_internal.h"

namespace content {

namespace {

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// a plain char can hold for bytes past ASCII.
std::string Lower(std::string_view s) {
  std::string out;
  for (char c : s) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The index of the language with exactly this code (case-insensitive), or
// the number of languages.
std::size_t IndexOf(std::string_view code) {
  const auto& languages = Languages();
  const std::string wanted = Lower(code);
  for (std::size_t i = 0; i < languages.size(); ++i)
    if (Lower(languages[i]->code) == wanted) return i;
  return languages.size();
}

// A recursive-descent reader of gettext's plural expressions: C's
// conditional, logical, comparison and arithmetic operators on n and
// numbers, with C's precedence.
class PluralExpression {
 public:
  PluralExpression(std::string_view text, long n) : text_(text), n_(n) {}

  // Text left over after the expression is a failure, so "n 1" is refused; value means nothing
  // then. A reader serves one call, as at_ is not set back.
  bool Read(long& value) {
    value = Conditional();
    Skip();
    return ok_ && at_ == text_.size();
  }

 private:
  void Skip() {
    while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_]))) ++at_;
  }
  bool Take(std::string_view token) {
    Skip();
    if (text_.substr(at_, token.size()) != token) return false;
    // "<" must not take the first half of "<=", nor "=" of "==" etc.
    if (token.size() == 1 && at_ + 1 < text_.size() && text_[at_ + 1] == '=' && std::string_view("<>!=").find(token[0]) != std::string_view::npos)
      return false;
    at_ += token.size();
    return true;
  }
  // Both branches are read whatever the condition, since only reading moves at_ past them. A
  // division by zero in the branch not chosen therefore still fails the whole expression.
  long Conditional() {
    const long condition = Or();
    if (!Take("?")) return condition;
    const long yes = Conditional();
    if (!Take(":")) ok_ = false;
    const long no = Conditional();
    return condition ? yes : no;
  }
  long Or() {
    // The loop calls And() before it tests v: the other way round, || would short-circuit and
    // leave the operand's text unread. And() below does the same.
    long v = And();
    while (Take("||")) v = And() || v;
    return v;
  }
  long And() {
    long v = Equality();
    while (Take("&&")) v = Equality() && v;
    return v;
  }
  long Equality() {
    long v = Relation();
    while (true) {
      if (Take("==")) v = v == Relation();
      else if (Take("!=")) v = v != Relation();
      else return v;
    }
  }
  long Relation() {
    long v = Sum();
    while (true) {
      if (Take("<=")) v = v <= Sum();
      else if (Take(">=")) v = v >= Sum();
      else if (Take("<")) v = v < Sum();
      else if (Take(">")) v = v > Sum();
      else return v;
    }
  }
  long Sum() {
    long v = Product();
    while (true) {
      if (Take("+")) v += Product();
      else if (Take("-")) v -= Product();
      else return v;
    }
  }
  long Product() {
    long v = Unary();
    while (true) {
      if (Take("*")) v *= Unary();
      else if (Take("/") || Take("%")) {
        // Take has just moved past the operator, so the character before at_ tells which one it
        // was.
        const bool divide = text_[at_ - 1] == '/';
        const long d = Unary();
        if (d == 0) {
          ok_ = false;
          return 0;
        }
        v = divide ? v / d : v % d;
      } else {
        return v;
      }
    }
  }
  long Unary() {
    if (Take("!")) return !Unary();
    if (Take("(")) {
      const long v = Conditional();
      if (!Take(")")) ok_ = false;
      return v;
    }
    Skip();
    if (at_ < text_.size() && text_[at_] == 'n') {
      ++at_;
      return n_;
    }
    // Digits are taken until the value reaches a million, so v cannot overflow. Of 12345678 the 8
    // stays unread and, as no operator starts with it, Read fails.
    if (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_]))) {
      long v = 0;
      while (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_])) && v < 1000000)
        v = v * 10 + (text_[at_++] - '0');
      return v;
    }
    ok_ = false;
    return 0;
  }

  std::string_view text_;
  long n_;
  std::size_t at_ = 0;
  bool ok_ = true;
};

}  // namespace

// The views point into Language objects held by pointer, so adding a language later does not move
// them.
std::vector<std::string_view> LanguageCodes() {
  std::vector<std::string_view> codes;
  for (const auto& l : Languages()) codes.push_back(l->code);
  return codes;
}

std::string_view LanguageName(std::string_view code) {
  const std::size_t i = IndexOf(code);
  return i < Languages().size() ? std::string_view(Languages()[i]->name) : std::string_view();
}

std::string_view MatchLanguage(std::string_view locale) {
  // language[_territory][.codeset][@modifier]; browsers write "pt-BR".
  const std::size_t end = locale.find_first_of(".@");
  std::string name(locale.substr(0, end));
  for (char& c : name)
    if (c == '-') c = '_';
  const auto& languages = Languages();
  // The full name goes first, so that a regional translation wins over the general one: "pt-BR"
  // tries "pt_BR", then "pt".
  for (std::string candidate : {name, name.substr(0, name.find('_'))}) {
    if (candidate.empty()) continue;
    const std::size_t i = IndexOf(candidate);
    if (i < languages.size()) return languages[i]->code;
  }
  return {};
}

std::string_view LanguageFromLocale(const LocaleSettings& settings) {
  const std::string& locale =
      !settings.lcAll.empty() ? settings.lcAll : !settings.lcMessages.empty() ? settings.lcMessages : settings.lang;
  // Tested before LANGUAGE is looked at: with LC_ALL "C", a LANGUAGE of "de" changes nothing. The
  // prefix test takes in names such as "C.UTF-8".
  if (locale.empty() || locale == "C" || locale == "POSIX" || locale.rfind("C.", 0) == 0) return "en";
  std::string_view list = settings.language;
  while (!list.empty()) {
    const std::size_t colon = list.find(':');
    if (const std::string_view match = MatchLanguage(list.substr(0, colon)); !match.empty()) return match;
    if (colon == std::string_view::npos) break;
    list.remove_prefix(colon + 1);
  }
  const std::string_view match = MatchLanguage(locale);
  return match.empty() ? std::string_view("en") : match;
}

// An unknown code arrives as the number of languages, one past the last index, which
// UseLanguageIndex has to refuse.
bool UseLanguage(std::string_view code) { return UseLanguageIndex(IndexOf(code)); }

std::string_view CurrentLanguage() { return CurrentLanguageInfo().code; }

std::string_view AddLanguage(std::span<const unsigned char> file) {
  const Language* language = AddLanguageFile(file);
  return language ? std::string_view(language->code) : std::string_view();
}

std::u16string_view Tr(std::u16string_view english) {
  const auto& strings = CurrentTable().strings;
  if (strings.empty()) return english;
  const auto found = strings.find(english);
  return found == strings.end() ? english : found->second;
}

std::u16string_view Tr(std::string_view context, std::u16string_view english) {
  const auto& strings = CurrentTable().strings;
  if (strings.empty()) return english;
  // The context is widened byte by byte, so it has to be ASCII to equal the stored key.
  std::u16string key(context.begin(), context.end());
  key += u'\x04';
  key += english;
  const auto found = strings.find(key);
  return found == strings.end() ? english : found->second;
}

std::u16string_view DecimalSeparator() {
  // Translators: the decimal separator of your language, as in a score of
  // 16.5 (German, Spanish and Russian write 16,5).
  return Tr("decimal separator", u".");
}

std::u16string_view TrPlural(std::u16string_view one, std::u16string_view other, long n) {
  const Table& table = CurrentTable();
  // The singular alone is the key; other matters only when there is no translation.
  const auto found = table.strings.find(one);
  if (found == table.strings.end()) return n == 1 ? one : other;
  const Language& language = CurrentLanguageInfo();
  long form = EvaluatePlural(language.pluralForms, n);
  // An unreadable expression (-1) and a form past the language's count both end up at the first
  // form.
  if (form < 0 || form >= language.pluralCount) form = 0;
  std::u16string_view forms = found->second;
  // Steps over one U+0000 per form: with "n != 1" and n = 5 the form is 1, the text after the
  // first zero. When the translation holds fewer forms, its last one is returned.
  for (long i = 0; i < form; ++i) {
    const std::size_t nul = forms.find(u'\0');
    if (nul == std::u16string_view::npos) return forms;
    forms.remove_prefix(nul + 1);
  }
  return forms.substr(0, forms.find(u'\0'));
}

namespace {

char16_t LowerLetter(char16_t c) {
  // 0xD7 is the multiplication sign, which sits among the Latin-1 capitals.
  if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7) || (c >= 0x410 && c <= 0x42F))
    return c + 0x20;
  // These Cyrillic capitals lie 0x50 below their small letters: 0x401 (Ё) becomes 0x451.
  if (c >= 0x400 && c <= 0x40F) return c + 0x50;
  return c;
}

char16_t UpperLetter(char16_t c) {
  // 0xFF (ÿ) is left out, because 0x20 less is 0xDF, ß, and not its capital.
  if ((c >= u'a' && c <= u'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7) || (c >= 0x430 && c <= 0x44F))
    return c - 0x20;
  if (c >= 0x450 && c <= 0x45F) return c - 0x50;
  return c;
}

}  // namespace

std::u16string LowerCase(std::u16string_view text) {
  std::u16string out(text);
  for (char16_t& c : out) c = LowerLetter(c);
  return out;
}

std::u16string UpperCase(std::u16string_view text) {
  std::u16string out(text);
  for (char16_t& c : out) c = UpperLetter(c);
  return out;
}

std::u16string Format(std::u16string_view pattern, std::initializer_list<std::u16string_view> arguments) {
  std::u16string out;
  std::size_t next = 0;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != u'%' || i + 1 == pattern.size()) {
      out += pattern[i];
      continue;
    }
    if (pattern[i + 1] == u'%') {
      out += u'%';
      ++i;
      continue;
    }
    std::size_t index = next;
    std::size_t end = i + 1;
    // Numbered placeholders leave next alone. "%2$s of %1$s" with "3" and "10" gives "10 of 3".
    if (pattern[end] >= u'1' && pattern[end] <= u'9' && pattern.substr(end + 1, 2) == u"$s") {
      index = static_cast<std::size_t>(pattern[end] - u'1');
      end += 2;
    } else if (pattern[end] == u's') {
      ++next;
    } else {
      out += pattern[i];
      continue;
    }
    if (index >= arguments.size()) {
      out += pattern.substr(i, end - i + 1);
    } else {
      out += arguments.begin()[index];
    }
    // Goes on behind the placeholder; an inserted argument is not scanned, so a percent sign in it
    // stays text.
    i = end;
  }
  return out;
}

long EvaluatePlural(std::string_view expression, long n) {
  long value = 0;
  PluralExpression reader(expression, n);
  return reader.Read(value) ? value : -1;
}

}  // namespace content
