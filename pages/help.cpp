#include "content/content.h"
#include "draw/text.h"
#include "draw/widgets.h"
#include "pages/pages.h"

namespace pages {

using namespace platform;

namespace {

std::u16string_view WithoutFinalLineFeed(std::u16string_view text) {
  while (!text.empty() && text.back() == u'\n') text.remove_suffix(1);
  return text;
}

}  // namespace

void ComposeHelpText() {
  draw::PageTextBuffer.Clear();
  draw::PageTextBuffer.Append(WithoutFinalLineFeed(content::Text("help/intro.txt")));
  draw::PageTextBuffer.Append(u"\n\nTo operate the application just click the option that you want to operate.");
  draw::PageTextBuffer.Append(
      u"\n\nIt program is a pack of:\n* 1000 personality tests\n* personality statistics\n* games / fun\n"
      u"* birthday analysis");
}

void PaintHelp(HDC dc) {
  draw::DrawPageFrame(dc, u"Help:");
  draw::textBox.TextBoxSource.clear();
  ComposeHelpText();
  draw::SetTextBoxText(draw::PageTextBuffer.View());
  draw::TextPage(dc, 8, 10, 34, 220);
}

}  // namespace pages
