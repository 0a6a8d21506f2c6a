#include "content/content.h"
#include "content/language.h"
#include "draw/text.h"
#include "draw/widgets.h"
#include "pages/pages.h"

#include "core/machine.h"

namespace pages {

using namespace platform;
using content::Tr;

namespace {

std::u16string_view WithoutFinalLineFeed(std::u16string_view text) {
  while (!text.empty() && text.back() == u'\n') text.remove_suffix(1);
  return text;
}

}  // namespace

void ComposeHelpText() {
  core::pageText.Clear();
  core::pageText.Append(WithoutFinalLineFeed(content::Text("help/intro.txt")));
  core::pageText.Append(u"\n\n");
  core::pageText.Append(Tr(u"To operate the application just click the option that you want to operate."));
  core::pageText.Append(u"\n\n");
  // Translators: the heading of a list of what the program holds, its items
  // below (each after a "* ").
  core::pageText.Append(Tr(u"It program is a pack of:"));
  for (const std::u16string_view item : {Tr(u"1000 personality tests"), Tr(u"personality statistics"),
                                         Tr(u"games / fun"), Tr(u"birthday analysis")}) {
    core::pageText.Append(u"\n* ");
    core::pageText.Append(item);
  }
}

void PaintHelp(HDC dc) {
  core::textBox.TextBoxSource.clear();
  ComposeHelpText();
  draw::SetTextBoxText(core::pageText.View());
  // Translators: the Help page's title.
  draw::DrawTextPage(dc, Tr(u"Help:"));
}

const draw::Unit kHelpPage{
    .paint = PaintHelp,
    .penDown = [](int x, int y) { draw::TextPagePenDown(x, y, core::ClosePage); },
    .key = draw::PageKey,
    .targets = draw::AddTextPageTargets,
    // Translators: the Help page's name, read out by the browser mirror.
    .name = [] { return std::u16string(Tr(u"Help")); },
};

}  // namespace pages
