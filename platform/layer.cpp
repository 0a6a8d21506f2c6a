// The kept layer: a screen's unchanging bottom layer, kept as the pixels it
// was drawn as, with what its drawing told the screen log, and copied into
// later paints.
#include <cstring>
#include <vector>

#include "platform/gdi_internal.h"

namespace platform {

namespace {

struct KeptLayer {
  bool held = false;
  std::uint64_t key = 0;
  int width = 0;
  int height = 0;
  POINT origin{};
  bool logged = false;  // drawn while the screen log was on: log holds what it told
  std::vector<std::uint32_t> pixels;
  std::vector<ScreenChange> log;
};

// The layer being drawn, from BeginKeptLayer to EndKeptLayer.
struct Drawing {
  bool open = false;
  bool keeps = false;  // the clip covers the whole screen
  std::uint64_t key = 0;
  std::size_t logStart = 0;
};

KeptLayer& Kept() {
  static KeptLayer layer;
  return layer;
}

Drawing& Open() {
  static Drawing drawing;
  return drawing;
}

// The clip's rectangles never overlap: they cover the screen when their
// areas within it add up to its own.
bool CoversScreen(const DeviceContext& dc, const Framebuffer& s) {
  const RECT screen{0, 0, s.width, s.height};
  long long area = 0;
  for (const RECT& r : dc.clip.Rects()) {
    const RECT inside = IntersectRect(r, screen);
    if (!IsRectEmpty(inside))
      area += static_cast<long long>(inside.right - inside.left) * (inside.bottom - inside.top);
  }
  return area == static_cast<long long>(s.width) * s.height;
}

// Tells the screen log what drawing the layer told it, as a drawing through
// this context's clip would have: areas painted only where the clip lets
// them through, a picture only if the clip reaches it.
void LogAgain(const DeviceContext& dc, const std::vector<ScreenChange>& log) {
  const RECT bounds = dc.clip.Bounds();
  for (const ScreenChange& change : log) {
    if (change.kind == ScreenChange::Kind::Painted) {
      for (const RECT& clip : dc.clip.Rects()) {
        const RECT r = IntersectRect(change.rect, clip);
        if (!IsRectEmpty(r)) detail::LogScreenChange({.kind = ScreenChange::Kind::Painted, .rect = r});
      }
      continue;
    }
    if (!dc.clip.Meets(change.rect)) continue;
    ScreenChange shown = change;
    shown.drawn = IntersectRect(change.drawn, bounds);
    detail::LogScreenChange(std::move(shown));
  }
}

}  // namespace

BOOL DrawKeptLayer(HDC dc, std::uint64_t key) {
  if (!dc || dc->memory) return FALSE;
  const KeptLayer& layer = Kept();
  const Framebuffer& s = detail::GetCore().screen;
  const bool logging = detail::State().text.screenLog;
  if (!layer.held || layer.key != key || layer.width != s.width || layer.height != s.height ||
      layer.origin.x != dc->origin.x || layer.origin.y != dc->origin.y || (logging && !layer.logged))
    return FALSE;
  Framebuffer& screen = detail::GetCore().screen;
  for (const RECT& clip : dc->clip.Rects()) {
    const RECT r = IntersectRect(clip, RECT{0, 0, s.width, s.height});
    if (IsRectEmpty(r)) continue;
    const std::size_t width = static_cast<std::size_t>(r.right - r.left);
    const bool wholeRows = r.left == 0 && r.right == s.width;
    for (LONG y = r.top; y < r.bottom; ++y) {
      const std::size_t at = static_cast<std::size_t>(y) * s.width + r.left;
      // Whole rows lie one after the other: one copy for all of them.
      const std::size_t count = wholeRows ? width * static_cast<std::size_t>(r.bottom - r.top) : width;
      std::memcpy(screen.pixels.data() + at, layer.pixels.data() + at, count * sizeof(std::uint32_t));
      if (wholeRows) break;
    }
  }
  if (logging) LogAgain(*dc, layer.log);
  return TRUE;
}

void BeginKeptLayer(HDC dc, std::uint64_t key) {
  Drawing& drawing = Open();
  drawing = Drawing{};
  if (!dc || dc->memory) return;
  drawing.open = true;
  drawing.keeps = CoversScreen(*dc, detail::GetCore().screen);
  drawing.key = key;
  drawing.logStart = detail::State().text.changes.size();
}

void EndKeptLayer(HDC dc) {
  Drawing& drawing = Open();
  const bool keeps = drawing.open && drawing.keeps && dc && !dc->memory;
  drawing.open = false;
  if (!keeps) return;
  KeptLayer& layer = Kept();
  const Framebuffer& s = detail::GetCore().screen;
  const std::vector<ScreenChange>& changes = detail::State().text.changes;
  layer.held = true;
  layer.key = drawing.key;
  layer.width = s.width;
  layer.height = s.height;
  layer.origin = dc->origin;
  layer.pixels.assign(s.pixels.begin(), s.pixels.end());
  layer.logged = detail::State().text.screenLog && drawing.logStart <= changes.size();
  layer.log.clear();
  if (layer.logged)
    layer.log.assign(changes.begin() + static_cast<std::ptrdiff_t>(drawing.logStart), changes.end());
}

void DropKeptLayer() { Kept().held = false; }

}  // namespace platform
