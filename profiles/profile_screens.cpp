#include "profiles/profile_screens.h"

#include <array>
#include <span>
#include <utility>

#include "draw/palette.h"
#include "draw/bitmaps.h"
#include "draw/layer.h"
#include "draw/text.h"
#include "draw/widgets.h"
#include "draw/keyboard.h"
#include "draw/panels.h"
#include "core/records.h"
#include "core/stores.h"
#include "core/display.h"
#include "core/machine.h"
#include "content/language.h"

namespace profiles {

using namespace platform;
using namespace core;
using draw::entry;
using draw::NumberInRange;
using draw::OpenKeyboard;
using draw::OpenPanel;
using draw::buttons;
using core::machine;
using core::Placement;
using content::Tr;
using content::TrNoop;

namespace {

// The Profiles screen's own state.
struct ProfilesState {
  int ResetProfileNumber = 0;  // the profile a "yes" to the reset question resets
};
ProfilesState profilesState;

// Serves both as the table's fill and as the background colour of the names, so the two must stay
// equal for the names to blend in.
constexpr COLORREF kTableGrey = RGB(238, 238, 238);

// --- Profiles ---------------------------------------------------------------
constexpr SIZE kStatsSize{90, 24};
// Three rows make 3 * 34 = 102, the table height written out in PaintProfiles and ProfileRow;
// kMarkers and kNames also follow this spacing.
constexpr int kRowHeight = 34;

// The Profiles screen's named rectangles: the two hint lines, the table of
// the three profiles (rows kRowHeight apart; the rectangles below are
// relative to its top left), Back with its caption and Stats.
struct ProfilesLayout {
  POINT origin;  // the profile table
  POINT back;    // ButtonPos1
  POINT stats;   // ButtonPos2
  RECT hint, howTo;
  RECT backCaption;
  bool backCaptioned;  // not on the landscape screens, where Stats sits close
};

constexpr ProfilesLayout Profiles(POINT origin, POINT back, POINT stats, int hintTop, int textWidth, bool captioned) {
  return {origin,
          back,
          stats,
          {0, hintTop, textWidth, 70},
          {0, hintTop + 20, textWidth, 110},
          {back.x + 36, back.y + 6, back.x + 100, back.y + 22},
          captioned};
}
constexpr ProfilesLayout kProfilesPortrait = Profiles({10, 140}, {6, 286}, {144, 287}, 50, 240, true);
constexpr ProfilesLayout kProfilesLandscape = Profiles({50, 100}, {46, 210}, {184, 211}, 40, 320, false);
constexpr ProfilesLayout kProfilesSquare = Profiles({10, 100}, {6, 210}, {144, 211}, 40, 240, true);
constexpr core::ByMode<ProfilesLayout> kProfilesLayouts = core::SameWhenDoubled<ProfilesLayout>(
    kProfilesPortrait, kProfilesLandscape, kProfilesSquare,
    Profiles({50, 140}, {46, 286}, {184, 287}, 50, 320, true));

const ProfilesLayout& CurrentProfilesLayout() { return kProfilesLayouts[core::display.DisplayMode]; }

// The table, from its top left: its grey, the lines between the rows, and
// in each row the marker of the current profile, the name and Edit/Clear.
constexpr RECT kTable{0, 0, 220, 102};
constexpr POINT kEditClear{164, 3};
constexpr std::array<RECT, 3> kMarkers = {{{6, 10, 34, 24}, {6, 45, 34, 59}, {6, 79, 34, 93}}};
constexpr std::array<RECT, 3> kNames = {{{40, 9, 160, 25}, {40, 45, 160, 61}, {40, 79, 160, 95}}};
constexpr int kHeaderTab = 48;
constexpr COLORREF kRowLineGrey = RGB(200, 200, 200);
constexpr COLORREF kNameWine = RGB(128, 0, 0);
constexpr draw::Font kHintFont{15, draw::kBold};
constexpr draw::Font kHowToFont{15, draw::kNormal};
constexpr draw::Font kNameFont{15, draw::kHeavy};
constexpr draw::Font kFieldFont{15, draw::kBold};
constexpr draw::Font kNoteFont{13, draw::kBold};

RECT InTable(const RECT& r, POINT o) { return OffsetRect(r, o.x, o.y); }
POINT InRow(POINT p, POINT o, int row) { return {o.x + p.x, o.y + p.y + kRowHeight * row}; }
constexpr std::array<std::u16string_view, 3> kResetQuestions = {
    // Translators: the question of a confirmation panel, one line of about
    // 24 letters.
    TrNoop(u"Reset the 1st Profile?"), TrNoop(u"Reset the 2nd Profile?"), TrNoop(u"Reset the 3rd Profile?")};


void DrawStatsButton(HDC dc) {
  const bool held = buttons.ButtonHeld;
  // Translators: a small button opening the profile's test statistics.
  draw::DrawRoundButton(dc, Tr(u"Stats"), core::RectAt(buttons.ButtonPos2, kStatsSize), draw::kSquareCorners,
                        held ? draw::kPressedBlue : draw::kWhite, held ? draw::kWhite : draw::kBlack);
}

void RedrawStatsButton() { core::InvalidateLogicalRect(core::RectAt(buttons.ButtonPos2, kStatsSize)); }

// --- Profile Setup -----------------------------------------------------------

struct Field {
  RECT box;
  std::u16string_view prompt;  // the keyboard's prompt; translate it with Tr
};

// By EditField 1-6.
constexpr std::array<Field, 6> kFields = {{
    // Translators: the on-screen keyboard's prompts for a profile's fields.
    // "Date of birth" asks for the month of birth.
    {{82, 47, 220, 67}, TrNoop(u"Name")},
    {{82, 73, 220, 93}, TrNoop(u"Surname")},
    {{82, 103, 110, 123}, TrNoop(u"Day of birth")},
    {{125, 103, 155, 123}, TrNoop(u"Date of birth")},
    {{170, 103, 220, 123}, TrNoop(u"Year of birth")},
    {{82, 131, 145, 151}, TrNoop(u"Gender")},
}};
constexpr RECT kOkButton{80, 176, 160, 198};
// The note beside the gender field, and the panel's height.
constexpr RECT kGenderNote{164, 130, 240, 150};
constexpr COLORREF kNoteGrey = RGB(160, 160, 160);
constexpr int kSetupPanelHeight = 210;

// The span refers to the profile's own storage, so writing through it changes the profile. Any
// number outside 1-6 gives an empty span, which callers can test for.
std::span<char16_t> FieldOf(ProfileSlot& p, int editField) {
  switch (editField) {
    case 1: return p.Name;
    case 2: return p.Surname;
    case 3: return p.BirthDay;
    case 4: return p.BirthMonth;
    case 5: return p.BirthYear;
    case 6: return p.Gender;
    default: return {};
  }
}

// Stops at the first zero or at the end of the array, so a field filled to its last character is
// not read past. The view points into the profile and shows later changes to it.
std::u16string_view FieldValue(ProfileSlot& p, int editField) {
  const std::span<char16_t> field = FieldOf(p, editField);
  std::size_t length = 0;
  while (length < field.size() && field[length] != 0) ++length;
  return {field.data(), length};
}

void StoreField(int editField, std::u16string_view text) {
  const std::span<char16_t> field = FieldOf(ShownProfile(), editField);
  // Must come before the length is worked out: with an empty field, size() - 1 would wrap round to
  // a huge number.
  if (field.empty()) return;
  // Keeps one place for the closing zero: a field of 3 characters takes at most 2, and longer text
  // is cut.
  const std::size_t length = std::min(text.size(), field.size() - 1);
  text.copy(field.data(), length);
  field[length] = 0;
}

// Stores the number without padding, so 3 becomes "3" and not "03". Sixteen characters hold any
// 32-bit int with its sign and closing zero.
void StoreNumber(int editField, long number) {
  char16_t digits[16];
  wsprintfW(digits, u"%d", static_cast<int>(number));
  StoreField(editField, digits);
}

void DrawOkButton(HDC dc) {
  const bool held = buttons.ButtonHeld;
  // Translators: the button that closes Profile Setup.
  draw::DrawRoundButton(dc, Tr("button", u"ok"), kOkButton, draw::kSquareCorners, held ? draw::kPressedBlue : draw::kWhite,
                        held ? draw::kWhite : draw::kBlack);
}

// Two fields (EditField 1-6) painted again in one repaint; no field for
// any other number.
void RedrawFields(int first, int second) {
  // Only the first count entries are passed on. With nothing selected before, RedrawFields(0, 3)
  // puts field 3 in boxes[0] and invalidates that one box.
  std::array<RECT, 2> boxes{};
  std::size_t count = 0;
  for (const int editField : {first, second})
    if (editField >= 1 && editField <= 6) boxes[count++] = kFields[editField - 1].box;
  core::InvalidateLogicalRects(std::span<const RECT>(boxes.data(), count));
}

}  // namespace

void PaintProfiles(HDC dc) {
  const ProfilesLayout& g = CurrentProfilesLayout();
  core::display.LayoutOrigin = g.origin;
  buttons.ButtonPos1 = g.back;
  buttons.ButtonPos2 = g.stats;
  buttons.ButtonSize = kStatsSize;
  const POINT o = g.origin;

  // What is drawn before the table lies under its opaque grey where they
  // meet, and what is drawn after it lies outside: a repaint within the
  // table (a profile chosen) skips all of it.
  const RECT table = InTable(kTable, o);
  const bool withinTable = draw::PaintLiesWithin(dc, table);
  // All but the marker, the names and the Stats button stays as it is.
  draw::DrawStaticLayer(dc, draw::kOnlyLayer, [&](HDC layer) {
    if (!withinTable) {
      // Translators: the screen's title, in a tab of fixed width.
      draw::DrawScreenHeader(layer, kHeaderTab, Tr(u"Profiles"));
      draw::DrawFontText(layer, Tr(u"Please tell us about yourself."), kHintFont, draw::kBlack, draw::kWhite, g.hint,
                         false, draw::kAlignCentre);
      // Translators: two lines; keep the line break.
      draw::DrawFontText(layer, Tr(u"Click and choose your profile.\nIf you don't have any, edit one."), kHowToFont,
                         draw::kBlack, draw::kWhite, g.howTo, false, draw::kAlignCentre);
    }
    draw::FillLogicalRect(layer, kTableGrey, table);
    for (int line = 0; line <= kProfileCount; ++line)
      draw::DrawLine(layer, kRowLineGrey, InRow({kTable.left, kTable.top}, o, line),
                     InRow({kTable.right, kTable.top}, o, line));
    for (int row = 0; row < kProfileCount; ++row)
      draw::DrawPairOpaque(layer, draw::bitmaps::kEditClear, InRow(kEditClear, o, row), Placement::Screen);
    if (withinTable) return;
    draw::DrawPairTransparent(layer, draw::bitmaps::kArrowLeft, g.back, draw::kPinkKey, Placement::Screen);
    if (g.backCaptioned)
      // Translators: the caption beside the back arrow.
      draw::DrawFontText(layer, Tr(u"Back"), kHintFont, draw::kBlack, draw::kWhite, g.backCaption, false,
                         draw::kAlignLeft);
    draw::FillTallerBands(layer);
  });
  const int current = gameStatus.CurrentProfile;
  if (current >= 1 && current <= kProfileCount) {
    const RECT m = InTable(kMarkers[current - 1], o);
    draw::DrawPairTransparent(dc, draw::bitmaps::kProfileMarker, {m.left, m.top}, draw::kPinkKey, Placement::Screen);
  }
  for (int row = 0; row < kProfileCount; ++row)
    draw::DrawFontText(dc, FieldText(prefs.Profiles[row].Name), kNameFont, kNameWine, kTableGrey,
                       InTable(kNames[row], o), false, draw::kAlignLeft);
  if (withinTable) return;
  DrawStatsButton(dc);
}

// Where a profile's row, its Edit and its Clear answer.
RECT ProfileRow(POINT o, int row) {
  const int top = o.y + kRowHeight * row;
  return RECT{o.x, top, o.x + 163, row == 2 ? o.y + 102 : top + kRowHeight - 1};
}
RECT EditArea(POINT o, int row) {
  const int top = o.y + kRowHeight * row;
  return RECT{o.x + 164, top + 3, o.x + 214, top + 18};
}
RECT ClearArea(POINT o, int row) {
  const int top = o.y + kRowHeight * row;
  return RECT{o.x + 164, top + 19, o.x + 214, top + 32};
}
// The Stats button answers a pen-down on its whole rectangle, a pen-up
// one row less.
RECT StatsArea(POINT s) { return core::RectAt(s, kStatsSize); }
constexpr RECT kSetupCloseBox{218, 5, 236, 22};

void ProfilesPenDown(int x, int y) {
  const ProfilesLayout& g = CurrentProfilesLayout();
  const POINT o = g.origin;
  for (int row = 0; row < kProfileCount; ++row) {
    if (!draw::Inside(x, y, ProfileRow(o, row))) continue;
    // The markers of the profile chosen before and now change: both are
    // painted in one repaint.
    const int previous = std::exchange(gameStatus.CurrentProfile, row + 1);
    std::array<RECT, 2> markers{InTable(kMarkers[row], o), InTable(kMarkers[row], o)};
    if (previous >= 1 && previous <= kProfileCount) markers[1] = InTable(kMarkers[previous - 1], o);
    core::InvalidateLogicalRects(markers);
    return;
  }
  for (int row = 0; row < kProfileCount; ++row) {
    if (draw::Inside(x, y, EditArea(o, row))) {
      machine.SubState = 0;
      core::SwitchScreen(core::ScreenId::kProfileSetup);
      return;
    }
    if (draw::Inside(x, y, ClearArea(o, row))) {
      profilesState.ResetProfileNumber = row + 1;
      OpenPanel(core::PanelId::kConfirm, Tr(kResetQuestions[row]));
      return;
    }
  }
  if (draw::OnNavButton(x, y, g.back)) {
    machine.SubState = 0;
    core::SwitchScreen(core::ScreenId::kHome);
    return;
  }
  if (draw::Inside(x, y, StatsArea(g.stats)) && !buttons.ButtonHeld) {
    buttons.ButtonHeld = true;
    RedrawStatsButton();
  }
}

void ProfilesPenUp(int x, int y) {
  if (!buttons.ButtonHeld) return;
  const POINT s = CurrentProfilesLayout().stats;
  buttons.ButtonHeld = false;
  if (draw::Inside(x, y, core::WithoutLastRow(StatsArea(s)))) {
    core::stores.StatsView = 1;
    core::ClearAnswerSheet();
    machine.SubState = 1;
    core::SwitchScreen(core::ScreenId::kStatistics);
  } else {
    RedrawStatsButton();
  }
}

namespace {

// The labels beside the fields, drawn with the frame: they lie on its white
// and beside every box a later paint redraws, so drawing them again would
// only blend their anti-aliased edges once more.
void DrawSetupLabels(HDC dc) {
  HGDIOBJ old = SelectObject(dc, draw::MakeFont(kFieldFont));
  struct Label {
    std::u16string_view text;
    RECT box;
    int alignment;
  };
  static constexpr Label kLabels[] = {
      // Translators: the labels before Profile Setup's fields, right-aligned
      // in 76 pixels.
      {TrNoop(u"Name:"), {0, 46, 76, 66}, draw::kAlignRight},
      {TrNoop(u"Surname:"), {0, 74, 76, 94}, draw::kAlignRight},
      {TrNoop(u"Birthdate:"), {0, 102, 76, 122}, draw::kAlignRight},
      {TrNoop(u"Gender:"), {0, 130, 76, 150}, draw::kAlignRight},
      {u"/", {110, 102, 125, 122}, draw::kAlignCentre},       {u"/", {155, 102, 170, 122}, draw::kAlignCentre},
  };
  for (const Label& l : kLabels)
    draw::DrawTextBox(dc, Tr(l.text), draw::kBlack, draw::kWhite, l.box, true, l.alignment,
                      Placement::Screen);
  SelectObject(dc, draw::MakeFont(kNoteFont));
  draw::DrawTextBox(dc, GenderHint(), kNoteGrey, draw::kWhite, kGenderNote, true, draw::kAlignLeft, Placement::Screen);
  SelectObject(dc, old);
}

}  // namespace

std::u16string GenderHint() {
  // Translators: a note beside the gender field; %s is the word for a
  // woman given with the context "gender" (the note has room for "or:" and
  // 6 letters).
  return content::Format(content::Tr(u"or: %s"), {content::Tr("gender", u"Female")});
}

void PaintProfileSetup(HDC dc) {
  if (machine.SubState == 0) {
    core::frames.PanelFrameHeight = kSetupPanelHeight;
    const RECT frame[] = {draw::PanelFrameRect()};
    draw::DrawStaticLayer(dc, draw::kOnlyLayer, [&](HDC layer) {
      draw::DrawBackground(layer, frame);
      // Translators: the title of the panel where a profile is edited.
      draw::DrawPanelFrame(layer, Tr(u"Profile Setup"));
      DrawSetupLabels(layer);
    });
    machine.SubState = 1;
  }
  ProfileSlot& profile = ShownProfile();
  HGDIOBJ old = SelectObject(dc, draw::MakeFont(kFieldFont));
  const int selected = entry.EditField;
  for (int field = 1; field <= 6; ++field) {
    if (field == selected) continue;  // drawn over in its own colours below
    const RECT& r = kFields[field - 1].box;
    draw::DrawTextBox(dc, FieldValue(profile, field), draw::kBlack, RGB(255, 255, 0), r,
                      false, draw::kAlignRight, Placement::Screen);
  }
  if (selected >= 1 && selected <= 6) {
    const RECT& r = kFields[selected - 1].box;
    draw::DrawTextBox(dc, FieldValue(profile, selected), draw::kWhite, RGB(0, 0, 255), r,
                      false, draw::kAlignRight, Placement::Screen);
  }
  SelectObject(dc, old);
  DrawOkButton(dc);
}

void ProfileSetupPenDown(int x, int y) {
  if (draw::Inside(x, y, kSetupCloseBox)) {
    machine.SubState = 0;
    core::SwitchScreen(core::ScreenId::kProfiles);
  } else {
    for (int field = 1; field <= 6; ++field) {
      const RECT& r = kFields[field - 1].box;
      if (!draw::Inside(x, y, r)) continue;
      if (entry.EditField == field) {
        OpenKeyboard(Tr(kFields[field - 1].prompt), FieldValue(ShownProfile(), field));
      } else {
        // Only the fields that were and are selected change: both are
        // painted in one repaint.
        RedrawFields(std::exchange(entry.EditField, field), field);
      }
      break;
    }
  }
  if (draw::Inside(x, y, kOkButton) && !buttons.ButtonHeld) {
    buttons.ButtonHeld = true;
    core::InvalidateLogicalRect(kOkButton);
  }
}

void ProfileSetupPenUp(int x, int y) {
  if (!buttons.ButtonHeld) return;
  buttons.ButtonHeld = false;
  if (draw::Inside(x, y, core::WithoutLastRow(kOkButton))) {
    machine.SubState = 0;
    core::SwitchScreen(core::ScreenId::kProfiles);
  } else {
    core::InvalidateLogicalRect(kOkButton);
  }
}

std::u16string_view ProfileSetupEntry(std::u16string_view text) {
  long number = 0;
  switch (entry.EditField) {
    case 1:
      // Translators: the messages below answer a field typed wrong, in one
      // line of a message panel.
      if (text.size() > 10) return Tr(u"The name is too big!");
      StoreField(1, text);
      return {};
    case 2:
      if (text.size() > 10) return Tr(u"The surname is too big!");
      StoreField(2, text);
      return {};
    case 3:
      if (!NumberInRange(text, 1, 2, 1, 31, number)) return Tr(u"Input birth day! Eg:24");
      StoreNumber(3, number);
      return {};
    case 4:
      if (!NumberInRange(text, 1, 2, 1, 12, number)) return Tr(u"Input birth month! Eg:3");
      StoreNumber(4, number);
      return {};
    case 5:
      if (!NumberInRange(text, 4, 4, 1910, 2017, number)) return Tr(u"Input birth year! Eg:1978");
      StoreNumber(5, number);
      return {};
    case 6:
      if (text.size() > 6) return Tr(u"The gender is too big!");
      StoreField(6, text);
      return {};
    default: return {};
  }
}

void ResetConfirmed() {
  ResetProfile(profilesState.ResetProfileNumber);
  OpenPanel(core::PanelId::kMessage, Tr(draw::kProfileReset));
  profilesState.ResetProfileNumber = 0;
}


void AddProfilesTargets(draw::Targets& into) {
  const ProfilesLayout& g = CurrentProfilesLayout();
  const POINT o = g.origin;
  for (int row = 0; row < kProfileCount; ++row) {
    const std::u16string name(core::FieldText(core::prefs.Profiles[row].Name));
    draw::AddTarget(into, name, ProfileRow(o, row));
    // Translators: the names of a profile row's two pictures, and of the
    // back arrow, read out by the browser mirror.
    draw::AddTarget(into, Tr(u"Edit"), EditArea(o, row));
    draw::AddTarget(into, Tr(u"Clear"), ClearArea(o, row));
  }
  draw::AddTarget(into, Tr(u"Home"), draw::NavButtonRect(g.back), true);
  RECT stats = StatsArea(g.stats);
  --stats.bottom;  // where a release still counts
  draw::AddTarget(into, Tr(u"Stats"), stats);
}

// What each field is, for its target (the month's keyboard prompt, "Date
// of birth", says it less plainly).
constexpr std::array<std::u16string_view, 6> kFieldNames = {
    TrNoop(u"Name"),           TrNoop(u"Surname"),       TrNoop(u"Day of birth"),
    TrNoop(u"Month of birth"), TrNoop(u"Year of birth"), TrNoop(u"Gender")};

void AddProfileSetupTargets(draw::Targets& into) {
  draw::AddTarget(into, Tr(u"Close"), draw::kFrameCloseBox, true);
  ProfileSlot& profile = ShownProfile();
  for (int field = 1; field <= 6; ++field) {
    // Translators: a field as the browser mirror reads it: %1$s is the
    // field's name ("Month of birth"), %2$s what it holds.
    const std::u16string label =
        content::Format(Tr(u"%1$s: %2$s"), {Tr(kFieldNames[field - 1]), FieldValue(profile, field)});
    draw::AddTarget(into, label, kFields[field - 1].box);
  }
  RECT ok = kOkButton;
  --ok.bottom;
  draw::AddTarget(into, Tr("button", u"ok"), ok);
}
namespace {

void ProfilesAnswer(draw::PanelAnswer answer) {
  if (answer == draw::PanelAnswer::Yes) ResetConfirmed();
  else draw::RepaintAfterAnswer(answer);
}

// Profile Setup draws its background once and then only what changes: a
// window shown again, or a new size, needs it drawn in full.
void SetupDrawnAnew() { machine.SubState = 0; }

}  // namespace

const draw::Unit kProfilesScreen{
    .paint = PaintProfiles,
    .penDown = ProfilesPenDown,
    .penUp = ProfilesPenUp,
    .panelAnswer = ProfilesAnswer,
    .targets = AddProfilesTargets,
    .name = [] { return std::u16string(Tr(u"Profiles")); },
    .reset = [] { profilesState = ProfilesState{}; },
};

const draw::Unit kProfileSetupScreen{
    .paint = PaintProfileSetup,
    .penDown = ProfileSetupPenDown,
    .penUp = ProfileSetupPenUp,
    .entryDone = ProfileSetupEntry,
    .targets = AddProfileSetupTargets,
    .name = [] { return std::u16string(Tr(u"Profile Setup")); },
    .activate = SetupDrawnAnew,
};

}  // namespace profiles
