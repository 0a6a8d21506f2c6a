// Decoding of the embedded bitmaps and glyph tables, which the build stores
// compressed (tools/deflate.h): raw DEFLATE streams (RFC 1951) and the PNG
// row filters. The streams carry no zlib header or checksum: the program is
// built with its data, and each table's decoded size is known, so a stream
// is accepted only when it fills its output exactly and ends where its
// input ends.
#pragma once

#include <span>

namespace platform {

// Decodes a raw DEFLATE stream into exactly out.size() bytes. False when the
// stream is malformed or truncated, decodes to more or fewer bytes, or has
// whole bytes left after its last block; it never reads or writes outside
// the two spans.
bool Inflate(std::span<const unsigned char> in, std::span<unsigned char> out);

// Undoes the PNG row filters of a width x height RGBA image. Each row of
// `rows` is its filter type (0 None, 1 Sub, 2 Up, 3 Average, 4 Paeth)
// followed by width * 4 filtered bytes; `pixels` gets width * height * 4
// bytes. False on an unknown filter type or when the sizes do not fit.
bool UnfilterRgbaRows(std::span<const unsigned char> rows, int width, int height, std::span<unsigned char> pixels);

}  // namespace platform
