// The stories of the games menu's "More..." page: the interactive stories,
// four scenes answered on the keyboard and a result that echoes them
// (GameIndex 20, 21, 24, 29), and the picture stories, a scene with four
// reactions to choose from (22, 23, 25-28, 30-32).
#include <array>
#include <charconv>
#include <cstdio>
#include <span>
#include <string_view>
#include <utility>

#include "content/content.h"
#include "content/language.h"
#include "draw/bitmaps.h"
#include "draw/text.h"
#include "draw/widgets.h"
#include "games/games.h"
#include "games/runner.h"
#include "draw/keyboard.h"
#include "core/stores.h"
#include "core/display.h"
#include "core/machine.h"

namespace games {

using namespace platform;
using draw::entry;
using core::machine;
using content::Tr;
using content::TrNoop;

namespace {



// A part of a story, from "games/STORY-PART.txt". The name is put together
// without a format: a result page looks up several parts on every repaint.
std::u16string_view StoryText(std::string_view story, std::string_view part) {
  std::array<char, 64> path;
  std::size_t length = 0;
  for (const std::string_view piece : {std::string_view("games/"), story, std::string_view("-"), part,
                                       std::string_view(".txt")})
    length += piece.copy(path.data() + length, path.size() - length);
  return content::Text(std::string_view(path.data(), length));
}

std::u16string_view StoryText(std::string_view story, int n) {
  std::array<char, 12> part;
  const auto end = std::to_chars(part.data(), part.data() + part.size(), n).ptr;
  return StoryText(story, std::string_view(part.data(), static_cast<std::size_t>(end - part.data())));
}

// --- Interactive stories -----------------------------------------------------------

constexpr int kScenes = 4;
constexpr int kStoryResultPage = 5;
constexpr int kLongestStoryAnswer = 16;

struct InteractiveStory {
  int gameIndex;
  const char* name;  // content file prefix
  std::u16string_view title;  // in English, translated where shown
  std::u16string_view shortTitle;  // on screens 240 units high
  int tabWidth;
  RECT introduction;
  std::array<int, kScenes> fieldOffset;
  std::array<RECT, kScenes> number;
  std::array<RECT, kScenes> question;
};

constexpr RECT kNumberFirst{10, 110, 230, 130};
constexpr RECT kQuestionFirst{30, 110, 230, 200};
constexpr RECT kNumberLater{10, 70, 230, 90};
constexpr RECT kQuestionLater{30, 70, 230, 180};

constexpr std::array<InteractiveStory, 4> kInteractiveStories = {{
    {20, "luna-park", TrNoop(u"Luna Park Story:"), TrNoop(u"Luna Park Story:"), 16, {10, 44, 230, 100}, {5, -10, -10, -10},
     {kNumberFirst, kNumberLater, kNumberLater, kNumberLater},
     {kQuestionFirst, kQuestionLater, kQuestionLater, kQuestionLater}},
    {21, "strawberries", TrNoop(u"Strawberries Story:"), TrNoop(u"Strawberries Story:"), 16, {10, 44, 230, 120}, {-3, -30, -20, -15},
     {RECT{10, 120, 230, 140}, kNumberLater, kNumberLater, kNumberLater},
     {RECT{30, 120, 230, 200}, kQuestionLater, kQuestionLater, kQuestionLater}},
    {24, "camel", TrNoop(u"Camel Story:"), TrNoop(u"Camel Story:"), 16, {10, 44, 230, 120}, {-2, -8, -8, -8},
     {RECT{10, 130, 230, 150}, RECT{10, 50, 230, 90}, RECT{10, 50, 230, 90}, RECT{10, 50, 230, 90}},
     {RECT{30, 130, 230, 210}, RECT{30, 50, 230, 200}, RECT{30, 50, 230, 200}, RECT{30, 50, 230, 200}}},
    {29, "mountain", TrNoop(u"The Mountain Story:"), TrNoop(u"The Mountain:"), 24, {10, 54, 230, 104}, {-3, -15, -15, -12},
     {kNumberFirst, kNumberLater, kNumberLater, RECT{10, 60, 230, 90}},
     {kQuestionFirst, kQuestionLater, kQuestionLater, RECT{30, 60, 230, 180}}},
}};

const InteractiveStory* CurrentInteractiveStory() {
  for (const InteractiveStory& s : kInteractiveStories)
    if (s.gameIndex == GameIndex()) return &s;
  return nullptr;
}

bool OnScenePage() { return GamePage() >= 1 && GamePage() <= kScenes; }

// The scene's one answer field (EditField 1), lower by the scene's offset.
constexpr RECT kAnswerBox{30, 180, 210, 200};
constexpr int kAnswerField = 1;
RECT AnswerBox() { return core::Moved(kAnswerBox, {0, runner.FieldOffset}); }

void ComposeStoryResult() {
  const InteractiveStory* story = CurrentInteractiveStory();
  auto& b = core::stores.GameTextBuffer;
  b.Append(u"\n");
  b.Append(Tr(u"INTERPRETATION:"));
  b.Append(u"\n");
  for (int k = 1; k <= kScenes; ++k) {
    b.Append(k == 1 ? u"\n" : u"\n\n");
    b.Append(StoryText(story->name, k));
    b.Append(u"\n");
    // Translators: %s is the answer the user typed.
    b.Append(content::Format(Tr(u"YOU SAID: %s"), {SlotText(k)}));
  }
}

void PaintInteractiveStory(HDC dc) {
  const InteractiveStory* story = CurrentInteractiveStory();
  if (!story) return;
  if (GamePage() == kStoryResultPage) return DrawResultPage(dc, ComposeStoryResult);
  if (!OnScenePage()) return;
  const int p = GamePage();
  DrawCountedFrame(dc, Tr(TallScreen() ? story->title : story->shortTitle), story->tabWidth, p, kScenes, true);
  runner.FieldOffset = story->fieldOffset[p - 1];
  if (p == 1) DrawGameText(dc, StoryText(story->name, "intro"), kRed, story->introduction);
  if (SlotText(p).empty()) {
    // Translators: the answer field's text until one is typed; %s is the
    // scene's number.
    SetSlot(p, content::Format(Tr(u"answer %s"), {Digits(p)}));
    entry.EditField = 1;
  }
  DrawAnswerField(dc, p, AnswerBox(), entry.EditField == kAnswerField);
  DrawGameText(dc, Digits(p) + u")", kBlack, story->number[p - 1], kGameHeavyFont);
  char part[16];
  std::snprintf(part, sizeof part, "question-%d", p);
  DrawGameText(dc, StoryText(story->name, part), kBlack, story->question[p - 1]);
}

// Scene pages have no text box; a single field opens the keyboard at once.
void InteractiveStoryPenDown(int x, int y) {
  if (GamePage() == kStoryResultPage) return draw::ScrollTap(x, y);
  if (OnScenePage() && Inside(x, y, AnswerBox())) draw::OpenKeyboard(Tr(u"Answer"), SlotText(GamePage()));
}

void InteractiveStoryTargets(draw::Targets& into) {
  if (GamePage() == kStoryResultPage) return draw::AddScrollTargets(into, core::Placement::Screen);
  if (!OnScenePage()) return;
  draw::AddTarget(into, FieldLabel(Tr(u"Answer"), SlotText(GamePage())), AnswerBox());
}

void InteractiveStoryNext() {
  if (!OnScenePage()) return;
  if (SlotText(GamePage()).empty()) return ShowMessage(Tr(u"Write in all fields."));
  entry.EditField = 1;
  ++GamePage();
  core::RepaintAll();
}

void InteractiveStoryPrevious() {
  if (GamePage() < 2 || GamePage() > kScenes) return;
  --GamePage();
  core::RepaintAll();
}

std::u16string_view InteractiveStoryEntry(std::u16string_view text) {
  if (!OnScenePage()) return {};
  if (text.size() > kLongestStoryAnswer) return Tr(u"Please keep it shorter!");
  SetSlot(GamePage(), text);
  return {};
}

// --- Picture stories ---------------------------------------------------------------

// A caption line of an option: its row and right edge.
struct Caption {
  int y;
  int right = 320;
};

struct PictureStory {
  int gameIndex;
  const char* name;  // content file prefix
  std::u16string_view title;  // in English, translated where shown
  int tabWidth;
  int tallLines;   // scene lines shown on screens 320 units high
  int shortLines;  // and on those 240 high
  std::array<int, 4> rows;
  std::span<const Caption> captions;  // the options' lines, from the first option's row down
  std::array<std::u16string_view, 4> options;  // in English, a line break between caption lines
};

constexpr Caption kBlueBird[] = {{170}, {190}, {210}, {230}, {250, 230}};
constexpr Caption kBat[] = {{170}, {190}, {210}, {230}, {250, 230}};
constexpr Caption kSuddenRain[] = {{150}, {170}, {190}, {210}, {230, 240}, {250, 230}};
constexpr Caption kMuseum[] = {{170}, {190}, {210}, {230}, {250, 230}};
constexpr Caption kVolcano[] = {{150}, {170}, {190}, {210}, {230, 240}, {250, 230}};
constexpr Caption kConcert[] = {{170}, {190}, {210}, {230}};
constexpr Caption kBlueSky[] = {{170}, {190}, {210}, {230}, {250, 230}};
constexpr Caption kGarbage[] = {{170}, {190}, {210}, {230}, {250, 230}};
constexpr Caption kSoapBubbles[] = {{170}, {190}, {210}, {230}, {250, 230}};

// Translators: a story's four options, each "N) ..."; a line break where
// the option takes two lines (its lines are drawn on rows of their own,
// about 24 characters each).
constexpr std::array<PictureStory, 9> kPictureStories = {{
    {22, "blue-bird", TrNoop(u"Blue Bird:"), 12, 6, 4, {170, 210, 230, 250}, kBlueBird,
     {TrNoop(u"1) It did not change\ncolour. Remained black."), TrNoop(u"2) The bird was blue again"),
      TrNoop(u"3) The bird became white."), TrNoop(u"4) The bird became gold.")}},
    {23, "bat", TrNoop(u"The Bat:"), 14, 6, 4, {170, 190, 210, 230}, kBat,
     {TrNoop(u"1) I know where the exit is."), TrNoop(u"2) Let me help you."),
      TrNoop(u"3) Keep searching."), TrNoop(u"4) You will never manage\nto get out!")}},
    {25, "sudden-rain", TrNoop(u"Sudden Rain:"), 22, 5, 3, {150, 190, 230, 250}, kSuddenRain,
     {TrNoop(u"1) Find shelter to stand\nunder until the rain stops."), TrNoop(u"2) I am impatient, so\nI run as fast as I can."),
      TrNoop(u"3) Share another umbrella"), TrNoop(u"4) I carry an umbrella")}},
    {26, "museum", TrNoop(u"The Museum:"), 26, 6, 4, {170, 190, 210, 230}, kMuseum,
     {TrNoop(u"1) Nice painting, isn't it?"), TrNoop(u"2) What you think of it?"),
      TrNoop(u"3) Sorry, what time is it?"), TrNoop(u"4) You know, I am\na painter myself.")}},
    {27, "volcano", TrNoop(u"Volcanic Explosion:"), 18, 5, 3, {150, 190, 210, 230}, kVolcano,
     {TrNoop(u"1) This is nature's way of\nshowing its omnipotence"), TrNoop(u"2) Pressure must be huge"),
      TrNoop(u"3) Glorious spectacle!"), TrNoop(u"4) Volcanoes explode.\nCalm down.")}},
    {28, "concert", TrNoop(u"The Concert:"), 20, 6, 4, {170, 190, 210, 230}, kConcert,
     {TrNoop(u"1) The string bass."), TrNoop(u"2) The trumpet."),
      TrNoop(u"3) The violin."), TrNoop(u"4) The flute.")}},
    {30, "blue-sky", TrNoop(u"Blue Sky:"), 16, 6, 4, {170, 190, 210, 230}, kBlueSky,
     {TrNoop(u"1) A white snowed plain."), TrNoop(u"2) A blue waterside."),
      TrNoop(u"3) A green mountain."), TrNoop(u"4) A meadow with yellow\nflowers.")}},
    {31, "garbage", TrNoop(u"The Garbage:"), 18, 6, 4, {170, 190, 210, 250}, kGarbage,
     {TrNoop(u"1) Nothing, it was empty"), TrNoop(u"2) A pile of mixed garbage"),
      TrNoop(u"3) Peels from vegetables,\nand other organic wastes."), TrNoop(u"4) A black bag of litter.")}},
    {32, "soap-bubbles", TrNoop(u"Soap Bubbles:"), 20, 6, 4, {170, 190, 210, 230}, kSoapBubbles,
     {TrNoop(u"1) The bubbles fly high."), TrNoop(u"2) Many small ones."),
      TrNoop(u"3) You try a huge one."), TrNoop(u"4) The wind moves your\nbubbles towards yourseft")}},
}};

const PictureStory* CurrentPictureStory() {
  for (const PictureStory& s : kPictureStories)
    if (s.gameIndex == GameIndex()) return &s;
  return nullptr;
}

int& ChosenOption() { return core::stores.AnswerSheet[1]; }

void ComposePictureResult() {
  const PictureStory* story = CurrentPictureStory();
  const int option = ChosenOption() >= 1 && ChosenOption() <= 4 ? ChosenOption() : 1;
  core::stores.GameTextBuffer.Append(u"\n");
  core::stores.GameTextBuffer.Append(Tr(u"INTERPRETATION:"));
  core::stores.GameTextBuffer.Append(u"\n\n");
  core::stores.GameTextBuffer.Append(StoryText(story->name, option));
}

// The top of the scene's text box and the left of the options' radio buttons.
constexpr int kSceneTop = 40;
constexpr int kRadioLeft = 6;
constexpr int kRadioRight = kRadioLeft + draw::bitmaps::kRadioOn.smallWidth;
// The captions start right of the radio buttons' column.
constexpr int kCaptionLeft = 36;
constexpr int kCaptionHeight = 20;
// The options and their captions sit this much higher on screens 240 units high.
constexpr int kLowRaise = 40;
static_assert(kCaptionLeft >= kRadioRight);

// Where option k's radio button is drawn (and answers a tap).
constexpr int kRadioAreaHeight = 16;
RECT OptionRadio(int k) { return RECT{kRadioLeft, runner.OptionRowY[k], kRadioRight, runner.OptionRowY[k] + kRadioAreaHeight}; }

// What changes of option k's radio button when it is switched on or off.
RECT OptionRadioDot(int k) { return OffsetRect(kRadioDot, kRadioLeft, runner.OptionRowY[k]); }

// The column of the four radio buttons, from the first to the last.
RECT OptionsColumn() { return UnionRect(OptionRadio(1), OptionRadio(4)); }

// The caption lines of option k (1-4): those from its row to the next option's.
std::span<const Caption> OptionRows(const PictureStory& story, int k) {
  const int top = story.rows[k - 1];
  const int next = k < 4 ? story.rows[k] : 1 << 20;
  std::size_t first = 0;
  while (first < story.captions.size() && story.captions[first].y < top) ++first;
  std::size_t last = first;
  while (last < story.captions.size() && story.captions[last].y < next) ++last;
  return story.captions.subspan(first, last - first);
}

void DrawRadioButtons(HDC dc) {
  for (int k = 1; k <= 4; ++k) DrawRadioButton(dc, {kRadioLeft, runner.OptionRowY[k]}, entry.EditField == k);
}

void PaintPictureStory(HDC dc) {
  const PictureStory* story = CurrentPictureStory();
  if (!story) return;
  if (GamePage() == 2) return DrawResultPage(dc, ComposePictureResult);
  if (GamePage() != 1) return;
  const int offset = runner.FieldOffset = TallScreen() ? 0 : kLowRaise;
  for (int k = 1; k <= 4; ++k) runner.OptionRowY[k] = story->rows[k - 1] - offset;
  if (machine.SubState == 0) {
    entry.EditField = 1;
    machine.SubState = 1;
  }
  // An option tapped repaints the dots of two radio buttons: the scene's
  // text is wrapped only when the paint reaches its box. (The text box's
  // state stays as the paint that showed it left it: a page, the only other
  // text box drawn over this screen, repaints part of this box when it
  // closes.) Within the buttons' column the screen shows only the page's
  // white and the buttons, so a paint within it leaves the frame alone.
  const int sceneLines = TallScreen() ? story->tallLines : story->shortLines;
  const bool sceneReached = draw::Reaches(dc, InGameTextBoxExtent(sceneLines, kSceneTop));
  if (const RECT column = OptionsColumn(); !sceneReached && draw::PaintLiesWithin(dc, column)) {
    draw::FillLogicalRect(dc, kWhite, column);
    DrawRadioButtons(dc);
    return;
  }
  DrawUncountedFrame(dc, Tr(story->title), story->tabWidth, true);
  if (sceneReached) ShowInGameTextBox(dc, StoryText(story->name, "scene"), sceneLines, kSceneTop, true);
  DrawRadioButtons(dc);
  for (int k = 1; k <= 4; ++k) {
    const std::span<const Caption> rows = OptionRows(*story, k);
    const auto lines = TextLines(Tr(story->options[k - 1]), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
      DrawGameText(dc, lines[i], kRed, {kCaptionLeft, rows[i].y - offset, rows[i].right, rows[i].y - offset + kCaptionHeight});
  }
}

void PictureStoryPenDown(int x, int y) {
  draw::ScrollTap(x, y);
  if (GamePage() != 1) return;
  for (int k = 1; k <= 4; ++k) {
    if (!Inside(x, y, OptionRadio(k))) continue;
    if (entry.EditField != k) {
      // Only the dots of the button that was on and the one now on change:
      // both are painted in one repaint.
      const int previous = std::exchange(entry.EditField, k);
      std::array<RECT, 2> changed{OptionRadioDot(k), OptionRadioDot(previous >= 1 && previous <= 4 ? previous : k)};
      core::InvalidateLogicalRects(changed);
    }
    return;
  }
}

// An option's caption on one line, as the browser's mirror reads it.
std::u16string OptionCaption(const PictureStory& story, int k) {
  std::u16string text(Tr(story.options[k - 1]));
  for (char16_t& c : text)
    if (c == u'\n') c = u' ';
  return text;
}

void PictureStoryTargets(draw::Targets& into) {
  const PictureStory* story = CurrentPictureStory();
  if (story && GamePage() == 1) {
    for (int k = 1; k <= 4; ++k) {
      draw::AddTarget(into, OptionLabel(OptionCaption(*story, k), entry.EditField == k), OptionRadio(k));
    }
  }
  draw::AddScrollTargets(into, core::Placement::Screen);
}

void PictureStoryNext() {
  if (GamePage() != 1) return;
  ChosenOption() = entry.EditField;
  GamePage() = 2;
  core::RepaintAll();
}

}  // namespace

const Game kInteractiveStory{PaintInteractiveStory,    InteractiveStoryPenDown, InteractiveStoryNext,
                             InteractiveStoryPrevious, InteractiveStoryEntry,   nullptr,
                             InteractiveStoryTargets};
const Game kPictureStory{PaintPictureStory, PictureStoryPenDown, PictureStoryNext, nullptr, nullptr, nullptr,
                         PictureStoryTargets};

}  // namespace games
