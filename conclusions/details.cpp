// The conclusion details of a test: three paragraphs of commentary and the
// closing paragraph every test shares.
#include <cstdio>

#include "conclusions/conclusions.h"
#include "content/content.h"
#include "draw/text.h"
#include "draw/widgets.h"
#include "questionnaires/catalogue.h"
#include "shell/screens.h"

namespace conclusions {

namespace {

std::u16string_view Paragraph(int test, int paragraph) {
  char name[40];
  std::snprintf(name, sizeof name, "conclusions/%02d-%d.txt", test, paragraph);
  return content::Text(name);
}

}  // namespace

std::u16string_view ComposeDetails(int group, int test) {
  draw::PageTextBuffer.Clear();
  if (group < 1 || group > questionnaires::kGroupCount || questionnaires::GroupOf(test) != group) return {};
  for (int paragraph = 1; paragraph <= 3; ++paragraph) draw::PageTextBuffer.Append(Paragraph(test, paragraph));
  draw::PageTextBuffer.Append(content::Text("conclusions/closing.txt"));
  return draw::PageTextBuffer.View();
}

void PaintDetailsPage(platform::HDC dc) {
  draw::DrawPageFrame(dc, u"Conclusion Details:");
  draw::textBox.TextBoxSource.clear();
  const int group = shell::machine.SubState;
  if (group >= 1 && group <= questionnaires::kGroupCount)
    draw::SetTextBoxText(ComposeDetails(group, questionnaires::state.CurrentTest));
  draw::TextPage(dc, 8, 10, 34, 220);
}

}  // namespace conclusions
