#include "shell/mirror.h"

#include <algorithm>
#include <utility>

#include "content/language.h"
#include "core/machine.h"
#include "platform/json.h"
#include "platform/utf.h"
#include "shell/access.h"
#include "shell/units.h"

namespace shell::mirror {

using namespace platform;
using namespace core;

namespace {

struct Mirror {
  bool enabled = false;
  std::vector<DrawnText> shown;   // the texts on the screen now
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

bool Overlap(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

void Keep(std::vector<DrawnText> texts) {
  for (DrawnText& t : texts) {
    if (state.logDrawn) state.drawn.push_back(t);
    if (t.text.empty()) continue;
    // The same text drawn again in the same place (a pressed button) is one.
    std::erase_if(state.shown, [&](const DrawnText& s) {
      return s.text == t.text && s.rect.left == t.rect.left && s.rect.top == t.rect.top;
    });
    state.shown.push_back(std::move(t));
  }
}

const draw::Unit* Shown() {
  if (const draw::Unit* panel = PanelUnit(machine.PanelId)) return panel;
  if (const draw::Unit* page = PageUnit(machine.PageId)) return page;
  return ScreenUnit(machine.ScreenId);
}

// The texts in reading order: by line, then from the left.
std::vector<const DrawnText*> InReadingOrder() {
  std::vector<const DrawnText*> texts;
  for (const DrawnText& t : state.shown) texts.push_back(&t);
  std::stable_sort(texts.begin(), texts.end(), [](const DrawnText* a, const DrawnText* b) {
    return a->rect.top != b->rect.top ? a->rect.top < b->rect.top : a->rect.left < b->rect.left;
  });
  return texts;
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

std::string JsonStrings(const std::vector<std::u16string_view>& texts) {
  std::string out = "[";
  for (std::u16string_view t : texts) {
    if (out.size() > 1) out += ',';
    out += JsonString(ToUtf8(t));
  }
  return out + "]";
}

}  // namespace

void Enable(bool on) {
  state = Mirror{};
  state.enabled = on;
  EnableTextLog(on);
}

void BeforePaint(const RECT& area) {
  if (!state.enabled) return;
  Keep(TakeTextLog());
  std::erase_if(state.shown, [&](const DrawnText& t) { return Overlap(t.rect, area); });
}

void AfterPaint() {
  if (state.enabled) Keep(TakeTextLog());
}

void LogDrawnTexts(bool enabled) {
  state.logDrawn = enabled;
  if (!enabled) state.drawn.clear();
}

std::vector<DrawnText> TakeDrawnTexts() {
  Keep(TakeTextLog());
  return std::exchange(state.drawn, {});
}

std::u16string Title() {
  const draw::Unit* shown = Shown();
  if (shown && shown->name) return shown->name();
  // A game page's title is the frame's tab, its topmost text.
  const std::vector<const DrawnText*> texts = InReadingOrder();
  return texts.empty() ? std::u16string(content::Tr(u"Game")) : texts.front()->text;
}

std::string Report() {
  Keep(TakeTextLog());
  const std::vector<DeviceTarget> shownTargets = CurrentDeviceTargets();
  // A button's caption is read as the button.
  auto caption = [&](const DrawnText& text) {
    return std::any_of(shownTargets.begin(), shownTargets.end(),
                       [&](const DeviceTarget& t) { return t.label == text.text && Overlap(t.rect, text.rect); });
  };
  std::vector<std::u16string_view> texts;
  for (const DrawnText* t : InReadingOrder())
    if (!caption(*t)) texts.push_back(t->text);
  std::string targets = "[";
  for (const DeviceTarget& t : shownTargets) {
    if (targets.size() > 1) targets += ',';
    targets += JsonObject().Add("label", std::u16string_view(t.label)).Add("rect", t.rect).Text();
  }
  targets += "]";
  bool newView = false;
  const std::u16string announce = Announcement(newView);
  std::string out = JsonObject()
                        .Add("title", std::u16string_view(Title()))
                        .Add("announce", std::u16string_view(announce))
                        .Add("new", static_cast<long>(newView))
                        .Add("focus", static_cast<long>(FocusedTarget()))
                        .Text();
  out.pop_back();  // the arrays follow
  return out + ",\"texts\":" + JsonStrings(texts) + ",\"targets\":" + targets + "}";
}

}  // namespace shell::mirror
