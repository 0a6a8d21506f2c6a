/*
 * Describes the tests and turns answers into scores and verdicts. Constant tables hold the English
 * texts, the answer keys and the grouping; Current() makes a translated copy for each language at
 * its first use, and the text lookups read that copy. A test is known by its slot, counted from 1
 * through the groups in order, while row 0 is a blank that stands in for numbers out of range.
 * ScoreTest turns the answer sheet into the current test's entry in the current score table, and
 * the verdict functions compare a score with the slot's norm.
 */
#include "core/catalogue.h"

#include <cstdio>
#include <map>

#include "content/content.h"
#include "content/language.h"
#include "core/display.h"
#include "core/records.h"

namespace core {

namespace {

using content::Tr;
using content::TrNoop;

// Row 0 is the blank group. The two numbers of a row are its first slot and how many tests it has,
// and the rows run on without a gap: 8 + 7 = 15, 22 + 4 = 26. GroupOf relies on the first slots
// rising from row to row, so a test added to one group shifts the first slots of the groups after
// it. The texts stay English here, as they are the keys Translate looks up.
constexpr std::array<Group, kGroupCount + 1> kGroups = {{
    {u"", u"", u"", u"", 0, 0},
    {TrNoop(u"A:"), TrNoop(u"INTROVERSION/EXTRAVERSION"), TrNoop(u"INTROVERSION/EXTRAVERSION"), TrNoop(u"INTROVERSION/EXTRAVERSION"), 1, 7},
    {TrNoop(u"B:"), TrNoop(u"EMOTIONAL STABILITY"), TrNoop(u"EMOTIONAL STABILITY"), TrNoop(u"EMOTIONAL STABILITY"), 8, 7},
    {TrNoop(u"C:"), TrNoop(u"MASTERY/SYMPATHY"), TrNoop(u"MASTERY/SYMPATHY"), TrNoop(u"MASTERY/SYMPATHYN"), 15, 7},
    {TrNoop(u"D:"), TrNoop(u"SEXUALITY"), TrNoop(u"SEXUALITY"), TrNoop(u"SEXUALITY"), 22, 4},
    {TrNoop(u"E:"), TrNoop(u"SOCIAL & POLITICAL ATTITUDES"), TrNoop(u"SOCIAL/POLITICAL ATTITUDES"), TrNoop(u"SOCIAL/POLITICAL ATTITUDES"), 26, 7},
}};

// The context of the two ends of a test's result scale (as the tables
// below write it), whose words may differ from the same words elsewhere: a
// test is named as its top end.
constexpr std::string_view kScaleEnd = "result scale end";

// Slot 0 carries no test.
constexpr std::array<Test, kTestCount + 1> kTests = {{
    {u"", u"", u"", "", u"", u"", u"", u"", u"", u""},
    {TrNoop(u"Activity"), TrNoop(u"1) Activity"), TrNoop(u"1) Activity"), "YYYNYYYYYYYYYYNNNNYYNYNNNNYYYY", TrNoop(u"You are Active"), TrNoop(u"You are Inactive"), TrNoop(u"1) You are Active"), TrNoop(u"1) You are Inactive"), TrNoop("result scale end", u"Activity"), TrNoop("result scale end", u"Inactivity")},  // 1
    {TrNoop(u"Sociability"), TrNoop(u"2) Sociability"), TrNoop(u"2) Sociability"), "YYNYYNYNNYNYYYYNNNYYNYNNYYYNYN", TrNoop(u"You are Sociable"), TrNoop(u"You are Unsociable"), TrNoop(u"2) You are Sociable"), TrNoop(u"2) You are Unsociable"), TrNoop("result scale end", u"Sociability"), TrNoop("result scale end", u"Unsociability")},  // 2
    {TrNoop(u"Risk-Taking"), TrNoop(u"3) Risk-Taking"), TrNoop(u"3) Risk-Taking"), "YYNYYYYYYYYNYNYNNYYNNYYNNNYNNNN", TrNoop(u"You are Risk-Taking"), TrNoop(u"You are Carefull"), TrNoop(u"3) You are Risk-Taking"), TrNoop(u"3) You are Carefull"), TrNoop("result scale end", u"Risk-Taking"), TrNoop("result scale end", u"Carefulness")},  // 3
    {TrNoop(u"Impulsiveness"), TrNoop(u"4) Impulsiveness"), TrNoop(u"4) Impulsiveness"), "NYNYYYNNYYYYYYYYNYYYNNYNYYYYYNY", TrNoop(u"You are Impulsive"), TrNoop(u"You like Control"), TrNoop(u"4) You are Impulsive"), TrNoop(u"4) You like Control"), TrNoop("result scale end", u"Impulsiveness"), TrNoop("result scale end", u"Control")},  // 4
    {TrNoop(u"Expressiveness"), TrNoop(u"5) Expressiveness"), TrNoop(u"5) Expressiveness"), "NYYYNYYNYYYNYYYNNNNYYYNNNYYYYYY", TrNoop(u"You are Expressive"), TrNoop(u"You like Inhibition"), TrNoop(u"5) You are Expressive"), TrNoop(u"5) You like Inhibition"), TrNoop("result scale end", u"Expressiveness"), TrNoop("result scale end", u"Inhibition")},  // 5
    {TrNoop(u"Reflectiveness"), TrNoop(u"6) Reflectiveness"), TrNoop(u"6) Reflectiveness"), "YYYYNNYYYYYYYYYYNNYYYYNYNNNNNYY", TrNoop(u"You are Reflective"), TrNoop(u"You are Practical"), TrNoop(u"6) You are Reflective"), TrNoop(u"6) You are Practical"), TrNoop("result scale end", u"Reflectiveness"), TrNoop("result scale end", u"Practicality")},  // 6
    {TrNoop(u"Responsibility"), TrNoop(u"7) Responsibility"), TrNoop(u"7) Responsibility"), "YYYYNNNNNNNNYNYNYYNYYNNYNNYNYYY", TrNoop(u"You are Responsible"), TrNoop(u"You are Irresponsible"), TrNoop(u"7) You are Responsible"), TrNoop(u"7) You are Irresponsible"), TrNoop("result scale end", u"Responsibility"), TrNoop("result scale end", u"Irresponsible")},  // 7
    {TrNoop(u"Self-Esteem"), TrNoop(u"1) Self-Esteem"), TrNoop(u"1) Self-Esteem"), "YNNNYNNNYYYNNNNYNNNNNYYNNNNNYYY", TrNoop(u"You have Self-Esteem"), TrNoop(u"You feel Inferior"), TrNoop(u"1) You have Self-Esteem"), TrNoop(u"1) You feel Inferior"), TrNoop("result scale end", u"Self-esteem"), TrNoop("result scale end", u"Inferiority")},  // 8
    {TrNoop(u"Happiness"), TrNoop(u"2) Happiness"), TrNoop(u"2) Happiness"), "NNYNYYNYNNYNNNNYNNYNYNNYNYNNNYN", TrNoop(u"You are Happy"), TrNoop(u"You feel Depressed"), TrNoop(u"2) You are Happy"), TrNoop(u"2) You feel Depressed"), TrNoop("result scale end", u"Happy"), TrNoop("result scale end", u"Depressed")},  // 9
    {TrNoop(u"Anxiety"), TrNoop(u"3) Anxiety"), TrNoop(u"3) Anxiety"), "YNNYYYNYYYYNYYNNYNYYYYYYNYYYNYN", TrNoop(u"You feel Anxiety"), TrNoop(u"You feel Calm"), TrNoop(u"3) You feel Anxiety"), TrNoop(u"3) You feel Calm"), TrNoop("result scale end", u"Anxiety"), TrNoop("result scale end", u"Calm")},  // 10
    {TrNoop(u"Obsessiveness"), TrNoop(u"4) Obsessiveness"), TrNoop(u"4) Obsessiveness"), "YYYYYYYYYYYYYYYYYYYYYYNYNYYNYYN", TrNoop(u"You are Obsessive"), TrNoop(u"You are Casual"), TrNoop(u"4) You are Obsessive"), TrNoop(u"4) You are Casual"), TrNoop("result scale end", u"Obsessive"), TrNoop("result scale end", u"Casual")},  // 11
    {TrNoop(u"Independence"), TrNoop(u"5) Independence"), TrNoop(u"5) Independence"), "YYYNYNNNNYNYYNNNYYNNNNYNNNNNNNN", TrNoop(u"You are Independent"), TrNoop(u"You are Dependent"), TrNoop(u"5) You are Independent"), TrNoop(u"5) You are Dependent"), TrNoop("result scale end", u"Independence"), TrNoop("result scale end", u"Dependency")},  // 12
    {TrNoop(u"Hypochondria"), TrNoop(u"6) Hypochondria"), TrNoop(u"6) Hypochondria"), "NYYYYYNYYYYYYYNYNYYYYYYYN", TrNoop(u"You feel ill"), TrNoop(u"You feel Healthy"), TrNoop(u"6) You feel ill"), TrNoop(u"6) You feel Healthy"), TrNoop("result scale end", u"Hypochondria"), TrNoop("result scale end", u"Sense of Health")},  // 13
    {TrNoop(u"Guilt"), TrNoop(u"7) Guilt"), TrNoop(u"7) Guilt"), "YYYYYYYYYYYYNYYYYYYYYYYYYNYYYYY", TrNoop(u"You have Guilt"), TrNoop(u"You have no Guilt"), TrNoop(u"7) You have Guilt"), TrNoop(u"7) You have no Guilt"), TrNoop("result scale end", u"Guilt"), TrNoop("result scale end", u"No Guilt")},  // 14
    {TrNoop(u"Aggressiveness"), TrNoop(u"1) Aggressiveness"), TrNoop(u"1) Aggressiveness"), "YYNYYYYNNYYNYYYNYNYNYYYNNYYNYNN", TrNoop(u"You are Aggressive"), TrNoop(u"You are Peacefull"), TrNoop(u"1) You are Aggressive"), TrNoop(u"1) You are Peacefull"), TrNoop("result scale end", u"Aggressiveness"), TrNoop("result scale end", u"Peacefulness")},  // 15
    {TrNoop(u"Assertiveness"), TrNoop(u"2) Assertiveness"), TrNoop(u"2) Assertiveness"), "YYYYYYYNNNNYNNYNYYNNNYNYNYNYNYN", TrNoop(u"You are Assertive"), TrNoop(u"You are Submissive"), TrNoop(u"2) You are Assertive"), TrNoop(u"2) You are Submissive"), TrNoop("result scale end", u"Assertiveness"), TrNoop("result scale end", u"Submissiveness")},  // 16
    {TrNoop(u"Ambition"), TrNoop(u"3) Ambition"), TrNoop(u"3) Ambition"), "YNYYNYYYNYYYYYYYNYNYNYYYYYNYYNY", TrNoop(u"You are Ambitious"), TrNoop(u"You are Unambitious"), TrNoop(u"3) You are Ambitious"), TrNoop(u"3) You are Unambitious"), TrNoop("result scale end", u"Ambitious"), TrNoop("result scale end", u"Unambitious")},  // 17
    {TrNoop(u"Manipulation"), TrNoop(u"4) Manipulation"), TrNoop(u"4) Manipulation"), "YYNNYYYYYYYYNNNNYYNNYNNYYNYYNYY", TrNoop(u"You are Manipulative"), TrNoop(u"You are Empathic"), TrNoop(u"4) You are Manipulative"), TrNoop(u"4) You are Empathic"), TrNoop("result scale end", u"Manipulation"), TrNoop("result scale end", u"Empathy")},  // 18
    {TrNoop(u"Sensation"), TrNoop(u"5) Sensation-Seeking"), TrNoop(u"5) Sensation Seeking"), "YYNNYYNYYNYNYYYYNYNYNYNYYNNNNNY", TrNoop(u"You are Seeking Sensation"), TrNoop(u"You are Unadventurous"), TrNoop(u"5) Seeking Sensation"), TrNoop(u"5) You: Unadventurous"), TrNoop("result scale end", u"Sensation Seek"), TrNoop("result scale end", u"Unadventurous")},  // 19
    {TrNoop(u"Dogmatism"), TrNoop(u"6) Dogmatism"), TrNoop(u"6) Dogmatism"), "YYYYNYYYNNYYYYYNNYNNNYNNYNYYYYN", TrNoop(u"You are Dogmatic"), TrNoop(u"You are Flexible"), TrNoop(u"6) You are Dogmatic"), TrNoop(u"6) You are Flexible"), TrNoop("result scale end", u"Dogmatism"), TrNoop("result scale end", u"Flexibility")},  // 20
    {TrNoop(u"Masculinity/Femininity"), TrNoop(u"7) Masculinity/Femininity"), TrNoop(u"7) Masculinity/Femininity"), "YNNNNNNYYNYNNNNYNYNNNYNYYNNYYYN", TrNoop(u"You have Masculinity"), TrNoop(u"You have Femininity"), TrNoop(u"7) You have Masculinity"), TrNoop(u"7) You have Femininity"), TrNoop("result scale end", u"Masculinity"), TrNoop("result scale end", u"Femininity")},  // 21
    {TrNoop(u"Sexual Libido"), TrNoop(u"1) Sexual Libido"), TrNoop(u"1) Sexual Libido"), "NNNYYYNYYNYYNYYYYYNYYYYYYNYNYYNYYNYNNYYNYY", TrNoop(u"You have High libido"), TrNoop(u"You have Low libido"), TrNoop(u"1) You have High libido"), TrNoop(u"1) You have Low libido"), TrNoop("result scale end", u"High libido"), TrNoop("result scale end", u"Low libido")},  // 22
    {TrNoop(u"Sexual Satiscation"), TrNoop(u"2) Sexual Satisfaction"), TrNoop(u"2) Sexual Satisfaction"), "YNNNNNNNNNNNNNNYNNYNNNNYYYNNNNNNNNN", TrNoop(u"You are Satisfied"), TrNoop(u"You are Dissatisfied"), TrNoop(u"2) You are Satisfied"), TrNoop(u"2) You are Dissatisfied"), TrNoop("result scale end", u"Satisfaction"), TrNoop("result scale end", u"Dissatisfaction")},  // 23
    {TrNoop(u"Sexual Permissiveness"), TrNoop(u"3) Sexual Permissiveness"), TrNoop(u"3) Sexual Permissiveness"), "NNNYYYYNNYNNYNYYNYYYYYNNNYNYNYNNYN", TrNoop(u"You are Permissive"), TrNoop(u"You are Restrictive"), TrNoop(u"3) You are Permissive"), TrNoop(u"3) You are Restrictive"), TrNoop("result scale end", u"Permissive"), TrNoop("result scale end", u"Restrictive")},  // 24
    {TrNoop(u"Sexual Stereotype"), TrNoop(u"4) Sexual Stereotype"), TrNoop(u"4) Sexual Stereotype"), "NNNYYYNYNNNYNYNYYYNYYYYNYYNYNNYYNNN", TrNoop(u"Attitude: Masculine"), TrNoop(u"Attitude: Feminine"), TrNoop(u"4) Attitude: Masculine"), TrNoop(u"4) Attitude: Feminine"), TrNoop("result scale end", u"Masculine"), TrNoop("result scale end", u"Feminine")},  // 25
    {TrNoop(u"Social Permissiveness"), TrNoop(u"1) Social Permissiveness"), TrNoop(u"1) Social Permissiveness"), "NYYYYYYNNNNNYNNNYNYNNYNYNYNYN", TrNoop(u"You are Permissive"), TrNoop(u"You are Restrictive"), TrNoop(u"1) You are Permissive"), TrNoop(u"1) You are Restrictive"), TrNoop("result scale end", u"Permissive"), TrNoop("result scale end", u"Restrictive")},  // 26
    {TrNoop(u"Racism"), TrNoop(u"2) Racism"), TrNoop(u"2) Racism"), "YYYYYNYNNNNYYNYYYYNYYYYY", TrNoop(u"You are Racist"), TrNoop(u"You are Non-discriminating"), TrNoop(u"2) You are Racist"), TrNoop(u"2) Non-discriminating"), TrNoop("result scale end", u"Racist"), TrNoop("result scale end", u"Not Racist")},  // 27
    {TrNoop(u"Belief"), TrNoop(u"3) Belief"), TrNoop(u"3) Belief"), "NYNYNYNNYNYNNYYYYYYYNYNN", TrNoop(u"You are Believer"), TrNoop(u"You are Non-believer"), TrNoop(u"3) You are Believer"), TrNoop(u"3) You are Non-believer"), TrNoop("result scale end", u"Believer"), TrNoop("result scale end", u"Non-believer")},  // 28
    {TrNoop(u"Socialism/Capitalism"), TrNoop(u"4) Socialism/Capitalism"), TrNoop(u"4) Socialism/Capitalism"), "YNNNYYNNNNYYYNYNYYYYNYYYNYYYNNNNYYNNNYYYNNNNYYYYNY", TrNoop(u"You are Socialist"), TrNoop(u"You are Capitalist"), TrNoop(u"4) You are Socialist"), TrNoop(u"4) You are Capitalist"), TrNoop("result scale end", u"Socialist"), TrNoop("result scale end", u"Capitalist")},  // 29
    {TrNoop(u"Libertarianism"), TrNoop(u"5) Libertarianism"), TrNoop(u"5) Libertarianism"), "YNYYNNYNYYYYYNYNYNYNYYYYYNY", TrNoop(u"You are Libertarian"), TrNoop(u"You are Regimental"), TrNoop(u"5) You are Libertarian"), TrNoop(u"5) You are Regimental"), TrNoop("result scale end", u"Libertarianism"), TrNoop("result scale end", u"Regimentation")},  // 30
    {TrNoop(u"Reactionism"), TrNoop(u"6) Reactionism"), TrNoop(u"6) Reactionism"), "YYYYYNNYYNNYYNYYYNYNYYNYYYY", TrNoop(u"You are Reactionary"), TrNoop(u"You are Progressive"), TrNoop(u"6) You are Reactionary"), TrNoop(u"6) You are Progressive"), TrNoop("result scale end", u"Reactionary"), TrNoop("result scale end", u"Progressive")},  // 31
    {TrNoop(u"Pacifism"), TrNoop(u"7) Pacifism"), TrNoop(u"7) Pacifism"), "YYYYYYYNNYNNYNNYNYYYNYNNYN", TrNoop(u"You like Pacifism"), TrNoop(u"You like Militarism"), TrNoop(u"7) You like Pacifism"), TrNoop(u"7) You like Militarism"), TrNoop("result scale end", u"Pacifism"), TrNoop("result scale end", u"Militarism")},  // 32
}};

// Seven labels, because the largest groups have seven tests. There is no blank entry at the front,
// so the label of position 1 is at index 0.
constexpr std::array<std::u16string_view, 7> kPositionLabels = {TrNoop(u"Test 1:"), TrNoop(u"Test 2:"), TrNoop(u"Test 3:"), TrNoop(u"Test 4:"),
                                                            TrNoop(u"Test 5:"), TrNoop(u"Test 6:"), TrNoop(u"Test 7:")};

// Slot 0 has a row in the tables but is not valid. The functions below ask this before they use a
// slot as an index, so that a stray number cannot reach past an array.
bool ValidSlot(int slot) { return slot >= 1 && slot <= kTestCount; }

// The tables with their texts in the current language, made when the
// language is first used.
struct Translated {
  // Indexed like the constant tables, with the blank row 0 kept, so group and slot numbers work
  // unchanged on the copy.
  std::array<Group, kGroupCount + 1> groups;
  std::array<Test, kTestCount + 1> tests;
  std::array<std::u16string_view, 7> positionLabels;
};

// Works in whatever language is current during the call, so the result must be filed under that
// language, as Current() does.
Translated Translate() {
  // Starting from copies carries the numbers and answer keys over untouched; only the texts are
  // replaced below. The position labels start empty and are filled at the end.
  Translated t{kGroups, kTests, {}};
  for (Group& g : t.groups)
    for (std::u16string_view* text : {&g.letter, &g.heading, &g.listHeading, &g.wideListHeading}) *text = Tr(*text);
  for (Test& test : t.tests) {
    for (std::u16string_view* text : {&test.title, &test.listName, &test.resultName, &test.highVerdict,
                                      &test.lowVerdict, &test.highListVerdict, &test.lowListVerdict})
      *text = Tr(*text);
    // The ends of the scale are looked up with their context, which must be the one their TrNoop
    // marks carry. Looked up without it they would miss their own entry, or find the translation
    // of the same word used elsewhere, such as "Anxiety" as a title.
    for (std::u16string_view* end : {&test.topPole, &test.bottomPole}) *end = Tr(kScaleEnd, *end);
  }
  for (std::size_t i = 0; i < kPositionLabels.size(); ++i) t.positionLabels[i] = Tr(kPositionLabels[i]);
  return t;
}

// Translates once per language and then only searches the map, so the many small lookups below
// stay cheap. References into a std::map survive later insertions: a Group or Test fetched before
// a language switch stays valid, but keeps the texts of the old language.
const Translated& Current() {
  // The keys are views of the languages' codes and the values hold views of their texts. Both rely
  // on a language, once added, being kept with its tables for the rest of the run.
  static std::map<std::string_view, Translated> byLanguage;
  const std::string_view language = content::CurrentLanguage();
  auto found = byLanguage.find(language);
  if (found == byLanguage.end()) found = byLanguage.emplace(language, Translate()).first;
  return found->second;
}

}  // namespace

// A number out of range gets the blank row, so callers can read the result without a check; its
// texts are empty and its first slot is 0.
const Group& GroupInfo(int group) { return Current().groups[group >= 1 && group <= kGroupCount ? group : 0]; }

// The reference points into the current language's copy. Fetch it again after a language switch to
// get the new texts.
const Test& TestInfo(int slot) { return Current().tests[ValidSlot(slot) ? slot : 0]; }

// Returns 0 for an invalid slot, which GroupInfo in turn answers with the blank group. Otherwise
// it climbs while the next group starts at or before the slot: for slot 23 it passes 8, 15 and 22,
// stops at 26 and returns 4. The test against kGroupCount comes first and keeps group + 1 inside
// the table. The English table serves here, since the numbers are the same in each language.
int GroupOf(int slot) {
  if (!ValidSlot(slot)) return 0;
  int group = 1;
  while (group < kGroupCount && slot >= kGroups[group + 1].firstTest) ++group;
  return group;
}

// Counts from 1 within the group: slot 23 is in the group that starts at 22, so it is 23 - 22 + 1
// = 2. An invalid slot gives 0, which no real test has.
int PositionInGroup(int slot) { return ValidSlot(slot) ? slot - GroupInfo(GroupOf(slot)).firstTest + 1 : 0; }

std::u16string_view PositionLabel(int slot) {
  const int position = PositionInGroup(slot);
  // Position 0, from an invalid slot, gets an empty label. There is no upper check, so a group
  // with more than seven tests would need more labels first.
  return position >= 1 ? Current().positionLabels[position - 1] : u"";
}

// An unknown group ends at the blank row and so gives an empty heading in either mode.
std::u16string_view ListHeading(int group, DisplayMode mode) {
  const Group& g = GroupInfo(group);
  return IsLow(mode) ? g.wideListHeading : g.listHeading;
}

// A test's questions are the lines of one text file, in order, and the text comes back in the
// current language without its line end. The result is empty for an invalid slot or question, for
// a missing file and for a file with too few lines. It is a view into the language's text, not a
// copy.
std::u16string_view QuestionText(int slot, int question) {
  if (!ValidSlot(slot) || question < 1 || question > QuestionCount[slot]) return {};
  char name[32];
  // The slot is padded to two digits, as the files are named: slot 3 reads "questions/03.txt".
  std::snprintf(name, sizeof name, "questions/%02d.txt", slot);
  std::u16string_view bank = content::Text(name);
  // Drops one line for each question before the wanted one: for question 3 it removes two. Running
  // out of line ends means that the file is shorter than QuestionCount says.
  for (int q = 1; q < question; ++q) {
    const std::size_t end = bank.find(u'\n');
    if (end == std::u16string_view::npos) return {};
    bank.remove_prefix(end + 1);
  }
  // The last line may lack a line end; find then returns npos and substr takes all that is left.
  return bank.substr(0, bank.find(u'\n'));
}

// The answer that earns a full point, or 0 when there is no such question. Keys do not depend on
// the language, so the constant table is read and no translation is set off.
int KeyedAnswer(int slot, int question) {
  if (!ValidSlot(slot) || question < 1 || question > QuestionCount[slot]) return 0;
  // Questions count from 1 and the key's letters from 0: question 4 of slot 1 reads letter 3, an
  // N, and gives kNo. A key must have at least QuestionCount[slot] letters, or this reads past its
  // end.
  return kTests[slot].key[question - 1] == 'Y' ? kYes : kNo;
}

// Gives 0 when there is no score table or the slot is invalid, which a caller cannot tell from a
// test that scored 0.
float CurrentScore(int slot) {
  const float* table = CurrentScoreTable();
  return table && ValidSlot(slot) ? table[slot] : 0.0f;
}

// Scores the test in stores.CurrentTest from stores.AnswerSheet. The sheet is indexed by question
// only and does not say which test it belongs to, so call this while it still holds that test's
// answers. Without a score table or a valid current test nothing is written.
void ScoreTest() {
  float* table = CurrentScoreTable();
  const int slot = stores.CurrentTest;
  if (!table || !ValidSlot(slot)) return;
  // Starting from zero makes a second call replace the score instead of adding to it.
  table[slot] = 0.0f;
  for (int q = 1; q <= QuestionCount[slot]; ++q) {
    const int answer = stores.AnswerSheet[q];
    // A maybe earns half a point whatever the key says, and an answer that matches neither way
    // earns nothing: 20 matches and 4 maybes make 22. Halves are exact in a float, so the sum has
    // no rounding error when it meets the norm.
    if (answer == kMaybe) table[slot] += 0.5f;
    else if (answer == KeyedAnswer(slot, q)) table[slot] += 1.0f;
  }
}

// Judges by normTable; the other overload takes the norms from its caller.
bool IsHighVerdict(int slot, float score) { return IsHighVerdict(slot, score, normTable); }

// A score equal to the norm counts as high: with a norm of 15, 15 is high and 14.5 is low. The
// slot is checked first, as && then skips the index into norms, and an invalid slot is never high.
bool IsHighVerdict(int slot, float score, const Norms& norms) { return ValidSlot(slot) && score >= norms[slot]; }

// An invalid slot is not high and has the blank row, so it gives the blank row's low verdict and
// needs no check here.
std::u16string_view Verdict(int slot, float score) {
  const Test& t = TestInfo(slot);
  return IsHighVerdict(slot, score) ? t.highVerdict : t.lowVerdict;
}

std::u16string_view ListVerdict(int slot, float score) { return ListVerdict(slot, score, normTable); }

// Must go by the same norms as any other verdict shown beside it, or a score near the norm could
// be called high in one place and low in the other.
std::u16string_view ListVerdict(int slot, float score, const Norms& norms) {
  const Test& t = TestInfo(slot);
  return IsHighVerdict(slot, score, norms) ? t.highListVerdict : t.lowListVerdict;
}

}  // namespace core
