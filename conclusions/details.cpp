// The conclusion details of a test: three paragraphs of commentary and the
// closing paragraph every test shares.
#include <cstdio>

#include "conclusions/conclusions.h"
#include "content/content.h"
#include "content/language.h"
#include "draw/text.h"
#include "draw/widgets.h"
#include "core/catalogue.h"
#include "core/machine.h"

namespace conclusions {

namespace {

// The test number is padded to two digits: test 7, paragraph 2 reads conclusions/07-2.txt. The
// view returned points into the language's text table, not into name, so it outlives this call.
std::u16string_view Paragraph(int test, int paragraph) {
  char name[40];
  std::snprintf(name, sizeof name, "conclusions/%02d-%d.txt", test, paragraph);
  return content::Text(name);
}

}  // namespace

std::u16string_view ComposeDetails(int group, int test) {
  core::pageText.Clear();
  // The buffer is cleared before this check, so a refused test leaves no earlier text behind in
  // it.
  if (group < 1 || group > core::kGroupCount || core::GroupOf(test) != group) return {};
  for (int paragraph = 1; paragraph <= 3; ++paragraph) core::pageText.Append(Paragraph(test, paragraph));
  core::pageText.Append(content::Text("conclusions/closing.txt"));
  return core::pageText.View();
}

void PaintDetailsPage(platform::HDC dc) {
  // Cleared before the group is checked, so a SubState that is no group paints an empty page
  // instead of the text set before.
  core::textBox.TextBoxSource.clear();
  const int group = core::machine.SubState;
  if (group >= 1 && group <= core::kGroupCount)
    draw::SetTextBoxText(ComposeDetails(group, core::stores.CurrentTest));
  draw::DrawTextPage(dc, content::Tr(u"Conclusion Details:"));
}

const draw::Unit kDetailsPage{
    .paint = PaintDetailsPage,
    .penDown = [](int x, int y) { draw::TextPagePenDown(x, y, core::ClosePage); },
    .key = draw::PageKey,
    .targets = draw::AddTextPageTargets,
    .name = [] { return std::u16string(content::Tr(u"Details")); },
};

}  // namespace conclusions
