// No item measured twice: two questions of different tests whose content
// words overlap strongly let one answer move two scores.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "platform/utf.h"
#include "tests/item_bank.h"

namespace {

// Weighted overlap at or above which two items read as one question asked twice.
constexpr double kThreshold = 0.48;

// Words that carry no topic of their own.
constexpr std::u16string_view kStopWords[] = {
    u"the", u"and", u"but", u"for", u"with", u"from", u"are", u"was", u"were", u"been", u"being", u"does",
    u"did", u"done", u"you", u"your", u"yours", u"yourself", u"mine", u"myself", u"our", u"they",
    u"them", u"their", u"she", u"its", u"his", u"her", u"this", u"that", u"these", u"those", u"there", u"here",
    u"what", u"which", u"who", u"whom", u"when", u"where", u"why", u"how", u"not", u"nor", u"than", u"too",
    u"very", u"can", u"could", u"would", u"should", u"will", u"shall", u"may", u"might", u"must", u"have",
    u"has", u"had", u"just", u"only", u"also", u"even", u"ever", u"often", u"usually", u"always", u"never",
    u"rarely", u"seldom", u"sometimes", u"most", u"more", u"much", u"many", u"some", u"any", u"all", u"every",
    u"each", u"other", u"others", u"one", u"own", u"down", u"out", u"off", u"over", u"about", u"into", u"after",
    u"before", u"again", u"once", u"really", u"quite", u"rather", u"like", u"feel", u"think", u"find", u"make",
    u"get", u"let", u"take", u"people", u"person", u"thing", u"something", u"anyone", u"someone", u"else",
    u"everyone", u"nobody", u"nothing", u"way", u"time", u"lot"};

bool EndsWith(const std::u16string& w, std::u16string_view end) {
  return w.size() >= end.size() && std::u16string_view(w).substr(w.size() - end.size()) == end;
}

// A crude stem, enough to match "disagree" with "disagrees" and "ban" with "banned".
std::u16string Stem(std::u16string w) {
  if (EndsWith(w, u"ies") && w.size() > 4) return w.substr(0, w.size() - 3) + u"y";
  if (EndsWith(w, u"ing") && w.size() > 5)
    w.resize(w.size() - 3);
  else if (EndsWith(w, u"ed") && w.size() > 4)
    w.resize(w.size() - 2);
  else if (EndsWith(w, u"s") && !EndsWith(w, u"ss") && w.size() > 3)
    w.resize(w.size() - 1);
  if (w.size() > 3 && w[w.size() - 1] == w[w.size() - 2]) w.pop_back();
  if (EndsWith(w, u"e") && w.size() > 3) w.pop_back();
  return w;
}

// The stems of an item's words of three letters or more that are not stop words;
// an apostrophe joins ("don't" is "dont") and a possessive "'s" is dropped.
std::vector<std::u16string> ContentWords(std::u16string_view item) {
  std::vector<std::u16string> words;
  std::u16string word;
  auto flush = [&] {
    if (word.size() > 2 && std::find(std::begin(kStopWords), std::end(kStopWords), word) == std::end(kStopWords))
      words.push_back(Stem(word));
    word.clear();
  };
  for (std::size_t i = 0; i < item.size(); ++i) {
    char16_t c = item[i];
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    if (c >= u'a' && c <= u'z') {
      word += c;
    } else if (c == u'\'') {
      const bool possessive = i + 1 < item.size() && (item[i + 1] == u's' || item[i + 1] == u'S');
      if (possessive) ++i;
    } else {
      flush();
    }
  }
  flush();
  std::sort(words.begin(), words.end());
  words.erase(std::unique(words.begin(), words.end()), words.end());
  return words;
}

struct Item {
  int test, question;
  std::u16string text;
  std::vector<std::u16string> words;
};

std::vector<Item> AllItems() {
  std::vector<Item> items;
  for (testing_support::BankItem& item : testing_support::BankItems())
    items.push_back({item.test, item.question, item.text, ContentWords(item.text)});
  return items;
}

// Word weights: a word found in many items says less about either of them.
class Weights {
 public:
  explicit Weights(const std::vector<Item>& items) : count_(static_cast<double>(items.size())) {
    for (const Item& item : items)
      for (const std::u16string& w : item.words) ++documents_[w];
  }
  double Of(const std::u16string& w) const {
    const auto found = documents_.find(w);
    return std::log((count_ + 1) / ((found == documents_.end() ? 0 : found->second) + 1));
  }
  double Of(const std::vector<std::u16string>& words) const {
    double sum = 0;
    for (const std::u16string& w : words) sum += Of(w);
    return sum;
  }

 private:
  double count_;
  std::map<std::u16string, int> documents_;
};

// The weight of the shared words over the mean weight of the two items; a
// pair needs two shared words at least, as one word is a topic, not a copy.
bool Overlaps(const Weights& weights, const std::vector<std::u16string>& a, const std::vector<std::u16string>& b,
              double* similarity = nullptr) {
  std::vector<std::u16string> shared;
  std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(shared));
  const double s = shared.empty() ? 0 : 2 * weights.Of(shared) / (weights.Of(a) + weights.Of(b));
  if (similarity) *similarity = s;
  return shared.size() >= 2 && s >= kThreshold;
}

// Pairs that share words but ask about different things.
struct Accepted {
  int testA, questionA, testB, questionB;
};
constexpr Accepted kAccepted[] = {
    {5, 5, 23, 7},    // saying "I love you" / saying what one wants in bed
};

std::string Where(const Item& item) { return testing_support::Where(item.test, item.question); }

}  // namespace

TEST(ItemOverlapTest, NearCopiesAreFlagged) {
  const Weights weights(AllItems());
  struct Case {
    const char16_t *a, *b;
    bool flagged;
  };
  const Case cases[] = {
      {u"Do you stick to your own views even when most people disagree?",
       u"Do you defend your point of view even when everyone else disagrees?", true},
      {u"Do you believe that some books or ideas should be banned?",
       u"Books should never be banned, however shocking they may be.", true},
      {u"Shops should close on Sundays to keep one day of rest.",
       u"Shops and businesses should close on Sundays, as they once did.", true},
      {u"Do you arrive on time for appointments?",
       u"I always arrive early for appointments, just to be on the safe side.", true},
      {u"I like to have a backup plan for everything I do.",
       u"Do you prefer holidays where everything is planned in advance?", false},
      {u"Do you enjoy meeting new people?", u"Do you enjoy cooking elaborate meals for others?", false},
  };
  for (const Case& c : cases) {
    double s = 0;
    EXPECT_EQ(Overlaps(weights, ContentWords(c.a), ContentWords(c.b), &s), c.flagged)
        << platform::ToUtf8(c.a) << " / " << platform::ToUtf8(c.b) << ": " << s;
  }
}

TEST(ItemOverlapTest, NoTwoTestsAskTheSameQuestion) {
  const std::vector<Item> items = AllItems();
  ASSERT_EQ(items.size(), 996u);
  const Weights weights(items);
  std::vector<bool> acceptedSeen(std::size(kAccepted), false);
  for (std::size_t i = 0; i < items.size(); ++i)
    for (std::size_t j = i + 1; j < items.size(); ++j) {
      const Item &a = items[i], &b = items[j];
      double s = 0;
      if (a.test == b.test || !Overlaps(weights, a.words, b.words, &s)) continue;
      const auto accepted = std::find_if(std::begin(kAccepted), std::end(kAccepted), [&](const Accepted& p) {
        return p.testA == a.test && p.questionA == a.question && p.testB == b.test && p.questionB == b.question;
      });
      if (accepted != std::end(kAccepted)) {
        acceptedSeen[accepted - std::begin(kAccepted)] = true;
        continue;
      }
      ADD_FAILURE() << Where(a) << " and " << Where(b) << " overlap (" << s << "): " << platform::ToUtf8(a.text)
                    << " / " << platform::ToUtf8(b.text);
    }
  for (std::size_t k = 0; k < std::size(kAccepted); ++k)
    EXPECT_TRUE(acceptedSeen[k]) << "accepted pair " << kAccepted[k].testA << "." << kAccepted[k].questionA << " / "
                                 << kAccepted[k].testB << "." << kAccepted[k].questionB
                                 << " no longer overlaps: drop it from the list";
}
