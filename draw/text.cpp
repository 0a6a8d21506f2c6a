#include "draw/palette.h"
#include "draw/text.h"
#include "draw/targets.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "draw/bitmaps.h"
#include "draw/widgets.h"
#include "core/machine.h"
#include "content/language.h"

namespace draw {

using namespace platform;

using core::textBox;
using content::Tr;

namespace {

constexpr COLORREF kTrackGrey = RGB(189, 190, 189);
constexpr COLORREF kSeparatorGrey = RGB(156, 154, 156);

struct Word {
  std::u16string_view text;
  bool lineBreak;
};

// Words in order: a space ends a word, a line feed ends one and adds a
// line-break word; the last word is added even when empty.
void SplitWords(std::u16string_view source, std::vector<Word>& words) {
  words.clear();
  std::size_t start = 0;
  for (std::size_t i = 0; i < source.size(); ++i) {
    if (source[i] != u' ' && source[i] != u'\n') continue;
    words.push_back({source.substr(start, i - start), false});
    if (source[i] == u'\n') words.push_back({{}, true});
    start = i + 1;
  }
  words.push_back({source.substr(start), false});
}

int MeasureWidth(HDC dc, std::u16string_view text) {
  SIZE size;
  GetTextExtentExPointW(dc, text.data(), static_cast<int>(text.size()), -1, nullptr, nullptr, &size);
  return size.cx;
}

// Greedy wrapping: every word but the last is followed by a space; a word
// that does not fit starts a new line (even after an empty one). The width
// of the growing line is kept as it grows, not measured again per word.
void WrapWords(HDC dc, const std::vector<Word>& words, int wrapWidth, std::vector<std::u16string>& lines) {
  lines.clear();
  const int space = MeasureWidth(dc, u" ");
  std::u16string line;
  int lineWidth = 0;
  for (std::size_t i = 0; i + 1 < words.size(); ++i) {
    const Word& w = words[i];
    if (w.lineBreak) {
      lines.push_back(std::move(line));
      line.clear();
      lineWidth = 0;
      continue;
    }
    const int wordWidth = MeasureWidth(dc, w.text);
    if (lineWidth + wordWidth > wrapWidth) {
      lines.push_back(std::move(line));
      line.assign(w.text);
      lineWidth = 0;
    } else {
      line.append(w.text);
    }
    line += u' ';
    lineWidth += wordWidth + space;
  }
  const std::u16string_view last = words.back().text;
  if (lineWidth + MeasureWidth(dc, last) <= wrapWidth) {
    line.append(last);
    lines.push_back(std::move(line));
  } else {
    lines.push_back(std::move(line));
    lines.emplace_back(last);
  }
}

using WrappedText = std::shared_ptr<const std::vector<std::u16string>>;

// The wrapped lines of the last few texts, by text, width and font: a page
// repaints (a scroll, a tap beside it) far more often than its text changes.
const WrappedText& WrappedLines(HDC dc, const std::u16string& source, int wrapWidth) {
  struct Wrapped {
    std::u16string source;
    int wrapWidth;
    bool doubled;
    WrappedText lines;
  };
  static std::vector<Wrapped> cache;
  constexpr std::size_t kKept = 4;
  const bool doubled = core::Doubled();
  for (std::size_t i = 0; i < cache.size(); ++i) {
    if (cache[i].wrapWidth != wrapWidth || cache[i].doubled != doubled || cache[i].source != source) continue;
    std::rotate(cache.begin(), cache.begin() + static_cast<std::ptrdiff_t>(i), cache.begin() + static_cast<std::ptrdiff_t>(i) + 1);
    return cache.front().lines;
  }
  static std::vector<Word> words;
  SplitWords(source, words);
  auto lines = std::make_shared<std::vector<std::u16string>>();
  WrapWords(dc, words, wrapWidth, *lines);
  if (cache.size() == kKept) cache.pop_back();
  cache.insert(cache.begin(), Wrapped{source, wrapWidth, doubled, std::move(lines)});
  return cache.front().lines;
}

// The scroll bar's thumb with line S of E + 1 positions first (logical
// units): a white edge at each end, black between them, the track's grey
// above and below.
struct Thumb {
  RECT topEdge, bottomEdge;
};

Thumb ThumbAt(int S, int E, int top, int H, int X) {
  const int step = (H - 27) / (E + 1);
  const int upper = top + 11 + step * S;
  const int lower = top + H - 11 - step * (E - S);
  return {RECT{X + 7, upper, X + 13, upper + 2}, RECT{X + 7, lower, X + 13, lower + 2}};
}

void DrawScrollBar(HDC dc, int visibleLines, int lineCount, int top, int H, int X, Placement placement) {
  // The large arrows sit a little further in, to centre them on the track.
  if (core::Doubled()) {
    DrawPairTransparent(dc, bitmaps::kScrollUp, {X + 5, top + 1}, kPinkKey, placement);
    DrawPairTransparent(dc, bitmaps::kScrollDown, {X + 5, top + H - 4}, kPinkKey, placement);
  } else {
    DrawPairTransparent(dc, bitmaps::kScrollUp, {X + 3, top}, kPinkKey, placement);
    DrawPairTransparent(dc, bitmaps::kScrollDown, {X + 3, top + H - 5}, kPinkKey, placement);
  }
  FillLogicalRect(dc, kTrackGrey, {X + 7, top + 9, X + 13, top + H - 7}, placement);
  if (lineCount <= visibleLines) {
    textBox.Scrollable = false;
    textBox.ScrollMax = 0;
    // A text that fits shows from its first line, whatever an earlier,
    // longer text was scrolled to.
    textBox.ScrollLine = 0;
    FillLogicalRect(dc, kWhite, {X + 7, top + 11, X + 13, top + 13}, placement);
    FillLogicalRect(dc, kWhite, {X + 7, top + H - 11, X + 13, top + H - 9}, placement);
    FillLogicalRect(dc, kBlack, {X + 7, top + 13, X + 13, top + H - 11}, placement);
    return;
  }
  textBox.Scrollable = true;
  const int E = lineCount - visibleLines;
  textBox.ScrollMax = E;
  if (!textBox.ScrollReady) {
    textBox.ScrollLine = 0;
    textBox.ScrollReady = true;
  }
  if (textBox.ScrollLine > E) textBox.ScrollLine = E;
  const Thumb thumb = ThumbAt(textBox.ScrollLine, E, top, H, X);
  FillLogicalRect(dc, kWhite, thumb.topEdge,
                  placement);
  FillLogicalRect(dc, kWhite, thumb.bottomEdge, placement);
  FillLogicalRect(dc, kBlack, {thumb.topEdge.left, thumb.topEdge.bottom, thumb.topEdge.right, thumb.bottomEdge.top},
                  placement);
}

// A line of the text box as wrapped: it fits its band (it was wrapped to a
// narrower width, and a lone word too long for any line stays alone either
// way), so it is drawn as it stands instead of being laid out word by word
// again; on a band known to be white, without a look at what is under it.
void DrawWrappedLine(HDC dc, std::u16string_view line, RECT band, bool onWhite) {
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, kBlack);
  SetBkColor(dc, kWhite);
  DrawTextW(dc, line.data(), static_cast<int>(line.size()), &band, DT_LEFT | (onWhite ? DT_ONBKCOLOR : 0));
}

// The text box as its last paint left it: where it lies, the lines it
// shows and whether they lie on white that the caller painted. A scroll
// repaints from it what the move uncovered, without the painter of the
// page or screen around it (which would compose its text again).
struct ShownBox {
  WrappedText lines;
  int visibleLines = 0;
  int left = 0, top = 0, width = 0;
  Placement placement = Placement::Page;
  bool onWhite = false;
};
ShownBox shown;

// The scroll bar and the lines the paint can reach, in the box's font.
void DrawBoxContents(HDC dc, const ShownBox& box) {
  const int H = box.visibleLines * 20;
  const int X = box.left + box.width - 14;
  const std::vector<std::u16string>& lines = *box.lines;
  const int N = static_cast<int>(lines.size());
  HGDIOBJ oldFont = SelectObject(dc, MakeFont({15, 700}));
  DrawScrollBar(dc, box.visibleLines, N, box.top, H, X, box.placement);
  const int S = textBox.ScrollLine;
  for (int i = 1; i <= box.visibleLines; ++i) {
    // Only the lines the paint can reach are drawn (a scroll repaints one).
    // The glyphs of the box's font reach neither the separator near the
    // band's bottom nor beyond the band; the separator is drawn after the
    // text, so that the text lies on the white alone.
    const RECT band = core::ToDevice(RECT{box.left, box.top + 20 * (i - 1), X, box.top + 20 * i}, box.placement);
    if (!RectVisible(dc, &band)) continue;
    const int index = i + S - 1;
    const std::u16string_view line = index < N ? std::u16string_view(lines[index]) : std::u16string_view();
    DrawWrappedLine(dc, line, band, box.onWhite);
    DrawLine(dc, kSeparatorGrey, {box.left, box.top + 20 * i - 2}, {X, box.top + 20 * i - 2}, box.placement);
  }
  SelectObject(dc, oldFont);
}

// The box's lines are drawn on what lies under them, or, onWhite, on the
// white that the caller has just painted under them all.
void WrappedBox(HDC dc, int visibleLines, int left, int top, int width, Placement placement, bool onWhite) {
  const int H = visibleLines * 20;
  const int X = left + width - 14;
  textBox.Left = left;
  textBox.Top = top;
  textBox.Width = width;
  textBox.Height = H;
  textBox.UpArrow = POINT{X + 3, top};
  textBox.DownArrow = POINT{X + 3, top + H - 5};
  textBox.OnPage = placement == Placement::Page;

  // The text handed over is taken, and the string it came in keeps its
  // storage for the next paint's.
  static std::u16string source;
  source.swap(textBox.TextBoxSource);
  textBox.TextBoxSource.clear();

  HGDIOBJ oldFont = SelectObject(dc, MakeFont({15, 700}));
  shown = {WrappedLines(dc, source, (width - 20) * core::Scale()), visibleLines, left, top, width, placement, onWhite};
  SelectObject(dc, oldFont);
  textBox.LineCount = static_cast<int>(shown.lines->size());
  DrawBoxContents(dc, shown);
}

// What the scroll left to paint (the uncovered line and the thumb's ends),
// from the kept lines: the white under the lines, then the box as its
// paint draws it.
void RepaintScrolled(HDC dc) {
  const ShownBox& b = shown;
  FillLogicalRect(dc, kWhite, {b.left, b.top, b.left + b.width - 14, b.top + b.visibleLines * 20}, b.placement);
  DrawBoxContents(dc, b);
}

// Scrolls by lines from the line shown first before: the lines that stay
// visible are moved by a line's height and only the uncovered line and the
// rows of the scroll bar where the thumb's ends were and are now are
// repainted (the thumb is black between its ends, the track grey around).
void ScrollChanged(int lines) {
  HWND window = core::app.MainWindow;
  // What waits to be painted is painted first, so that the box shows what
  // its last paint drew when it moves.
  UpdateWindow(window);
  core::machine.RepaintUnderneath = 0;
  const Placement placement = textBox.OnPage ? Placement::Page : Placement::Screen;
  const int X = textBox.Left + textBox.Width - 14;
  const RECT text = core::ToDevice(RECT{textBox.Left, textBox.Top, X, textBox.Top + textBox.Height}, placement);
  const int step = 20 * core::Scale() * lines;
  const bool moved = ScrollWindowEx(window, 0, -step, &text, SW_INVALIDATE) != FALSE;
  const int E = textBox.ScrollMax;
  const Thumb before = ThumbAt(textBox.ScrollLine - lines, E, textBox.Top, textBox.Height, X);
  const Thumb after = ThumbAt(textBox.ScrollLine, E, textBox.Top, textBox.Height, X);
  for (const RECT& ends : {UnionRect(before.topEdge, after.topEdge), UnionRect(before.bottomEdge, after.bottomEdge)}) {
    const RECT device = core::ToDevice(ends, placement);
    InvalidateRect(window, &device, FALSE);
  }
  // A box that could not move (a window not shown), or that does not know
  // what lies under its lines, is left to its painter.
  if (!moved || !shown.lines || !shown.onWhite) {
    UpdateWindow(window);
    return;
  }
  PAINTSTRUCT paint;
  if (HDC dc = BeginPaint(window, &paint)) {
    RepaintScrolled(dc);
    EndPaint(window, &paint);
  }
}

void ScrollUp() {
  if (textBox.ScrollLine <= 0) return;
  --textBox.ScrollLine;
  ScrollChanged(-1);
}

void ScrollDown() {
  if (textBox.ScrollLine >= textBox.ScrollMax) return;
  ++textBox.ScrollLine;
  ScrollChanged(1);
}

}  // namespace

HFONT MakeFont(Font wanted) {
  // A paint asks for the same few fonts again and again: each is made once
  // and kept for the life of the program (the table is never destroyed, so
  // that the fonts stay reachable to the end).
  struct Made {
    int pixelHeight, weight;
    HFONT font;
  };
  static std::vector<Made>& made = *new std::vector<Made>;
  const int pixelHeight = core::Doubled() ? 2 * wanted.height - 1 : wanted.height;
  for (const Made& m : made)
    if (m.pixelHeight == pixelHeight && m.weight == wanted.weight) return m.font;
  LOGFONTW font;
  font.lfHeight = pixelHeight;
  font.lfWeight = wanted.weight;
  std::u16string_view(u"Tahoma").copy(font.lfFaceName, 6);
  made.push_back({pixelHeight, wanted.weight, CreateFontIndirectW(&font)});
  return made.back().font;
}

namespace {

// DrawTextBox once the paint is known to reach the text's rectangle r
// (device pixels).
void DrawReachedTextBox(HDC dc, std::u16string_view text, COLORREF textColour, COLORREF background, RECT r,
                        bool transparent, int alignment) {
  // An opaque text's background is filled here, over its whole rectangle:
  // the text itself is then drawn transparently, on what is known to be its
  // background, instead of filling each line's extent a second time.
  if (!transparent) FillDeviceRects(dc, background, {&r, 1});
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, textColour);
  SetBkColor(dc, background);
  const UINT align = alignment == kAlignCentre ? DT_CENTER : alignment == kAlignRight ? DT_RIGHT : DT_LEFT;
  const UINT filled = transparent ? 0 : DT_ONBKCOLOR;
  DrawTextW(dc, text.data(), static_cast<int>(text.size()), &r, align | DT_WORDBREAK | filled);
}

}  // namespace

void DrawTextBox(HDC dc, std::u16string_view text, COLORREF textColour, COLORREF background, const Rect& box,
                 bool transparent, int alignment, Placement placement) {
  const RECT r = core::ToDevice(box, placement);
  // The text and its background are clipped to its rectangle: outside what
  // the paint can reach there is nothing to fill or lay out.
  if (!RectVisible(dc, &r)) return;
  DrawReachedTextBox(dc, text, textColour, background, r, transparent, alignment);
}

void DrawFontText(HDC dc, std::u16string_view text, Font font, COLORREF textColour, COLORREF background,
                  const RECT& box, bool transparent, int alignment, Placement placement) {
  const RECT device = core::ToDevice(box, placement);
  if (!RectVisible(dc, &device)) return;
  HGDIOBJ old = SelectObject(dc, MakeFont(font));
  DrawReachedTextBox(dc, text, textColour, background, device, transparent, alignment);
  SelectObject(dc, old);
}

int TextWidth(HDC dc, std::u16string_view text, Font font) {
  HGDIOBJ old = SelectObject(dc, MakeFont(font));
  const int pixels = MeasureWidth(dc, text);
  SelectObject(dc, old);
  const int s = core::Scale();
  return (pixels + s - 1) / s;
}

void SetTextBoxText(std::u16string_view text) {
  // Every space-separated piece followed by a space: the text as it is,
  // with one space added at its end.
  textBox.TextBoxSource.append(text);
  textBox.TextBoxSource += u' ';
}

void TextPage(HDC dc, int visibleLines, Point topLeft, int width) {
  WrappedBox(dc, visibleLines, topLeft.x, topLeft.y, width, Placement::Page, false);
}

void GameTextBox(HDC dc, int visibleLines, Point topLeft, int width, bool onWhite) {
  WrappedBox(dc, visibleLines, topLeft.x, topLeft.y, width, Placement::Screen, onWhite);
}

void DrawTextPage(HDC dc, std::u16string_view title) {
  // The frame is white inside, all under the text box.
  DrawPageFrame(dc, title);
  WrappedBox(dc, kPageText.lines, kPageText.at.x, kPageText.at.y, kPageText.width, Placement::Page, true);
}

RECT TextBoxExtent(int visibleLines, Point topLeft, int width) {
  // The down arrow's picture reaches 3 units below the last line, the
  // scroll bar's pictures 5 units right of the box's width at most.
  return RECT{topLeft.x, topLeft.y, topLeft.x + width + 5, topLeft.y + visibleLines * 20 + 3};
}

namespace {
// Where the arrows answer: generously around their pictures.
RECT ScrollUpArea() {
  const POINT U = textBox.UpArrow;
  return RECT{U.x - 13, U.y - 12, U.x + 27, U.y + 27};
}
RECT ScrollDownArea() {
  const POINT D = textBox.DownArrow;
  return RECT{D.x - 13, D.y - 20, D.x + 27, D.y + 19};
}
bool InArea(int x, int y, const RECT& r) { return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom; }
}  // namespace

void ForgetShownTextBox() { shown = {}; }

void ScrollTap(int x, int y) {
  if (!textBox.Scrollable) return;
  if (InArea(x, y, ScrollUpArea())) {
    ScrollUp();
    return;
  }
  if (InArea(x, y, ScrollDownArea())) ScrollDown();
}

void AddScrollTargets(Targets& into, Placement placement) {
  if (!textBox.Scrollable) return;
  // The down area reaches into the up one's: the down target keeps to the
  // part a tap reaches.
  RECT down = ScrollDownArea();
  const RECT up = ScrollUpArea();
  if (down.top <= up.bottom) down.top = up.bottom + 1;
  if (down.top > down.bottom) return;
  // Translators: names of the scroll areas, read out by the browser mirror.
  AddTarget(into, Tr(u"Scroll up"), up, false, placement);
  AddTarget(into, Tr(u"Scroll down"), down, false, placement);
}

void ScrollKey(WPARAM virtualKey) {
  if (!textBox.Scrollable) return;
  if (virtualKey == VK_UP) ScrollUp();
  else if (virtualKey == VK_DOWN) ScrollDown();
}

bool InPageCloseBox(POINT p) { return Inside(p.x, p.y, kPageCloseBox); }

void TextPagePenDown(int x, int y, void (*close)()) {
  if (InPageCloseBox(POINT{x, y})) close();
  ScrollTap(x, y);
}

void PageKey(WPARAM virtualKey) {
  if (virtualKey == VK_UP || virtualKey == VK_DOWN) ScrollKey(virtualKey);
}

void AddTextPageTargets(Targets& into) {
  // Translators: the name of a close box, read out by the browser mirror.
  AddTarget(into, Tr(u"Close"), kPageCloseBox, true, Placement::Page);
  AddScrollTargets(into, Placement::Page);
}

}  // namespace draw
