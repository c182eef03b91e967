// SPDX-License-Identifier: MIT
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

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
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

bool CheckPngFile(const std::string& path, std::string& error, int maxSide) {
  std::string text;
  if (!ReadRegularFile(path, kMaxMapFileBytes, "map", text, error)) return false;
  return CheckHeader(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), path, maxSide,
                     error);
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

namespace {

// One encoding of rows already in the PNG's own layout (packed indices or grey levels,
// RGB or RGBA bytes), to memory.
struct SmallPlan {
  spng_ihdr ihdr{};
  const spng_plte* plte = nullptr;
  spng_trns* trns = nullptr;
  const std::vector<std::uint8_t>* rows = nullptr;
};

bool EncodeToMemory(const SmallPlan& plan, int filter, std::vector<std::uint8_t>& out,
                    std::string& error) {
  Ctx ctx(spng_ctx_new(SPNG_CTX_ENCODER));
  if (!ctx) {
    error = "out of memory";
    return false;
  }
  spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
  spng_set_option(ctx.get(), SPNG_IMG_COMPRESSION_LEVEL, 9);
  spng_set_option(ctx.get(), SPNG_FILTER_CHOICE, filter);
  spng_ihdr ihdr = plan.ihdr;
  int rc = spng_set_ihdr(ctx.get(), &ihdr);
  if (rc == 0 && plan.plte) {
    spng_plte plte = *plan.plte;
    rc = spng_set_plte(ctx.get(), &plte);
  }
  if (rc == 0 && plan.trns) rc = spng_set_trns(ctx.get(), plan.trns);
  if (rc == 0) {
    rc = spng_encode_image(ctx.get(), plan.rows->data(), plan.rows->size(), SPNG_FMT_PNG,
                           SPNG_ENCODE_FINALIZE);
  }
  std::size_t size = 0;
  void* png = rc == 0 ? spng_get_png_buffer(ctx.get(), &size, &rc) : nullptr;
  if (!png) {
    error = std::string("cannot encode PNG (") + spng_strerror(rc) + ")";
    return false;
  }
  const auto* bytes = static_cast<const std::uint8_t*>(png);
  out.assign(bytes, bytes + size);
  std::free(png);
  return true;
}

// Keeps the shorter of `out` and the plan's encodings (no filter, the filter search).
bool KeepSmallest(const SmallPlan& plan, std::vector<std::uint8_t>& out, std::string& error) {
  for (int filter :
       {static_cast<int>(SPNG_FILTER_CHOICE_NONE), static_cast<int>(SPNG_FILTER_CHOICE_ALL)}) {
    std::vector<std::uint8_t> candidate;
    if (!EncodeToMemory(plan, filter, candidate, error)) return false;
    if (out.empty() || candidate.size() < out.size()) out = std::move(candidate);
  }
  return true;
}

// Values of `bits` bits (1, 2, 4 or 8) packed into PNG rows, most significant bits first.
std::vector<std::uint8_t> PackRows(const std::vector<std::uint8_t>& values, std::size_t width,
                                   std::size_t height, int bits) {
  const std::size_t stride = (width * static_cast<std::size_t>(bits) + 7) / 8;
  std::vector<std::uint8_t> rows(stride * height, 0);
  for (std::size_t y = 0; y < height; ++y) {
    for (std::size_t x = 0; x < width; ++x) {
      const std::size_t bit = x * static_cast<std::size_t>(bits);
      const int shift = 8 - bits - static_cast<int>(bit % 8);
      rows[y * stride + bit / 8] |= static_cast<std::uint8_t>(values[y * width + x] << shift);
    }
  }
  return rows;
}

int BitsFor(std::size_t levels) { return levels <= 2 ? 1 : levels <= 4 ? 2 : levels <= 16 ? 4 : 8; }

}  // namespace

bool EncodeSmallPng(const Image& image, std::vector<std::uint8_t>& out, std::string& error) {
  out.clear();
  if (image.empty()) {
    error = "no pixels to encode";
    return false;
  }
  const std::size_t w = static_cast<std::size_t>(image.width());
  const std::size_t h = static_cast<std::size_t>(image.height());
  // Rows from the top, as the file stores them.
  std::vector<std::uint8_t> rgba(w * h * 4);
  bool opaque = true;
  bool grey = true;
  for (std::size_t row = 0; row < h; ++row) {
    for (std::size_t x = 0; x < w; ++x) {
      Color c = image.GetPixel(static_cast<int>(x), static_cast<int>(h - 1 - row));
      std::uint8_t* p = &rgba[(row * w + x) * 4];
      p[0] = ToByte(c.r);
      p[1] = ToByte(c.g);
      p[2] = ToByte(c.b);
      p[3] = ToByte(c.a);
      opaque = opaque && p[3] == 255;
      grey = grey && p[0] == p[1] && p[1] == p[2];
    }
  }
  SmallPlan plan;
  plan.ihdr.width = static_cast<std::uint32_t>(w);
  plan.ihdr.height = static_cast<std::uint32_t>(h);

  // A palette, when there are at most 256 colours.
  std::map<std::uint32_t, std::uint8_t> colours;
  std::vector<std::uint8_t> indices(w * h);
  bool paletteFits = true;
  for (std::size_t i = 0; i < w * h && paletteFits; ++i) {
    const std::uint8_t* p = &rgba[i * 4];
    const std::uint32_t key = (static_cast<std::uint32_t>(p[0]) << 24) |
                              (static_cast<std::uint32_t>(p[1]) << 16) |
                              (static_cast<std::uint32_t>(p[2]) << 8) | p[3];
    auto found = colours.find(key);
    if (found == colours.end()) {
      if (colours.size() == 256) {
        paletteFits = false;
        break;
      }
      found = colours.emplace(key, static_cast<std::uint8_t>(colours.size())).first;
    }
    indices[i] = found->second;
  }
  if (paletteFits) {
    spng_plte plte{};
    spng_trns trns{};
    plte.n_entries = static_cast<std::uint32_t>(colours.size());
    for (const auto& [key, index] : colours) {
      plte.entries[index].red = static_cast<std::uint8_t>(key >> 24);
      plte.entries[index].green = static_cast<std::uint8_t>(key >> 16);
      plte.entries[index].blue = static_cast<std::uint8_t>(key >> 8);
      trns.type3_alpha[index] = static_cast<std::uint8_t>(key);
      if ((key & 0xff) != 255)
        trns.n_type3_entries =
            std::max<std::uint32_t>(trns.n_type3_entries, static_cast<std::uint32_t>(index) + 1);
    }
    const int bits = BitsFor(colours.size());
    const std::vector<std::uint8_t> rows = PackRows(indices, w, h, bits);
    plan.ihdr.color_type = SPNG_COLOR_TYPE_INDEXED;
    plan.ihdr.bit_depth = static_cast<std::uint8_t>(bits);
    plan.plte = &plte;
    plan.trns = trns.n_type3_entries > 0 ? &trns : nullptr;
    plan.rows = &rows;
    if (!KeepSmallest(plan, out, error)) return false;
    plan.plte = nullptr;
    plan.trns = nullptr;
  }
  // Greyscale, when every pixel is an opaque grey: in fewer bits when the levels fall on
  // that depth's steps (0 and 255 for one bit, multiples of 85 for two, of 17 for four).
  if (opaque && grey) {
    int bits = 1;
    for (std::size_t i = 0; i < w * h; ++i) {
      const int v = rgba[i * 4];
      while (bits < 8 && v % (255 / ((1 << bits) - 1)) != 0) bits *= 2;
    }
    std::vector<std::uint8_t> levels(w * h);
    for (std::size_t i = 0; i < w * h; ++i) {
      levels[i] = static_cast<std::uint8_t>(rgba[i * 4] / (255 / ((1 << bits) - 1)));
    }
    const std::vector<std::uint8_t> rows = PackRows(levels, w, h, bits);
    plan.ihdr.color_type = SPNG_COLOR_TYPE_GRAYSCALE;
    plan.ihdr.bit_depth = static_cast<std::uint8_t>(bits);
    plan.rows = &rows;
    if (!KeepSmallest(plan, out, error)) return false;
  }
  if (!out.empty()) return true;
  plan.ihdr.bit_depth = 8;
  if (opaque) {
    std::vector<std::uint8_t> rgb(w * h * 3);
    for (std::size_t i = 0; i < w * h; ++i) std::memcpy(&rgb[i * 3], &rgba[i * 4], 3);
    plan.ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR;
    plan.rows = &rgb;
    return KeepSmallest(plan, out, error);
  }
  plan.ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
  plan.rows = &rgba;
  return KeepSmallest(plan, out, error);
}

}  // namespace tw
