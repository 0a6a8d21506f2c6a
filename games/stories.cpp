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
  const char16_t* title;
  const char16_t* shortTitle;  // on screens 240 units high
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
    {20, "luna-park", u"Luna Park Story:", u"Luna Park Story:", 16, {10, 44, 230, 100}, {5, -10, -10, -10},
     {kNumberFirst, kNumberLater, kNumberLater, kNumberLater},
     {kQuestionFirst, kQuestionLater, kQuestionLater, kQuestionLater}},
    {21, "strawberries", u"Strawberries Story:", u"Strawberries Story:", 16, {10, 44, 230, 120}, {-3, -30, -20, -15},
     {RECT{10, 120, 230, 140}, kNumberLater, kNumberLater, kNumberLater},
     {RECT{30, 120, 230, 200}, kQuestionLater, kQuestionLater, kQuestionLater}},
    {24, "camel", u"Camel Story:", u"Camel Story:", 16, {10, 44, 230, 120}, {-2, -8, -8, -8},
     {RECT{10, 130, 230, 150}, RECT{10, 50, 230, 90}, RECT{10, 50, 230, 90}, RECT{10, 50, 230, 90}},
     {RECT{30, 130, 230, 210}, RECT{30, 50, 230, 200}, RECT{30, 50, 230, 200}, RECT{30, 50, 230, 200}}},
    {29, "mountain", u"The Mountain Story:", u"The Mountain:", 24, {10, 54, 230, 104}, {-3, -15, -15, -12},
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
  b.Append(u"\nINTERPRETATION:\n");
  for (int k = 1; k <= kScenes; ++k) {
    b.Append(k == 1 ? u"\n" : u"\n\n");
    b.Append(StoryText(story->name, k));
    b.Append(u"\nYOU SAID: ");
    b.Append(SlotText(k));
  }
}

void PaintInteractiveStory(HDC dc) {
  const InteractiveStory* story = CurrentInteractiveStory();
  if (!story) return;
  if (GamePage() == kStoryResultPage) return DrawResultPage(dc, ComposeStoryResult);
  if (!OnScenePage()) return;
  const int p = GamePage();
  DrawCountedFrame(dc, TallScreen() ? story->title : story->shortTitle, story->tabWidth, p, kScenes, true);
  runner.FieldOffset = story->fieldOffset[p - 1];
  if (p == 1) DrawGameText(dc, StoryText(story->name, "intro"), kRed, story->introduction);
  if (SlotText(p).empty()) {
    char16_t placeholder[16];
    wsprintfW(placeholder, u"answer %d", p);
    SetSlot(p, placeholder);
    entry.EditField = 1;
  }
  DrawAnswerField(dc, p, AnswerBox(), entry.EditField == kAnswerField);
  char16_t number[4];
  wsprintfW(number, u"%d)", p);
  DrawGameText(dc, number, kBlack, story->number[p - 1], kGameHeavyFont);
  char part[16];
  std::snprintf(part, sizeof part, "question-%d", p);
  DrawGameText(dc, StoryText(story->name, part), kBlack, story->question[p - 1]);
}

// Scene pages have no text box; a single field opens the keyboard at once.
void InteractiveStoryPenDown(int x, int y) {
  if (GamePage() == kStoryResultPage) return draw::ScrollTap(x, y);
  if (OnScenePage() && Inside(x, y, AnswerBox())) draw::OpenKeyboard(u"Answer", SlotText(GamePage()));
}

void InteractiveStoryTargets(draw::Targets& into) {
  if (GamePage() == kStoryResultPage) return draw::AddScrollTargets(into, core::Placement::Screen);
  if (!OnScenePage()) return;
  draw::AddTarget(into, std::u16string(u"Answer: ") + std::u16string(SlotText(GamePage())), AnswerBox());
}

void InteractiveStoryNext() {
  if (!OnScenePage()) return;
  if (SlotText(GamePage()).empty()) return ShowMessage(u"Write in all fields.");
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
  if (text.size() > kLongestStoryAnswer) return u"Please keep it shorter!";
  SetSlot(GamePage(), text);
  return {};
}

// --- Picture stories ---------------------------------------------------------------

struct Caption {
  const char16_t* text;
  int y;
  int right = 320;
};

struct PictureStory {
  int gameIndex;
  const char* name;  // content file prefix
  const char16_t* title;
  int tabWidth;
  int tallLines;   // scene lines shown on screens 320 units high
  int shortLines;  // and on those 240 high
  std::array<int, 4> rows;
  std::span<const Caption> captions;
};

constexpr Caption kBlueBird[] = {{u"1) It did not change", 170},     {u"colour. Remained black.", 190},
                                 {u"2) The bird was blue again", 210}, {u"3) The bird became white.", 230},
                                 {u"4) The bird became gold.", 250, 230}};
constexpr Caption kBat[] = {{u"1) I know where the exit is.", 170}, {u"2) Let me help you.", 190},
                            {u"3) Keep searching.", 210},           {u"4) You will never manage", 230},
                            {u"to get out!", 250, 230}};
constexpr Caption kSuddenRain[] = {{u"1) Find shelter to stand", 150},      {u"under until the rain stops.", 170},
                                   {u"2) I am impatient, so", 190},         {u"I run as fast as I can.", 210},
                                   {u"3) Share another umbrella", 230, 240}, {u"4) I carry an umbrella", 250, 230}};
constexpr Caption kMuseum[] = {{u"1) Nice painting, isn't it?", 170}, {u"2) What you think of it?", 190},
                               {u"3) Sorry, what time is it?", 210},  {u"4) You know, I am", 230},
                               {u"a painter myself.", 250, 230}};
constexpr Caption kVolcano[] = {{u"1) This is nature's way of", 150}, {u"showing its omnipotence", 170},
                                {u"2) Pressure must be huge", 190},   {u"3) Glorious spectacle!", 210},
                                {u"4) Volcanoes explode.", 230, 240}, {u"Calm down.", 250, 230}};
constexpr Caption kConcert[] = {{u"1) The string bass.", 170}, {u"2) The trumpet.", 190}, {u"3) The violin.", 210},
                                {u"4) The flute.", 230}};
constexpr Caption kBlueSky[] = {{u"1) A white snowed plain.", 170}, {u"2) A blue waterside.", 190},
                                {u"3) A green mountain.", 210},     {u"4) A meadow with yellow", 230},
                                {u"flowers.", 250, 230}};
constexpr Caption kGarbage[] = {{u"1) Nothing, it was empty", 170},    {u"2) A pile of mixed garbage", 190},
                                {u"3) Peels from vegetables,", 210},   {u"and other organic wastes.", 230},
                                {u"4) A black bag of litter.", 250, 230}};
constexpr Caption kSoapBubbles[] = {{u"1) The bubbles fly high.", 170}, {u"2) Many small ones.", 190},
                                    {u"3) You try a huge one.", 210},   {u"4) The wind moves your", 230},
                                    {u"bubbles towards yourseft", 250, 230}};

constexpr std::array<PictureStory, 9> kPictureStories = {{
    {22, "blue-bird", u"Blue Bird:", 12, 6, 4, {170, 210, 230, 250}, kBlueBird},
    {23, "bat", u"The Bat:", 14, 6, 4, {170, 190, 210, 230}, kBat},
    {25, "sudden-rain", u"Sudden Rain:", 22, 5, 3, {150, 190, 230, 250}, kSuddenRain},
    {26, "museum", u"The Museum:", 26, 6, 4, {170, 190, 210, 230}, kMuseum},
    {27, "volcano", u"Volcanic Explosion:", 18, 5, 3, {150, 190, 210, 230}, kVolcano},
    {28, "concert", u"The Concert:", 20, 6, 4, {170, 190, 210, 230}, kConcert},
    {30, "blue-sky", u"Blue Sky:", 16, 6, 4, {170, 190, 210, 230}, kBlueSky},
    {31, "garbage", u"The Garbage:", 18, 6, 4, {170, 190, 210, 250}, kGarbage},
    {32, "soap-bubbles", u"Soap Bubbles:", 20, 6, 4, {170, 190, 210, 230}, kSoapBubbles},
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
  core::stores.GameTextBuffer.Append(u"\nINTERPRETATION:\n\n");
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
  DrawUncountedFrame(dc, story->title, story->tabWidth, true);
  if (sceneReached) ShowInGameTextBox(dc, StoryText(story->name, "scene"), sceneLines, kSceneTop, true);
  DrawRadioButtons(dc);
  for (const Caption& c : story->captions)
    DrawGameText(dc, c.text, kRed, {kCaptionLeft, c.y - offset, c.right, c.y - offset + kCaptionHeight});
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

// An option by its caption lines, from its row to the next option's.
std::u16string OptionCaption(const PictureStory& story, int k) {
  const int top = story.rows[k - 1];
  const int next = k < 4 ? story.rows[k] : 1 << 20;
  std::u16string text;
  for (const Caption& c : story.captions) {
    if (c.y < top || c.y >= next) continue;
    if (!text.empty()) text += u' ';
    text += c.text;
  }
  return text;
}

void PictureStoryTargets(draw::Targets& into) {
  const PictureStory* story = CurrentPictureStory();
  if (story && GamePage() == 1) {
    for (int k = 1; k <= 4; ++k) {
      std::u16string label = OptionCaption(*story, k);
      if (entry.EditField == k) label += u", chosen";
      draw::AddTarget(into, label, OptionRadio(k));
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
