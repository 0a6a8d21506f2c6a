// The profile summary as a function of scores, norms and gender.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "conclusions/conclusions.h"
#include "content/content.h"
#include "core/catalogue.h"
#include "core/records.h"

using conclusions::Scores;

namespace {

// Sets up global state as well as returning a value: the zeroed record, the selected profile and
// the refreshed norm table stay in core after the call. ComposeSummary is given no gender, so call
// this with the wanted gender before composing.
Scores Norms(const char16_t* gender) {
  // Clearing comes first, since it would also wipe the gender set below.
  std::memset(&core::prefs, 0, sizeof core::prefs);
  // Profile numbers count from 1 while the array counts from 0, so profile 1 is Profiles[0].
  core::gameStatus.CurrentProfile = 1;
  core::SetField(core::prefs.Profiles[0].Gender, gender);
  // The norms depend on the gender, so they are refreshed only once it is stored.
  core::RefreshNorms();
  Scores norms;
  std::copy(core::normTable.begin(), core::normTable.end(), norms.begin());
  return norms;
}

// Every score at its norm plus the given offsets.
Scores AtNorms(const Scores& norms, std::initializer_list<std::pair<int, float>> offsets, int first = 1,
               int last = 32) {
  // Slots outside first to last stay 0, which the summary treats as tests not taken. An offset for
  // such a slot would be added to 0 and not to a norm.
  Scores s{};
  for (int k = first; k <= last; ++k) s[k] = norms[k];
  for (auto [slot, offset] : offsets) s[slot] += offset;
  return s;
}

std::u16string Compose(const Scores& s, const Scores& norms) { return std::u16string(conclusions::ComposeSummary(s, norms)); }

}  // namespace

TEST(SummaryTest, NoScoresGiveTheNoticeAndEveryNoDataLine) {
  const Scores norms = Norms(u"Male");
  const std::u16string opening(content::Text("summary/opening.txt"));
  // A match at position 0 means the text starts with this sentence.
  EXPECT_EQ(opening.rfind(u"You have not started the tests yet.", 0), 0u);
  EXPECT_EQ(opening.substr(opening.size() - 2), u"\n\n");
  EXPECT_EQ(Compose(Scores{}, norms),
            u"\n" + opening +
                u"INTROVERSION/EXTRAVERSION:\nNo Data. (Finish Group A tests)"
                u"\n\nNEUROTICISM/STABILITY:\nNo Data. (Finish Group B tests)"
                u"\n\nFinish group A & B and learn more.\n"
                u"\nPSYCHOTICISM/SOCIALIZATION:\nNo Data. (Finish Group C tests)"
                u"\n\nSEXUALITY:\nNo Data. (Finish Group D tests)"
                u"\n\nSOCIAL & POLITICAL ATTITUDES:\nNo Data. (Finish Group E tests)");
}

// Each case fills only the slots of the groups it is about. The two tie cases differ in slot 1
// alone: lowering its offset from 1 to 0.5 makes the extraversion excess the smaller one and turns
// the result to introversion. The sanguine and melancholic cases fill slots 1 to 14, as those
// lines need groups A and B together.
TEST(SummaryTest, SectionsFollowThePoleCounts) {
  const Scores n = Norms(u"Male");
  struct Case {
    const char* name;
    Scores scores;
    const char16_t* expected;  // a fragment of the text
  };
  const Case cases[] = {
      {"group A at the norms", AtNorms(n, {}, 1, 7),
       u"INTROVERSION/EXTRAVERSION:\nYou are extravert. (Normal)\r\nYour extravertion is not neuroticall."},
      {"3-3 tie, equal excess: extraversion",
       AtNorms(n, {{1, 1}, {2, 1}, {5, 1}, {3, -1}, {6, 1}, {7, 1}, {4, 0}}, 1, 7), u"You are extravert. (Normal)"},
      {"3-3 tie, smaller extraversion excess: introversion",
       AtNorms(n, {{1, 0.5f}, {2, 1}, {5, 1}, {3, -1}, {6, 1}, {7, 1}, {4, 0}}, 1, 7), u"You are introvert. (Normal)"},
      {"Risk-Taking 5 above its norm counts three times",
       AtNorms(n, {{1, 10}, {2, 10}, {3, 5}, {5, 10}, {6, 1}, {7, 1}, {4, -1}}, 1, 7),
       u"You are extravert. (Very much)\nYour extravertion is neuroticall.\n(A bit neuroticall)."},
      {"two neurotic signs", AtNorms(n, {{4, 1}, {6, -1}}, 1, 7), u"\r\nYour extravertion is almost neuroticall."},
      {"Impulsiveness and Risk-Taking both more than 4 below",
       AtNorms(n, {{1, -1}, {2, 1}, {3, -5}, {4, -5}, {5, 1}, {6, 1}, {7, 1}}, 1, 7),
       u"You are introvert. (Normal)\nYour introvertion is problematic.\n(Little problematic)."},
      {"introversion with two problems", AtNorms(n, {{1, -1}, {2, -1}, {3, -1}, {4, -1}, {5, 1}}, 1, 7),
       u"\nYour introvertion is almost problematic."},
      {"group B at the norms", AtNorms(n, {}, 8, 14),
       u"\n\nNEUROTICISM/STABILITY:\nYou are neurotical. (A bit)"},
      {"group B stable", AtNorms(n, {{8, 5}, {9, 5}, {12, 5}, {10, -5}, {11, -5}, {13, -5}, {14, -5}}, 8, 14),
       u"You are emotional stable. \n(Much stable)"},
      {"sanguine", AtNorms(n, {{8, 5}, {9, 5}, {12, 5}, {10, -5}, {11, -5}, {13, -5}, {14, -5}}, 1, 14),
       u"\n\nYou have sanguine qualities such as: "},
      {"melancholic", AtNorms(n, {{1, -1}, {2, -1}, {3, -1}, {4, -1}, {5, -1}}, 1, 14),
       u"\n\nYou have melancholic qualities such as: "},
      {"group C at the norms", AtNorms(n, {}, 15, 21), u"\nPSYCHOTICISM/SOCIALIZATION:\nYou are psychotic. (A bit)"},
      {"group C social", AtNorms(n, {{15, -4}, {16, 4}, {18, -4}, {20, -4}, {21, -4}}, 15, 21),
       u"You are social. (Much)"},
      {"Racism at its norm", AtNorms(n, {}, 26, 32), u"You seem to be:\n1)Social permissive: (Normally)\n2)A racist: (A bit)"},
      {"Racism below its norm", AtNorms(n, {{27, -6}}, 26, 32), u"\n2)Not a racist: (Very)"},
      {"Belief far above", AtNorms(n, {{28, 7}}, 26, 32), u"\n3)A believer: (Extremely)"},
  };
  for (const Case& c : cases) {
    const std::u16string text = Compose(c.scores, n);
    EXPECT_NE(text.find(c.expected), std::u16string::npos) << c.name;
    // One finished group is enough to drop the opening notice.
    EXPECT_EQ(text.find(u"You have not started"), std::u16string::npos) << c.name;
  }
}

// The same score of 24 in slot 22 reads as high for a female profile and low for a male one.
TEST(SummaryTest, TheLibidoItemFollowsTheGender) {
  for (auto [gender, fragment] : {std::pair{u"female", u"1)High sexual libido: (Normally)"},
                                  std::pair{u"Male", u"1)Low sexual libido: (Quite)"}}) {
    const Scores n = Norms(gender);
    Scores s = AtNorms(n, {}, 22, 25);
    // Replaces the norm with a fixed score, so that only the gender differs between the two
    // rounds.
    s[22] = 24.0f;
    // The fragment's length tells the rounds apart in a failure: 32 for female, 28 for male.
    EXPECT_NE(Compose(s, n).find(fragment), std::u16string::npos) << std::u16string_view(fragment).size();
  }
  // The loop ended with the male profile, so the female one is set up again. One point more, 25
  // instead of 24, moves the wording from Normally to Quite.
  const Scores female = Norms(u"female");
  Scores s = AtNorms(female, {}, 22, 25);
  s[22] = 25.0f;
  EXPECT_NE(Compose(s, female).find(u"1)High sexual libido: (Quite)"), std::u16string::npos);
}

TEST(SummaryTest, AFullProfileFitsThePageBuffer) {
  const Scores n = Norms(u"Male");
  // The default range fills slots 1 to 32, so every group has scores.
  const std::u16string text = Compose(AtNorms(n, {{27, -11}, {28, 20}}), n);
  EXPECT_LT(text.size(), 1000u);
  // The last match must start exactly its own length before the end, so the text ends with item 7
  // and nothing is cut off.
  EXPECT_EQ(text.rfind(u"\n7)A pacifist: (Normally)"), text.size() - std::u16string_view(u"\n7)A pacifist: (Normally)").size());
}
