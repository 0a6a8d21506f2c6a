#include "shell/mirror.h"

#include <algorithm>
#include <utility>

#include "core/catalogue.h"
#include "core/machine.h"
#include "core/stores.h"
#include "draw/keyboard.h"
#include "draw/panels.h"
#include "platform/json.h"
#include "platform/utf.h"
#include "shell/access.h"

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
  int question = -1;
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

std::u16string ScreenName() {
  switch (machine.ScreenId) {
    case ScreenId::kHome: return u"Main menu";
    case ScreenId::kProfiles: return u"Profiles";
    case ScreenId::kProfileSetup: return u"Profile Setup";
    case ScreenId::kTestChooser: return u"Personality tests";
    case ScreenId::kQuestion: return std::u16string(TestInfo(stores.CurrentTest).title);
    case ScreenId::kTestResult:
      return std::u16string(stores.StatsView == 1 ? u"Details: " : u"Conclusion: ") + std::u16string(TestInfo(stores.CurrentTest).resultName);
    case ScreenId::kStatistics: return u"Profile statistics";
    case ScreenId::kGamesMenu: return machine.SubState == 1 ? u"Stories" : u"Fun - games";
    case ScreenId::kGameRunner: return {};
    case ScreenId::kUpdatesMenu: return u"More: updates";
    case ScreenId::kBirthday: return u"Birthday";
  }
  return {};
}

std::u16string_view PageName() {
  switch (machine.PageId) {
    case PageId::kAbout: return u"About";
    case PageId::kSummary: return u"Summary";
    case PageId::kTestDetails: return u"Details";
    case PageId::kBirthdayDetails: return u"Conclusion Details";
    case PageId::kHelp: return u"Help";
    case PageId::kNone: break;
  }
  return {};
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

std::u16string_view CurrentQuestion() {
  if (machine.ScreenId != ScreenId::kQuestion || machine.PanelOpen()) return {};
  return QuestionText(stores.CurrentTest, stores.CurrentQuestion);
}

// The title of a new screen, page or panel, and a new question.
std::u16string Announcement(bool& newView) {
  const int question = machine.ScreenId == ScreenId::kQuestion ? stores.CurrentQuestion : -1;
  newView = !state.reported || state.screen != machine.ScreenId || state.page != machine.PageId ||
            state.panel != machine.PanelId;
  const bool newQuestion = question != state.question;
  state.reported = true;
  state.screen = machine.ScreenId;
  state.page = machine.PageId;
  state.panel = machine.PanelId;
  state.question = question;
  std::u16string text;
  if (newView) text = Title();
  if ((newView || newQuestion) && !CurrentQuestion().empty()) {
    if (!text.empty()) text += u". ";
    text += CurrentQuestion();
  }
  return text;
}

std::string Strings(const std::vector<std::u16string_view>& texts) {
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
  if (machine.PanelId == PanelId::kKeyboard) return draw::entry.EntryPrompt;
  if (machine.PanelOpen()) return std::u16string(draw::panel.PanelMessage);
  if (machine.PageOpen()) return std::u16string(PageName());
  if (machine.ScreenId == ScreenId::kGameRunner) {
    // A game page's title is the frame's tab, its topmost text.
    const std::vector<const DrawnText*> texts = InReadingOrder();
    return texts.empty() ? std::u16string(u"Game") : texts.front()->text;
  }
  return ScreenName();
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
  return out + ",\"texts\":" + Strings(texts) + ",\"targets\":" + targets + "}";
}

}  // namespace shell::mirror
