#include "content/content.h"
#include "draw/text.h"
#include "draw/widgets.h"
#include "pages/pages.h"

#include "core/machine.h"

namespace pages {

using namespace platform;

namespace {

std::u16string_view WithoutFinalLineFeed(std::u16string_view text) {
  while (!text.empty() && text.back() == u'\n') text.remove_suffix(1);
  return text;
}

}  // namespace

void ComposeHelpText() {
  core::pageText.Clear();
  core::pageText.Append(WithoutFinalLineFeed(content::Text("help/intro.txt")));
  core::pageText.Append(u"\n\nTo operate the application just click the option that you want to operate.");
  core::pageText.Append(
      u"\n\nIt program is a pack of:\n* 1000 personality tests\n* personality statistics\n* games / fun\n"
      u"* birthday analysis");
}

void PaintHelp(HDC dc) {
  core::textBox.TextBoxSource.clear();
  ComposeHelpText();
  draw::SetTextBoxText(core::pageText.View());
  draw::DrawTextPage(dc, u"Help:");
}

const draw::Unit kHelpPage{
    .paint = PaintHelp,
    .penDown = [](int x, int y) { draw::TextPagePenDown(x, y, core::ClosePage); },
    .key = draw::PageKey,
    .targets = draw::AddTextPageTargets,
    .name = [] { return std::u16string(u"Help"); },
};

}  // namespace pages
