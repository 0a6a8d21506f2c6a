// A set of pixels made of non-overlapping rectangles: the update region of a
// window and the clip of a device context.
#pragma once

#include <vector>

#include "platform/types.h"

namespace platform {

class Region {
 public:
  // Adds the pixels of r that the region does not hold yet, so that every
  // pixel is held by exactly one rectangle.
  void Add(const RECT& r);
  void Clear() { rects_.clear(); }
  bool Empty() const { return rects_.empty(); }
  RECT Bounds() const;
  bool Contains(POINT p) const;
  // Whether any pixel of r is in the region.
  bool Meets(const RECT& r) const;
  // Keeps only the pixels inside r.
  void IntersectWith(const RECT& r);
  void Offset(LONG dx, LONG dy);
  const std::vector<RECT>& Rects() const { return rects_; }

 private:
  std::vector<RECT> rects_;
};

// The parts of a that lie outside b (at most four rectangles), appended to out.
void SubtractRect(const RECT& a, const RECT& b, std::vector<RECT>& out);

}  // namespace platform
