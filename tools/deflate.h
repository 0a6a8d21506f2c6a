// Compresses the tables of the generated sources with zlib at its best
// level, as zlib streams, which platform/resources.cpp decodes at run time.
#pragma once

#include <zlib.h>

#include <optional>
#include <string>
#include <string_view>

namespace tools {

// The bytes as one zlib stream (header, DEFLATE data, Adler-32 checksum), or
// nothing when zlib fails.
inline std::optional<std::string> Deflate(std::string_view bytes) {
  z_stream stream{};
  // Window bits 15: the largest window. The checksum after the data also
  // gives stb_image's decoder the bytes it reads ahead: it fails on a code
  // read with fewer than 16 bits of input left.
  if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15, 9, Z_DEFAULT_STRATEGY) != Z_OK) return std::nullopt;
  std::string out(deflateBound(&stream, bytes.size()), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const bool done = deflate(&stream, Z_FINISH) == Z_STREAM_END;
  out.resize(stream.total_out);
  deflateEnd(&stream);
  if (!done) return std::nullopt;
  return out;
}

}  // namespace tools
