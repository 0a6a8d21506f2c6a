// How the program names its bitmaps: a pair with a small member (modes 1,
// 2, 5, 7) and a large member (doubled modes 3, 4, 6), or a single bitmap,
// each with its own size in pixels. The names themselves are generated
// from the bitmap manifest (draw/bitmap_ids.h).
#pragma once

namespace draw {

struct BitmapPair {
  int smallId;
  int largeId;
  int smallWidth;
  int smallHeight;
  int largeWidth;
  int largeHeight;
};

struct SingleBitmap {
  int id;
  int width;
  int height;
};

}  // namespace draw
