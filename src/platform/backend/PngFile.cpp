// PNG reading and writing on libspng.
//
// Maps arrive from level authors and may be anything: a renamed JPEG, a truncated upload, a
// 20000 x 20000 picture. The size is read from the IHDR chunk and refused before libspng is
// asked for a single pixel, and libspng itself gets matching image and chunk limits so a
// hostile file cannot make it allocate more than a map needs.
#include "platform/PngFile.h"

#include "platform/FileRead.h"
#include "platform/Quote.h"

#include <spng.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace tw {

namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// Maps carry no text or metadata worth keeping; a megabyte per chunk is far more than any
// legitimate IDAT split needs, and the cache limit bounds what ancillary chunks may hold.
constexpr std::size_t kChunkLimit = 1u << 20;
constexpr std::size_t kChunkCacheLimit = 4u << 20;

struct CtxDeleter {
  void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};
using Ctx = std::unique_ptr<spng_ctx, CtxDeleter>;

std::uint32_t ReadBE32(const std::uint8_t* p) {
  return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
         (static_cast<std::uint32_t>(p[2]) << 8) | static_cast<std::uint32_t>(p[3]);
}

bool WriteFile(const std::string& path, const void* data, std::size_t size, std::string& error) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    error = Quoted(path) + ": cannot create file (" + std::strerror(errno) + ")";
    return false;
  }
  bool ok = std::fwrite(data, 1, size, f) == size;
  ok = (std::fclose(f) == 0) && ok;
  if (!ok) {
    error = Quoted(path) + ": write error";
    std::remove(path.c_str());
  }
  return ok;
}

std::uint8_t ToByte(float v) {
  if (!(v > 0)) return 0;  // also NaN
  return static_cast<std::uint8_t>(std::lround(static_cast<double>(Clamp01(v)) * 255.0));
}

// The refusals that need only the first 24 bytes: signature, IHDR first, and the size.
bool CheckHeader(const std::uint8_t* bytes, std::size_t size, const std::string& name, int maxSide,
                 std::string& error) {
  // Signature (8) + IHDR length and type (8) + width and height (8).
  if (size < 24 || std::memcmp(bytes, kSignature, 8) != 0 ||
      std::memcmp(bytes + 12, "IHDR", 4) != 0) {
    error = Quoted(name) + ": not a PNG file";
    return false;
  }
  std::uint32_t width = ReadBE32(bytes + 16);
  std::uint32_t height = ReadBE32(bytes + 20);
  std::uint32_t limit = maxSide > 0 ? static_cast<std::uint32_t>(maxSide) : 0;
  if (width > limit || height > limit) {
    error = Quoted(name) + ": " + std::to_string(width) + "x" + std::to_string(height) +
            " pixels is larger than " + std::to_string(limit) + "x" + std::to_string(limit);
    return false;
  }
  return true;
}

}  // namespace

bool DecodePng(const std::vector<std::uint8_t>& bytes, const std::string& name, Image& out,
               std::string& error, int maxSide) {
  if (!CheckHeader(bytes.data(), bytes.size(), name, maxSide, error)) return false;
  std::uint32_t limit = static_cast<std::uint32_t>(maxSide);
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
  // Fuzz builds only: checksums would stop nearly every mutated input at its first chunk,
  // long before the decoders and the tools see a pixel.
  Ctx ctx(spng_ctx_new(SPNG_CTX_IGNORE_ADLER32));
  if (ctx) spng_set_crc_action(ctx.get(), SPNG_CRC_USE, SPNG_CRC_USE);
#else
  Ctx ctx(spng_ctx_new(0));
#endif
  if (!ctx) {
    error = Quoted(name) + ": out of memory";
    return false;
  }
  spng_set_image_limits(ctx.get(), limit, limit);
  spng_set_chunk_limits(ctx.get(), kChunkLimit, kChunkCacheLimit);
  spng_set_png_buffer(ctx.get(), bytes.data(), bytes.size());

  spng_ihdr ihdr{};
  int rc = spng_get_ihdr(ctx.get(), &ihdr);
  if (rc != 0) {
    error = Quoted(name) + ": not a readable PNG (" + spng_strerror(rc) + ")";
    return false;
  }
  // 16-bit files keep their precision: a channel is n/65535, not n/65535 rounded to bytes.
  bool wide = ihdr.bit_depth == 16;
  int fmt = wide ? SPNG_FMT_RGBA16 : SPNG_FMT_RGBA8;
  std::size_t size = 0;
  rc = spng_decoded_image_size(ctx.get(), fmt, &size);
  if (rc != 0) {
    error = Quoted(name) + ": not a readable PNG (" + spng_strerror(rc) + ")";
    return false;
  }
  std::vector<std::uint8_t> raw(size);
  rc = spng_decode_image(ctx.get(), raw.data(), raw.size(), fmt, SPNG_DECODE_TRNS);
  // libspng stops once the pixels are in, before the last checksum and the end marker: read
  // on to the end, so a cut-off or damaged file is refused rather than half trusted.
  if (rc == 0) rc = spng_decode_chunks(ctx.get());
  if (rc != 0) {
    error = Quoted(name) + ": not a readable PNG (" + spng_strerror(rc) + ")";
    return false;
  }

  int width = static_cast<int>(ihdr.width);
  int height = static_cast<int>(ihdr.height);
  std::size_t w = ihdr.width;
  std::vector<Color> pixels(w * ihdr.height);
  for (std::size_t row = 0; row < ihdr.height; ++row) {
    // PNG rows run from the top; ours from the bottom.
    Color* dst = &pixels[(ihdr.height - 1 - row) * w];
    if (wide) {
      const std::uint8_t* src = raw.data() + row * w * 8;
      for (std::size_t x = 0; x < w; ++x) {
        std::uint16_t c[4];
        std::memcpy(c, src + x * 8, sizeof c);  // host order, as libspng hands it
        dst[x] = {static_cast<float>(c[0]) / 65535.0f, static_cast<float>(c[1]) / 65535.0f,
                  static_cast<float>(c[2]) / 65535.0f, static_cast<float>(c[3]) / 65535.0f};
      }
    } else {
      const std::uint8_t* src = raw.data() + row * w * 4;
      for (std::size_t x = 0; x < w; ++x) {
        const std::uint8_t* p = src + x * 4;
        dst[x] = Color::FromBytes(p[0], p[1], p[2], p[3]);
      }
    }
  }
  out = Image(width, height, std::move(pixels), name);
  return true;
}

bool LoadPng(const std::string& path, Image& out, std::string& error, int maxSide) {
  // Only a regular file, and no larger than a map can need: a map padded to gigabytes is
  // refused before it is read, a FIFO named as a map never blocks.
  std::string text;
  if (!ReadRegularFile(path, kMaxMapFileBytes, "map", text, error)) return false;
  std::vector<std::uint8_t> bytes(text.begin(), text.end());
  text.clear();
  text.shrink_to_fit();
  return DecodePng(bytes, path, out, error, maxSide);
}

bool SavePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
             std::string& error) {
  if (width <= 0 || height <= 0 ||
      rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    error = Quoted(path) + ": no pixels to write";
    return false;
  }
  Ctx ctx(spng_ctx_new(SPNG_CTX_ENCODER));
  if (!ctx) {
    error = Quoted(path) + ": out of memory";
    return false;
  }
  spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
  // The default filter search and compression cost ten times as much for a full frame.
  spng_set_option(ctx.get(), SPNG_IMG_COMPRESSION_LEVEL, 1);
  spng_set_option(ctx.get(), SPNG_FILTER_CHOICE, SPNG_FILTER_CHOICE_NONE);
  spng_ihdr ihdr{};
  ihdr.width = static_cast<std::uint32_t>(width);
  ihdr.height = static_cast<std::uint32_t>(height);
  ihdr.bit_depth = 8;
  ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
  spng_set_ihdr(ctx.get(), &ihdr);
  std::size_t len = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  int rc = spng_encode_image(ctx.get(), rgba.data(), len, SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
  if (rc != 0) {
    error = Quoted(path) + ": cannot encode PNG (" + spng_strerror(rc) + ")";
    return false;
  }
  std::size_t pngSize = 0;
  void* png = spng_get_png_buffer(ctx.get(), &pngSize, &rc);
  if (!png) {
    error = Quoted(path) + ": cannot encode PNG (" + spng_strerror(rc) + ")";
    return false;
  }
  bool ok = WriteFile(path, png, pngSize, error);
  std::free(png);  // the buffer is ours once handed out
  return ok;
}

bool SaveImagePng(const std::string& path, const Image& image, std::string& error) {
  if (image.empty()) {
    error = Quoted(path) + ": no pixels to write";
    return false;
  }
  int w = image.width();
  int h = image.height();
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  std::size_t i = 0;
  for (int y = h - 1; y >= 0; --y) {
    for (int x = 0; x < w; ++x) {
      Color c = image.GetPixel(x, y);
      rgba[i++] = ToByte(c.r);
      rgba[i++] = ToByte(c.g);
      rgba[i++] = ToByte(c.b);
      rgba[i++] = ToByte(c.a);
    }
  }
  return SavePng(path, w, h, rgba, error);
}

}  // namespace tw
