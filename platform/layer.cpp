// The kept layer: a screen's unchanging bottom layer, kept as the pixels it
// was drawn as, with what its drawing told the logs of drawn texts and of
// the screen, and copied into later paints. While the log of texts that did
// not fit is on (the tests' log), layers are drawn anew and not kept.
#include <cstring>
#include <type_traits>
#include <utility>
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
  std::vector<std::uint32_t> pixels;
  // What the drawing told each log that was on while it drew.
  bool textsLogged = false;
  bool changesLogged = false;
  std::vector<DrawnText> texts;
  std::vector<ScreenChange> changes;
};

// The layer being drawn, from BeginKeptLayer to EndKeptLayer: the logs'
// entries from before it are set aside meanwhile, so that the logs then
// hold what the layer's drawing told them.
struct Drawing {
  bool open = false;
  bool keeps = false;  // the clip covers the whole screen
  std::uint64_t key = 0;
  std::vector<DrawnText> texts;
  std::vector<ScreenChange> changes;
};

KeptLayer& Kept() {
  static KeptLayer layer;
  return layer;
}

Drawing& Open() {
  static Drawing drawing;
  return drawing;
}

// A whole paint's clip is one rectangle, the screen's.
bool CoversScreen(const DeviceContext& dc, const Framebuffer& s) {
  const std::vector<RECT>& clip = dc.clip.Rects();
  return clip.size() == 1 && clip[0].left <= 0 && clip[0].top <= 0 && clip[0].right >= s.width &&
         clip[0].bottom >= s.height;
}

// Adds to a log (entry by entry, as the logs are written elsewhere: the web
// build stays small); the log of drawn texts keeps its latest
// kTextLogLength entries and at most twice as many, as DrawTextW keeps it.
template <typename Entry>
void Append(std::vector<Entry>& log, const std::vector<Entry>& more) {
  for (const Entry& entry : more) log.push_back(Entry(entry));
  if constexpr (std::is_same_v<Entry, DrawnText>)
    if (log.size() > 2 * kTextLogLength)
      log.erase(log.begin(), log.end() - static_cast<std::ptrdiff_t>(kTextLogLength));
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
  detail::TextRecord& log = detail::State().text;
  // A log that is on now but was not while the layer was drawn would miss
  // what the drawing tells it: the layer is drawn again.
  if (!layer.held || layer.key != key || layer.width != s.width || layer.height != s.height ||
      layer.origin.x != dc->origin.x || layer.origin.y != dc->origin.y || log.overflowsEnabled ||
      (log.enabled && !layer.textsLogged) || (log.screenLog && !layer.changesLogged))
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
  // The log of texts hears of every text drawn, whatever the clip.
  if (log.enabled) Append(log.entries, layer.texts);
  if (log.screenLog) LogAgain(*dc, layer.changes);
  return TRUE;
}

void BeginKeptLayer(HDC dc, std::uint64_t key) {
  Drawing& drawing = Open();
  drawing = Drawing{};
  if (!dc || dc->memory) return;
  drawing.open = true;
  detail::TextRecord& log = detail::State().text;
  drawing.keeps = CoversScreen(*dc, detail::GetCore().screen) && !log.overflowsEnabled;
  drawing.key = key;
  drawing.texts = std::exchange(log.entries, {});
  drawing.changes = std::exchange(log.changes, {});
}

void EndKeptLayer(HDC dc) {
  Drawing& drawing = Open();
  if (!drawing.open) return;
  drawing.open = false;
  detail::TextRecord& log = detail::State().text;
  const bool keeps = drawing.keeps && dc && !dc->memory;
  if (keeps) {
    KeptLayer& layer = Kept();
    const Framebuffer& s = detail::GetCore().screen;
    layer.held = true;
    layer.key = drawing.key;
    layer.width = s.width;
    layer.height = s.height;
    layer.origin = dc->origin;
    layer.pixels.resize(s.pixels.size());
    std::memcpy(layer.pixels.data(), s.pixels.data(), s.pixels.size() * sizeof(std::uint32_t));
    layer.textsLogged = log.enabled;
    layer.changesLogged = log.screenLog;
    layer.texts = std::move(log.entries);
    layer.changes = std::move(log.changes);
    log.entries.clear();
    log.changes.clear();
  }
  // The logs as they would be had the layer been drawn without setting
  // their entries aside.
  const KeptLayer& kept = Kept();
  Append(drawing.texts, keeps ? kept.texts : log.entries);
  Append(drawing.changes, keeps ? kept.changes : log.changes);
  log.entries = std::move(drawing.texts);
  log.changes = std::move(drawing.changes);
}

void DropKeptLayer() { Kept().held = false; }

}  // namespace platform
