// The language the program speaks: English, or one a translation is built
// in or handed over for, chosen from the locale settings as gettext chooses
// (or by the user), and the interface strings in it.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace content {

// The codes of the languages the program speaks, English ("en") first.
std::vector<std::string_view> LanguageCodes();
// A language's name in that language ("Deutsch"); empty for an unknown code.
std::string_view LanguageName(std::string_view code);

// The locale settings gettext reads, as the environment gives them (empty
// when unset).
struct LocaleSettings {
  std::string language;  // LANGUAGE: a colon-separated list of preferences
  std::string lcAll;     // LC_ALL
  std::string lcMessages;  // LC_MESSAGES
  std::string lang;      // LANG
};
// The first of the program's languages the settings ask for, as gettext
// picks a catalogue: the locale is LC_ALL, else LC_MESSAGES, else LANG; "C"
// and "POSIX" (or none) mean English and ignore LANGUAGE; otherwise the
// entries of LANGUAGE are tried in order, then the locale itself. "de_AT.UTF-8"
// asks for "de_AT", then "de". English when nothing matches.
std::string_view LanguageFromLocale(const LocaleSettings& settings);
// The language of one locale name or preference ("de_DE.UTF-8@euro",
// "pt-BR", "ru"), if the program speaks it; empty otherwise.
std::string_view MatchLanguage(std::string_view locale);

// Makes code the current language; false (and no change) when the program
// does not speak it. English until it is called.
bool UseLanguage(std::string_view code);
std::string_view CurrentLanguage();

// Adds the language of a language file (tools/embedtext writes them; the
// web page fetches them) to those the program speaks; one it speaks
// already stays as it is. The language's code, or empty when the file
// cannot be read (nothing changes).
std::string_view AddLanguage(std::span<const unsigned char> file);

// Marks a string of a table for the translators' template; the table's
// reader translates it with Tr where it is shown.
constexpr std::u16string_view TrNoop(std::u16string_view english) { return english; }
// The same for a string whose reader translates it in a context, with
// Tr(context, …).
constexpr std::u16string_view TrNoop(std::string_view, std::u16string_view english) { return english; }

// An interface string in the current language: the translation of english
// (in the context, when one is given), or english itself.
std::u16string_view Tr(std::u16string_view english);
std::u16string_view Tr(std::string_view context, std::u16string_view english);
// The form of a message with a number that the current language uses for n
// (English: one for 1, other for the rest).
std::u16string_view TrPlural(std::u16string_view one, std::u16string_view other, long n);

// The mark between a number's whole part and its decimals in the current
// language ("." in English, "," in German).
std::u16string_view DecimalSeparator();

// A pattern with its placeholders filled in: each "%s" takes the next
// argument, "%N$s" the Nth (so that a translation can put them in its own
// order), "%%" is a percent sign. A placeholder without an argument stays.
std::u16string Format(std::u16string_view pattern, std::initializer_list<std::u16string_view> arguments);

// A text in lower or upper case, for the letters of the program's languages
// (ASCII, Latin-1 and Cyrillic; others stay as they are, and so does ß).
std::u16string LowerCase(std::u16string_view text);
std::u16string UpperCase(std::u16string_view text);

// The value of a gettext plural expression ("n%10==1 && n%100!=11 ? 0 : …")
// for n; -1 when the expression cannot be read.
long EvaluatePlural(std::string_view expression, long n);

}  // namespace content
