#include "core/catalogue.h"

#include <cstdio>

#include "content/content.h"
#include "core/display.h"
#include "core/records.h"

namespace core {

namespace {

constexpr std::array<Group, kGroupCount + 1> kGroups = {{
    {u"", u"", u"", u"", 0, 0},
    {u"A:", u"INTROVERSION/EXTRAVERSION", u"INTROVERSION/EXTRAVERSION", u"INTROVERSION/EXTRAVERSION", 1, 7},
    {u"B:", u"EMOTIONAL STABILITY", u"EMOTIONAL STABILITY", u"EMOTIONAL STABILITY", 8, 7},
    {u"C:", u"MASTERY/SYMPATHY", u"MASTERY/SYMPATHY", u"MASTERY/SYMPATHYN", 15, 7},
    {u"D:", u"SEXUALITY", u"SEXUALITY", u"SEXUALITY", 22, 4},
    {u"E:", u"SOCIAL & POLITICAL ATTITUDES", u"SOCIAL/POLITICAL ATTITUDES", u"SOCIAL/POLITICAL ATTITUDES", 26, 7},
}};

// Slot 0 carries no test.
constexpr std::array<Test, kTestCount + 1> kTests = {{
    {u"", u"", u"", "", u"", u"", u"", u"", u"", u""},
    {u"Activity", u"1) Activity", u"1) Activity", "YYYNYYYYYYYYYYNNNNYYNYNNNNYYYY", u"You are Active", u"You are Inactive", u"1) You are Active", u"1) You are Inactive", u"Activity", u"Inactivity"},  // 1
    {u"Sociability", u"2) Sociability", u"2) Sociability", "YYNYYNYNNYNYYYYNNNYYNYNNYYYNYN", u"You are Sociable", u"You are Unsociable", u"2) You are Sociable", u"2) You are Unsociable", u"Sociability", u"Unsociability"},  // 2
    {u"Risk-Taking", u"3) Risk-Taking", u"3) Risk-Taking", "YYNYYYYYYYYNYNYNNYYNNYYNNNYNNNN", u"You are Risk-Taking", u"You are Carefull", u"3) You are Risk-Taking", u"3) You are Carefull", u"Risk-Taking", u"Carefulness"},  // 3
    {u"Impulsiveness", u"4) Impulsiveness", u"4) Impulsiveness", "NYNYYYNNYYYYYYYYNYYYNNYNYYYYYNY", u"You are Impulsive", u"You like Control", u"4) You are Impulsive", u"4) You like Control", u"Impulsiveness", u"Control"},  // 4
    {u"Expressiveness", u"5) Expressiveness", u"5) Expressiveness", "NYYYNYYNYYYNYYYNNNNYYYNNNYYYYYY", u"You are Expressive", u"You like Inhibition", u"5) You are Expressive", u"5) You like Inhibition", u"Expressiveness", u"Inhibition"},  // 5
    {u"Reflectiveness", u"6) Reflectiveness", u"6) Reflectiveness", "YYYYNNYYYYYYYYYYNNYYYYNYNNNNNYY", u"You are Reflective", u"You are Practical", u"6) You are Reflective", u"6) You are Practical", u"Reflectiveness", u"Practicality"},  // 6
    {u"Responsibility", u"7) Responsibility", u"7) Responsibility", "YYYYNNNNNNNNYNYNYYNYYNNYNNYNYYY", u"You are Responsible", u"You are Irresponsible", u"7) You are Responsible", u"7) You are Irresponsible", u"Responsibility", u"Irresponsible"},  // 7
    {u"Self-Esteem", u"1) Self-Esteem", u"1) Self-Esteem", "YNNNYNNNYYYNNNNYNNNNNYYNNNNNYYY", u"You have Self-Esteem", u"You feel Inferior", u"1) You have Self-Esteem", u"1) You feel Inferior", u"Self-esteem", u"Inferiority"},  // 8
    {u"Happiness", u"2) Happiness", u"2) Happiness", "NNYNYYNYNNYNNNNYNNYNYNNYNYNNNYN", u"You are Happy", u"You feel Depressed", u"2) You are Happy", u"2) You feel Depressed", u"Happy", u"Depressed"},  // 9
    {u"Anxiety", u"3) Anxiety", u"3) Anxiety", "YNNYYYNYYYYNYYNNYNYYYYYYNYYYNYN", u"You feel Anxiety", u"You feel Calm", u"3) You feel Anxiety", u"3) You feel Calm", u"Anxiety", u"Calm"},  // 10
    {u"Obsessiveness", u"4) Obsessiveness", u"4) Obsessiveness", "YYYYYYYYYYYYYYYYYYYYYYNYNYYNYYN", u"You are Obsessive", u"You are Casual", u"4) You are Obsessive", u"4) You are Casual", u"Obsessive", u"Casual"},  // 11
    {u"Independence", u"5) Independence", u"5) Independence", "YYYNYNNNNYNYYNNNYYNNNNYNNNNNNNN", u"You are Independent", u"You are Dependent", u"5) You are Independent", u"5) You are Dependent", u"Independence", u"Dependency"},  // 12
    {u"Hypochondria", u"6) Hypochondria", u"6) Hypochondria", "NYYYYYNYYYYYYYNYNYYYYYYYN", u"You feel ill", u"You feel Healthy", u"6) You feel ill", u"6) You feel Healthy", u"Hypochondria", u"Sense of Health"},  // 13
    {u"Guilt", u"7) Guilt", u"7) Guilt", "YYYYYYYYYYYYNYYYYYYYYYYYYNYYYYY", u"You have Guilt", u"You have no Guilt", u"7) You have Guilt", u"7) You have no Guilt", u"Guilt", u"No Guilt"},  // 14
    {u"Aggressiveness", u"1) Aggressiveness", u"1) Aggressiveness", "YYNYYYYNNYYNYYYNYNYNYYYNNYYNYNN", u"You are Aggressive", u"You are Peacefull", u"1) You are Aggressive", u"1) You are Peacefull", u"Aggressiveness", u"Peacefulness"},  // 15
    {u"Assertiveness", u"2) Assertiveness", u"2) Assertiveness", "YYYYYYYNNNNYNNYNYYNNNYNYNYNYNYN", u"You are Assertive", u"You are Submissive", u"2) You are Assertive", u"2) You are Submissive", u"Assertiveness", u"Submissiveness"},  // 16
    {u"Ambition", u"3) Ambition", u"3) Ambition", "YNYYNYYYNYYYYYYYNYNYNYYYYYNYYNY", u"You are Ambitious", u"You are Unambitious", u"3) You are Ambitious", u"3) You are Unambitious", u"Ambitious", u"Unambitious"},  // 17
    {u"Manipulation", u"4) Manipulation", u"4) Manipulation", "YYNNYYYYYYYYNNNNYYNNYNNYYNYYNYY", u"You are Manipulative", u"You are Empathic", u"4) You are Manipulative", u"4) You are Empathic", u"Manipulation", u"Empathy"},  // 18
    {u"Sensation", u"5) Sensation-Seeking", u"5) Sensation Seeking", "YYNNYYNYYNYNYYYYNYNYNYNYYNNNNNY", u"You are Seeking Sensation", u"You are Unadventurous", u"5) Seeking Sensation", u"5) You: Unadventurous", u"Sensation Seek", u"Unadventurous"},  // 19
    {u"Dogmatism", u"6) Dogmatism", u"6) Dogmatism", "YYYYNYYYNNYYYYYNNYNNNYNNYNYYYYN", u"You are Dogmatic", u"You are Flexible", u"6) You are Dogmatic", u"6) You are Flexible", u"Dogmatism", u"Flexibility"},  // 20
    {u"Masculinity/Femininity", u"7) Masculinity/Femininity", u"7) Masculinity/Femininity", "YNNNNNNYYNYNNNNYNYNNNYNYYNNYYYN", u"You have Masculinity", u"You have Femininity", u"7) You have Masculinity", u"7) You have Femininity", u"Masculinity", u"Femininity"},  // 21
    {u"Sexual Libido", u"1) Sexual Libido", u"1) Sexual Libido", "NNNYYYNYYNYYNYYYYYNYYYYYYNYNYYNYYNYNNYYNYY", u"You have High libido", u"You have Low libido", u"1) You have High libido", u"1) You have Low libido", u"High libido", u"Low libido"},  // 22
    {u"Sexual Satiscation", u"2) Sexual Satisfaction", u"2) Sexual Satisfaction", "YNNNNNNNNNNNNNNYNNYNNNNYYYNNNNNNNNN", u"You are Satisfied", u"You are Dissatisfied", u"2) You are Satisfied", u"2) You are Dissatisfied", u"Satisfaction", u"Dissatisfaction"},  // 23
    {u"Sexual Permissiveness", u"3) Sexual Permissiveness", u"3) Sexual Permissiveness", "NNNYYYYNNYNNYNYYNYYYYYNNNYNYNYNNYN", u"You are Permissive", u"You are Restrictive", u"3) You are Permissive", u"3) You are Restrictive", u"Permissive", u"Restrictive"},  // 24
    {u"Sexual Stereotype", u"4) Sexual Stereotype", u"4) Sexual Stereotype", "NNNYYYNYNNNYNYNYYYNYYYYNYYNYNNYYNNN", u"Attitude: Masculine", u"Attitude: Feminine", u"4) Attitude: Masculine", u"4) Attitude: Feminine", u"Masculine", u"Feminine"},  // 25
    {u"Social Permissiveness", u"1) Social Permissiveness", u"1) Social Permissiveness", "NYYYYYYNNNNNYNNNYNYNNYNYNYNYN", u"You are Permissive", u"You are Restrictive", u"1) You are Permissive", u"1) You are Restrictive", u"Permissive", u"Restrictive"},  // 26
    {u"Racism", u"2) Racism", u"2) Racism", "YYYYYNYNNNNYYNYYYYNYYYYY", u"You are Racist", u"You are Non-discriminating", u"2) You are Racist", u"2) Non-discriminating", u"Racist", u"Not Racist"},  // 27
    {u"Belief", u"3) Belief", u"3) Belief", "NYNYNYNNYNYNNYYYYYYYNYNN", u"You are Believer", u"You are Non-believer", u"3) You are Believer", u"3) You are Non-believer", u"Believer", u"Non-believer"},  // 28
    {u"Socialism/Capitalism", u"4) Socialism/Capitalism", u"4) Socialism/Capitalism", "YNNNYYNNNNYYYNYNYYYYNYYYNYYYNNNNYYNNNYYYNNNNYYYYNY", u"You are Socialist", u"You are Capitalist", u"4) You are Socialist", u"4) You are Capitalist", u"Socialist", u"Capitalist"},  // 29
    {u"Libertarianism", u"5) Libertarianism", u"5) Libertarianism", "YNYYNNYNYYYYYNYNYNYNYYYYYNY", u"You are Libertarian", u"You are Regimental", u"5) You are Libertarian", u"5) You are Regimental", u"Libertarianism", u"Regimentation"},  // 30
    {u"Reactionism", u"6) Reactionism", u"6) Reactionism", "YYYYYNNYYNNYYNYYYNYNYYNYYYY", u"You are Reactionary", u"You are Progressive", u"6) You are Reactionary", u"6) You are Progressive", u"Reactionary", u"Progressive"},  // 31
    {u"Pacifism", u"7) Pacifism", u"7) Pacifism", "YYYYYYYNNYNNYNNYNYYYNYNNYN", u"You like Pacifism", u"You like Militarism", u"7) You like Pacifism", u"7) You like Militarism", u"Pacifism", u"Militarism"},  // 32
}};

constexpr std::array<const char16_t*, 7> kPositionLabels = {u"Test 1:", u"Test 2:", u"Test 3:", u"Test 4:",
                                                            u"Test 5:", u"Test 6:", u"Test 7:"};

bool ValidSlot(int slot) { return slot >= 1 && slot <= kTestCount; }

}  // namespace

const Group& GroupInfo(int group) { return kGroups[group >= 1 && group <= kGroupCount ? group : 0]; }

const Test& TestInfo(int slot) { return kTests[ValidSlot(slot) ? slot : 0]; }

int GroupOf(int slot) {
  if (!ValidSlot(slot)) return 0;
  int group = 1;
  while (group < kGroupCount && slot >= kGroups[group + 1].firstTest) ++group;
  return group;
}

int PositionInGroup(int slot) { return ValidSlot(slot) ? slot - GroupInfo(GroupOf(slot)).firstTest + 1 : 0; }

std::u16string_view PositionLabel(int slot) {
  const int position = PositionInGroup(slot);
  return position >= 1 ? kPositionLabels[position - 1] : u"";
}

std::u16string_view ListHeading(int group, DisplayMode mode) {
  const Group& g = GroupInfo(group);
  return IsLow(mode) ? g.wideListHeading : g.listHeading;
}

std::u16string_view QuestionText(int slot, int question) {
  if (!ValidSlot(slot) || question < 1 || question > QuestionCount[slot]) return {};
  char name[32];
  std::snprintf(name, sizeof name, "questions/%02d.txt", slot);
  std::u16string_view bank = content::Text(name);
  for (int q = 1; q < question; ++q) {
    const std::size_t end = bank.find(u'\n');
    if (end == std::u16string_view::npos) return {};
    bank.remove_prefix(end + 1);
  }
  return bank.substr(0, bank.find(u'\n'));
}

int KeyedAnswer(int slot, int question) {
  if (!ValidSlot(slot) || question < 1 || question > QuestionCount[slot]) return 0;
  return kTests[slot].key[question - 1] == 'Y' ? kYes : kNo;
}

float CurrentScore(int slot) {
  const float* table = CurrentScoreTable();
  return table && ValidSlot(slot) ? table[slot] : 0.0f;
}

void ScoreTest() {
  float* table = CurrentScoreTable();
  const int slot = stores.CurrentTest;
  if (!table || !ValidSlot(slot)) return;
  table[slot] = 0.0f;
  for (int q = 1; q <= QuestionCount[slot]; ++q) {
    const int answer = stores.AnswerSheet[q];
    if (answer == kMaybe) table[slot] += 0.5f;
    else if (answer == KeyedAnswer(slot, q)) table[slot] += 1.0f;
  }
}

bool IsHighVerdict(int slot, float score) { return IsHighVerdict(slot, score, normTable); }

bool IsHighVerdict(int slot, float score, const Norms& norms) { return ValidSlot(slot) && score >= norms[slot]; }

std::u16string_view Verdict(int slot, float score) {
  const Test& t = TestInfo(slot);
  return IsHighVerdict(slot, score) ? t.highVerdict : t.lowVerdict;
}

std::u16string_view ListVerdict(int slot, float score) { return ListVerdict(slot, score, normTable); }

std::u16string_view ListVerdict(int slot, float score, const Norms& norms) {
  const Test& t = TestInfo(slot);
  return IsHighVerdict(slot, score, norms) ? t.highListVerdict : t.lowListVerdict;
}

}  // namespace core
