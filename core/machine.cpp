/*
 * Holds the shared screen and window state, and switches screens or pages by writing the new state
 * first and then repainting synchronously, so the paint runs with it in place.
 */
#include "core/machine.h"

#include "core/catalogue.h"
#include "core/display.h"
#include "core/records.h"
#include "core/stores.h"

namespace core {

using namespace platform;

ScreenStateMachine machine;
AppShell app;

void ResetCoreState() {
  app = AppShell{};
  display = Display{};
  machine = ScreenStateMachine{};
  stores = SharedStores{};
  pageText.Clear();
  textBox = TextBoxState{};
  frames = FrameHeights{};
  normTable = Norms{};
  ResetRecords();
}

void RepaintAll() {
  InvalidateRect(app.MainWindow, nullptr, FALSE);
  UpdateWindow(app.MainWindow);
}

void SwitchScreen(ScreenId screen) {
  machine.ScreenId = screen;
  RepaintAll();
}

void OpenPage(PageId page) {
  frames.PageHeight = 210;
  textBox.ScrollReady = false;
  machine.PageId = page;
  InvalidatePageArea(210);
}

void ClosePage() {
  machine.PageId = PageId::kNone;
  textBox.ScrollReady = false;
  // The strip is sized by PageHeight, not by 210, so a height changed while the page was open is
  // still covered.
  InvalidatePageArea(frames.PageHeight);
}

}  // namespace core
