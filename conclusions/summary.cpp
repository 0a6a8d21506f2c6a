// The profile summary: introversion/extraversion, neuroticism/stability,
// the temperament, psychoticism/socialization, sexuality and social and
// political attitudes, from the scores against their norms.
#include <span>

#include "conclusions/conclusions.h"
#include "content/content.h"
#include "content/language.h"
#include "draw/text.h"
#include "draw/widgets.h"
#include "core/catalogue.h"
#include "core/machine.h"
#include "core/records.h"

namespace conclusions {

// Indexed by test number from 1, with entry 0 unused by the summary. The values last between
// calls: ComposeCurrentSummary overwrites them only when there is a score table.
Scores workingScores{};

namespace {

using content::Tr;
using content::TrNoop;

// Rows of a table must rise by from, since DegreeOf keeps the last row reached.
struct Degree {
  float from;  // the word applies from this value up to the next row's
  std::u16string_view word;
};

// Serves both extraversion and introversion. An excess of 22 reads "(Much)", and exactly 25
// already reads "(Very much)".
constexpr Degree kADegree[] = {{0, TrNoop(u"(Normal)")}, {15, TrNoop(u"(Much)")}, {25, TrNoop(u"(Very much)")}, {40, TrNoop(u"(Extremely)")}};
// Used only once the extraversion has been found neurotic, so even the first row describes a
// neurotic one.
constexpr Degree kANeurotic[] = {{0, TrNoop(u"(A bit neuroticall).")},
                                 {10, TrNoop(u"(Little neuroticall).")},
                                 {20, TrNoop(u"(Much neuroticall).")},
                                 {30, TrNoop(u"(Really much neuroticall).")},
                                 {40, TrNoop(u"(Extremely neuroticall).")}};
constexpr Degree kAProblem[] = {{0, TrNoop(u"(A bit problematic).")},
                                {10, TrNoop(u"(Little problematic).")},
                                {20, TrNoop(u"(Much problematic).")},
                                {30, TrNoop(u"(Really much problematic).")},
                                {40, TrNoop(u"(Extremely problematic).")}};
// These steps are wider than those of kStable: an excess of 50 is "(Very much)" here but "(Too
// much stable)" there.
constexpr Degree kNeurotic[] = {{0, TrNoop(u"(A bit)")},      {20, TrNoop(u"(Little)")},    {30, TrNoop(u"(Much)")},
                                {40, TrNoop(u"(Very much)")}, {60, TrNoop(u"(Too much)")}, {80, TrNoop(u"(Extremely)")}};
constexpr Degree kStable[] = {{0, TrNoop(u"(A bit stable)")},      {15, TrNoop(u"(Enough stable)")},
                              {30, TrNoop(u"(Much stable)")},      {40, TrNoop(u"(Very much stable)")},
                              {50, TrNoop(u"(Too much stable)")}, {60, TrNoop(u"(Extremely stable)")}};
// An excess of 35 is "(Much)" here and "(Very much)" in kSocial, whose upper steps start earlier.
constexpr Degree kPsychotic[] = {{0, TrNoop(u"(A bit)")},      {15, TrNoop(u"(Little)")},    {30, TrNoop(u"(Much)")},
                                 {40, TrNoop(u"(Very much)")}, {50, TrNoop(u"(Too much)")}, {60, TrNoop(u"(Extremely)")}};
constexpr Degree kSocial[] = {{0, TrNoop(u"(A bit)")},      {10, TrNoop(u"(Little)")},    {20, TrNoop(u"(Much)")},
                              {30, TrNoop(u"(Very much)")}, {40, TrNoop(u"(Too much)")}, {50, TrNoop(u"(Extremely)")}};

// The word of the degree v reaches, in the current language.
std::u16string_view DegreeOf(std::span<const Degree> table, float v) {
  // The first row is the fallback for a value below every bound, so the table must not be empty.
  std::u16string_view word = table.front().word;
  for (const Degree& d : table)
    if (v >= d.from) word = d.word;
  return Tr(word);
}

// One test of the lists of sections D and E.
struct Item {
  // The test number, used as index into both scores and norms.
  int slot;
  std::u16string_view high;
  std::u16string_view low;
  // Distances from the norm at which "(Quite)", "(Very)", "(Too much)" and "(Extremely)" begin, in
  // rising order.
  float t1, t2, t3, t4;
  // The words for a distance below t1, one for each side because they can differ: test 27 has "(A
  // bit)" when high and "(Normal)" when low.
  std::u16string_view highFirst;
  std::u16string_view lowFirst;
};

// The bounds are set per test: a distance of 8 is "(Very)" for test 22 but "(Too much)" for test
// 25. The slots must lie within the range Compose passes to Items, as only that range is checked
// for completeness.
constexpr Item kSexuality[] = {
    {22, TrNoop(u"1)High sexual libido: "), TrNoop(u"1)Low sexual libido: "), 3, 7, 10, 12, TrNoop(u"(Normally)"), TrNoop(u"(Normally)")},
    {23, TrNoop(u"2)Sexually satisfied: "), TrNoop(u"2)Sexually dissatisfied: "), 3, 7, 10, 12, TrNoop(u"(Normally)"), TrNoop(u"(Normally)")},
    {24, TrNoop(u"3)Sexua. permissive: "), TrNoop(u"3)Sexua. restrictive: "), 3, 7, 10, 12, TrNoop(u"(Normally)"), TrNoop(u"(Normally)")},
    {25, TrNoop(u"4)Sexua. masculine: "), TrNoop(u"4)Sexua. feminine: "), 3, 5, 8, 10, TrNoop(u"(Normally)"), TrNoop(u"(Normally)")},
};

constexpr Item kAttitudes[] = {
    {26, TrNoop(u"1)Social permissive: "), TrNoop(u"1)Social restrictive: "), 3, 7, 10, 12, TrNoop(u"(Normally)"), TrNoop(u"(Normally)")},
    {27, TrNoop(u"2)A racist: "), TrNoop(u"2)Not a racist: "), 3, 6, 9, 11, TrNoop(u"(A bit)"), TrNoop(u"(Normal)")},
    {28, TrNoop(u"3)A believer: "), TrNoop(u"3)A non-believer: "), 2, 4, 6, 7, TrNoop(u"(Normally)"), TrNoop(u"(Normally)")},
    {29, TrNoop(u"4)A socialist: "), TrNoop(u"4)A capitalist: "), 3, 7, 10, 12, TrNoop(u"(Normally)"), TrNoop(u"(Normally)")},
    {30, TrNoop(u"5)Libertarian: "), TrNoop(u"5)Regimental: "), 3, 7, 10, 12, TrNoop(u"(Normally)"), TrNoop(u"(Normally)")},
    {31, TrNoop(u"6)Reactionary: "), TrNoop(u"6)Progressive: "), 3, 5, 8, 10, TrNoop(u"(Normally)"), TrNoop(u"(Normally)")},
    {32, TrNoop(u"7)A pacifist: "), TrNoop(u"7)A militarist: "), 3, 7, 10, 12, TrNoop(u"(Normally)"), TrNoop(u"(Normally)")},
};

// Holds the state of a single composition. The poles add up as the sections run, so an object is
// good for one Compose only; a second call would count the tests again.
class Composer {
 public:
  Composer(const Scores& scores, const Scores& norms) : s_(scores), n_(norms) {}

  // The order is more than layout: Temperament reads the poles that SectionA and SectionB fill, so
  // it has to follow both.
  std::u16string_view Compose() {
    core::pageText.Clear();
    Append(u"\n");
    bool none = true;
    // A score of zero stands for a test not done, so the opening text appears only when no test
    // has a score.
    for (int k = 1; k <= core::kTestCount; ++k) none = none && s_[k] == 0.0f;
    if (none) Append(content::Text("summary/opening.txt"));
    SectionA();
    SectionB();
    Temperament();
    SectionC();
    Items(TrNoop(u"SEXUALITY:"), 22, 25, TrNoop(u"No Data. (Finish Group D tests)"), kSexuality);
    Items(TrNoop(u"SOCIAL & POLITICAL ATTITUDES:"), 26, 32, TrNoop(u"No Data. (Finish Group E tests)"), kAttitudes);
    return core::pageText.View();
  }

 private:
  void Append(std::u16string_view text) { core::pageText.Append(text); }
  // A score equal to its norm counts as high, with a distance of 0.
  bool AtOrAbove(int k) const { return s_[k] >= n_[k]; }
  float Above(int k) const { return s_[k] - n_[k]; }
  float Below(int k) const { return n_[k] - s_[k]; }
  // One missing test in the range is enough to withhold the whole section. Written as a negated
  // comparison, it also refuses a score that is not a number.
  bool Complete(int first, int last) const {
    for (int k = first; k <= last; ++k)
      if (!(s_[k] > 0.0f)) return false;
    return true;
  }

  // A pole counts a test, adding its distance from the norm to the excess.
  struct Pole {
    int count = 0;
    float excess = 0.0f;
    void Add(float amount) {
      ++count;
      excess += amount;
    }
  };

  // Equal counts go to the first pole when its excess is at least the other's.
  static void BreakTie(Pole& first, Pole& second) {
    if (first.count != second.count) return;
    if (first.excess >= second.excess) ++first.count;
    else ++second.count;
  }

  void SectionA() {
    Append(Tr(u"INTROVERSION/EXTRAVERSION:"));
    Append(u"\n");
    if (!Complete(1, 7)) {
      Append(Tr(u"No Data. (Finish Group A tests)"));
      return;
    }
    // Test 3 counts for one side or the other, whatever its score. The other tests count here in
    // one direction only: a high 4 or a low 6 or 7 matters later for the neurotic check, and a low
    // 1, 2 or 5 for the problem check.
    for (int k : {1, 2, 3, 5})
      if (AtOrAbove(k)) extraversion_.Add(Above(k));
    for (int k : {7, 6})
      if (AtOrAbove(k)) introversion_.Add(Above(k));
    for (int k : {4, 3})
      if (!AtOrAbove(k)) introversion_.Add(Below(k));
    // On equal counts and equal excess the result is extravert, the first argument.
    BreakTie(extraversion_, introversion_);

    if (extraversion_.count > introversion_.count) {
      Pole neurotic;
      if (AtOrAbove(4)) neurotic.Add(Above(4));
      if (!AtOrAbove(6)) neurotic.Add(Below(6));
      if (!AtOrAbove(7)) neurotic.Add(Below(7));
      // Test 3 can settle the matter alone: with a norm of 10, a score of 15 adds 3 to the count,
      // enough for the strongest verdict below, and 5 to the excess.
      if (s_[3] >= n_[3] + 5.0f) {
        neurotic.count += 3;
        neurotic.excess += s_[3] - n_[3];
      }
      Append(Tr(u"You are extravert. "));
      Append(DegreeOf(kADegree, extraversion_.excess));
      // The degree word is given for this verdict only. A count of 2 is "almost", and 0 or 1 is
      // "not".
      if (neurotic.count >= 3) {
        Append(u"\n");
        Append(Tr(u"Your extravertion is neuroticall."));
        Append(u"\n");
        Append(DegreeOf(kANeurotic, neurotic.excess));
      } else if (neurotic.count == 2) {
        Append(u"\r\n");
        Append(Tr(u"Your extravertion is almost neuroticall."));
      } else {
        Append(u"\r\n");
        Append(Tr(u"Your extravertion is not neuroticall."));
      }
    } else {
      Pole problem;
      for (int k : {1, 2, 5})
        if (!AtOrAbove(k)) problem.Add(Below(k));
      // Both tests must be more than 4 below their norms. With norms of 10, scores of 5 and 5 add
      // 3 to the count and 10 to the excess, while a 6 in either adds nothing.
      if (s_[4] < n_[4] - 4.0f && s_[3] < n_[3] - 4.0f) {
        problem.count += 3;
        problem.excess += Below(4) + Below(3);
      }
      Append(Tr(u"You are introvert. "));
      Append(DegreeOf(kADegree, introversion_.excess));
      if (problem.count >= 3) {
        Append(u"\n");
        Append(Tr(u"Your introvertion is problematic."));
        Append(u"\n");
        Append(DegreeOf(kAProblem, problem.excess));
      } else if (problem.count == 2) {
        Append(u"\n");
        Append(Tr(u"Your introvertion is almost problematic."));
      } else {
        Append(u"\n");
        Append(Tr(u"Your introvertion is not problematic."));
      }
    }
  }

  void SectionB() {
    Append(u"\n\n");
    Append(Tr(u"NEUROTICISM/STABILITY:"));
    Append(u"\n");
    if (!Complete(8, 14)) {
      Append(Tr(u"No Data. (Finish Group B tests)"));
      return;
    }
    // Tests whose high score is the neurotic side, and those whose high
    // score is the stable side.
    for (int k : {10, 11, 13, 14}) {
      // A test adds to exactly one pole, by its distance from the norm. With a norm of 10, a 13
      // adds 3 to neuroticism and an 8 adds 2 to stability.
      if (AtOrAbove(k)) neuroticism_.Add(Above(k));
      else stability_.Add(Below(k));
    }
    // The same weighing with the sides exchanged.
    for (int k : {8, 9, 12}) {
      if (AtOrAbove(k)) stability_.Add(Above(k));
      else neuroticism_.Add(Below(k));
    }
    BreakTie(neuroticism_, stability_);
    if (neuroticism_.count > stability_.count) {
      Append(Tr(u"You are neurotical. "));
      Append(DegreeOf(kNeurotic, neuroticism_.excess));
    } else {
      Append(Tr(u"You are emotional stable. "));
      Append(u"\n");
      Append(DegreeOf(kStable, stability_.excess));
    }
  }

  void Temperament() {
    // The poles stay at zero when their section is incomplete and would then read as a stable
    // introvert, so both groups must be finished first.
    if (!Complete(1, 14)) {
      Append(u"\n\n");
      Append(Tr(u"Finish group A & B and learn more."));
      Append(u"\n");
      return;
    }
    struct Kind {
      std::u16string_view sentence;  // the quality words follow it
      const char* qualities;         // the content file of its quality words
    };
    static constexpr Kind kSanguine{TrNoop(u"You have sanguine qualities such as: "), "summary/sanguine.txt"};
    static constexpr Kind kCholeric{TrNoop(u"You have choleric qualities such as: "), "summary/choleric.txt"};
    static constexpr Kind kPhlegmatic{TrNoop(u"You have phlegmatic qualities such as: "), "summary/phlegmatic.txt"};
    static constexpr Kind kMelancholic{TrNoop(u"You have melancholic qualities such as: "), "summary/melancholic.txt"};
    // BreakTie has already run on both pairs, so these comparisons match the verdicts printed in
    // sections A and B.
    const bool extravert = extraversion_.count > introversion_.count;
    const bool neurotic = neuroticism_.count > stability_.count;
    // Two yes-or-no answers choose one of four: a neurotic extravert is choleric, a stable one
    // sanguine, a neurotic introvert melancholic, a stable one phlegmatic.
    const Kind& kind = extravert ? (neurotic ? kCholeric : kSanguine) : (neurotic ? kMelancholic : kPhlegmatic);
    Append(u"\n\n");
    Append(Tr(kind.sentence));
    Append(content::Text(kind.qualities));
  }

  void SectionC() {
    Append(u"\n");
    Append(Tr(u"PSYCHOTICISM/SOCIALIZATION:"));
    Append(u"\n");
    if (!Complete(15, 21)) {
      Append(Tr(u"No Data. (Finish Group C tests)"));
      return;
    }
    // Local, unlike the poles of sections A and B, because no later section needs them.
    Pole psychoticism, socialization;
    for (int k : {15, 18, 20, 21}) {
      if (AtOrAbove(k)) psychoticism.Add(Above(k));
      else socialization.Add(Below(k));
    }
    // Test 16 runs the other way: its high score is the social side.
    if (AtOrAbove(16)) socialization.Add(Above(16));
    else psychoticism.Add(Below(16));
    BreakTie(psychoticism, socialization);
    if (psychoticism.count > socialization.count) {
      Append(Tr(u"You are psychotic. "));
      Append(DegreeOf(kPsychotic, psychoticism.excess));
    } else {
      Append(Tr(u"You are social. "));
      Append(DegreeOf(kSocial, socialization.excess));
    }
  }

  // Unlike the sections above, this judges each test by itself and adds nothing up. The items must
  // not be empty, since the loop takes the front one as its reference.
  void Items(std::u16string_view heading, int first, int last, std::u16string_view noData, std::span<const Item> items) {
    Append(u"\n\n");
    Append(Tr(heading));
    Append(u"\n");
    if (!Complete(first, last)) {
      Append(Tr(noData));
      return;
    }
    Append(Tr(u"You seem to be:"));
    Append(u"\n");
    for (const Item& item : items) {
      const bool high = AtOrAbove(item.slot);
      const float d = high ? Above(item.slot) : Below(item.slot);
      // Separates the items without a blank line before the first. The comparison of addresses
      // works because item refers to the element in the span, not to a copy.
      if (&item != &items.front()) Append(u"\n");
      Append(Tr(high ? item.high : item.low));
      // Built afresh for each item so DegreeOf can serve here too. For test 28 with a norm of 10,
      // a score of 14 gives a distance of 4, which reaches t2 and reads "(Very)".
      const Degree table[] = {{0, high ? item.highFirst : item.lowFirst},
                              {item.t1, TrNoop(u"(Quite)")},
                              {item.t2, TrNoop(u"(Very)")},
                              {item.t3, TrNoop(u"(Too much)")},
                              {item.t4, TrNoop(u"(Extremely)")}};
      Append(DegreeOf(table, d));
    }
  }

  // References, not copies: both arrays must outlive the Composer.
  const Scores& s_;
  const Scores& n_;
  Pole extraversion_, introversion_, neuroticism_, stability_;
};

}  // namespace

// A fresh Composer for each call starts the poles at zero.
std::u16string_view ComposeSummary(const Scores& scores, const Scores& norms) {
  return Composer(scores, norms).Compose();
}

std::u16string_view ComposeCurrentSummary() {
  // The table is copied with its entry 0, so indexes remain test numbers. Without a table the
  // earlier working scores are summarised again.
  if (const float* table = core::CurrentScoreTable())
    std::copy(table, table + core::kTestCount + 1, workingScores.begin());
  // Starts without values and is filled only by the copy below, so normTable must have exactly as
  // many entries as Scores.
  Scores norms;
  std::copy(core::normTable.begin(), core::normTable.end(), norms.begin());
  return ComposeSummary(workingScores, norms);
}

// Composes anew on each paint, so changed scores show at the next one.
void PaintSummaryPage(platform::HDC dc) {
  core::textBox.TextBoxSource.clear();
  draw::SetTextBoxText(ComposeCurrentSummary());
  draw::DrawTextPage(dc, Tr(u"PROFILE SUMMARY:"));
}

// The reset clears the working scores, which would otherwise carry over into a summary composed
// when there is no score table.
const draw::Unit kSummaryPage{
    .paint = PaintSummaryPage,
    .penDown = [](int x, int y) { draw::TextPagePenDown(x, y, core::ClosePage); },
    .key = draw::PageKey,
    .targets = draw::AddTextPageTargets,
    .name = [] { return std::u16string(Tr(u"Summary")); },
    .reset = [] { workingScores = Scores{}; },
};

}  // namespace conclusions
