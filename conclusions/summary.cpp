// The profile summary: introversion/extraversion, neuroticism/stability,
// the temperament, psychoticism/socialization, sexuality and social and
// political attitudes, from the scores against their norms.
#include <span>

#include "conclusions/conclusions.h"
#include "content/content.h"
#include "draw/text.h"
#include "draw/widgets.h"
#include "core/catalogue.h"
#include "core/machine.h"
#include "core/records.h"

namespace conclusions {

Scores workingScores{};

namespace {

struct Degree {
  float from;  // the word applies from this value up to the next row's
  const char16_t* word;
};

constexpr Degree kADegree[] = {{0, u"(Normal)"}, {15, u"(Much)"}, {25, u"(Very much)"}, {40, u"(Extremely)"}};
constexpr Degree kANeurotic[] = {{0, u"(A bit neuroticall)."},
                                 {10, u"(Little neuroticall)."},
                                 {20, u"(Much neuroticall)."},
                                 {30, u"(Really much neuroticall)."},
                                 {40, u"(Extremely neuroticall)."}};
constexpr Degree kAProblem[] = {{0, u"(A bit problematic)."},
                                {10, u"(Little problematic)."},
                                {20, u"(Much problematic)."},
                                {30, u"(Really much problematic)."},
                                {40, u"(Extremely problematic)."}};
constexpr Degree kNeurotic[] = {{0, u"(A bit)"},      {20, u"(Little)"},    {30, u"(Much)"},
                                {40, u"(Very much)"}, {60, u"(Too much)"}, {80, u"(Extremely)"}};
constexpr Degree kStable[] = {{0, u"\n(A bit stable)"},      {15, u"\n(Enough stable)"},
                              {30, u"\n(Much stable)"},      {40, u"\n(Very much stable)"},
                              {50, u"\n(Too much stable)"}, {60, u"\n(Extremely stable)"}};
constexpr Degree kPsychotic[] = {{0, u"(A bit)"},      {15, u"(Little)"},    {30, u"(Much)"},
                                 {40, u"(Very much)"}, {50, u"(Too much)"}, {60, u"(Extremely)"}};
constexpr Degree kSocial[] = {{0, u"(A bit)"},      {10, u"(Little)"},    {20, u"(Much)"},
                              {30, u"(Very much)"}, {40, u"(Too much)"}, {50, u"(Extremely)"}};

std::u16string_view DegreeOf(std::span<const Degree> table, float v) {
  std::u16string_view word = table.front().word;
  for (const Degree& d : table)
    if (v >= d.from) word = d.word;
  return word;
}

// One test of the lists of sections D and E.
struct Item {
  int slot;
  const char16_t* high;
  const char16_t* low;
  float t1, t2, t3, t4;
  const char16_t* highFirst;
  const char16_t* lowFirst;
};

constexpr Item kSexuality[] = {
    {22, u"1)High sexual libido: ", u"1)Low sexual libido: ", 3, 7, 10, 12, u"(Normally)", u"(Normally)"},
    {23, u"\n2)Sexually satisfied: ", u"\n2)Sexually dissatisfied: ", 3, 7, 10, 12, u"(Normally)", u"(Normally)"},
    {24, u"\n3)Sexua. permissive: ", u"\n3)Sexua. restrictive: ", 3, 7, 10, 12, u"(Normally)", u"(Normally)"},
    {25, u"\n4)Sexua. masculine: ", u"\n4)Sexua. feminine: ", 3, 5, 8, 10, u"(Normally)", u"(Normally)"},
};

constexpr Item kAttitudes[] = {
    {26, u"1)Social permissive: ", u"1)Social restrictive: ", 3, 7, 10, 12, u"(Normally)", u"(Normally)"},
    {27, u"\n2)A racist: ", u"\n2)Not a racist: ", 3, 6, 9, 11, u"(A bit)", u"(Normal)"},
    {28, u"\n3)A believer: ", u"\n3)A non-believer: ", 2, 4, 6, 7, u"(Normally)", u"(Normally)"},
    {29, u"\n4)A socialist: ", u"\n4)A capitalist: ", 3, 7, 10, 12, u"(Normally)", u"(Normally)"},
    {30, u"\n5)Libertarian: ", u"\n5)Regimental: ", 3, 7, 10, 12, u"(Normally)", u"(Normally)"},
    {31, u"\n6)Reactionary: ", u"\n6)Progressive: ", 3, 5, 8, 10, u"(Normally)", u"(Normally)"},
    {32, u"\n7)A pacifist: ", u"\n7)A militarist: ", 3, 7, 10, 12, u"(Normally)", u"(Normally)"},
};

class Composer {
 public:
  Composer(const Scores& scores, const Scores& norms) : s_(scores), n_(norms) {}

  std::u16string_view Compose() {
    core::pageText.Clear();
    Append(u"\n");
    bool none = true;
    for (int k = 1; k <= core::kTestCount; ++k) none = none && s_[k] == 0.0f;
    if (none) Append(content::Text("summary/opening.txt"));
    SectionA();
    SectionB();
    Temperament();
    SectionC();
    Items(u"\n\nSEXUALITY:\n", 22, 25, u"No Data. (Finish Group D tests)", kSexuality);
    Items(u"\n\nSOCIAL & POLITICAL ATTITUDES:\n", 26, 32, u"No Data. (Finish Group E tests)", kAttitudes);
    return core::pageText.View();
  }

 private:
  void Append(std::u16string_view text) { core::pageText.Append(text); }
  bool AtOrAbove(int k) const { return s_[k] >= n_[k]; }
  float Above(int k) const { return s_[k] - n_[k]; }
  float Below(int k) const { return n_[k] - s_[k]; }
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
    Append(u"INTROVERSION/EXTRAVERSION:\n");
    if (!Complete(1, 7)) {
      Append(u"No Data. (Finish Group A tests)");
      return;
    }
    for (int k : {1, 2, 3, 5})
      if (AtOrAbove(k)) extraversion_.Add(Above(k));
    for (int k : {7, 6})
      if (AtOrAbove(k)) introversion_.Add(Above(k));
    for (int k : {4, 3})
      if (!AtOrAbove(k)) introversion_.Add(Below(k));
    BreakTie(extraversion_, introversion_);

    if (extraversion_.count > introversion_.count) {
      Pole neurotic;
      if (AtOrAbove(4)) neurotic.Add(Above(4));
      if (!AtOrAbove(6)) neurotic.Add(Below(6));
      if (!AtOrAbove(7)) neurotic.Add(Below(7));
      if (s_[3] >= n_[3] + 5.0f) {
        neurotic.count += 3;
        neurotic.excess += s_[3] - n_[3];
      }
      Append(u"You are extravert. ");
      Append(DegreeOf(kADegree, extraversion_.excess));
      if (neurotic.count >= 3) {
        Append(u"\nYour extravertion is neuroticall.\n");
        Append(DegreeOf(kANeurotic, neurotic.excess));
      } else if (neurotic.count == 2) {
        Append(u"\r\nYour extravertion is almost neuroticall.");
      } else {
        Append(u"\r\nYour extravertion is not neuroticall.");
      }
    } else {
      Pole problem;
      for (int k : {1, 2, 5})
        if (!AtOrAbove(k)) problem.Add(Below(k));
      if (s_[4] < n_[4] - 4.0f && s_[3] < n_[3] - 4.0f) {
        problem.count += 3;
        problem.excess += Below(4) + Below(3);
      }
      Append(u"You are introvert. ");
      Append(DegreeOf(kADegree, introversion_.excess));
      if (problem.count >= 3) {
        Append(u"\nYour introvertion is problematic.\n");
        Append(DegreeOf(kAProblem, problem.excess));
      } else if (problem.count == 2) {
        Append(u"\nYour introvertion is almost problematic.");
      } else {
        Append(u"\nYour introvertion is not problematic.");
      }
    }
  }

  void SectionB() {
    Append(u"\n\nNEUROTICISM/STABILITY:\n");
    if (!Complete(8, 14)) {
      Append(u"No Data. (Finish Group B tests)");
      return;
    }
    // Tests whose high score is the neurotic side, and those whose high
    // score is the stable side.
    for (int k : {10, 11, 13, 14}) {
      if (AtOrAbove(k)) neuroticism_.Add(Above(k));
      else stability_.Add(Below(k));
    }
    for (int k : {8, 9, 12}) {
      if (AtOrAbove(k)) stability_.Add(Above(k));
      else neuroticism_.Add(Below(k));
    }
    BreakTie(neuroticism_, stability_);
    if (neuroticism_.count > stability_.count) {
      Append(u"You are neurotical. ");
      Append(DegreeOf(kNeurotic, neuroticism_.excess));
    } else {
      Append(u"You are emotional stable. ");
      Append(DegreeOf(kStable, stability_.excess));
    }
  }

  void Temperament() {
    if (!Complete(1, 14)) {
      Append(u"\n\nFinish group A & B and learn more.\n");
      return;
    }
    struct Kind {
      const char16_t* name;
      const char* qualities;  // the content file of its quality words
    };
    static constexpr Kind kSanguine{u"sanguine", "summary/sanguine.txt"};
    static constexpr Kind kCholeric{u"choleric", "summary/choleric.txt"};
    static constexpr Kind kPhlegmatic{u"phlegmatic", "summary/phlegmatic.txt"};
    static constexpr Kind kMelancholic{u"melancholic", "summary/melancholic.txt"};
    const bool extravert = extraversion_.count > introversion_.count;
    const bool neurotic = neuroticism_.count > stability_.count;
    const Kind& kind = extravert ? (neurotic ? kCholeric : kSanguine) : (neurotic ? kMelancholic : kPhlegmatic);
    Append(u"\n\nYou have ");
    Append(kind.name);
    Append(u" qualities such as: ");
    Append(content::Text(kind.qualities));
  }

  void SectionC() {
    Append(u"\nPSYCHOTICISM/SOCIALIZATION:\n");
    if (!Complete(15, 21)) {
      Append(u"No Data. (Finish Group C tests)");
      return;
    }
    Pole psychoticism, socialization;
    for (int k : {15, 18, 20, 21}) {
      if (AtOrAbove(k)) psychoticism.Add(Above(k));
      else socialization.Add(Below(k));
    }
    if (AtOrAbove(16)) socialization.Add(Above(16));
    else psychoticism.Add(Below(16));
    BreakTie(psychoticism, socialization);
    if (psychoticism.count > socialization.count) {
      Append(u"You are psychotic. ");
      Append(DegreeOf(kPsychotic, psychoticism.excess));
    } else {
      Append(u"You are social. ");
      Append(DegreeOf(kSocial, socialization.excess));
    }
  }

  void Items(std::u16string_view heading, int first, int last, std::u16string_view noData, std::span<const Item> items) {
    Append(heading);
    if (!Complete(first, last)) {
      Append(noData);
      return;
    }
    Append(u"You seem to be:\n");
    for (const Item& item : items) {
      const bool high = AtOrAbove(item.slot);
      const float d = high ? Above(item.slot) : Below(item.slot);
      Append(high ? item.high : item.low);
      const Degree table[] = {{0, high ? item.highFirst : item.lowFirst},
                              {item.t1, u"(Quite)"},
                              {item.t2, u"(Very)"},
                              {item.t3, u"(Too much)"},
                              {item.t4, u"(Extremely)"}};
      Append(DegreeOf(table, d));
    }
  }

  const Scores& s_;
  const Scores& n_;
  Pole extraversion_, introversion_, neuroticism_, stability_;
};

}  // namespace

std::u16string_view ComposeSummary(const Scores& scores, const Scores& norms) {
  return Composer(scores, norms).Compose();
}

std::u16string_view ComposeCurrentSummary() {
  if (const float* table = core::CurrentScoreTable())
    std::copy(table, table + core::kTestCount + 1, workingScores.begin());
  Scores norms;
  std::copy(core::normTable.begin(), core::normTable.end(), norms.begin());
  return ComposeSummary(workingScores, norms);
}

void PaintSummaryPage(platform::HDC dc) {
  core::textBox.TextBoxSource.clear();
  draw::SetTextBoxText(ComposeCurrentSummary());
  draw::DrawTextPage(dc, u"PROFILE SUMMARY:");
}

const draw::Unit kSummaryPage{
    .paint = PaintSummaryPage,
    .penDown = [](int x, int y) { draw::TextPagePenDown(x, y, core::ClosePage); },
    .key = draw::PageKey,
    .targets = draw::AddTextPageTargets,
    .name = [] { return std::u16string(u"Summary"); },
    .reset = [] { workingScores = Scores{}; },
};

}  // namespace conclusions
