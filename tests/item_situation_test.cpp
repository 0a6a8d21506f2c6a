// No situation asked about by two tests unless each asks its own thing: a
// near-copy in other words shares no rare word but still shares its
// situation (hugs, mislaid keys, a planned holiday), and that the table of
// situations catches.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/utf.h"
#include "tests/item_bank.h"
#include "tests/item_situations.h"

using testing_support::BankItem;
using testing_support::kSituations;
using testing_support::Situation;

namespace {

bool IsLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; }

// Whether the cue stands in the text as a whole word or phrase, or, for a cue
// ending in '*', at the start of a word.
bool HasCue(std::u16string_view text, std::u16string_view cue) {
  const bool prefix = !cue.empty() && cue.back() == u'*';
  if (prefix) cue.remove_suffix(1);
  std::u16string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), Lower);
  for (std::size_t at = lower.find(cue); at != std::u16string::npos; at = lower.find(cue, at + 1)) {
    const std::size_t end = at + cue.size();
    const bool starts = at == 0 || !IsLetter(lower[at - 1]);
    const bool ends = prefix || end == lower.size() || !IsLetter(lower[end]);
    if (starts && ends) return true;
  }
  return false;
}

bool IsSetIn(std::u16string_view text, const Situation& situation) {
  std::u16string_view cues = situation.cues;
  while (!cues.empty()) {
    const std::size_t bar = std::min(cues.find(u'|'), cues.size());
    if (HasCue(text, cues.substr(0, bar))) return true;
    cues.remove_prefix(std::min(bar + 1, cues.size()));
  }
  return false;
}

bool MayUse(const Situation& situation, int test) {
  return std::find(situation.tests.begin(), situation.tests.end(), test) != situation.tests.end();
}

struct Stray {
  const BankItem* item;
  const Situation* situation;
};

// The items set in a situation that their test may not use.
std::vector<Stray> Strays(const std::vector<BankItem>& items) {
  std::vector<Stray> strays;
  for (const BankItem& item : items)
    for (const Situation& situation : kSituations)
      if (IsSetIn(item.text, situation) && !MayUse(situation, item.test)) strays.push_back({&item, &situation});
  return strays;
}

std::string Describe(const Stray& stray) {
  return testing_support::Where(stray.item->test, stray.item->question) + " (" +
         platform::ToUtf8(stray.item->text) + ") is set in \"" + platform::ToUtf8(stray.situation->name) +
         "\", which belongs to other tests";
}

}  // namespace

TEST(ItemSituationTest, CuesMatchWholeWordsOrTheStartOfOne) {
  struct Case {
    const char16_t *text, *cue;
    bool found;
  };
  const Case cases[] = {
      {u"War is never the right way.", u"war", true},
      {u"even when friends warn me", u"war", false},
      {u"I hug friends when I greet them.", u"hug*", true},
      {u"Are you quick with hugs?", u"hug*", true},
      {u"Would you ride a huge wave?", u"hug", false},
      {u"He looked like a thug.", u"hug*", false},
      {u"My heart races.", u"race", false},
      {u"Low taxes are the key to growth.", u"keys", false},
      {u"When I'm hurt, I hide it.", u"i'm hurt", true},
      {u"Laughing Out Loud", u"laugh*", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(HasCue(c.text, c.cue), c.found) << platform::ToUtf8(c.text) << " / " << platform::ToUtf8(c.cue);
}

// Near-copies that once stood in the banks, each in the test that lost it,
// are caught; the same situation in its own test is not.
TEST(ItemSituationTest, PlantedNearCopiesAreCaught) {
  struct Case {
    BankItem item;
    bool caught;
  };
  const Case cases[] = {
      {{21, 26, u"Are you quick to show affection with hugs and kind words?"}, true},
      {{11, 25, u"Do you take it in your stride when you mislay your keys or glasses?"}, true},
      {{19, 3, u"I prefer holidays where everything is planned in advance."}, true},
      {{30, 17, u"Adults should be free to gamble their own money however they like."}, true},
      {{21, 16, u"Do you like war films, action films or westerns?"}, true},
      {{5, 7, u"I give my friends a big hug whenever we meet."}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Strays({c.item}).size(), c.caught ? 1u : 0u) << platform::ToUtf8(c.item.text);
}

TEST(ItemSituationTest, EachSituationStaysWithinItsTests) {
  const std::vector<BankItem> items = testing_support::BankItems();
  ASSERT_EQ(items.size(), 996u);
  for (const Stray& stray : Strays(items)) ADD_FAILURE() << Describe(stray);
  for (const Situation& situation : kSituations) {
    const int tests = static_cast<int>(std::count_if(situation.tests.begin(), situation.tests.end(),
                                                     [](int test) { return test != 0; }));
    EXPECT_EQ(tests > 1, !situation.why.empty())
        << platform::ToUtf8(situation.name) << ": a situation shared by tests says why, and only then";
    for (int test : situation.tests) {
      if (test == 0) continue;
      const bool used = std::any_of(items.begin(), items.end(), [&](const BankItem& item) {
        return item.test == test && IsSetIn(item.text, situation);
      });
      EXPECT_TRUE(used) << platform::ToUtf8(situation.name) << " is no longer used by test " << test
                        << ": drop the test from its row";
    }
  }
}
