// The message panel ("ok") and the confirmation panel ("yes", "no"),
// painted over the bottom band of the current screen.
#pragma once

#include <string_view>

#include "content/language.h"
#include "core/machine.h"
#include "draw/targets.h"
#include "draw/unit.h"
#include "platform/api.h"

namespace draw {

struct PanelState {
  std::u16string_view PanelMessage;  // one of the program's fixed texts
  platform::POINT PanelButtonOrigin;
  int PressedPanelButton = 0;        // 0 none, 1 "ok" or "yes", 2 "no"
  PanelAnswer Answer = PanelAnswer::None;  // given by the last release, not yet taken
};

extern PanelState panel;

// Opens PanelId 10 (message) or 11 (confirmation) with a fixed text.
void OpenPanel(core::PanelId panelId, std::u16string_view message);

// What an answer does on a screen that gives it no meaning of its own: the
// "ok" shows the screen as if entered anew, the "yes" repaints it, the "no"
// shows it again under the panel band.
void RepaintAfterAnswer(PanelAnswer answer);

// PanelId 10 and 11: a tap on a button shows it pressed, the release on it
// closes the panel and hands back its answer ("ok", or "yes" and "no"),
// which the screen underneath acts on.
extern const Unit kMessagePanel;
extern const Unit kConfirmPanel;

// Panel texts more than one screen opens; translate them with content::Tr
// when opening the panel.
inline constexpr std::u16string_view kProfileReset = content::TrNoop(u"Profile Reset!");
inline constexpr std::u16string_view kAbandonQuestion = content::TrNoop(u"Abandon to the main menu?");

}  // namespace draw
