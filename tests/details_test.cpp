// The conclusion details of every test: fixed first words, the shared
// closing paragraph, and a length that fits the page.
#include <gtest/gtest.h>

#include "conclusions/conclusions.h"
#include "content/content.h"
#include "draw/text.h"
#include "core/catalogue.h"
#include "core/machine.h"
#include "shell/app.h"
#include "core/display.h"
#include "shell/screens.h"
#include "tests/platform_fixture.h"

namespace {

// Opening words of three paragraphs of one test's text. p1 is checked as the start of the text, p2
// and p3 only as present somewhere in it, so their order does not matter here.
struct FirstWords {
  int test;
  const char16_t* p1;
  const char16_t* p2;
  const char16_t* p3;
};

// The words must match the text letter for letter, spacing and quotation marks included, so a
// change to the opening of a paragraph needs the same change here. Both tests below walk this
// table, so a test without a row is checked by neither.
constexpr FirstWords kFirstWords[] = {
    {1, u"People scoring high on this Trait", u"People with low scores are inclined", u"High activity is an extravert characteristic"},
    {2, u"People scoring high on this Trait", u"People with low scores prefer to", u"They have probably had frustrating or"},
    {3, u"High scorers seek rewards with little", u"People with low scores prefer familiarity", u"An excellent description of the rewards"},
    {4, u"High scorers are inclined to act", u"Those with low scores consider matters", u"As with other introvert traits, they"},
    {5, u"The ability to express one's emotions", u"High scorers tend to be volatile", u"Those with low scores inhibit the"},
    {6, u"To reflect is to think and", u"The introspection may however occur because", u"Those with low scores are more"},
    {7, u"Responsibility is a trait that leans", u"Those with low scores are more", u"So like the ability to reflect"},
    {8, u"Self-esteem is a trait of emotional", u"Those with high self-esteem scores have", u"Those with low scores have a"},
    {9, u"High emotional tone - cheerful enthusiasm", u"Those with a high score on", u"Those with low scores are characteristically"},
    {10, u"Anxious persons are easily upset when", u"Those with low scores are placid", u"A person in apathy or grief"},
    {11, u"Obsessiveness is another kind of neurosis", u"Trouble is, what you resist tends", u"Those with low scores are casual"},
    {12, u"One may be self-directed or directed", u"High scorers on this trait enjoy", u"Those with low scores lack self-reliance"},
    {13, u"Hypochondria is a tendency to imagine", u"However they tend not to make", u"Those with low scores are seldom"},
    {14, u"Those with high scores are self-abasing", u"Those with low scores are little", u"But in the case of a"},
    {15, u"Those with high scores are given", u"They like to be master of", u"Those with low scores are gentle"},
    {16, u"Those with high scores have what", u"Those with low scores are humble", u"Assertiveness is often confused with aggressiveness"},
    {17, u"Those with high scores are ambitious", u"Those with low scores place little", u"Such a person may be retiring"},
    {18, u"Those with high scores tend to", u"Those with low scores are warm-hearted", u"However, the need to be right"},
    {19, u"Those with high scores tend to", u"This may be because they do", u"Those with low scores have little"},
    {20, u"Those with high scores are dogmatic", u"Those with low scores are less", u"They have the ability to learn"},
    {21, u"Those with high scores are definitely", u"Those with low scores are easily", u"Obviously men score much higher on"},
    {22, u"Those with high scores may tend", u"Extreme high scores suggest a compulsion", u"Those with low scores are likely"},
    {23, u"High scores indicate considerable fulfillment which", u"Those with low scores are likely", u"Low scorers tend to feel nervous"},
    {24, u"A high score on this trait", u"You aren't bothered about virginity, favor", u"A low score shows a person"},
    {25, u"High scores indicate that the reader", u"So one could be a male", u"this is not necessarily connected withhomosexuality"},
    {26, u"High scorers have favorable attitudes to", u"An extreme score would indicate little", u"Low scorers disapprove of all these"},
    {27, u"High scorers are opposed to colored", u"They are also likely to be", u"Low scorers present the opposite pattern"},
    {28, u"High scorers are submissive and suggestible", u"If disillusioned by that source, they", u"Low scorers are skeptical and more"},
    {29, u"High scorers have a socialist outlook", u"Low scorers have a capitalist orientation", u"In the context of the other"},
    {30, u"High scorers place great value on", u"They are opposed to interference in", u"Low scorers favor regulation of both"},
    {31, u"People are labeled 'reactionary' if they", u"They show strong support for traditional", u"Low scorers are progressive thinkers, open"},
    {32, u"High scorers believe there is no", u"Being gentle, humane and empathetic, they", u"Low scorers favor the maintenance of"},
};

}  // namespace

TEST(DetailsTest, EveryTestHasItsThreeParagraphsAndTheClosingOne) {
  const std::u16string_view closing = content::Text("conclusions/closing.txt");
  // rfind with start 0 can match only at position 0, so it tests for a prefix without searching
  // the rest. The closing text must pass this first, since an empty one would match the end of
  // anything below.
  ASSERT_EQ(closing.rfind(u"HOW DO YOU COMPARE?\n", 0), 0u);
  for (const FirstWords& w : kFirstWords) {
    // ComposeDetails takes the group beside the test and gives text only when the two agree, hence
    // GroupOf here.
    const std::u16string text(conclusions::ComposeDetails(core::GroupOf(w.test), w.test));
    // The text starts with a line break, then the first paragraph at once.
    EXPECT_EQ(text.rfind(std::u16string(u"\n") + w.p1, 0), 0u) << "test " << w.test;
    EXPECT_NE(text.find(w.p2), std::u16string::npos) << "test " << w.test;
    EXPECT_NE(text.find(w.p3), std::u16string::npos) << "test " << w.test;
    // The size is compared first: the sizes are unsigned, so with a shorter text the subtraction
    // would wrap and substr would throw.
    EXPECT_TRUE(text.size() >= closing.size() && text.substr(text.size() - closing.size()) == closing) << "test " << w.test;
    EXPECT_LE(text.size(), 2047u) << "test " << w.test;
  }
  // Group 1 holds tests 1 to 7, so test 8 is the first of group 2.
  EXPECT_EQ(conclusions::ComposeDetails(1, 8), u"") << "a test outside the group has no text";
}

TEST(DetailsTest, EveryTextWrapsWithinTheTextBoxLimits) {
  platform::HWND window = testing_support::TestWindow(240, 320);
  core::app.MainWindow = window;
  // Classifying as 240 x 320 gives mode 1, the undoubled portrait layout, and keeps an earlier
  // test's mode from deciding how the page is laid out.
  core::ClassifyAtStartup(240, 320);
  for (const FirstWords& w : kFirstWords) {
    core::stores.CurrentTest = w.test;
    // PaintDetailsPage is given only a device context, so it takes the test and its group from the
    // shared state: test 19, for example, needs SubState 3. Both are set before painting.
    core::machine.SubState = core::GroupOf(w.test);
    testing_support::PaintWith(window, [](platform::HDC dc) { conclusions::PaintDetailsPage(dc); });
    // LineCount is read after the painting, which does the wrapping. The upper bound is the limit
    // on lines; the lower one catches a text that was empty or never reached the box, which the
    // upper bound alone would accept.
    EXPECT_LE(core::textBox.LineCount, 99) << "test " << w.test;
    EXPECT_GT(core::textBox.LineCount, 8) << "test " << w.test;
  }
}
