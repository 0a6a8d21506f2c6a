// contact-sheet: draws every bitmap of the program, small and large members,
// labelled with its id and size, on one PNG for review. Transparent bitmaps
// are drawn over a checkerboard so that their edges can be judged.
//
//   contact-sheet OUT.png
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/api.h"
#include "platform/headless/headless_backend.h"
#include "platform/png.h"
#include "platform/resources.h"
#include "platform/utf.h"

using namespace platform;

namespace {

constexpr int kSheetWidth = 1640;
constexpr int kGap = 12;
constexpr int kLabelHeight = 18;

struct Cell {
  // Points into the table behind AllBitmaps, which must outlive the cells.
  const resources::Bitmap* bitmap;
  // The top left corner of the label; the picture starts kLabelHeight below it.
  int x, y;
};

// Filled once by LayOut and read by SheetProc, which gets only the window and message arguments
// and so cannot be handed the list.
std::vector<Cell> cells;

// Places the bitmaps in rows, left to right, in id order.
int LayOut() {
  int x = kGap, y = kGap, rowHeight = 0;
  for (const resources::Bitmap& b : resources::AllBitmaps()) {
    // A narrow bitmap still takes 96 pixels so that its label has room; DrawCell gives the label
    // box the same minimum.
    const int w = std::max(b.width, 96);
    // The right margin counts too. Cells 96 wide advance by 108 from x = 12, so the fifteenth
    // starts at 1524 and fits (1632), while the next would need 1740 and wraps.
    if (x + w + kGap > kSheetWidth) {
      x = kGap;
      y += rowHeight + kGap;
      rowHeight = 0;
    }
    cells.push_back({&b, x, y});
    x += w + kGap;
    // The tallest cell decides where the next row starts, so rows of mixed sizes do not overlap.
    rowHeight = std::max(rowHeight, b.height + kLabelHeight);
  }
  // y is still the top of the last row, so its height and a bottom margin complete the sheet
  // height.
  return y + rowHeight + kGap;
}

void FillRect(HDC dc, const RECT& r, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  // The null pen keeps Rectangle from outlining the area in the pen's colour.
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
  Rectangle(dc, r.left, r.top, r.right, r.bottom);
  // The old objects go back first, because a brush should not be deleted while a device context
  // has it selected.
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(brush);
}

// Squares are 8 pixels, cut off at the right and bottom edges: a width of 20 gives columns of 8, 8
// and 4. The parity of (cx + cy) / 8 alternates the greys, so (8, 0) is dark and (8, 8) light.
void DrawChecker(HDC dc, int x, int y, int w, int h) {
  for (int cy = 0; cy < h; cy += 8)
    for (int cx = 0; cx < w; cx += 8)
      FillRect(dc, {x + cx, y + cy, x + std::min(cx + 8, w), y + std::min(cy + 8, h)},
               ((cx + cy) / 8) % 2 ? RGB(200, 200, 200) : RGB(240, 240, 240));
}

void DrawCell(HDC dc, const Cell& cell) {
  const resources::Bitmap& b = *cell.bitmap;
  const int top = cell.y + kLabelHeight;
  // The checkerboard must be there first, since TransparentImage leaves the pixels in the key
  // colour undrawn and it shows through them.
  if (b.keyed) DrawChecker(dc, cell.x, top, b.width, b.height);
  HBITMAP bitmap = LoadBitmapW(GetModuleHandleW(nullptr), b.id);
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ previous = SelectObject(memory, bitmap);
  if (b.keyed) TransparentImage(dc, cell.x, top, b.width, b.height, memory, 0, 0, b.width, b.height, b.key);
  else BitBlt(dc, cell.x, top, b.width, b.height, memory, 0, 0, SRCCOPY);
  // The bitmap is deselected before it and its memory context are deleted.
  SelectObject(memory, previous);
  DeleteObject(bitmap);
  DeleteDC(memory);

  // Three ints of at most 11 characters, 5 separators and the NUL need 39 bytes.
  char text[48];
  std::snprintf(text, sizeof text, "%d  %d x %d", b.id, b.width, b.height);
  // Widening char by char is enough because the label is pure ASCII.
  const std::u16string label(text, text + std::char_traits<char>::length(text));
  RECT box{cell.x, cell.y, cell.x + std::max(b.width, 96), top};
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  DrawTextW(dc, label.c_str(), -1, &box, DT_LEFT);
}

LRESULT SheetProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PAINT) return DefWindowProcW(window, message, wParam, lParam);
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  // The white ground goes down before the cells, or it would cover them.
  FillRect(dc, paint.rcPaint, RGB(255, 255, 255));
  LOGFONTW font;
  font.lfHeight = 13;
  font.lfWeight = FW_BOLD;
  HFONT label = CreateFontIndirectW(&font);
  HGDIOBJ oldFont = SelectObject(dc, label);
  for (const Cell& cell : cells) DrawCell(dc, cell);
  SelectObject(dc, oldFont);
  DeleteObject(label);
  EndPaint(window, &paint);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: contact-sheet OUT.png\n");
    return 2;
  }
  // Must come before the window exists: it supplies the screen height and the cells that painting
  // reads.
  const int height = LayOut();
  headless::HeadlessBackend backend(-1, nullptr);
  // The window calls below run on this backend, whose screen is made exactly as large as the
  // sheet.
  InstallBackend(&backend, kSheetWidth, height);
  WNDCLASSW windowClass;
  windowClass.lpfnWndProc = SheetProc;
  windowClass.lpszClassName = u"ContactSheet";
  RegisterClassW(&windowClass);
  HWND window = CreateWindowExW(0, u"ContactSheet", u"", WS_VISIBLE, 0, 0, kSheetWidth, height, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
  // Has WM_PAINT handled at once; there is no message loop, and the pixels are read right after.
  UpdateWindow(window);
  const Framebuffer& sheet = DeviceScreen();
  if (!WritePng(argv[1], sheet.width, sheet.height, sheet.pixels)) {
    std::fprintf(stderr, "contact-sheet: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
