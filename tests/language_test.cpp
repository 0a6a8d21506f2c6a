// The language layer: gettext's plural expressions give each language's
// form for a number, and the translators' files are read as msgfmt reads
// them (contexts, plurals, continuation lines, fuzzy and obsolete entries).
#include "content/language.h"

#include <gtest/gtest.h>

#include "tools/po.h"

namespace {

// Runs tables of inputs through the plural evaluator, the case conversions, the pattern filler and
// the PO parser, and compares what comes back with values written beside them. The evaluator takes
// a bare expression such as the three below, while the parser returns the whole Plural-Forms
// field, so no test here joins the two. The tests share these constants and no variables.
constexpr const char* kEnglish = "n != 1";
constexpr const char* kGerman = "(n != 1)";
// The n%100 tests take out the teens: 22 ends in 2 and 22 >= 20, so it gets form 1, but 12 is
// neither below 10 nor at least 20 and falls through to form 2.
constexpr const char* kRussian =
    "(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2)";

TEST(LanguageTest, PluralExpressionsGiveEachLanguagesForm) {
  // The result is the expression's number, not just a truth value: "n/2" for 7 must give 3. A bare
  // comparison gives 0 or 1, so English 0 takes form 1.
  const struct {
    const char* expression;
    long n;
    long form;
  } cases[] = {
      {kEnglish, 1, 0},   {kEnglish, 0, 1},   {kEnglish, 2, 1},   {kGerman, 1, 0},    {kGerman, 30, 1},
      {kRussian, 1, 0},   {kRussian, 21, 0},  {kRussian, 11, 2},  {kRussian, 2, 1},   {kRussian, 4, 1},
      {kRussian, 22, 1},  {kRussian, 12, 2},  {kRussian, 14, 2},  {kRussian, 5, 2},   {kRussian, 30, 2},
      {kRussian, 111, 2}, {kRussian, 101, 0}, {"n==1 ? 0 : n==2 ? 1 : 2", 2, 1}, {"0", 7, 0},
      {"n>1", 1, 0},      {"n>=2", 2, 1},     {"!(n<=1)", 5, 1},   {"n/2", 7, 3},
  };
  for (const auto& c : cases)
    EXPECT_EQ(content::EvaluatePlural(c.expression, c.n), c.form) << c.expression << " for " << c.n;
}

TEST(LanguageTest, UnreadablePluralExpressionsAreRefused) {
  // -1 can't be mistaken for a form, as forms count from 0. The n of 3 makes "n ? 1" true, so the
  // missing other branch must be refused even though it isn't chosen.
  for (const char* bad : {"", "n !", "n % 0", "(n", "n ? 1", "x == 1", "n == 1 2"})
    EXPECT_EQ(content::EvaluatePlural(bad, 3), -1) << bad;
}

TEST(LanguageTest, CaseFollowsTheLettersOfEveryLanguage) {
  // One fixed offset can't pass these rows: Ж and ж are 32 code points apart, Ё and ё 80. × and ÷
  // are also 32 apart, so a plain range test would turn one into the other.
  const struct {
    std::u16string text, lower, upper;
  } cases[] = {
      {u"Frau", u"frau", u"FRAU"},
      {u"Mädchen", u"mädchen", u"MÄDCHEN"},
      {u"Straße", u"straße", u"STRAßE"},  // ß has no one-letter capital
      {u"Niña", u"niña", u"NIÑA"},
      {u"ÁÉÍÓÚ×", u"áéíóú×", u"ÁÉÍÓÚ×"},   // × and ÷ are not letters
      {u"Жена", u"жена", u"ЖЕНА"},
      {u"Ёлка", u"ёлка", u"ЁЛКА"},
      {u"Їжак", u"їжак", u"ЇЖАК"},
      {u"a1-Z", u"a1-z", u"A1-Z"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(content::LowerCase(c.text), c.lower);
    EXPECT_EQ(content::UpperCase(c.text), c.upper);
  }
}

TEST(LanguageTest, PatternsTakeTheirArgumentsInTheTranslationsOrder) {
  const struct {
    std::u16string pattern, filled;
  } cases[] = {
      {u"born in %s around %s.", u"born in Wales around 1850."},
      {u"um %2$s in %1$s geboren.", u"um 1850 in Wales geboren."},
      {u"%1$s, %1$s", u"Wales, Wales"},
      {u"100%% %s", u"100% Wales"},
      {u"%s %s %s", u"Wales 1850 %s"},  // no third argument
      {u"%d and %", u"%d and %"},
      {u"%3$s", u"%3$s"},
  };
  for (const auto& c : cases) EXPECT_EQ(content::Format(c.pattern, {u"Wales", u"1850"}), c.filled);
}

TEST(LanguageTest, PoFilesAreReadAsMsgfmtReadsThem) {
  // The literal is split after \xBC because c is a hex digit and would be read as part of the
  // escape. No blank line precedes "#, fuzzy", so the comment itself has to start the next entry.
  const char* text =
      "# a translator's comment\n"
      "msgid \"\"\n"
      "msgstr \"\"\n"
      "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
      "\"Plural-Forms: nplurals=2; plural=(n != 1);\\n\"\n"
      "\n"
      "#: content/help/intro.txt:2\n"
      "#: platform/web/site/app.js   shell/home.cpp\n"
      "msgctxt \"help/intro.txt\"\n"
      "msgid \"Say \\\"yes\\\"\"\n"
      "msgstr \"Sag \\\"ja\\\"\"\n"
      "#, fuzzy\n"
      "msgid \"Back\"\n"
      "msgstr \"Zur\"\n"
      "\"\xC3\xBC" "ck\"\n"
      "\n"
      "msgid \"%d question\"\n"
      "msgid_plural \"%d questions\"\n"
      "msgstr[0] \"%d Frage\"\n"
      "msgstr[1] \"%d Fragen\"\n"
      "\n"
      "#~ msgid \"Gone\"\n"
      "#~ msgstr \"Weg\"\n";
  std::string fault;
  const auto catalogue = tools::po::Parse(text, &fault);
  ASSERT_TRUE(catalogue) << fault;
  // The header with the empty msgid counts as entry 0, and the obsolete entry counts too. The
  // indexes below depend on this, hence the ASSERT.
  ASSERT_EQ(catalogue->entries.size(), 5u);
  EXPECT_EQ(catalogue->Field("Plural-Forms"), "nplurals=2; plural=(n != 1);");
  const auto& e = catalogue->entries;
  EXPECT_EQ(e[1].context, "help/intro.txt");
  EXPECT_EQ(e[1].id, "Say \"yes\"");
  EXPECT_EQ(e[1].translations, std::vector<std::string>{"Sag \"ja\""});
  EXPECT_EQ(e[1].references,
            (std::vector<std::string>{"content/help/intro.txt:2", "platform/web/site/app.js", "shell/home.cpp"}));
  EXPECT_TRUE(e[2].references.empty());
  EXPECT_TRUE(e[2].fuzzy);
  // The flag belongs to the entry after it, and must not stay set for the one after that.
  EXPECT_FALSE(e[1].fuzzy);
  EXPECT_FALSE(e[3].fuzzy);
  EXPECT_EQ(e[3].plural, "%d questions");
  EXPECT_EQ(e[3].translations, (std::vector<std::string>{"%d Frage", "%d Fragen"}));
  EXPECT_TRUE(e[4].obsolete);
}

TEST(LanguageTest, MalformedPoFilesNameTheirLine) {
  const struct {
    const char* text;
    const char* fault;
  } cases[] = {
      {"msgid \"a\"\nmsgstr \"b\n", "line 2: a malformed string"},
      {"\"stray\"\n", "line 1: a string outside an entry"},
      {"msgid \"a\"\nmsgstr[1] \"b\"\n", "line 2: plural forms out of order"},
      {"msgid \"a\"\nmsgtext \"b\"\n", "line 2: an unknown keyword"},
      {"msgid \"a\\q\"\n", "line 1: a malformed string"},
  };
  for (const auto& c : cases) {
    // Fresh for each case, so a message left by the previous one can't match.
    std::string fault;
    EXPECT_FALSE(tools::po::Parse(c.text, &fault)) << c.text;
    EXPECT_EQ(fault, c.fault) << c.text;
  }
}

}  // namespace
