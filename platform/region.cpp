/*
 * Keeps a pixel set as a flat list of disjoint, non-empty rectangles. Add cuts a new rectangle
 * against those held and stores just the remainder, IntersectWith clips in place, and the queries
 * scan the list.
 */
#include "platform/region.h"

namespace platform {

void SubtractRect(const RECT& a, const RECT& b, std::vector<RECT>& out) {
  const RECT overlap = IntersectRect(a, b);
  if (IsRectEmpty(overlap)) {
    if (!IsRectEmpty(a)) out.push_back(a);
    return;
  }
  // Top and bottom strips span a's full width, side strips just the overlap's height, so no pieces
  // share a pixel: {2,2,4,4} cut from {0,0,6,6} leaves {0,0,6,2}, {0,4,6,6}, {0,2,2,4} and
  // {4,2,6,4}.
  if (a.top < overlap.top) out.push_back({a.left, a.top, a.right, overlap.top});
  if (overlap.bottom < a.bottom) out.push_back({a.left, overlap.bottom, a.right, a.bottom});
  if (a.left < overlap.left) out.push_back({a.left, overlap.top, overlap.left, overlap.bottom});
  if (overlap.right < a.right) out.push_back({overlap.right, overlap.top, a.right, overlap.bottom});
}

void Region::Add(const RECT& r) {
  if (IsRectEmpty(r)) return;
  // Most rectangles added overlap nothing held, or lie in one held
  // rectangle: those are settled without cutting pieces.
  bool overlaps = false;
  for (const RECT& held : rects_) {
    const RECT overlap = IntersectRect(r, held);
    if (IsRectEmpty(overlap)) continue;
    if (overlap == r) return;
    overlaps = true;
  }
  if (!overlaps) {
    rects_.push_back(r);
    return;
  }
  std::vector<RECT> pieces{r};
  // After each pass, pieces lie outside every rectangle visited so far; rects_ must not grow until
  // the loop ends, as insertion could invalidate its iterators.
  for (const RECT& held : rects_) {
    std::vector<RECT> rest;
    for (const RECT& piece : pieces) SubtractRect(piece, held, rest);
    pieces.swap(rest);
    if (pieces.empty()) return;
  }
  rects_.insert(rects_.end(), pieces.begin(), pieces.end());
}

RECT Region::Bounds() const {
  // An empty region yields the all-zero rectangle.
  RECT bounds{};
  for (const RECT& r : rects_) bounds = UnionRect(bounds, r);
  return bounds;
}

bool Region::Contains(POINT p) const {
  for (const RECT& r : rects_)
    if (PtInRect(r, p)) return true;
  return false;
}

bool Region::Meets(const RECT& r) const {
  for (const RECT& held : rects_)
    if (!IsRectEmpty(IntersectRect(held, r))) return true;
  return false;
}

void Region::IntersectWith(const RECT& clip) {
  // In place: the pieces kept move down over those dropped.
  std::size_t kept = 0;
  for (const RECT& r : rects_) {
    const RECT overlap = IntersectRect(r, clip);
    // kept never passes the rectangle being read, so no unvisited one is overwritten.
    if (!IsRectEmpty(overlap)) rects_[kept++] = overlap;
  }
  rects_.resize(kept);
}

void Region::Offset(LONG dx, LONG dy) {
  // One shift for all keeps them disjoint.
  for (RECT& r : rects_) r = OffsetRect(r, dx, dy);
}

}  // namespace platform
