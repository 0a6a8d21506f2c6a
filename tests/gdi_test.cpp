// The window manager's painting rules and the rasterizer's edge rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <span>
#include <utility>
#include <vector>

#include "platform/api.h"
#include "platform/backend.h"
#include "platform/pixels.h"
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

// Posted messages come in the order they were posted, however many wait
// and however taking them interleaves with posting more.
TEST(PaintingTest, PostedMessagesComeFirstInFirstOut) {
  HWND window = TestWindow(240, 320);
  WPARAM posted = 0, taken = 0;
  auto takeAndCheck = [&](int count) {
    for (int i = 0; i < count; ++i) {
      MSG msg;
      ASSERT_TRUE(GetMessageW(&msg, nullptr, 0, 0));
      ASSERT_EQ(msg.message, static_cast<UINT>(WM_KEYDOWN));
      EXPECT_EQ(msg.wParam, taken++);
    }
  };
  for (const auto& [post, take] : {std::pair{3, 3}, {100, 40}, {10, 60}, {200, 199}, {1, 12}}) {
    for (int i = 0; i < post; ++i) PostMessageW(window, WM_KEYDOWN, posted++, 0);
    takeAndCheck(take);
  }
  EXPECT_EQ(taken, posted);
}

// Contexts and objects are made anew from those given back: each starts as
// a fresh one, whatever the one before was left holding.
TEST(PaintingTest, AContextOrObjectMadeAfterAnotherStartsFresh) {
  HGDIOBJ freshPen = nullptr;
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(SetTextColor(dc, RGB(1, 2, 3)), RGB(0, 0, 0));
    EXPECT_EQ(SetBkColor(dc, RGB(4, 5, 6)), RGB(255, 255, 255));
    EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
    HBRUSH brush = CreateSolidBrush(RGB(7, 8, 9));
    EXPECT_EQ(SelectObject(dc, brush), GetStockObject(WHITE_BRUSH));
    HPEN pen = CreatePen(PS_SOLID, 3, RGB(1, 1, 1));
    const HGDIOBJ defaultPen = SelectObject(dc, pen);
    if (round == 0) freshPen = defaultPen;
    EXPECT_EQ(defaultPen, freshPen);
    EXPECT_TRUE(DeleteObject(brush));  // still selected: kept until the context goes
    EXPECT_FALSE(DeleteObject(brush)) << "deleted once only";
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_FALSE(DeleteDC(dc)) << "a context is deleted once only";
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_FALSE(DeleteObject(pen)) << "a freed object is not freed again";
  }
  // The brushes deleted while selected are freed when a paint ends.
  PaintWith(TestWindow(240, 320), [](HDC) {});
}

// What a back-end shows after a present, made from what it showed before
// and what the present handed it alone: each move in turn, pixel by pixel
// (those whose source lies in the move's area), then the changed rectangles
// copied from the screen.
std::vector<std::uint32_t> Shown(std::vector<std::uint32_t> picture, const Framebuffer& screen,
                                 std::span<const ScreenMove> moves, std::span<const RECT> changed) {
  const auto at = [&](LONG x, LONG y) { return static_cast<std::size_t>(y) * screen.width + x; };
  for (const ScreenMove& m : moves) {
    const std::vector<std::uint32_t> before = picture;
    for (LONG y = m.area.top; y < m.area.bottom; ++y)
      for (LONG x = m.area.left; x < m.area.right; ++x)
        if (PtInRect(m.area, POINT{x - m.dx, y - m.dy})) picture[at(x, y)] = before[at(x - m.dx, y - m.dy)];
  }
  for (const RECT& r : changed)
    for (LONG y = r.top; y < r.bottom; ++y)
      for (LONG x = r.left; x < r.right; ++x) picture[at(x, y)] = screen.pixels[at(x, y)];
  return picture;
}

// A back-end that keeps what it was asked to show, and its own picture of
// the screen made from that alone.
struct RecordingBackend : Backend {
  std::vector<std::uint32_t> shownFirstPixels;
  std::vector<std::vector<ScreenMove>> shownMoves;
  std::vector<std::vector<RECT>> shownRects;
  std::vector<std::uint32_t> picture;       // what it shows now
  std::vector<std::uint32_t> shownBefore;  // what it showed before the last present
  InputEvent WaitEvent(int) override { return InputEvent{.kind = EventKind::End}; }
  void Present(const Framebuffer& screen, std::span<const ScreenMove> moves, std::span<const RECT> changed) override {
    shownFirstPixels.push_back(screen.pixels[0]);
    shownMoves.emplace_back(moves.begin(), moves.end());
    shownRects.emplace_back(changed.begin(), changed.end());
    picture.resize(screen.pixels.size(), 0xABCDEF);  // nothing shown yet
    shownBefore = picture;
    picture = Shown(picture, screen, moves, changed);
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
  EXPECT_EQ(recorder.shownFirstPixels, std::vector<std::uint32_t>{pixels::Make(255, 0, 0)}) << "shown once, after the paint";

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

// A message box inside a paint shows the screen as drawn so far behind it;
// what the paint draws after the box is shown as well.
TEST(PaintingTest, APaintIsShownWholeAfterAMessageBoxInsideIt) {
  HWND window = TestWindow(240, 320);
  RecordingBackend recorder;
  InstallBackend(&recorder, 240, 320);
  SetHandler([](HWND w, UINT message, WPARAM, LPARAM) {
    if (message != WM_PAINT) return;
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w, &ps);
    Fill(dc, {0, 0, 240, 320}, RGB(0, 0, 255));
    MessageBoxW(w, u"Cannot read values", u"Mindmirror", MB_OK);
    Fill(dc, {0, 0, 240, 320}, RGB(255, 0, 0));
    EndPaint(w, &ps);
  });
  InvalidateRect(window, nullptr, FALSE);
  EXPECT_TRUE(DispatchPendingMessages());
  ASSERT_EQ(recorder.shownFirstPixels.size(), 2u);
  EXPECT_EQ(recorder.shownFirstPixels[0], kBlue) << "behind the box";
  EXPECT_EQ(recorder.picture, std::vector<std::uint32_t>(240 * 320, kRed)) << "after the paint";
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

// The shapes drawn in colours given directly cover exactly what the same
// shapes drawn with a selected pen and brush cover, clipped alike.
TEST(RasterizerTest, DirectShapesDrawAsTheSelectedObjectsDo) {
  struct Case {
    const char* name;
    std::function<void(HDC)> direct, selected;
  };
  auto withObjects = [](HDC dc, HGDIOBJ pen, HGDIOBJ brush, const std::function<void()>& draw) {
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    draw();
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);
  };
  const RECT box{30, 40, 130, 90};
  const Case cases[] = {
      {"a filled rectangle", [&](HDC dc) { FillSolidRect(dc, &box, RGB(255, 0, 0)); },
       [&](HDC dc) { Fill(dc, box, RGB(255, 0, 0)); }},
      {"lines of pens 1 to 3 wide, straight and slanting",
       [](HDC dc) {
         for (int w = 1; w <= 3; ++w) {
           SolidLine(dc, {10, 10 * w}, {200, 10 * w}, w, RGB(255, 0, 0));
           SolidLine(dc, {20 * w, 300}, {20 * w, 100}, w, RGB(0, 0, 255));
           SolidLine(dc, {100, 100}, {150 + 10 * w, 200}, w, RGB(0, 255, 0));
         }
       },
       [&](HDC dc) {
         for (int w = 1; w <= 3; ++w) {
           const std::pair<std::array<POINT, 2>, COLORREF> lines[] = {{{{{10, 10 * w}, {200, 10 * w}}}, RGB(255, 0, 0)},
                                                                      {{{{20 * w, 300}, {20 * w, 100}}}, RGB(0, 0, 255)},
                                                                      {{{{100, 100}, {150 + 10 * w, 200}}}, RGB(0, 255, 0)}};
           for (const auto& [points, colour] : lines)
             withObjects(dc, CreatePen(PS_SOLID, w, colour), CreateSolidBrush(0),
                         [&] { Polyline(dc, points.data(), 2); });
         }
       }},
      {"a rounded and a square button",
       [&](HDC dc) {
         SolidRoundRect(dc, &box, SIZE{16, 12}, 2, RGB(0, 0, 255), RGB(255, 0, 0));
         const RECT square{40, 120, 200, 160};
         SolidRoundRect(dc, &square, SIZE{0, 0}, 3, RGB(0, 255, 0), RGB(0, 0, 255));
       },
       [&](HDC dc) {
         withObjects(dc, CreatePen(PS_SOLID, 2, RGB(0, 0, 255)), CreateSolidBrush(RGB(255, 0, 0)),
                     [&] { RoundRect(dc, box.left, box.top, box.right, box.bottom, 16, 12); });
         withObjects(dc, CreatePen(PS_SOLID, 3, RGB(0, 255, 0)), CreateSolidBrush(RGB(0, 0, 255)),
                     [&] { Rectangle(dc, 40, 120, 200, 160); });
       }},
  };
  // Clipped to a rectangle that cuts through every shape.
  const RECT clip{0, 0, 120, 150};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND window = TestWindow(240, 320);
    PaintWith(window, c.selected, &clip);
    const std::vector<std::uint32_t> wanted = DeviceScreen().pixels;
    ASSERT_LT(CountPixels(0, clip), 120 * 150) << "the shapes drew nothing";
    TestWindow(240, 320);
    PaintWith(window, c.direct, &clip);
    EXPECT_TRUE(DeviceScreen().pixels == wanted);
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

namespace {

// The pixels the rectangles cover, as a mask of the screen.
std::vector<bool> Covered(std::span<const RECT> rects, int width, int height) {
  std::vector<bool> mask(static_cast<std::size_t>(width) * height);
  for (const RECT& r : rects)
    for (LONG y = r.top; y < r.bottom; ++y)
      for (LONG x = r.left; x < r.right; ++x) mask[static_cast<std::size_t>(y) * width + x] = true;
  return mask;
}

}  // namespace

// A scroll is presented as a move of what the back-end shows and the line
// it uncovered, unless something painted but not yet shown lies in its
// area: then the pixels it moved are shown from the screen. Whatever the
// present holds, the back-end that applies it to what it showed before
// shows the screen.
TEST(PaintingTest, AScrollIsPresentedAsAMoveOfWhatIsShown) {
  constexpr int kWidth = 240, kHeight = 320;
  const RECT area{20, 100, 120, 200};  // client coordinates
  struct Scroll {
    int dy;
    UINT flags;
    bool paintAfter;  // the uncovered line painted before the next scroll
  };
  struct Case {
    const char* name;
    LONG windowTop;     // the window's top on the screen
    RECT pendingPaint;  // painted, not yet shown, before the scrolls
    std::vector<Scroll> scrolls;
    std::vector<ScreenMove> moves;  // screen coordinates
    std::vector<RECT> changed;      // what they cover
  };
  const Case cases[] = {
      {"up", 0, {}, {{-10, SW_INVALIDATE, true}}, {{area, 0, -10}}, {{20, 190, 120, 200}}},
      {"down", 0, {}, {{10, SW_INVALIDATE, true}}, {{area, 0, 10}}, {{20, 100, 120, 110}}},
      {"over a pending change", 0, {30, 150, 60, 160}, {{-10, SW_INVALIDATE, true}}, {},
       {{20, 100, 120, 200}}},
      {"twice", 0, {}, {{-10, 0, false}, {30, 0, false}}, {{area, 0, -10}, {area, 0, 30}}, {}},
      {"twice, painted between", 0, {}, {{-10, SW_INVALIDATE, true}, {-10, SW_INVALIDATE, true}},
       {{area, 0, -10}}, {{20, 100, 120, 200}}},
      {"up, partly off screen", -130, {}, {{-10, SW_INVALIDATE, true}}, {{{20, 0, 120, 70}, 0, -10}},
       {{20, 60, 120, 70}}},
      {"down, partly off screen", -130, {}, {{10, SW_INVALIDATE, true}}, {{{20, 0, 120, 70}, 0, 10}},
       {{20, 0, 120, 10}}},
      {"by the whole height", 0, {}, {{-100, SW_INVALIDATE, true}}, {}, {{20, 100, 120, 200}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND window = TestWindow(kWidth, kHeight);
    RecordingBackend recorder;
    InstallBackend(&recorder, kWidth, kHeight);
    MoveWindow(window, 0, c.windowTop, kWidth, kHeight, FALSE);
    UpdateWindow(window);  // no handler: the move's invalidation is dropped
    // Every pixel of its own colour, shown.
    Framebuffer& screen = DeviceScreen();
    for (std::size_t i = 0; i < screen.pixels.size(); ++i) screen.pixels[i] = static_cast<std::uint32_t>(i) << 8;
    ASSERT_TRUE(DispatchPendingMessages());
    ASSERT_EQ(recorder.picture, screen.pixels);
    int paints = 0;
    SetHandler([&](HWND w, UINT message, WPARAM, LPARAM) {
      if (message != WM_PAINT) return;
      PAINTSTRUCT ps;
      Fill(BeginPaint(w, &ps), {0, 0, kWidth, kHeight}, RGB(0, 0, 40 + 20 * paints++));
      EndPaint(w, &ps);
    });

    if (!IsRectEmpty(c.pendingPaint)) {
      InvalidateRect(window, &c.pendingPaint, FALSE);
      UpdateWindow(window);
    }
    const std::size_t presents = recorder.shownRects.size();
    for (const Scroll& scroll : c.scrolls) {
      ScrollWindowEx(window, 0, scroll.dy, &area, scroll.flags);
      if (scroll.paintAfter) UpdateWindow(window);
    }
    ASSERT_TRUE(DispatchPendingMessages());
    ASSERT_EQ(recorder.shownRects.size(), presents + 1) << "one present";
    EXPECT_EQ(recorder.shownMoves.back(), c.moves);
    std::vector<RECT> changed = c.changed;
    if (!IsRectEmpty(c.pendingPaint)) changed.push_back(c.pendingPaint);
    EXPECT_EQ(Covered(recorder.shownRects.back(), kWidth, kHeight), Covered(changed, kWidth, kHeight));
    EXPECT_NE(recorder.shownBefore, screen.pixels) << "the scroll changed the screen";
    EXPECT_EQ(recorder.picture, screen.pixels) << "the moves and rectangles make the screen";
    const std::vector<bool> shownAnew = Covered(recorder.shownRects.back(), kWidth, kHeight);
    // Unless what they moved is all shown anew afterwards.
    bool movesNeeded = false;
    for (const ScreenMove& m : c.moves) {
      const RECT to = MovedTo(m);
      for (LONG y = to.top; y < to.bottom; ++y)
        for (LONG x = to.left; x < to.right; ++x) movesNeeded |= !shownAnew[static_cast<std::size_t>(y) * kWidth + x];
    }
    if (movesNeeded) {
      EXPECT_NE(Shown(recorder.shownBefore, screen, {}, recorder.shownRects.back()), screen.pixels)
          << "the moves are needed";
    }
    if (c.moves.size() == 2) {
      const std::vector<ScreenMove> reversed{c.moves[1], c.moves[0]};
      EXPECT_NE(Shown(recorder.shownBefore, screen, reversed, recorder.shownRects.back()), screen.pixels)
          << "their order matters";
    }
  }
  SetHandler(nullptr);
  TestWindow(kWidth, kHeight);
}
