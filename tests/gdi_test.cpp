// The window manager's painting rules and the rasterizer's edge rules.
#include <gtest/gtest.h>

#include <vector>

#include "platform/api.h"
#include "platform/backend.h"
#include "tests/platform_fixture.h"

using namespace platform;
using testing_support::PaintWith;
using testing_support::Pixel;
using testing_support::SetHandler;
using testing_support::TestWindow;

namespace {

constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kBlue = 0x0000FF;

void Fill(HDC dc, const RECT& r, COLORREF colour, HGDIOBJ pen = GetStockObject(NULL_PEN)) {
  HBRUSH brush = CreateSolidBrush(colour);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  Rectangle(dc, r.left, r.top, r.right, r.bottom);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(brush);
}

int CountPixels(std::uint32_t colour, const RECT& area) {
  int n = 0;
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x) n += Pixel(x, y) == colour;
  return n;
}

}  // namespace

TEST(PaintingTest, UpdateWindowPaintsAtOnceAndOnlyWhenInvalid) {
  HWND window = TestWindow(240, 320);
  std::vector<RECT> painted;
  SetHandler([&](HWND w, UINT message, WPARAM, LPARAM) {
    if (message != WM_PAINT) return;
    PAINTSTRUCT ps;
    BeginPaint(w, &ps);
    painted.push_back(ps.rcPaint);
    EndPaint(w, &ps);
  });
  UpdateWindow(window);
  EXPECT_TRUE(painted.empty());  // nothing invalid: no paint

  const RECT a{10, 10, 20, 20}, b{30, 5, 40, 15};
  InvalidateRect(window, &a, FALSE);
  InvalidateRect(window, &b, FALSE);
  EXPECT_TRUE(painted.empty());  // invalidation accumulates without painting
  UpdateWindow(window);
  ASSERT_EQ(painted.size(), 1u);
  EXPECT_EQ(painted[0], (RECT{10, 5, 40, 20}));
  UpdateWindow(window);
  EXPECT_EQ(painted.size(), 1u);  // the paint validated the region

  InvalidateRect(window, nullptr, FALSE);
  UpdateWindow(window);
  EXPECT_EQ(painted.back(), (RECT{0, 0, 240, 320}));
  SetHandler(nullptr);
}

TEST(PaintingTest, PartialRepaintTouchesOnlyInvalidatedPixels) {
  HWND window = TestWindow(240, 320);
  const RECT a{10, 10, 20, 20}, b{15, 15, 30, 30};
  InvalidateRect(window, &a, FALSE);
  InvalidateRect(window, &b, FALSE);
  SetHandler([](HWND w, UINT message, WPARAM, LPARAM) {
    if (message != WM_PAINT) return;
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w, &ps);
    Fill(dc, {0, 0, 240, 320}, RGB(255, 0, 0));
    EndPaint(w, &ps);
  });
  UpdateWindow(window);
  SetHandler(nullptr);
  EXPECT_EQ(CountPixels(kRed, {0, 0, 240, 320}), 100 + 225 - 25);
  EXPECT_EQ(Pixel(12, 12), kRed);
  EXPECT_EQ(Pixel(25, 12), 0u);  // inside the bounds but not invalidated
}

TEST(PaintingTest, PaintMessageComesWhenTheQueueIsEmpty) {
  HWND window = TestWindow(240, 320);
  InvalidateRect(window, nullptr, FALSE);
  PostMessageW(window, WM_KEYDOWN, VK_UP, 0);
  MSG msg;
  ASSERT_TRUE(GetMessageW(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, WM_KEYDOWN);
  ASSERT_TRUE(GetMessageW(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, WM_PAINT);
  DispatchMessageW(&msg);  // the default procedure validates
}

// A back-end that only keeps what it was asked to show.
struct RecordingBackend : Backend {
  std::vector<std::uint32_t> shownFirstPixels;
  std::vector<std::vector<RECT>> shownRects;
  InputEvent WaitEvent(int) override { return InputEvent{.kind = EventKind::End}; }
  void Present(const Framebuffer& screen, std::span<const RECT> changed) override {
    shownFirstPixels.push_back(screen.pixels[0]);
    shownRects.emplace_back(changed.begin(), changed.end());
  }
  int ShowMessageBox(std::u16string_view, std::u16string_view, UINT) override { return IDOK; }
  void RaiseWindow() override {}
};

TEST(PaintingTest, ADeliveredEventIsHandledPaintedAndShownBeforeTheCallReturns) {
  TestWindow(240, 320);
  RecordingBackend recorder;
  InstallBackend(&recorder, 240, 320);
  std::vector<UINT> seen;
  LPARAM penAt = 0;
  SetHandler([&](HWND w, UINT message, WPARAM, LPARAM lParam) {
    seen.push_back(message);
    if (message == WM_LBUTTONDOWN) {
      penAt = lParam;
      InvalidateRect(w, nullptr, FALSE);
    }
    if (message == WM_LBUTTONUP) PostQuitMessage(0);
    if (message == WM_PAINT) {
      PAINTSTRUCT ps;
      Fill(BeginPaint(w, &ps), {0, 0, 240, 320}, RGB(255, 0, 0));
      EndPaint(w, &ps);
    }
  });
  EXPECT_TRUE(DeliverEvent(InputEvent{.kind = EventKind::PenDown, .x = 5, .y = 6}));
  EXPECT_EQ(penAt, MAKELPARAM(5, 6));
  EXPECT_EQ(seen, (std::vector<UINT>{WM_LBUTTONDOWN, WM_PAINT}));
  EXPECT_EQ(recorder.shownFirstPixels, std::vector<std::uint32_t>{kRed}) << "shown once, after the paint";

  EXPECT_FALSE(DeliverEvent(InputEvent{.kind = EventKind::PenUp, .x = 5, .y = 6})) << "the program quit";
  EXPECT_EQ(seen.back(), static_cast<UINT>(WM_LBUTTONUP));
  TestWindow(240, 320);  // back on the fixture's back-end
}

// What is presented is what was painted since the last present: all of a
// new screen, then only the repainted rectangles, and their bounds when
// there are many.
TEST(PaintingTest, APresentCoversOnlyWhatWasPainted) {
  HWND window = TestWindow(240, 320);
  RecordingBackend recorder;
  InstallBackend(&recorder, 240, 320);
  SetHandler([](HWND w, UINT message, WPARAM, LPARAM) {
    if (message != WM_PAINT) return;
    PAINTSTRUCT ps;
    Fill(BeginPaint(w, &ps), {0, 0, 240, 320}, RGB(255, 0, 0));
    EndPaint(w, &ps);
  });
  EXPECT_TRUE(DispatchPendingMessages());
  const RECT key{30, 40, 50, 60}, other{100, 10, 110, 20};
  InvalidateRect(window, &key, FALSE);
  EXPECT_TRUE(DispatchPendingMessages());
  InvalidateRect(window, &key, FALSE);
  UpdateWindow(window);
  InvalidateRect(window, &other, FALSE);
  UpdateWindow(window);
  EXPECT_TRUE(DispatchPendingMessages());
  EXPECT_TRUE(DispatchPendingMessages()) << "nothing painted: nothing presented";
  for (int i = 0; i < 20; ++i) {
    const RECT dot{i * 10, 200, i * 10 + 2, 202};
    InvalidateRect(window, &dot, FALSE);
    UpdateWindow(window);
  }
  EXPECT_TRUE(DispatchPendingMessages());
  ASSERT_EQ(recorder.shownRects.size(), 4u);
  EXPECT_EQ(recorder.shownRects[0], std::vector<RECT>{(RECT{0, 0, 240, 320})});
  EXPECT_EQ(recorder.shownRects[1], std::vector<RECT>{key});
  EXPECT_EQ(recorder.shownRects[2], (std::vector<RECT>{key, other}));
  EXPECT_EQ(recorder.shownRects[3], std::vector<RECT>{(RECT{0, 200, 192, 202})});
  TestWindow(240, 320);
}

TEST(RasterizerTest, RectangleWithNullPenFillsRightAndBottomExclusive) {
  HWND window = TestWindow(240, 320);
  PaintWith(window, [](HDC dc) { Fill(dc, {10, 20, 14, 23}, RGB(255, 0, 0)); });
  EXPECT_EQ(CountPixels(kRed, {0, 0, 240, 320}), 4 * 3);
  EXPECT_EQ(Pixel(13, 22), kRed);
  EXPECT_EQ(Pixel(14, 22), 0u);
  EXPECT_EQ(Pixel(13, 23), 0u);
}

TEST(RasterizerTest, PenFramesAreCentredOnTheOutline) {
  struct Case {
    int width;
    RECT inside;     // filled by the brush
    RECT framed;     // outer edge of the frame
  };
  const Case cases[] = {
      {1, {11, 11, 19, 19}, {10, 10, 20, 20}},
      {2, {11, 11, 18, 18}, {9, 9, 20, 20}},
      {4, {12, 12, 17, 17}, {8, 8, 21, 21}},
  };
  for (const Case& c : cases) {
    HWND window = TestWindow(240, 320);
    PaintWith(window, [&](HDC dc) {
      HPEN pen = CreatePen(PS_SOLID, c.width, RGB(255, 0, 0));
      Fill(dc, {10, 10, 20, 20}, RGB(0, 0, 255), pen);
      DeleteObject(pen);
    });
    const int outer = (c.framed.right - c.framed.left) * (c.framed.bottom - c.framed.top);
    const int inner = (c.inside.right - c.inside.left) * (c.inside.bottom - c.inside.top);
    EXPECT_EQ(CountPixels(kBlue, {0, 0, 240, 320}), inner) << "pen width " << c.width;
    EXPECT_EQ(CountPixels(kRed, {0, 0, 240, 320}), outer - inner) << "pen width " << c.width;
    EXPECT_EQ(Pixel(c.framed.left, c.framed.top), kRed);
  }
}

TEST(RasterizerTest, LineLeavesOutItsLastPoint) {
  HWND window = TestWindow(240, 320);
  PaintWith(window, [](HDC dc) {
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HGDIOBJ old = SelectObject(dc, pen);
    const POINT points[] = {{10, 5}, {20, 5}};
    Polyline(dc, points, 2);
    SelectObject(dc, old);
    DeleteObject(pen);
  });
  EXPECT_EQ(CountPixels(kRed, {0, 0, 240, 320}), 10);
  EXPECT_EQ(Pixel(10, 5), kRed);
  EXPECT_EQ(Pixel(19, 5), kRed);
  EXPECT_EQ(Pixel(20, 5), 0u);
}

TEST(RasterizerTest, DrawingOutsideTheScreenIsClipped) {
  HWND window = TestWindow(240, 320);
  PaintWith(window, [](HDC dc) { Fill(dc, {-50, -50, 5000, 5000}, RGB(255, 0, 0)); });
  EXPECT_EQ(CountPixels(kRed, {0, 0, 240, 320}), 240 * 320);
}

TEST(RasterizerTest, SelectedObjectSurvivesDeletionUntilReleased) {
  HWND window = TestWindow(240, 320);
  PaintWith(window, [](HDC dc) {
    HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
    HGDIOBJ old = SelectObject(dc, brush);
    DeleteObject(brush);  // still selected: freed when the context lets go
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    Rectangle(dc, 0, 0, 2, 2);
    SelectObject(dc, oldPen);
    SelectObject(dc, old);
  });
  EXPECT_EQ(Pixel(1, 1), kRed);
}

// A straight line of any pen width covers the pen squares of its points,
// the last point left out, whichever way it runs.
TEST(RasterizerTest, StraightLinesCoverThePenSquaresOfTheirPoints) {
  struct Case {
    POINT from, to;
    int width;
    RECT covered;
  } cases[] = {
      {{10, 5}, {20, 5}, 1, {10, 5, 20, 6}},   {{20, 5}, {10, 5}, 1, {11, 5, 21, 6}},
      {{10, 5}, {20, 5}, 3, {9, 4, 21, 7}},    {{20, 5}, {10, 5}, 3, {10, 4, 22, 7}},
      {{7, 30}, {7, 40}, 2, {6, 29, 8, 40}},   {{7, 40}, {7, 30}, 2, {6, 30, 8, 41}},
  };
  for (const Case& c : cases) {
    HWND window = TestWindow(240, 320);
    PaintWith(window, [&](HDC dc) {
      HPEN pen = CreatePen(PS_SOLID, c.width, RGB(255, 0, 0));
      HGDIOBJ old = SelectObject(dc, pen);
      const POINT points[] = {c.from, c.to};
      Polyline(dc, points, 2);
      SelectObject(dc, old);
      DeleteObject(pen);
    });
    const int area = (c.covered.right - c.covered.left) * (c.covered.bottom - c.covered.top);
    EXPECT_EQ(CountPixels(kRed, c.covered), area) << "width " << c.width << " from " << c.from.x << "," << c.from.y;
    EXPECT_EQ(CountPixels(kRed, {0, 0, 240, 320}), area) << "width " << c.width << " from " << c.from.x << "," << c.from.y;
  }
}

// Scrolling moves the pixels that stay inside the area and invalidates only
// what they uncover; with a paint still due in the area, all of it is
// invalidated instead.
TEST(PaintingTest, ScrollingMovesPixelsAndInvalidatesWhatTheyUncover) {
  HWND window = TestWindow(240, 320);
  PaintWith(window, [](HDC dc) {
    for (int band = 0; band < 10; ++band) Fill(dc, {20, 100 + 10 * band, 120, 110 + 10 * band}, RGB(band * 20, 0, 1));
  });
  const RECT area{20, 100, 120, 200};
  int paints = 0;
  RECT painted{};
  SetHandler([&](HWND w, UINT message, WPARAM, LPARAM) {
    if (message != WM_PAINT) return;
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w, &ps);
    painted = ps.rcPaint;
    Fill(dc, {0, 0, 240, 320}, RGB(0, 0, 255));
    EndPaint(w, &ps);
    ++paints;
  });
  EXPECT_TRUE(ScrollWindowEx(window, 0, -10, &area, SW_INVALIDATE));
  UpdateWindow(window);
  EXPECT_EQ(paints, 1);
  EXPECT_EQ(painted, (RECT{20, 190, 120, 200})) << "only the uncovered band";
  for (int band = 0; band < 9; ++band)
    EXPECT_EQ(Pixel(50, 100 + 10 * band), (static_cast<std::uint32_t>(band + 1) * 20 << 16) | 1) << "band " << band;
  EXPECT_EQ(Pixel(50, 195), kBlue);
  EXPECT_EQ(Pixel(10, 150), 0u) << "outside the area nothing moves";

  const RECT due{0, 150, 240, 151};
  InvalidateRect(window, &due, FALSE);
  EXPECT_FALSE(ScrollWindowEx(window, 0, 10, &area, SW_INVALIDATE));
  UpdateWindow(window);
  EXPECT_EQ(painted, (RECT{0, 100, 240, 200})) << "the whole area with the line that was due";
  SetHandler(nullptr);
}
