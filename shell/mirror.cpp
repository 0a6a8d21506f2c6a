#include "shell/mirror.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <utility>

#include "content/language.h"
#include "core/machine.h"
#include "draw/bitmap_ids.h"
#include "platform/json.h"
#include "platform/utf.h"
#include "shell/access.h"
#include "shell/units.h"

namespace shell::mirror {

using namespace platform;
using namespace core;

namespace {

// A text or a worded picture on the screen now, where it shows.
struct Shown {
  std::u16string text;
  RECT rect;
  bool picture = false;
  std::uint64_t covered = 0;  // the cells of its grid painted over since it was drawn
};

struct Mirror {
  bool enabled = false;
  std::vector<Shown> shown;
  bool logDrawn = false;
  std::vector<DrawnText> drawn;   // every text drawn while logged, for TakeDrawnTexts
  // What the last report announced for.
  ScreenId screen = ScreenId::kHome;
  PageId page = PageId::kNone;
  PanelId panel = PanelId::kNone;
  std::u16string question;
  bool reported = false;
};

Mirror state;

// The words the program's pictures show, by either member of their pair;
// pictures whose words are the captions of their targets (menus, keys,
// row buttons) are read as those targets. A picture whose words are
// translated is read in the words its language's version shows (the
// translation in the picture's context); the others as they are.
struct WordedPicture {
  draw::BitmapPair pair;
  std::u16string_view words;
  std::string_view context = {};  // "picture q-chooser-title.svg"
};

constexpr WordedPicture kPictureWords[] = {
    {draw::bitmaps::kHomeLogo, u"Mindmirror: tests · games · fun"},
    {draw::bitmaps::kMakerLogo, u"Brightvale Software"},
    {draw::bitmaps::kChooserTitle, u"PERSONALITY TESTS", "picture q-chooser-title.svg"},
    {draw::bitmaps::kStatsTitle, u"PROFILE STATS", "picture q-stats-title.svg"},
    // Translators: the screen readers' reading of the scale beside a
    // test's result (the picture shows only the numbers).
    {draw::bitmaps::kResultScale, content::TrNoop(u"Score scale: 40, 35, 30, 25, 20, 15, 10, 5, 0")},
    {draw::bitmaps::kNormMarker, u"Normal", "picture q-norm-marker.svg"},
    {draw::bitmaps::kScoreMarker, u"You are here!", "picture q-score-marker.svg"},
    {draw::bitmaps::kUpdatesMenuTitle, u"UPDATES", "picture u-updates-title.svg"},
    {draw::bitmaps::kUpdatesHeading, u"Various Updates:", "picture u-updates-heading.svg"},
    {draw::bitmaps::kBirthdayTitle, u"BIRTHDAY ANALYSIS", "picture u-birthday-title.svg"},
    {draw::bitmaps::kPastLifeTitle, u"PAST LIFE ANALYSIS", "picture u-pastlife-title.svg"},
    {draw::bitmaps::kBirthdayBanner, u"Input your birth date:", "picture u-birthday-banner.svg"},
    {draw::bitmaps::kGamesMenuTitle, u"FUN / GAMES", "picture g-fun-title.svg"},
    {draw::bitmaps::kGraphicalHeading, u"Graphical Tests:", "picture g-heading-graphical.svg"},
    {draw::bitmaps::kTextualHeading, u"Texual Tests:", "picture g-heading-textual.svg"},
    {draw::bitmaps::kStoriesHeading, u"Interactive Stories:", "picture g-heading-stories.svg"},
};

long Area(const RECT& r) { return IsRectEmpty(r) ? 0 : long{r.right - r.left} * (r.bottom - r.top); }

// Right and bottom are exclusive, so rectangles that merely touch do not overlap: 0 to 10 and 10
// to 20 share no pixel.
bool Overlap(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool Contains(const RECT& outer, const RECT& inner) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// A shown thing as a grid of 16 x 4 cells: what was painted over it covers
// the cells whose middles it holds, however often they are painted.
constexpr int kGridColumns = 16, kGridRows = 4;
constexpr std::uint64_t kAllCells = ~std::uint64_t{0};

std::uint64_t CellsUnder(const RECT& thing, const RECT& area) {
  if (!Overlap(thing, area)) return 0;
  std::uint64_t cells = 0;
  const LONG w = thing.right - thing.left, h = thing.bottom - thing.top;
  for (int row = 0; row < kGridRows; ++row) {
    const LONG y = thing.top + (2 * row + 1) * h / (2 * kGridRows);
    if (y < area.top || y >= area.bottom) continue;
    for (int column = 0; column < kGridColumns; ++column) {
      const LONG x = thing.left + (2 * column + 1) * w / (2 * kGridColumns);
      if (x >= area.left && x < area.right) cells |= std::uint64_t{1} << (row * kGridColumns + column);
    }
  }
  return cells;
}

// Once more than half of a shown thing is painted over, it is no longer
// read.
bool Hidden(const Shown& s) { return 2 * std::popcount(s.covered) > kGridColumns * kGridRows; }

void PaintOver(const RECT& area) {
  std::erase_if(state.shown, [&](Shown& s) {
    s.covered |= CellsUnder(s.rect, area);
    return Hidden(s);
  });
}

// A thing drawn where the clip let its part drawn through: beyond that
// part the screen shows what it showed, the same thing drawn there before
// (the same again in the same place is one) or something else.
void Show(Shown item, const RECT& drawn) {
  std::uint64_t beyond = kAllCells;
  std::erase_if(state.shown, [&](const Shown& s) {
    const bool same = SameRect(s.rect, item.rect) && (s.picture ? item.picture : s.text == item.text);
    if (same) beyond = s.covered;
    return same;
  });
  item.covered = beyond & ~CellsUnder(item.rect, drawn);
  if (!Hidden(item)) state.shown.push_back(std::move(item));
}

// What is inside the moved area moves along; what lay where it went is
// overwritten.
void Move(const ScreenChange& c) {
  const ScreenMove move{c.rect, c.by.x, c.by.y};
  const RECT from = MovedFrom(move), to = MovedTo(move);
  std::vector<Shown> moved;
  std::erase_if(state.shown, [&](Shown& s) {
    if (!Contains(from, s.rect)) return false;
    s.rect = OffsetRect(s.rect, c.by.x, c.by.y);
    moved.push_back(std::move(s));
    return true;
  });
  PaintOver(to);
  for (Shown& s : moved) state.shown.push_back(std::move(s));
}

void Apply(const ScreenChange& c) {
  switch (c.kind) {
    case ScreenChange::Kind::Cleared: state.shown.clear(); break;
    case ScreenChange::Kind::Painted: PaintOver(c.rect); break;
    case ScreenChange::Kind::Moved: Move(c); break;
    case ScreenChange::Kind::Text:
      // A blank line shows nothing.
      if (c.text.find_first_not_of(u" \t\r\n") != std::u16string::npos) Show(Shown{c.text, c.rect}, c.drawn);
      break;
    case ScreenChange::Kind::Picture:
      if (const std::u16string_view words = PictureWords(c.picture); !words.empty())
        Show(Shown{std::u16string(words), c.rect, true}, c.drawn);
      break;
  }
}

// Brings the mirror up to what the screen shows now.
void CatchUp() {
  if (!state.enabled) return;
  std::vector<DrawnText> drawn = TakeTextLog();
  if (state.logDrawn) state.drawn.insert(state.drawn.end(), drawn.begin(), drawn.end());
  for (const ScreenChange& c : TakeScreenLog()) Apply(c);
}

const draw::Unit* ShownUnit() {
  if (const draw::Unit* panel = PanelUnit(machine.PanelId)) return panel;
  if (const draw::Unit* page = PageUnit(machine.PageId)) return page;
  return ScreenUnit(machine.ScreenId);
}

// Whether b continues a's line: it lies on the same line, inside a (drawn
// into a gap a leaves for it) or just after it.
bool Continues(const Shown& a, const Shown& b) {
  const LONG height = std::min(a.rect.bottom - a.rect.top, b.rect.bottom - b.rect.top);
  const LONG shared = std::min(a.rect.bottom, b.rect.bottom) - std::max(a.rect.top, b.rect.top);
  if (a.picture || b.picture || 2 * shared < height) return false;
  return b.rect.left >= a.rect.left && b.rect.left <= a.rect.right + height;
}

// b put into a: into the first gap of spaces a keeps for it when it lies
// inside a, else after it.
void Join(Shown& a, const Shown& b) {
  const std::size_t gap = b.rect.right <= a.rect.right ? a.text.find(u"  ") : std::u16string::npos;
  if (gap == std::u16string::npos) {
    a.text += u' ';
    a.text += b.text;
  } else {
    const std::size_t end = a.text.find_first_not_of(u' ', gap);
    a.text.replace(gap, end - gap, u" " + b.text + u" ");
  }
  a.rect = UnionRect(a.rect, b.rect);
}

std::u16string_view Trimmed(std::u16string_view text) {
  const std::size_t first = text.find_first_not_of(u' ');
  if (first == std::u16string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(u' ') - first + 1);
}

// A button's caption (its words, or a part of them such as a field's
// value, drawn mostly within it) is read as the button.
bool IsCaption(const Shown& s, const std::vector<DeviceTarget>& targets) {
  const std::u16string_view words = Trimmed(s.text);
  return std::any_of(targets.begin(), targets.end(), [&](const DeviceTarget& t) {
    return 2 * Area(IntersectRect(t.rect, s.rect)) >= Area(s.rect) && t.label.find(words) != std::u16string::npos;
  });
}

// The texts but the targets' captions in reading order: by line (a text
// whose middle lies in the band of the line's first is on that line), then
// from the left; the pieces of one line of words (a label with its numbers
// drawn into it) are one text.
std::vector<Shown> InReadingOrder() {
  const std::vector<DeviceTarget> targets = CurrentDeviceTargets();
  std::vector<Shown> texts;
  for (const Shown& s : state.shown)
    if (!IsCaption(s, targets)) texts.push_back(s);
  std::stable_sort(texts.begin(), texts.end(), [](const Shown& a, const Shown& b) { return a.rect.top < b.rect.top; });
  for (auto line = texts.begin(); line != texts.end();) {
    const LONG bottom = line->rect.bottom;
    const auto end = std::find_if(line, texts.end(), [&](const Shown& s) { return (s.rect.top + s.rect.bottom) / 2 >= bottom; });
    std::stable_sort(line, end, [](const Shown& a, const Shown& b) { return a.rect.left < b.rect.left; });
    line = end;
  }
  std::vector<Shown> lines;
  for (Shown& t : texts) {
    const auto line = std::find_if(lines.begin(), lines.end(), [&](const Shown& l) { return Continues(l, t); });
    if (line == lines.end()) lines.push_back(std::move(t));
    else Join(*line, t);
  }
  return lines;
}

// What the screen announces anew whenever it changes (the question), also
// while a panel covers it.
std::u16string_view ScreenAnnouncement() {
  const draw::Unit* screen = ScreenUnit(machine.ScreenId);
  return screen && screen->announce ? screen->announce() : std::u16string_view();
}

// The title of a new screen, page or panel, and a new question, which a
// panel over it hides.
std::u16string Announcement(bool& newView) {
  const std::u16string_view question = ScreenAnnouncement();
  newView = !state.reported || state.screen != machine.ScreenId || state.page != machine.PageId ||
            state.panel != machine.PanelId;
  const bool newQuestion = question != state.question;
  state.reported = true;
  state.screen = machine.ScreenId;
  state.page = machine.PageId;
  state.panel = machine.PanelId;
  state.question = std::u16string(question);
  std::u16string text;
  if (newView) text = Title();
  if ((newView || newQuestion) && !question.empty() && !machine.PanelOpen()) {
    if (!text.empty()) text += u". ";
    text += question;
  }
  return text;
}

std::string Rect(const RECT& r) {
  return "[" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom) + "]";
}

}  // namespace

std::u16string_view PictureWords(int bitmapId) {
  for (const WordedPicture& p : kPictureWords)
    if (p.pair.smallId == bitmapId || p.pair.largeId == bitmapId)
      return p.context.empty() ? content::Tr(p.words) : content::Tr(p.context, p.words);
  return {};
}

void Enable(bool on) {
  state = Mirror{};
  state.enabled = on;
  EnableTextLog(on);
  EnableScreenLog(on);
}

void AfterPaint() { CatchUp(); }

void LogDrawnTexts(bool enabled) {
  CatchUp();
  state.logDrawn = enabled;
  if (!enabled) state.drawn.clear();
}

std::vector<DrawnText> TakeDrawnTexts() {
  CatchUp();
  return std::exchange(state.drawn, {});
}

std::u16string Title() {
  CatchUp();
  const draw::Unit* shown = ShownUnit();
  if (shown && shown->name) return shown->name();
  // A game page's title is the frame's tab, its topmost text.
  const std::vector<Shown> texts = InReadingOrder();
  return texts.empty() ? std::u16string(content::Tr(u"Game")) : texts.front().text;
}

std::vector<ShownText> ShownTexts() {
  CatchUp();
  std::vector<ShownText> out;
  for (Shown& s : InReadingOrder()) out.push_back(ShownText{std::move(s.text), s.rect});
  return out;
}

std::string Report() {
  const std::vector<DeviceTarget> shownTargets = CurrentDeviceTargets();
  const std::u16string title = Title();
  RECT titleRect{};
  std::string texts = "[";
  for (const ShownText& t : ShownTexts()) {
    if (t.text == title && IsRectEmpty(titleRect)) titleRect = t.rect;
    if (texts.size() > 1) texts += ',';
    texts += JsonObject().Add("text", std::u16string_view(t.text)).Add("rect", t.rect).Text();
  }
  texts += "]";
  std::string targets = "[";
  for (const DeviceTarget& t : shownTargets) {
    if (targets.size() > 1) targets += ',';
    targets += JsonObject().Add("label", std::u16string_view(t.label)).Add("rect", t.rect).Text();
  }
  targets += "]";
  bool newView = false;
  const std::u16string announce = Announcement(newView);
  std::string out = JsonObject()
                        .Add("title", std::u16string_view(title))
                        .Add("announce", std::u16string_view(announce))
                        .Add("new", static_cast<long>(newView))
                        .Add("focus", static_cast<long>(FocusedTarget()))
                        .Text();
  out.pop_back();  // the arrays follow
  return out + ",\"titleRect\":" + Rect(titleRect) + ",\"texts\":" + texts + ",\"targets\":" + targets + "}";
}

}  // namespace shell::mirror
