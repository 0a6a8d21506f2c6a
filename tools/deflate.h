// Compresses the tables of the generated sources as zlib streams with
// Zopfli, which searches far longer than zlib's best level for a smaller
// DEFLATE encoding of the same bytes; platform/resources.cpp decodes them at
// run time with any inflater.
#pragma once

#include <zlib.h>
#include <zopfli/zopfli.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace tools {

// Whether a zlib stream inflates to exactly the bytes.
inline bool InflatesTo(const std::string& stream, std::string_view bytes) {
  std::string back(bytes.size(), '\0');
  uLongf size = static_cast<uLongf>(back.size());
  return uncompress(reinterpret_cast<Bytef*>(back.data()), &size, reinterpret_cast<const Bytef*>(stream.data()),
                    static_cast<uLong>(stream.size())) == Z_OK &&
         size == bytes.size() && back == bytes;
}

// The bytes as one zlib stream (header, DEFLATE data, Adler-32 checksum), or
// nothing when it does not inflate back to them. The checksum after the data
// also gives stb_image's decoder the bytes it reads ahead: it fails on a code
// read with fewer than 16 bits of input left.
inline std::optional<std::string> Deflate(std::string_view bytes) {
  ZopfliOptions options;
  ZopfliInitOptions(&options);  // 15 iterations: the tables deflate in seconds
  unsigned char* out = nullptr;
  std::size_t size = 0;
  ZopfliCompress(&options, ZOPFLI_FORMAT_ZLIB, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                 &out, &size);
  std::string stream(reinterpret_cast<const char*>(out), size);
  std::free(out);
  if (!InflatesTo(stream, bytes)) return std::nullopt;
  return stream;
}

}  // namespace tools
